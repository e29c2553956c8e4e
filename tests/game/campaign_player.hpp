// A player that plays the whole campaign through the game's screens: it reads the display tree and the game's
// state to decide, and acts only by tapping named elements, running frames and letting the wall clock pass.
#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "boards/board_eq_mc.hpp"
#include "boards/board_hero_mc.hpp"
#include "boards/board_item_mc.hpp"
#include "boards/board_skill_mc.hpp"
#include "campaign_checks.hpp"
#include "heroes/skill.hpp"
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

// One battle as the run's table writes it.
struct Battle_row {
  int battle = 0, location = 0, stage = 0;
  bool won = false;
  long frames = 0;
  std::vector<int> levels;  // the four team slots, 0 for an empty one
  long coins = 0, gems = 0;
  double tp_wait_h = 0;  // hours waited for TP before this battle
  double played_h = 0;   // hours of play since the previous battle, waiting included
  int stages_won = 0;    // distinct stages won after this battle
  long rss_kib = 0;
};

// What the run did in one location.
struct Location_sum {
  int fought = 0, won = 0, lost = 0;
  double hours = 0, waited_h = 0;
};

// How a battle is chosen: the first open stage not yet won, or, after a few
// losses in a row, the won stage whose pay, weighed by its share of wins,
// is best.
struct Target {
  int location = 0, stage = 0;
  bool replay = false;
};

}  // namespace campaign

class CampaignPlayer : public RoadTest {
protected:
  // ---- start and restart, drawing only now and then ----

  void start_fast() { start(draw_every); }

