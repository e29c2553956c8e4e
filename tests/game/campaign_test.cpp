// The campaign played from an empty save by a player who taps through the screens: after each battle the
// team is formed and its points spent, then the first open stage not won is fought; after losses in a row
// the won stage that pays best for its share of wins is replayed; short TP is waited out on the wall clock.
// Along the way every victory's settlement, every hero's team board and every restart's saved state are
// checked, and a stall fails the run.
//
// The CI form plays the first two locations. The whole campaign, by hand:
//   TOLLENMARK_CAMPAIGN_LOCATIONS=10 TOLLENMARK_CAMPAIGN_SEED=1 ./test_campaign
// Other settings: TOLLENMARK_CAMPAIGN_BATTLES (the cap of battles), TOLLENMARK_CAMPAIGN_OUT (the folder of
// the CSV, the summary and the chart), TOLLENMARK_CAMPAIGN_DRAW_EVERY (draw every Nth frame; none by default).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "campaign_chart.hpp"
#include "campaign_player.hpp"
#include "save/data.hpp"
#include "support/sanitizer.hpp"
#include "world/armor.hpp"
#include "world/item.hpp"
#include "world/weapon.hpp"

namespace {

using campaign::env_int;

// Allowed rise of resident memory between two restarts, from the highest
// of the first ten battles to the highest after them: a save of hundreds of
// skills and pieces grows in kilobytes, a leak per battle in megabytes.
constexpr long growth_kib = 4 * 1024;

struct Campaign : CampaignPlayer {
  Campaign() { seed = static_cast<std::uint64_t>(env_int("TOLLENMARK_CAMPAIGN_SEED", 1)); }

  int locations = env_int("TOLLENMARK_CAMPAIGN_LOCATIONS", 2);
  int cap = env_int("TOLLENMARK_CAMPAIGN_BATTLES", locations >= 10 ? 3000 : 40 * locations);
  // Losses in a row before the best-paying stage is replayed, and how often
  // at first.
  int streak_limit = 3, replays = 2;
  // Losses of one stage after which the run calls it a stall.
  int stall_losses = env_int("TOLLENMARK_CAMPAIGN_STALL", 60);

  std::filesystem::path out_dir() {
    const char* v = std::getenv("TOLLENMARK_CAMPAIGN_OUT");
    std::filesystem::path p = v ? v : std::filesystem::path(TOLLENMARK_RUNTIME_DIR) / "campaign";
    std::filesystem::create_directories(p);
    return p;
  }

  // The team's four levels, "lv1/lv2/lv3/lv4".
  static std::vector<int> team_levels() {
    std::vector<int> v;
    for (int i = 1; i <= 4; ++i)
      v.push_back(Hero::team_arr[i].no ? static_cast<int>(std::lround(campaign::plain(Hero::team_arr[i].lv))) : 0);
    return v;
  }
  static std::string joined(const std::vector<int>& v) {
    std::string s;
    for (int x : v) s += (s.empty() ? "" : "/") + std::to_string(x);
    return s;
  }

  // Items or books owned, every stack counted by its number.
  template <class Stack>
  static double owned_count(const std::vector<Stack>& list) {
    double n = 0;
    for (std::size_t i = 1; i < list.size(); ++i) n += campaign::plain(list[i].num);
    return n;
  }

  // Whether some piece lies unworn: a new drop to put on or to sell.
  static bool pieces_to_sort() {
    for (std::size_t i = 1; i < Weapon::weapon_arr.size(); ++i)
      if (!Weapon::weapon_arr[i].eq_yn) return true;
    for (std::size_t i = 1; i < Armor::armor_arr.size(); ++i)
      if (!Armor::armor_arr[i].eq_yn) return true;
    return false;
  }

  // Whether a hero drawn now could strengthen the team: some team hero has
  // fewer than three stars and the team is still in its first levels.
  static bool draw_may_help() {
    for (int i = 1; i <= 4; ++i) {
      const c_hero& h = Hero::team_arr[i];
      if (!h.no || (Hero::star_of(h.idd) < 3 && campaign::plain(h.lv) <= early_level)) return true;
    }
    return false;
  }

