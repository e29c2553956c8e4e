// A player that plays the whole campaign through the game's screens: it reads the display tree and the game's
// state to decide, and acts only by tapping named elements, running frames and letting the wall clock pass.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "boards/board_eq_mc.hpp"
#include "heroes/skill.hpp"
#include "home/board_hero_mc.hpp"
#include "road_fixture.hpp"
#include "world/armor.hpp"
#include "world/item.hpp"
#include "world/shop.hpp"
#include "world/weapon.hpp"

namespace campaign {

inline int env_int(const char* name, int fallback) {
  const char* v = std::getenv(name);
  const int n = v ? std::atoi(v) : 0;
  return n > 0 ? n : fallback;
}

inline double plain(const Masked& m) { return Main::Loading_func.get_value(m); }

// One battle as the run's table writes it.
struct Battle_row {
  int battle = 0, location = 0, stage = 0;
  bool won = false;
  long frames = 0;
  std::vector<int> levels;  // the four team slots, 0 for an empty one
  long coins = 0, gems = 0;
  double tp_wait_h = 0;     // hours waited for TP before this battle
  double played_h = 0;      // hours of play since the previous battle, waiting included
  int stages_won = 0;       // distinct stages won after this battle
  long rss_kib = 0;
};

// What the run did in one location.
struct Location_sum {
  int fought = 0, won = 0, lost = 0;
  double hours = 0, waited_h = 0;
};

// How a battle is chosen: the first open stage not yet won, or, after a few
// losses in a row, the won stage that pays best.
struct Target {
  int location = 0, stage = 0;
  bool replay = false;
};

}  // namespace campaign

class CampaignPlayer : public RoadTest {
protected:
  // ---- start and restart, drawing only now and then ----

  void start_fast() {
    plat::AppOptions o;
    o.headless = true;
    o.fake_clock = true;
    o.draw_every = draw_every;
    app = std::make_unique<plat::App>(o);
    ASSERT_TRUE(app->init());
    main = std::make_shared<Main>();
    app->set_root(main);
  }

  // A new game from the hero choice to the stage list of location 1, the
  // first-time tutorials read on the way.
  void new_game() {
    start_fast();
    ASSERT_FALSE(HasFatalFailure());
    to_flow();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(until_shown("sp_ok", 100));
    ASSERT_TRUE(click("sp_ok"));
    frames(1);
    ASSERT_TRUE(until_shown("Game_map_mc", 5));
    settle();
    close_tutorial();
    enter_location(0);
    close_tutorial();
    ASSERT_TRUE(click("part_7"));
    frames(1);
    ASSERT_TRUE(until_shown("Game_map_mc", 5));
    settle();
    close_tutorial();
  }

  // ---- moving between screens ----

  bool on_stage_list() { return shown("Game_stage_mc"); }
  bool on_home() { return shown("Game_prepare_mc"); }

  // To the map from the stage list or the home.
  void to_map() {
    if (on_stage_list()) {
      ASSERT_TRUE(click("Game_stage_mc/sp_btn_back"));
    } else if (on_home()) {
      ASSERT_TRUE(click("part_7"));
    }
    frames(1);
    ASSERT_TRUE(until_shown("Game_map_mc", 10)) << "no map: " << texts_joined();
    settle();
    close_tutorial();
  }
  void to_location(int l) {
    if (on_stage_list() && Stagee::now_location == l) return;
    if (!shown("Game_map_mc")) to_map();
    ASSERT_FALSE(HasFatalFailure());
    enter_location(l);
    close_tutorial();
  }
  void to_home() {
    if (!on_home()) {
      to_map();
      ASSERT_FALSE(HasFatalFailure());
      enter_location(0);
    }
    close_tutorial();
  }
  // A home menu part (1 TEAM .. 6 SHOP) and the board it opens.
  void open_part(int n, const std::string& board) {
    ASSERT_TRUE(click("part_" + std::to_string(n))) << "part " << n;
    frames(2);
    ASSERT_TRUE(until_shown(board, 10)) << board;
    close_tutorial();
  }

  // ---- the team board ----

  Board_hero_mc* hero_board() { return dynamic_cast<Board_hero_mc*>(find("Board_hero_mc")); }