  // A new game, from the hero choice to the map, the first-time tutorials
  // read on the way.
  void new_game() {
    start_fast();
    ASSERT_FALSE(HasFatalFailure());
    new_game_to_the_map();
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
    clear_prompts();
  }
  // The map asks, on the store builds, for a rating against gems; the
  // player declines (the profile of actions takes the yes, with the link
  // opener replaced).
  void clear_prompts() {
    if (!shown("Rank_game")) return;
    ++ratings_declined;
    EXPECT_TRUE(click("Rank_game/sp_cancel")) << "the rating prompt cannot be answered";
    frames(2);
    close_tutorial();
  }
  // The name path of what takes a tap at the centre of the element.
  std::string cover_of(const std::string& name) {
    plat::DisplayObject* e = find(name);
    if (!e) return "(not shown)";
    const plat::Rect r = e->global_bounds();
    std::string path;
    for (plat::DisplayObject* a = app->stage().hit_test(r.x + r.w / 2, r.y + r.h / 2); a; a = a->parent())
      path = a->name + "/" + path;
    return path;
  }
  void to_location(int l) {
    if (on_stage_list() && Stagee::now_location == l) return;
    if (!shown("Game_map_mc")) to_map();
    ASSERT_FALSE(HasFatalFailure());
    char marker[16];
    std::snprintf(marker, sizeof marker, "location_%02d", l);
    until_shown(marker, 100);
    clear_prompts();
    EXPECT_EQ(cover_of(marker).find(marker), cover_of(marker).size() - std::string(marker).size() - 1)
        << "covered by " << cover_of(marker) << "; texts " << texts_joined();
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

  // Whether reserve hero r would make the team stronger in place of team
  // hero t: stronger now, or of more stars while the team is still in its
  // first levels (a hero of more stars gains more points at every level and
  // catches up within a few battles).
  static bool better_than(const c_hero& r, const c_hero& t) {
    if (!r.no) return false;
    if (!t.no) return true;
    if (Hero::star_of(r.idd) > Hero::star_of(t.idd) && campaign::plain(t.lv) <= early_level) return true;
    return Hero::star_of(r.idd) >= Hero::star_of(t.idd) && strength(r) > strength(t);
  }
  // The reserve hero that would best replace team slot i; 0 when none would.
  static int replacement_for(int i) {
    int best = 0;
    for (int j = 1; j < static_cast<int>(Hero::hero_arr.size()); ++j)
      if (better_than(Hero::hero_arr[j], Hero::team_arr[i]) &&
          (!best || better_than(Hero::hero_arr[j], Hero::hero_arr[best])))
        best = j;
    return best;
  }
  // The team slot to change first, and its replacement: the weakest slot
  // that some reserve hero would strengthen. {0, 0} when the team is best.
  static std::pair<int, int> next_move() {
    std::pair<int, int> move{0, 0};
    for (int i = 1; i <= 4; ++i) {
      const int j = replacement_for(i);
      if (j && (!move.first || strength(Hero::team_arr[i]) < strength(Hero::team_arr[move.first]))) move = {i, j};
    }
    return move;
  }
  // The team changes through the adjust mode: each reserve hero that would
  // strengthen it trades places with the team hero it beats. The moves.
  int form_team() {
    int moves = 0;
    if (!click("btn_adj_team")) return 0;
    frames(1);
    for (int guard = 0; guard < 8; ++guard) {
      const auto [slot, best] = next_move();
      if (!slot) break;
      const int serial = Hero::hero_arr[best].no;
      if (!click(slot_cell(slot))) break;
      frames(1);
      if (!show_reserve(best) || !click(reserve_cell(best))) break;
      frames(1);
      if (!effect(Hero::team_arr[slot].no == serial, "the team change of slot " + std::to_string(slot))) break;
      ++moves;
    }
    EXPECT_TRUE(click("btn_adj_team")) << "adjust mode not left";
    frames(1);
    return moves;
  }

  // The row each team slot should stand in: the hardest hitter in front
  // (attack +20 %, defence -20 %), the frailest at the back (the reverse),
  // the others in the middle.
  static std::array<int, 5> wanted_rows() {
    using campaign::plain;
    std::array<int, 5> rows{0, 2, 2, 2, 2};
    int hitter = 0, frail = 0;
    for (int i = 1; i <= 4; ++i) {
      const c_hero& h = Hero::team_arr[i];
      if (!h.no) continue;
      if (!hitter || plain(h.atk_arr[1]) + plain(h.atk_arr[2]) >
                         plain(Hero::team_arr[hitter].atk_arr[1]) + plain(Hero::team_arr[hitter].atk_arr[2]))
        hitter = i;
    }
    for (int i = 1; i <= 4; ++i) {
      const c_hero& h = Hero::team_arr[i];
      if (!h.no || i == hitter) continue;
      if (!frail || plain(h.hp_arr[1]) + plain(h.hp_arr[2]) <
                        plain(Hero::team_arr[frail].hp_arr[1]) + plain(Hero::team_arr[frail].hp_arr[2]))
        frail = i;
    }
    if (hitter) rows[static_cast<std::size_t>(hitter)] = 1;
    if (frail) rows[static_cast<std::size_t>(frail)] = 3;
    return rows;
  }
  // Moves each team hero to its wanted row with the formation arrows; the
  // steps taken.
  int set_formation() {
    int steps = 0;
    const auto rows = wanted_rows();
    for (int i = 1; i <= 4; ++i) {
      for (int guard = 0; guard < 4 && Hero::team_arr[i].no; ++guard) {
        const int now = Hero::team_arr[i].formation, want = rows[static_cast<std::size_t>(i)];
        if (now == want) break;
        const std::string arrow = std::string(want < now ? "arrow_front_" : "arrow_back_") + std::to_string(i) +
                                  "/order_" + std::to_string(i);
        if (!click(arrow)) break;
        frames(1);
        if (!effect(Hero::team_arr[i].formation == now + (want < now ? -1 : 1),
                    "the formation arrow of slot " + std::to_string(i)))
          break;
        ++steps;
      }
    }
    return steps;
  }

  // Every ability point of the team spent, each hero in its own turns:
  // attack three times as often as HP, defence and speed.
  int spend_points() {
    static constexpr int order[] = {2, 1, 2, 3, 2, 4};
    int spent = 0;
    for (int i = 1; i <= 4; ++i) {
      if (Hero::team_arr[i].no == 0) continue;
      if (!click(slot_cell(i))) continue;
      frames(1);
      auto& put = points_put[Hero::team_arr[i].no];
      for (int guard = 0; guard < 5000 && shown("abi_1"); ++guard) {
        const int stat = order[(put[1] + put[2] + put[3] + put[4]) % 6];
        const c_hero was = Hero::team_arr[i];
        if (!click("abi_" + std::to_string(stat))) break;
        frames(1);
        const c_hero& now = Hero::team_arr[i];
        const std::vector<Masked>* before[] = {nullptr, &was.hp_arr, &was.atk_arr, &was.def_arr, &was.spd_arr};
        const std::vector<Masked>* after[] = {nullptr, &now.hp_arr, &now.atk_arr, &now.def_arr, &now.spd_arr};
        const bool raised =
            campaign::plain((*after[stat])[1]) - campaign::plain((*before[stat])[1]) == (stat == 1 ? 10 : 1);
        if (!effect(raised && campaign::plain(now.ap) == campaign::plain(was.ap) - 1,
                    "ability point " + std::to_string(stat) + " of slot " + std::to_string(i)))
          break;
        ++put[static_cast<std::size_t>(stat)];
        ++spent;
      }
    }
    return spent;
  }

  // A tap that should have changed the game and did not: the player's
  // fault, reported as one failure and counted.
  bool effect(bool changed, const std::string& what) {
    if (changed) return true;
    ++dead_taps;
    ADD_FAILURE() << what << ": the tap changed nothing; texts " << texts_joined();
    return false;
  }

  // On the team board, before a battle: each team hero's basic page shows
  // its level and its four stats as its layers hold them, its base layer is
  // the new hero's plus the points the player put there, and its points
  // spent and left add up to what its levels gave.
  void check_team_board() {
    using campaign::plain;
    for (int i = 1; i <= 4; ++i) {
      const c_hero& h = Hero::team_arr[i];
      if (!h.no || !click(slot_cell(i))) continue;
      frames(1);
      const std::string who = "slot " + std::to_string(i) + " (hero " + std::to_string(h.idd) + ")";
      auto value = [&](int r) {
        auto* t = dynamic_cast<plat::TextField*>(find("base_" + std::to_string(r) + "/value"));
        return t ? t->text() : std::string("(none)");
      };
      const std::vector<Masked>* stats[] = {&h.hp_arr, &h.atk_arr, &h.def_arr, &h.spd_arr};
      const auto& put = points_put[h.no];
      for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(value(r), Func::Loading_func.stat_text(*stats[r - 1])) << who << " stat row " << r;
        EXPECT_EQ(plain((*stats[r - 1])[1]), (r == 1 ? 200 : 10) + (r == 1 ? 10 : 1) * put[static_cast<std::size_t>(r)])
            << who << " base layer of stat " << r;
      }
      EXPECT_EQ(value(6), std::to_string(std::lround(plain(h.lv)))) << who << " level";
      const int star = Hero::star_of(h.idd);
      const double given = (plain(h.lv) - 1) * (star == 1 ? 4 : star == 2 ? 5 : 6);
      const double spent = put[1] + put[2] + put[3] + put[4];
      EXPECT_TRUE(plain(h.ap) + spent >= given && (plain(h.ap_plus) > 0 || plain(h.ap) + spent == given))
          << who << ": " << plain(h.ap) << " points left and " << spent << " spent at level " << plain(h.lv);
      const int wi = h.weapon > 0 ? Weapon::find_no(h.weapon) : 0;
      if (wi > 0) {
        auto* t = dynamic_cast<plat::TextField*>(find("weapon_value"));
        EXPECT_TRUE(t && t->text() == std::to_string(Weapon::weapon_arr[static_cast<std::size_t>(wi)].atk))
            << who << " weapon";
      }
      const int ai = h.armor > 0 ? Armor::find_no(h.armor) : 0;
      if (ai > 0) {
        auto* t = dynamic_cast<plat::TextField*>(find("armor_value"));
        EXPECT_TRUE(t && t->text() == std::to_string(Armor::armor_arr[static_cast<std::size_t>(ai)].def))
            << who << " armor";
      }
    }
  }