  // What the player does at home before each battle: a hero drawn while one
  // could strengthen the team, the team of the strongest, their points
  // spent, the best pieces put on and the rest sold, skill books and items
  // bought while the coins or gems allow; then every team hero's board
  // is checked.
  void manage() {
    bool better = next_move().first != 0;
    const bool pieces = pieces_to_sort();
    const bool hero_draw = gems() >= hero_draw_gems && draw_may_help();
    const bool shop = hero_draw || coins() >= book_draw_coins || gems() >= slot_item_gems;
    bool items = Item::item_arr.size() > 1;
    for (std::size_t i = 1; i < Item::item_skill_arr.size() && !items; ++i)
      for (int k = 1; k <= 4; ++k) items = items || book_use(Hero::team_arr[k], Item::item_skill_arr[i].idd);
    to_home();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(until_shown("Board_hero_mc", 10)) << "the home opens without its team board";
    if (shop) {
      open_part(6, "Board_shop_mc");
      ASSERT_FALSE(HasFatalFailure());
      // A hero (position 9, gems) while one could strengthen the team.
      if (hero_draw) {
        const std::size_t owned = Hero::hero_arr.size();
        ASSERT_TRUE(shop_draw(9)) << "the hero draw did not end: " << texts_joined();
        effect(Hero::hero_arr.size() == owned + 1, "the hero draw");
        ++hero_draws;
        better = next_move().first != 0;
      }
      // The gems buy items, the coins skill books (ten at a time when they
      // reach).
      bool full = false;
      for (int i = 1; i <= 4; ++i)
        full = full || (Hero::team_arr[i].no && skill_count(Hero::team_arr[i]) >=
                                                    std::lround(campaign::plain(Hero::team_arr[i].max_skill_num)));
      // A skill slot (position 11) while some hero is full, else 1000
      // experience (position 13) for the team's lowest level.
      for (int guard = 0; guard < 200 && gems() >= slot_item_gems; ++guard) {
        const double owned = owned_count(Item::item_arr);
        ASSERT_TRUE(shop_buy(full ? 11 : 13)) << "the item was not sold: " << texts_joined();
        if (!effect(owned_count(Item::item_arr) == owned + 1, "the item bought")) break;
        ++bought;
      }
      for (int guard = 0; guard < 200; ++guard) {
        int k = 0;
        if (coins() >= 10 * book_draw_coins)
          k = 3;
        else if (coins() >= 5 * book_draw_coins)
          k = 2;
        else if (coins() >= book_draw_coins)
          k = 1;
        if (!k) break;
        const long c = coins();
        const double books = owned_count(Item::item_skill_arr);
        ASSERT_TRUE(shop_draw(k)) << "the draw at shop entry " << k << " did not end: " << texts_joined();
        ASSERT_LT(coins(), c) << "a draw cost nothing";
        if (!effect(owned_count(Item::item_skill_arr) == books + (k == 1 ? 1 : k == 2 ? 5 : 10), "the book draw"))
          break;
        ++draws;
      }
      items = true;
    }
    if (items) {
      item_uses += use_items();
      ASSERT_FALSE(HasFatalFailure());
    }
    if (pieces) {
      equip_team(equipped, sold_coins);
      ASSERT_FALSE(HasFatalFailure());
    }
    if (shop || pieces || items) open_part(1, "Board_hero_mc");
    ASSERT_FALSE(HasFatalFailure());
    if (better) moves += form_team();
    points_spent += spend_points();
    skill_levels += level_skills();
    formation_steps += set_formation();
    check_team_board();
  }