  // A hero's strength as the player judges it from the basic page: the four
  // stats as they fight, HP weighed at a tenth.
  static double strength(const c_hero& h) {
    using campaign::plain;
    if (h.no == 0) return -1;
    auto stat = [](const std::vector<Masked>& a) {
      const double b = plain(a[1]) + plain(a[2]);
      return b + b * plain(a[3]) / 100.0;
    };
    return stat(h.hp_arr) / 10.0 + stat(h.atk_arr) + stat(h.def_arr) + stat(h.spd_arr);
  }

  static std::string slot_cell(int slot) { return "team_1_00" + std::to_string(slot); }
  static std::string reserve_cell(int j) {
    char name[16];
    std::snprintf(name, sizeof name, "hero_2_%03d", j);
    return name;
  }
  // Turns the reserve pages until reserve entry j shows.
  bool show_reserve(int j) {
    for (int guard = 0; guard < 60; ++guard) {
      if (shown(reserve_cell(j))) return true;
      Board_hero_mc* b = hero_board();
      if (!b) return false;
      const int page = (j - 1) / Board_hero_mc::per_page_num + 1;
      if (!click(page > b->page_num ? "arrow_r" : "arrow_l")) return false;
      frames(1);
    }
    return false;
  }

  // The four strongest heroes owned go into the team through the adjust
  // mode: each one not yet in it trades places with the weakest slot.
  int form_team() {
    int moves = 0;
    if (!click("btn_adj_team")) return 0;
    frames(1);
    for (int guard = 0; guard < 8; ++guard) {
      // The strongest reserve hero against the weakest team slot.
      int best = 0, weakest = 1;
      for (int j = 1; j < static_cast<int>(Hero::hero_arr.size()); ++j)
        if (!best || strength(Hero::hero_arr[j]) > strength(Hero::hero_arr[best])) best = j;
      for (int i = 2; i <= 4; ++i)
        if (strength(Hero::team_arr[i]) < strength(Hero::team_arr[weakest])) weakest = i;
      if (!best || strength(Hero::hero_arr[best]) <= strength(Hero::team_arr[weakest])) break;
      if (!click(slot_cell(weakest))) break;
      frames(1);
      if (!show_reserve(best) || !click(reserve_cell(best))) break;
      frames(1);
      ++moves;
    }
    EXPECT_TRUE(click("btn_adj_team")) << "adjust mode not left";
    frames(1);
    return moves;
  }

  // Every ability point of the team spent, in turns: attack twice as often as
  // HP, defence and speed.
  int spend_points() {
    static constexpr int order[] = {2, 1, 2, 3, 2, 4};
    int spent = 0;
    for (int i = 1; i <= 4; ++i) {
      if (Hero::team_arr[i].no == 0) continue;
      if (!click(slot_cell(i))) continue;
      frames(1);
      for (int guard = 0; guard < 5000 && shown("abi_1"); ++guard) {
        const std::string add = "abi_" + std::to_string(order[point_turn++ % 6]);
        if (!click(add)) break;
        frames(1);
        ++spent;
      }
    }
    return spent;
  }

  // ---- the arms board ----

  Board_eq_mc* eq_board() { return dynamic_cast<Board_eq_mc*>(find("Board_eq_mc")); }

  // Whether hero h has the skill that lets it wear pieces of a category
  // (kind 1 weapons, kind 2 armor), as the catalogue says.
  static bool may_wear(const c_hero& h, int kind, int category) {
    for (std::size_t k = 1; k < h.skill_arr.size(); ++k) {
      const int id = h.skill_arr[k].idd;
      if (id <= 0 || id >= static_cast<int>(Skill::base_skill_arr.size())) continue;
      const c_base_skill& row = Skill::base_skill_arr[static_cast<std::size_t>(id)];
      if (row.sortt_1 == kind && row.sortt_3 == category) return true;
    }
    return false;
  }
  // Value and category of owned piece i of a list (1 weapons, 2 armor).
  static int piece_value(int list, std::size_t i) {
    return list == 1 ? Weapon::weapon_arr[i].atk : Armor::armor_arr[i].def;
  }
  static int piece_category(int list, std::size_t i) {
    if (list == 1) return Weapon::base_weapon_arr[static_cast<std::size_t>(Weapon::weapon_arr[i].idd)].sortt;
    return Armor::base_armor_arr[static_cast<std::size_t>(Armor::armor_arr[i].idd)].sortt;
  }
  static int piece_no(int list, std::size_t i) {
    return list == 1 ? Weapon::weapon_arr[i].no : Armor::armor_arr[i].no;
  }
  static std::size_t list_size(int list) { return list == 1 ? Weapon::weapon_arr.size() : Armor::armor_arr.size(); }
  // Turns the list pages until list entry i shows, and taps it.
  bool select_piece(int i) {
    char cell[16];
    std::snprintf(cell, sizeof cell, "item_%03d", i);
    for (int guard = 0; guard < 80; ++guard) {
      Board_eq_mc* b = eq_board();
      if (!b) return false;
      const int page = (i - 1) / 16 + 1;
      if (page == b->page_num) break;
      if (!click(page > b->page_num ? "btn_add_page" : "btn_min_page")) return false;
      frames(1);
    }
    if (!click(cell)) return false;
    frames(1);
    return true;
  }