  // ---- the skill board ----

  // The levelled skill of h whose next level costs least and is affordable
  // with its skill experience; 0 when none.
  static int cheapest_skill(const c_hero& h) {
    int best = 0;
    double best_cost = 0;
    const double sexp = campaign::plain(h.sexp);
    for (std::size_t k = 1; k < h.skill_arr.size(); ++k) {
      const int id = h.skill_arr[k].idd;
      if (id <= 0 || id >= static_cast<int>(Skill::base_skill_arr.size())) continue;
      if (Skill::base_skill_arr[static_cast<std::size_t>(id)].sort_own != 0) continue;
      const double lv = campaign::plain(h.skill_arr[k].lv);
      if (lv >= 10) continue;
      const double cost = (lv + 1) * (lv + 1) * 10;
      if (cost <= sexp && (!best || cost < best_cost)) {
        best = static_cast<int>(k);
        best_cost = cost;
      }
    }
    return best;
  }
  // On the team board: each team hero's skill experience goes into its
  // skills, the cheapest level first, on the hero's skill board.
  int level_skills() {
    int ups = 0;
    for (int i = 1; i <= 4; ++i) {
      if (!Hero::team_arr[i].no || !cheapest_skill(Hero::team_arr[i])) continue;
      if (!click(slot_cell(i))) continue;
      frames(1);
      if (!click("btn_skill")) continue;
      frames(1);
      if (!until_shown("Board_skill_mc", 10)) continue;
      close_tutorial();
      for (int guard = 0; guard < 400; ++guard) {
        const int k = cheapest_skill(Hero::team_arr[i]);
        auto* board = dynamic_cast<Board_skill_mc*>(find("Board_skill_mc"));
        if (!k || !board) break;
        const int page = (k - 1) / Board_skill_mc::per_skill_page_num + 1;
        if (page != board->skill_page_num) {
          if (!click(page > board->skill_page_num ? "arrow_r_s" : "arrow_l_s")) break;
          frames(1);
          continue;
        }
        char button[32];
        std::snprintf(button, sizeof button, "skill_%03d/skill_%03d", k, k);
        const c_skill was = Hero::team_arr[i].skill_arr[static_cast<std::size_t>(k)];
        if (!click(button)) break;
        frames(1);
        const auto& skills = Hero::team_arr[i].skill_arr;
        bool raised = false;
        for (std::size_t q = 1; q < skills.size(); ++q)
          raised = raised || (skills[q].idd == was.idd && campaign::plain(skills[q].lv) == campaign::plain(was.lv) + 1);
        if (!effect(raised, "skill " + std::to_string(k) + " of slot " + std::to_string(i))) break;
        ++ups;
      }
      EXPECT_TRUE(click("btn_cancel_x")) << "the skill board cannot be closed";
      frames(2);
      until([&] { return !shown("Board_skill_mc"); }, 10);
    }
    return ups;
  }