  static constexpr long book_draw_coins = 10, slot_item_gems = 5, hero_draw_gems = 20;
  int hero_draws = 0;
  int bought = 0, item_uses = 0, formation_steps = 0;
  int draws = 0, equipped = 0, given_up = 0, skill_levels = 0;
  // Half an hour of one battle's time: the player leaves it after that.
  long patience_frames = 30L * 60 * Main::fps;
  long sold_coins = 0;
  int moves = 0, points_spent = 0;
};

TEST_F(Campaign, PlaysFromAnEmptySaveThroughTheLocations) {
  new_game();
  ASSERT_FALSE(HasFatalFailure());
  const auto dir = out_dir();
  const std::string tag = "seed" + std::to_string(seed);
  std::ofstream csv(dir / ("campaign_" + tag + ".csv"));
  csv << "battle,location,stage,won,frames,team_levels,coins,gems,tp_waited_h,rss_kib\n";

  std::vector<campaign::Battle_row> rows;
  std::map<int, campaign::Location_sum> sums;
  std::map<std::pair<int, int>, int> losses_of;
  int streak = 0, replays_left = 0, restarts = 0, restarts_same = 0;
  std::string end_reason;
  std::int64_t last_wall = plat::Clock::wall_ms();
  std::vector<long> rss;
  std::vector<std::size_t> restart_after;  // battles after which the game was started again
  for (int b = 1;; ++b) {
    if (b > cap) {
      end_reason = "battle cap " + std::to_string(cap) + " reached";
      break;
    }
    campaign::Target t = first_open();
    if (!t.location) {
      end_reason = "every stage won";
      break;
    }
    if (t.location > locations) {
      end_reason = "the first " + std::to_string(locations) + " locations won";
      break;
    }
    if (losses_of[{t.location, t.stage}] >= stall_losses) {
      end_reason = "stalled: stage " + std::to_string(t.location) + "-" + std::to_string(t.stage) + " lost " +
                   std::to_string(stall_losses) + " times";
      break;
    }
    if (replays_left > 0) {
      const campaign::Target best = best_paying();
      if (best.location) t = best;
      --replays_left;
    }

    manage();
    ASSERT_FALSE(HasFatalFailure()) << "at home before battle " << b;
    to_location(t.location);
    ASSERT_FALSE(HasFatalFailure()) << "to location " << t.location << " before battle " << b;
    const double waited = wait_for_tp(row(t.location, t.stage).tp);
    const double experience = team_experience();
    enter_stage(t.stage);
    ASSERT_FALSE(HasFatalFailure()) << "battle " << b << " at " << t.location << "-" << t.stage;
    campaign::Battle_before before = campaign::Battle_before::take(t.location, t.stage);
    road::Battle_end end = fight(true, patience_frames, "", 0, [&](Game_battle_mc& g) {
      if (g.engine) before.collect(*g.engine);
    });
    if (end.reached) {
      if (Game_battle_mc* g = battle(); g && g->engine) campaign::check_settlement(before, *g->engine, end.won);
      leave_battle();
    } else {
      // Neither side gains: the player leaves the battle, which counts as lost.
      end.frames = patience_frames;
      ASSERT_TRUE(give_up(end)) << "battle " << b << " at " << t.location << "-" << t.stage
                                << " neither ends nor can be left: " << texts_joined();
      if (!end.reached) ++given_up;
    }
    ASSERT_FALSE(HasFatalFailure()) << "after battle " << b;

    // What a won battle paid the team in experience.
    if (end.won) pay_rate[{t.location, t.stage}] = team_experience() - experience;
    ++record_of[{t.location, t.stage}].first;
    record_of[{t.location, t.stage}].second += end.won;
    campaign::Battle_row r;
    r.battle = b;
    r.location = t.location;
    r.stage = t.stage;
    r.won = end.won;
    r.frames = end.frames;
    r.levels = team_levels();
    r.coins = coins();
    r.gems = gems();
    r.tp_wait_h = waited;
    r.played_h = static_cast<double>(plat::Clock::wall_ms() - last_wall) / 3600000.0;
    last_wall = plat::Clock::wall_ms();
    r.stages_won = stages_won();
    r.rss_kib = road::memory_now().rss_kib;
    rss.push_back(r.rss_kib);
    rows.push_back(r);
    auto& sum = sums[t.location];
    ++sum.fought;
    (end.won ? sum.won : sum.lost)++;
    sum.hours += r.played_h;
    sum.waited_h += waited;
    char wait_text[32];
    std::snprintf(wait_text, sizeof wait_text, "%.3f", waited);
    csv << b << ',' << r.location << ',' << r.stage << ',' << r.won << ',' << r.frames << ',' << joined(r.levels) << ','
        << r.coins << ',' << r.gems << ',' << wait_text << ',' << r.rss_kib << std::endl;

    if (!t.replay) {
      if (end.won) {
        streak = 0;
      } else {
        ++losses_of[{t.location, t.stage}];
        if (++streak >= streak_limit) {
          // The longer a stage holds out, the longer the player trains.
          streak = 0;
          replays_left = std::min(replays + losses_of[{t.location, t.stage}] / 6, 8);
        }
      }
    }
    // Now and then the game is quit and started again: it must come back
    // as it was saved.
    if (b == 3 || b % 150 == 0) {
      ++restarts;
      restarts_same += restart_same();
      restart_after.push_back(static_cast<std::size_t>(b));
      ASSERT_FALSE(HasFatalFailure()) << "restart after battle " << b;
    }
  }

  // The save the run leaves must load as it was, and both files of the
  // store must read as whole documents.
  ++restarts;
  restarts_same += restart_same();
  ASSERT_FALSE(HasFatalFailure()) << "restart at the end of the run";
  for (const char* file : {"tollenmark_0.json", "tollenmark_0.json.bak"}) {
    std::ifstream in(save_dir / file);
    EXPECT_TRUE(in && plat::Json::parse(in, nullptr, false).is_object()) << file << " is damaged";
  }

  // ---- the figures ----
  int won = 0;
  long frames_total = 0;
  for (const auto& r : rows) {
    won += r.won;
    frames_total += r.frames;
  }
  const campaign::Target stuck = first_open();
  std::ofstream summary(dir / ("campaign_" + tag + "_summary.txt"));
  auto both = [&](const std::string& line) {
    std::printf("%s\n", line.c_str());
    summary << line << "\n";
  };
  char line[512];
  both("campaign " + tag + ": " + end_reason);
  std::snprintf(line, sizeof line, "%-8s %7s %5s %5s %9s %9s", "location", "battles", "won", "lost", "hours",
                "waited h");
  both(line);
  double hours = 0, waited = 0;
  for (const auto& [l, s] : sums) {
    std::snprintf(line, sizeof line, "%-8d %7d %5d %5d %9.1f %9.1f", l, s.fought, s.won, s.lost, s.hours, s.waited_h);
    both(line);
    hours += s.hours;
    waited += s.waited_h;
  }
  std::snprintf(line, sizeof line, "%-8s %7zu %5d %5zu %9.1f %9.1f", "all", rows.size(), won, rows.size() - won, hours,
                waited);
  both(line);
  std::snprintf(line, sizeof line, "stages won %d of %d; team levels %s; coins %ld, gems %ld; %ld battle frames",
                stages_won(), Stagee::stage_total, joined(team_levels()).c_str(), coins(), gems(), frames_total);
  both(line);
  if (stuck.location) {
    std::snprintf(line, sizeof line, "first stage not won: %d-%d (level %d), lost %d times", stuck.location,
                  stuck.stage, row(stuck.location, stuck.stage).lv, losses_of[{stuck.location, stuck.stage}]);
    both(line);
    for (int i = 1; i <= 4; ++i) {
      const c_hero& h = Hero::team_arr[i];
      if (!h.no) continue;
      std::string skills;
      for (std::size_t k = 1; k < h.skill_arr.size(); ++k)
        skills += " " + std::to_string(h.skill_arr[k].idd) + ":" +
                  std::to_string(std::lround(campaign::plain(h.skill_arr[k].lv)));
      std::snprintf(line, sizeof line, "  slot %d: hero %d lv %ld strength %.0f, sexp %.0f, skills %d of %ld:%s", i,
                    h.idd, std::lround(campaign::plain(h.lv)), strength(h), campaign::plain(h.sexp), skill_count(h),
                    std::lround(campaign::plain(h.max_skill_num)), skills.c_str());
      both(line);
    }
  }
  std::snprintf(line, sizeof line, "%d heroes drawn; %d taps without effect; first restart difference: %s", hero_draws,
                dead_taps, first_restart_difference.empty() ? "none" : first_restart_difference.c_str());
  both(line);
  std::snprintf(line, sizeof line,
                "owned: %zu reserve heroes, %zu weapons, %zu armors; %d team moves, %d formation steps, %d points "
                "spent, %d skill "
                "levels, %d pieces put on, %ld coins from sales, %d draws, %d bought, %d items used, %d battles left "
                "unfinished",
                Hero::hero_arr.size() - 1, Weapon::weapon_arr.size() - 1, Armor::armor_arr.size() - 1, moves,
                formation_steps, points_spent, skill_levels, equipped, sold_coins, draws, bought, item_uses, given_up);
  both(line);
  const road::Memory m = road::memory_now();
  // A restart makes the whole game anew while the allocator keeps what the
  // last one freed, so the resident size steps at each restart; growth is
  // measured within each stretch between restarts, from the highest of its
  // first ten battles to the highest after them.
  long worst_growth = 0;
  for (std::size_t from = 0; from < rss.size();) {
    std::size_t to = from + 1;
    while (to < rss.size() && std::find(restart_after.begin(), restart_after.end(), to) == restart_after.end()) ++to;
    if (to - from > 10) {
      const long plateau = *std::max_element(rss.begin() + from, rss.begin() + from + 10);
      const long highest = *std::max_element(rss.begin() + from + 10, rss.begin() + to);
      worst_growth = std::max(worst_growth, highest - plateau);
    }
    from = to;
  }
  std::snprintf(line, sizeof line,
                "restarts %d, same state %d; resident KiB first %ld, last %ld, peak %ld; most growth between restarts "
                "%ld",
                restarts, restarts_same, rss.empty() ? 0 : rss.front(), m.rss_kib, m.peak_kib, worst_growth);
  both(line);
  const std::string chart = (dir / ("campaign_" + tag + ".png")).string();
  EXPECT_TRUE(campaign::draw_chart(*app->renderer(), rows, "Campaign, " + tag + ": " + end_reason, chart)) << chart;
  both("chart: " + chart);

  EXPECT_EQ(restarts, restarts_same);
  EXPECT_GT(won, 0);
  // A run that stops before its locations are won has failed, whatever
  // the reason; the summary names the stage and the team.
  EXPECT_TRUE(!stuck.location || stuck.location > locations) << end_reason;
  // AddressSanitizer's quarantine holds freed memory, so growth says nothing there.
  if (!test_support::address_sanitizer_on) {
    EXPECT_LE(worst_growth, growth_kib) << "resident memory grows between restarts";
  }
}

}  // namespace