  // On the arms board: each team hero in turn puts on the strongest piece of
  // the shown list that it may wear and no stronger team hero wears; then
  // every piece that no one wears is sold. The pieces put on.
  int equip_list(int list) {
    int changes = 0;
    std::vector<int> taken;  // serials kept by the heroes already served
    std::vector<int> order{1, 2, 3, 4};
    std::stable_sort(order.begin(), order.end(),
                     [](int a, int b) { return strength(Hero::team_arr[a]) > strength(Hero::team_arr[b]); });
    for (int slot : order) {
      const c_hero& h = Hero::team_arr[static_cast<std::size_t>(slot)];
      if (!h.no) continue;
      const int worn = list == 1 ? h.weapon : h.armor;
      int best = 0, best_value = -1, worn_value = -1;
      for (std::size_t i = 1; i < list_size(list); ++i) {
        if (piece_no(list, i) == worn) worn_value = piece_value(list, i);
        if (std::find(taken.begin(), taken.end(), piece_no(list, i)) != taken.end()) continue;
        if (!may_wear(h, list, piece_category(list, i))) continue;
        if (piece_value(list, i) > best_value) {
          best_value = piece_value(list, i);
          best = static_cast<int>(i);
        }
      }
      if (best && best_value > worn_value) {
        if (select_piece(best) && click("Board_eq_mc/hero_" + std::to_string(slot))) {
          frames(1);
          ++changes;
        }
      }
      const int now = list == 1 ? Hero::team_arr[slot].weapon : Hero::team_arr[slot].armor;
      if (now) taken.push_back(now);
    }
    return changes;
  }
  // Sells every piece of the shown list that nobody wears; the coins gained.
  long sell_unworn() {
    const long before = coins();
    if (!click("btn_sell_all")) return 0;
    frames(1);
    if (!until_shown("Loading_confirm/sp_ok", 10) || !click("Loading_confirm/sp_ok")) return 0;
    frames(2);
    return coins() - before;
  }
  // The arms board from the home menu: weapons, then armor.
  void equip_team(int& changes, long& sold) {
    ASSERT_TRUE(click("part_3"));
    frames(2);
    ASSERT_TRUE(until_shown("Board_eq_mc", 10));
    close_tutorial();
    for (int list = 1; list <= 2; ++list) {
      Board_eq_mc* b = eq_board();
      ASSERT_NE(b, nullptr);
      if (b->point_arr != list) {
        ASSERT_TRUE(click("btn_change_sort"));
        frames(1);
      }
      changes += equip_list(list);
      sold += sell_unworn();
    }
  }

  // ---- the shop ----

  long coins() { return std::lround(campaign::plain(Shop::coin_num)); }
  long gems() { return std::lround(campaign::plain(Shop::gem_num)); }

  // Buys the entry at display position k of the shop and lets its draw run
  // to its results; false when the shop refused it.
  bool shop_draw(int k) {
    char cell[16];
    std::snprintf(cell, sizeof cell, "item_%03d", k);
    if (!click(cell)) return false;
    frames(1);
    if (!click("btn_buy")) return false;
    frames(1);
    if (!until_shown("Shop_draw_mc/btn_stop", 60)) return false;
    if (!click("Shop_draw_mc/btn_stop")) return false;
    frames(1);
    for (int page = 0; page < 20; ++page) {
      if (!until([&] { return shown("Shop_draw_mc/btn_ok") || !shown("Shop_draw_mc"); }, 400)) return false;
      if (!shown("Shop_draw_mc")) return true;
      if (shown("Shop_draw_mc/btn_result_next") && click("Shop_draw_mc/btn_result_next")) {
        frames(1);
        continue;
      }
      if (!click("Shop_draw_mc/btn_ok")) return false;
      frames(2);
    }
    return !shown("Shop_draw_mc");
  }