  // ---- the item board ----

  Board_item_mc* item_board() { return dynamic_cast<Board_item_mc*>(find("Board_item_mc")); }

  static const c_base_skill* skill_row(int id) {
    if (id <= 0 || id >= static_cast<int>(Skill::base_skill_arr.size())) return nullptr;
    return &Skill::base_skill_arr[static_cast<std::size_t>(id)];
  }
  static int skill_count(const c_hero& h) { return static_cast<int>(h.skill_arr.size()) - 1; }
  // What a book of skill id does for h: 0 refused, 1 learnt, 2 replaces a
  // lower tier of its family (the board's own checks, read beforehand so
  // that no refusal notice has to be closed).
  static int book_use(const c_hero& h, int id) {
    const c_base_skill* b = skill_row(id);
    if (!h.no || !b || skill_count(h) >= std::lround(campaign::plain(h.max_skill_num))) return 0;
    int use = 1;
    for (std::size_t k = 1; k < h.skill_arr.size(); ++k) {
      const c_base_skill* r = skill_row(h.skill_arr[k].idd);
      if (h.skill_arr[k].idd == id) return 0;
      if (!r || r->sortt_1 != b->sortt_1 || r->sortt_3 != b->sortt_3) continue;
      if (r->sortt_2 > b->sortt_2) return 0;
      if (r->sortt_2 < b->sortt_2) use = 2;
    }
    return use;
  }
  // Shows list entry i of the item board's shown list and selects it.
  bool select_item(int i) {
    for (int guard = 0; guard < 80; ++guard) {
      Board_item_mc* b = item_board();
      if (!b) return false;
      const int page = (i - 1) / b->per_page_num + 1;
      if (page == b->page_num) break;
      if (!click(page > b->page_num ? "btn_add_page" : "btn_min_page")) return false;
      frames(1);
    }
    char cell[16];
    std::snprintf(cell, sizeof cell, "item_%03d", i);
    if (!click(cell)) return false;
    frames(1);
    return true;
  }
  // Uses the selected entry on team slot k; true when it was used.
  bool use_on(int k) {
    if (!click("Board_item_mc/hero_" + std::to_string(k))) return false;
    frames(1);
    if (shown("Board_item_mc/Confirm_click")) {
      if (!click("Board_item_mc/Confirm_click/sp_ok")) return false;
      frames(2);
    }
    return true;
  }
  // The team slot of the lowest level (experience and skill experience go
  // where they raise the team's weakest), or the one with the fewest free
  // skill slots for a slot item.
  static int item_target(int effect) {
    int best = 0;
    auto key = [effect](const c_hero& h) {
      if (effect == 3) return campaign::plain(h.max_skill_num) - skill_count(h);
      return campaign::plain(h.lv);
    };
    for (int i = 1; i <= 4; ++i)
      if (Hero::team_arr[i].no && (!best || key(Hero::team_arr[i]) < key(Hero::team_arr[best]))) best = i;
    return best;
  }
  // On the item board: every skill book that a team hero can learn is
  // learnt, then every experience, skill
  // experience and skill-slot item is used on the team. The uses.
  int use_items() {
    int uses = 0;
    if (!click("part_2")) return 0;
    frames(2);
    if (!until_shown("Board_item_mc", 10)) return 0;
    close_tutorial();
    for (int list : {1, 2}) {
      // Items first: slot items make room for the books.
      Board_item_mc* b = item_board();
      if (!b) return uses;
      if (b->point_sort != (list == 1 ? 1 : 2)) {
        if (!click("btn_change_sort")) return uses;
        frames(1);
      }
      for (int guard = 0; guard < 2000; ++guard) {
        int entry = 0, slot = 0;
        if (list == 1) {
          for (std::size_t i = 1; i < Item::item_arr.size() && !entry; ++i) {
            const int id = Item::item_arr[i].idd;
            if (id <= 0 || id >= static_cast<int>(Item::base_item_arr.size())) continue;
            slot = item_target(Item::base_item_arr[static_cast<std::size_t>(id)].effect);
            if (slot) entry = static_cast<int>(i);
          }
        } else {
          // The hero with the fewest skills first: books spread over the team.
          std::vector<int> order{1, 2, 3, 4};
          std::stable_sort(order.begin(), order.end(), [](int a, int c) {
            return skill_count(Hero::team_arr[a]) < skill_count(Hero::team_arr[c]);
          });
          for (std::size_t i = 1; i < Item::item_skill_arr.size() && !entry; ++i)
            for (int k : order)
              if (book_use(Hero::team_arr[k], Item::item_skill_arr[i].idd)) {
                entry = static_cast<int>(i);
                slot = k;
                break;
              }
        }
        if (!entry) break;
        const std::size_t before = list == 1 ? Item::item_arr.size() : Item::item_skill_arr.size();
        const double before_num =
            campaign::plain(list == 1 ? Item::item_arr[entry].num : Item::item_skill_arr[entry].num);
        if (!select_item(entry) || !use_on(slot)) break;
        const std::size_t after = list == 1 ? Item::item_arr.size() : Item::item_skill_arr.size();
        const bool used = after < before || campaign::plain(list == 1 ? Item::item_arr[entry].num
                                                                      : Item::item_skill_arr[entry].num) < before_num;
        EXPECT_TRUE(used) << "item board entry " << entry << " of list " << list << " not used on slot " << slot;
        if (!used) break;
        ++uses;
      }
    }
    return uses;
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
  static int piece_no(int list, std::size_t i) { return list == 1 ? Weapon::weapon_arr[i].no : Armor::armor_arr[i].no; }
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
        const int serial = piece_no(list, static_cast<std::size_t>(best));
        const double flat = campaign::plain((list == 1 ? h.atk_arr : h.def_arr)[2]);
        // The flat layer trades the old piece's value for the new one's; a
        // weapon's mastery bonus comes and goes with its category, so a
        // weapon is weighed only against one of the same category.
        int worn_category = 0;
        for (std::size_t i = 1; i < list_size(list); ++i)
          if (piece_no(list, i) == worn) worn_category = piece_category(list, i);
        const bool weighed = list == 2 || worn_category == piece_category(list, static_cast<std::size_t>(best));
        if (select_piece(best) && click("Board_eq_mc/hero_" + std::to_string(slot))) {
          frames(1);
          const c_hero& now = Hero::team_arr[static_cast<std::size_t>(slot)];
          const double gain = campaign::plain((list == 1 ? now.atk_arr : now.def_arr)[2]) - flat;
          if (weighed) {
            EXPECT_EQ(gain, best_value - std::max(worn_value, 0))
                << "slot " << slot << ": the flat " << (list == 1 ? "attack" : "defence") << " after the piece";
          }
          if (effect((list == 1 ? now.weapon : now.armor) == serial, "the piece for slot " + std::to_string(slot)))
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
    // The results are owned once rolled; OK closes the overlay from any of
    // its result pages.
    for (int guard = 0; guard < 5; ++guard) {
      if (!until([&] { return shown("Shop_draw_mc/btn_ok") || !shown("Shop_draw_mc"); }, 400)) return false;
      if (!shown("Shop_draw_mc")) return true;
      click("Shop_draw_mc/btn_ok");
      frames(2);
    }
    return !shown("Shop_draw_mc");
  }

  // Buys the item at display position k (a plain purchase, no draw); true
  // when the price was paid.
  bool shop_buy(int k) {
    char cell[16];
    std::snprintf(cell, sizeof cell, "item_%03d", k);
    const long c = coins(), g = gems();
    if (!click(cell)) return false;
    frames(1);
    if (!click("btn_buy")) return false;
    frames(1);
    return coins() < c || gems() < g;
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
  // The team's experience all told.
  static double team_experience() {
    double sum = 0;
    for (int i = 1; i <= 4; ++i)
      if (Hero::team_arr[i].no) sum += campaign::total_experience(Hero::team_arr[i]);
    return sum;
  }
  // Experience that a won battle of each stage brought, the last one seen,
  // and the stage's battles and wins.
  std::map<std::pair<int, int>, double> pay_rate;
  std::map<std::pair<int, int>, std::pair<int, int>> record_of;  // fought, won
  // The won stage whose last pay, weighed by its share of wins, is best (by
  // the stage level while nothing was measured).
  campaign::Target best_paying() const {
    campaign::Target t;
    double best = -1;
    int lv = -1;
    for (int l = 1; l <= Stagee::location_num; ++l)
      for (int s = 1; s <= Stagee::stage_count_arr[static_cast<std::size_t>(l)]; ++s) {
        if (!stat(l, s).pass_yn) continue;
        const auto it = pay_rate.find({l, s});
        const auto rec = record_of.find({l, s});
        const double share = rec == record_of.end() || !rec->second.first
                                 ? 1.0
                                 : static_cast<double>(rec->second.second) / rec->second.first;
        if (it != pay_rate.end() && it->second * share > best) {
          best = it->second * share;
          t = {l, s, true};
        } else if (best < 0 && row(l, s).lv >= lv) {
          lv = row(l, s).lv;
          t = {l, s, true};
        }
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

  // A battle that runs on past the player's patience is given up through the
  // pause overlay's leave button; true when the stage list came back. A
  // battle that ends meanwhile is left through its end overlay, as usual,
  // and end tells how it ended.
  bool give_up(road::Battle_end& end) {
    bool left = false;
    for (int guard = 0; guard < 20 * Main::fps && !left; ++guard) {
      Game_battle_mc* b = battle();
      if (!b) return false;
      if (shown("Loading_ending_battle_mc/sp_btn_back")) {
        end.reached = true;
        end.won = b->engine && b->engine->victory_yn();
        end.frames += guard;
        leave_battle();
        return !HasFatalFailure();
      }
      if (shown("Msg_many/board_text"))
        tap(320, 330);
      else if (shown("Loading_pause_mc/active_2"))
        left = click("Loading_pause_mc/active_2");
      else
        click("sp_btn_pause");
      frames(1);
    }
    if (!left || !until_shown("Game_stage_mc", 10 * Main::fps)) return false;
    settle();
    return true;
  }

  // ---- the saved state, compared across a restart ----

  // Quits the game and starts it again on the same save store, the wall
  // clock where it was; true when the started game holds every saved key
  // as it was, else one failure names the first value that differs.
  bool restart_same() {
    const std::int64_t wall = plat::Clock::wall_ms();
    // TP as the stage list would count it now: the stored count is only
    // brought up to the clock when TP is shown.
    Stagee::recount_tp();
    const plat::Json before = campaign::saved_state();
    stop();
    start_fast();
    if (HasFatalFailure()) return false;
    plat::Clock::shift_wall(wall - plat::Clock::wall_ms());
    to_flow();
    if (HasFatalFailure()) return false;
    if (!until_shown("Game_map_mc", 200)) return false;
    settle();
    close_tutorial();
    plat::Clock::shift_wall(wall - plat::Clock::wall_ms());
    Stagee::recount_tp();
    const std::string d = campaign::first_difference(before, campaign::saved_state());
    EXPECT_EQ(d, "") << "the started game differs from the one quit";
    if (!d.empty() && first_restart_difference.empty()) first_restart_difference = d;
    return d.empty();
  }

  int draw_every = campaign::env_int("TOLLENMARK_CAMPAIGN_DRAW_EVERY", 0);
  // Ability points the player put into each stat (1 HP .. 4 SPD), by hero serial.
  std::map<int, std::array<int, 5>> points_put;
  int ratings_declined = 0;
  int dead_taps = 0;
  std::string first_restart_difference;
  // Team levels up to which a hero of more stars takes a place in the team.
  static constexpr double early_level = 8;
};