  // ---- the battles ----

  static const c_stage_stat& stat(int l, int s) {
    return Stagee::stage_stat_arr[static_cast<std::size_t>(l)][static_cast<std::size_t>(s)];
  }
  static const c_base_stage& row(int l, int s) {
    return Stagee::base_stage_arr[static_cast<std::size_t>(l)][static_cast<std::size_t>(s)];
  }
  static int stages_won() {
    int n = 0;
    for (int l = 1; l <= Stagee::location_num; ++l)
      for (int s = 1; s <= Stagee::stage_count_arr[static_cast<std::size_t>(l)]; ++s) n += stat(l, s).pass_yn;
    return n;
  }
  // The first open stage not won yet; {0, 0} when every stage is won.
  static campaign::Target first_open() {
    for (int l = 1; l <= Stagee::location_num; ++l)
      for (int s = 1; s <= Stagee::stage_count_arr[static_cast<std::size_t>(l)]; ++s)
        if (stat(l, s).app_yn && !stat(l, s).pass_yn) return {l, s, false};
    return {};
  }
  // The won stage of the highest level (most experience and the best drops).
  static campaign::Target best_paying() {
    campaign::Target t;
    int lv = -1;
    for (int l = 1; l <= Stagee::location_num; ++l)
      for (int s = 1; s <= Stagee::stage_count_arr[static_cast<std::size_t>(l)]; ++s)
        if (stat(l, s).pass_yn && row(l, s).lv >= lv) {
          lv = row(l, s).lv;
          t = {l, s, true};
        }
    return t;
  }

  // TP as the stage list shows it, counted from the wall clock.
  static int tp_seen() {
    const double left = std::max(0.0, Stagee::tp_full_time - static_cast<double>(plat::Clock::wall_ms()));
    return std::max(0, Stagee::tp_max() - static_cast<int>(std::ceil(left / Stagee::tp_point_ms)));
  }
  // Lets the wall clock run until the stage list holds cost TP; the hours waited.
  double wait_for_tp(int cost) {
    const int short_by = cost - tp_seen();
    if (short_by <= 0 && Stagee::tp_now() >= cost) return 0;
    const std::int64_t ms = std::max(0, short_by) * static_cast<std::int64_t>(Stagee::tp_point_ms) + 1000;
    plat::Clock::shift_wall(ms);
    until([&] { return Stagee::tp_now() >= cost; }, 4 * Main::fps);
    return static_cast<double>(ms) / 3600000.0;
  }

  // ---- the saved state, compared across a restart ----

  struct Snapshot {
    std::vector<std::vector<c_stage_stat>> stages;
    std::vector<std::pair<int, int>> team;  // no, level
    std::size_t reserve = 0, weapons = 0, armors = 0, items = 0, books = 0;
    long coins = 0, gems = 0;
    bool operator==(const Snapshot&) const = default;
  };
  Snapshot snapshot() {
    Snapshot s;
    s.stages = Stagee::stage_stat_arr;
    for (int i = 1; i <= 4; ++i)
      s.team.emplace_back(Hero::team_arr[i].no, std::lround(campaign::plain(Hero::team_arr[i].lv)));
    s.reserve = Hero::hero_arr.size();
    s.weapons = Weapon::weapon_arr.size();
    s.armors = Armor::armor_arr.size();
    s.items = Item::item_arr.size();
    s.books = Item::item_skill_arr.size();
    s.coins = coins();
    s.gems = gems();
    return s;
  }
  // Quits the game and starts it again on the same save store, the wall
  // clock where it was; true when the started game holds what was saved.
  bool restart_same() {
    const std::int64_t wall = plat::Clock::wall_ms();
    const Snapshot before = snapshot();
    stop();
    start_fast();
    if (HasFatalFailure()) return false;
    plat::Clock::shift_wall(wall - plat::Clock::wall_ms());
    to_flow();
    if (HasFatalFailure()) return false;
    if (!until_shown("Game_map_mc", 200)) return false;
    settle();
    close_tutorial();
    const Snapshot after = snapshot();
    EXPECT_TRUE(before == after) << "the started game differs from the one quit";
    return before == after;
  }

  int draw_every = campaign::env_int("TOLLENMARK_CAMPAIGN_DRAW_EVERY", 0);
  int point_turn = 0;
};
