// Hostile files in the save folder, as a player, a sync tool or a broken disk can leave them: the whole game
// starts from each to the title with nothing lost that was good, and keeps a damaged file once.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "road_fixture.hpp"
#include "save/data.hpp"
#include "save/save_fixture.hpp"
#include "platform/text_field.hpp"
#include "support/save_writer.hpp"
#include "ui/message_free.hpp"
#include "world/item.hpp"
#include "world/shop.hpp"
#include "world/weapon.hpp"

namespace {

using Json = plat::Json;
using test_support::Save_writer;

// The good game every row starts from: main hero 3, and balances no new game has.
constexpr int good_hero = 3;
constexpr int good_coins = 1234;
constexpr int good_gems = 56;

Save_writer good_save() {
  Save_writer w(good_hero);
  w.set_masked("coin_num", good_coins).set_masked("gem_num", good_gems);
  return w;
}

// The file text of w with the value of one key replaced by raw text.
std::string with_raw_value(Save_writer w, const std::string& key, const std::string& raw) {
  const std::string mark = "\"@@" + key + "@@\"";
  w.set(key, "@@" + key + "@@");
  std::string text = w.text();
  text.replace(text.find(mark), mark.size(), raw);
  return text;
}

class HostileSave;

struct Hostile_case {
  const char* name;
  // Lays the files into the save folder; returns the damaged bytes the row
  // expects to be kept once ("" when nothing in it is damaged).
  std::function<std::string(HostileSave&)> prepare;
  // What the started game must hold, checked at the title.
  std::function<void(HostileSave&)> check;
};

// Test names and failures show the row by its name.
void PrintTo(const Hostile_case& c, std::ostream* os) { *os << c.name; }

class HostileSave : public RoadTest, public ::testing::WithParamInterface<Hostile_case> {
protected:
  void TearDown() override {
    RoadTest::TearDown();
    std::error_code ec;
    std::filesystem::remove(outside_file(), ec);
  }

public:
  using RoadTest::click;
  using RoadTest::frames;
  using RoadTest::restart;
  using RoadTest::shows_text;
  using RoadTest::start;
  using RoadTest::stop;
  using RoadTest::until_shown;

  std::filesystem::path main_file() const { return save_dir / "tollenmark_0.json"; }
  std::filesystem::path outside_file() const { return save_dir.string() + "_outside.txt"; }

  // The good game saved twice, so that its backup lies beside it.
  void lay_good_game() {
    good_save().write(save_dir);
    good_save().write(save_dir);
  }
  // The good game and its backup, then the main file replaced by text.
  std::string lay_damaged_main(const std::string& text) {
    lay_good_game();
    write_text(main_file(), text);
    return text;
  }

  // From the start of the process to the title; the wall time it took.
  double start_to_title() {
    const auto t0 = std::chrono::steady_clock::now();
    start();
    EXPECT_TRUE(until_shown("btn_start", 2000)) << "the title never showed";
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }

  // Files kept aside holding exactly these bytes: the folder's files but the
  // save and its backup (which, after a save, is the file the save replaced).
  int copies_of(const std::string& bytes) {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(save_dir))
      if (e.path() != main_file() && e.path().string() != main_file().string() + ".bak" && e.is_regular_file() &&
          read_text(e.path()) == bytes)
        ++n;
    return n;
  }

  // Plays a script on the executable with this save folder, its written
  // files limited to fsize bytes; the wait status.
  int run_game(const std::string& script, rlim_t fsize) {
    const std::filesystem::path file = save_dir.string() + "_script.txt";
    write_text(file, script);
    const std::string exe = (std::filesystem::path(TOLLENMARK_RUNTIME_DIR) / "tollenmark").string();
    const std::string dir = save_dir.string(), script_path = file.string();
    fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
      // Only async-signal-safe calls between fork and exec.
      const rlimit rl{fsize, fsize};
      setrlimit(RLIMIT_FSIZE, &rl);
      const int devnull = open("/dev/null", O_WRONLY);
      dup2(devnull, 1);
      dup2(devnull, 2);
      execl(exe.c_str(), exe.c_str(), "--headless", "--fake-clock", "--seed", "1", "--save-dir", dir.c_str(),
            "--script", script_path.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = -1;
    if (pid > 0) waitpid(pid, &status, 0);
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return status;
  }

  // Closes every notice of the stack with its OK button.
  void close_notices() {
    for (int guard = 0; guard < 10 && shown("Msg_free/sp_ok"); ++guard) {
      EXPECT_TRUE(click("Msg_free/sp_ok"));
      frames(1);
    }
  }

  // The good game is the one in play.
  void expect_good_game() {
    EXPECT_TRUE(Data::saved_game_yn());
    EXPECT_EQ(Hero::main_char_idd, good_hero);
    EXPECT_EQ(Shop::coins(), good_coins);
    EXPECT_EQ(Shop::gems(), good_gems);
    ASSERT_EQ(Hero::team_arr.size(), 5u);
    EXPECT_EQ(Hero::team_arr[1].idd, good_hero);
    expect_playable();
  }

  // No shown text carries a number that overflowed on its way to text.
  void expect_sane_texts() {
    for (const std::string& t : texts()) {
      EXPECT_EQ(t.find("922337203685477"), std::string::npos) << t;
      EXPECT_EQ(t.find("inf"), std::string::npos) << t;
      EXPECT_EQ(t.find("nan"), std::string::npos) << t;
    }
  }
};

// Team hero values of ±1e308 in every layer, list and bonus, and the same in
// the game's reals: all accepted by the JSON, none by the game.
std::string lay_huge_values(HostileSave& t) {
  Save_writer w = good_save();
  Json& team = w.values()["team_arr"];
  const double big = 1e308;
  auto masked = [](double v) { return Save_writer::masked(v); };
  for (std::size_t slot = 1; slot <= 4; ++slot) {
    Json& h = team[slot];
    for (const char* layers : {"hp_arr", "atk_arr", "def_arr", "spd_arr"}) {
      // [1] + [2] far beyond any int, [3] + [4] cancelling: a strong hero.
      h[layers][1] = masked(big);
      h[layers][2] = masked(big);
      h[layers][3] = masked(big);
      h[layers][4] = masked(-big);
    }
    for (const char* list : {"hit_arr", "damage_bonus_arr", "cri_hit_rate_arr", "super_cri_hit_rate_arr",
                             "att_arr", "self_heal_arr", "heal_arr", "sigil_arr"})
      for (std::size_t i = 1; i < h[list].size(); ++i) h[list][i] = masked(big);
    for (const char* list : {"dodge_arr", "injure_debuff_arr", "injure_none_arr", "resi_att_arr", "resi_stat_arr"})
      for (std::size_t i = 1; i < h[list].size(); ++i) h[list][i] = masked(slot % 2 ? -big : big);
    for (std::size_t i = 0; i < h["race_killer_arr"].size(); ++i) h["race_killer_arr"][i] = masked(big);
    for (auto& row : h["for_effect_arr"])
      for (auto& cell : row)
        for (const char* f : {"atk", "def", "hit", "dodge", "heal_point", "heal_rate"})
          cell[f] = masked(slot % 2 ? big : -big);
    for (const char* f : {"exp_bonus", "sexp_chance", "arms_chance", "counter_atk", "multi_atk", "time_power",
                          "ap_plus", "sexp", "expp", "ap", "lv", "max_skill_num"})
      h[f] = masked(big);
    for (const char* f : {"coin_chance", "undead", "twice_active"}) h[f] = masked(-big);
    for (std::size_t i = 1; i < h["skill_arr"].size(); ++i) h["skill_arr"][i]["num"] = masked(big);
  }
  for (const char* bonus : {"stage_item_effect_coin", "stage_item_effect_exp", "stage_item_effect_suffered_damage",
                            "stage_item_effect_action_bar", "stage_item_effect_eq", "stage_item_effect_damage"})
    w.set_masked(bonus, big);
  for (const char* bonus : {"stage_item_effect_att_resi", "stage_item_effect_stat_resi", "stage_item_effect_sexp",
                            "stage_item_effect_mhp"})
    w.set_masked(bonus, -big);
  w.set("tp_full_time", big);
  w.set_masked("now_tp", -big);
  w.set_masked("gem_num", big);
  // The plain int fields: counters, pieces worn by the main hero, a stack.
  for (const char* counter : {"hero_no", "weapon_no", "armor_no"}) w.set(counter, big);
  for (const char* list : {"weapon_arr", "armor_arr"})
    for (std::size_t i = 1; i < w.values()[list].size(); ++i) {
      Json& piece = w.values()[list][i];
      piece[std::string(list) == "weapon_arr" ? "atk" : "def"] = big;
      piece["lv"] = big;
    }
  team[1]["weapon"] = w.values()["weapon_arr"][1]["no"];
  w.values()["weapon_arr"][1]["eq_yn"] = true;
  team[1]["armor"] = w.values()["armor_arr"][1]["no"];
  w.values()["armor_arr"][1]["eq_yn"] = true;
  w.set("item_arr", Json::array({0, {{"idd", 1}, {"num", masked(big)}, {"new_yn", true}}}));
  t.lay_good_game();
  const std::string text = w.text();
  write_text(t.main_file(), text);
  return text;
}

const Hostile_case kRows[] = {
    {"1_nested_100000_deep",
     [](HostileSave& t) {
       return t.lay_damaged_main(
           with_raw_value(good_save(), "team_arr", std::string(100000, '[') + std::string(100000, ']')));
     },
     [](HostileSave& t) {
       EXPECT_EQ(Data::store()->opened(), plat::Store::Opened::recovered_from_backup);
       t.expect_good_game();
     }},
    {"2_200000_unknown_keys",
     [](HostileSave& t) {
       // Written as text: the file is what a hostile folder holds, not what
       // the game's writer would make.
       std::string text = good_save().text();
       text.erase(text.find_last_of('}'));
       for (int k = 0; k < 200000; ++k) text += ",\n \"unknown_" + std::to_string(k) + "\": " + std::to_string(k);
       // Keys the game does not know are not damage: the game loads, tells
       // nothing and keeps no copy; its next save writes only its own keys.
       t.lay_damaged_main(text + "\n}\n");
       return std::string();
     },
     [](HostileSave& t) {
       EXPECT_FALSE(Data::load_notice_yn) << Data::load_notice_text();
       t.expect_good_game();
     }},
    {"3_400000_stacks_of_one_book",
     [](HostileSave& t) {
       Save_writer w = good_save();
       Json books = Json::array({0});
       const Json stack = {{"idd", 100}, {"num", Save_writer::masked(1)}, {"new_yn", true}};
       for (int k = 0; k < 400000; ++k) books.push_back(stack);
       w.set("item_skill_arr", std::move(books));
       return t.lay_damaged_main(w.text());
     },
     [](HostileSave& t) {
       t.expect_good_game();
       ASSERT_EQ(Item::item_skill_arr.size(), 2u) << "one stack per id";
       EXPECT_EQ(Item::item_skill_arr[1].idd, 100);
       EXPECT_EQ(plain(Item::item_skill_arr[1].num), 400000);
       EXPECT_TRUE(Data::load_notice_yn);
     }},
    {"4_no_hard_links_killed_between_the_renames",
     [](HostileSave& t) {
       // What a kill leaves where link() fails, just before the new save is
       // renamed in: the last save in place, its backup made by copy, and the
       // new save written in full beside them. The main file is replaced in
       // one rename, so it is never missing.
       t.lay_good_game();
       std::filesystem::copy_file(t.main_file(), t.main_file().string() + ".bak",
                                  std::filesystem::copy_options::overwrite_existing);
       Save_writer newer = good_save();
       write_text(t.main_file().string() + ".tmp", newer.text());
       return std::string();
     },
     [](HostileSave& t) {
       EXPECT_FALSE(Data::load_notice_yn) << "nothing was damaged: " << Data::load_notice_text();
       t.expect_good_game();
     }},
    {"5_values_of_plus_minus_1e308", lay_huge_values,
     [](HostileSave&) {
       EXPECT_TRUE(Data::load_notice_yn);
       expect_playable();
       EXPECT_EQ(Hero::main_char_idd, good_hero);
       EXPECT_EQ(Shop::coins(), good_coins);
       for (std::size_t slot = 1; slot <= 4; ++slot) {
         const c_hero& h = Hero::team_arr[slot];
         for (const std::vector<Masked>* v : {&h.hp_arr, &h.atk_arr, &h.dodge_arr, &h.sigil_arr, &h.race_killer_arr})
           for (std::size_t i = 1; i < v->size(); ++i) EXPECT_LE(std::fabs(plain((*v)[i])), 2147483647.0);
         EXPECT_LE(plain(h.exp_bonus), 2147483647.0);
         EXPECT_GE(plain(h.coin_chance), -2147483647.0);
         EXPECT_GT(Main::Loading_func.stat_value(h.hp_arr), 0);
       }
       EXPECT_LE(Stagee::tp_full_time, 1e15);
       EXPECT_EQ(Shop::gems(), INT_MAX);
       EXPECT_EQ(Weapon::weapon_no, INT_MAX);
       ASSERT_GT(Weapon::weapon_arr.size(), 1u);
       EXPECT_EQ(Weapon::weapon_arr[1].atk, INT_MAX);
       EXPECT_TRUE(Weapon::weapon_arr[1].eq_yn);
       ASSERT_EQ(Item::item_arr.size(), 2u);
       EXPECT_EQ(plain(Item::item_arr[1].num), INT_MAX);
     }},
    {"6_tmp_a_link_to_a_file_outside",
     [](HostileSave& t) {
       t.lay_good_game();
       write_text(t.outside_file(), "outside");
       std::filesystem::create_symlink(t.outside_file(), t.main_file().string() + ".tmp");
       return std::string();
     },
     [](HostileSave& t) {
       t.expect_good_game();
       Shop::add_coins(1);
       EXPECT_TRUE(Data::Save_game(Data::now_data));
       EXPECT_TRUE(read_text(t.outside_file()) == "outside") << "the save was written through the link";
       EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(t.main_file())));
       Shop::add_coins(-1);
     }},
    {"7_file_size_limit",
     [](HostileSave& t) {
       t.lay_good_game();
       return std::string();
     },
     [](HostileSave& t) {
       // The executable under a file-size limit below the save's size enters
       // a stage (which saves) and must tell that the save failed.
       const auto limit = static_cast<rlim_t>(std::filesystem::file_size(t.main_file()) / 2);
       const int status = t.run_game(
           "until btn_start 2000\nclick btn_start\nuntil location_01 100\nframes 14\nclick location_01\n"
           "until stage_1/stage_num_text 48\nframes 14\nclick stage_1\nframes 3\n"
           "expect-text \"" + Lang::text_save_failed + "\"\n",
           limit);
       EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
       EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << "the failed save was not told";
       t.restart();
       EXPECT_TRUE(t.until_shown("btn_start", 2000));
       t.expect_good_game();
     }},
    {"8_a_fifo_in_place_of_the_save",
     [](HostileSave& t) {
       t.lay_good_game();
       std::filesystem::remove(t.main_file());
       EXPECT_EQ(mkfifo(t.main_file().c_str(), 0644), 0);
       return std::string();
     },
     [](HostileSave& t) { t.expect_good_game(); }},
    {"9_one_bad_value_started_five_times",
     [](HostileSave& t) {
       Save_writer w = good_save();
       w.set("gem_num", "lots");
       w.values()["team_arr"][1]["sigil_arr"][3] = "high";
       return t.lay_damaged_main(w.text());
     },
     [](HostileSave& t) {
       for (int start = 2; start <= 5; ++start) {
         t.restart();
         ASSERT_TRUE(t.until_shown("btn_start", 2000)) << "start " << start;
         EXPECT_TRUE(Data::load_notice_yn) << "start " << start;
       }
       EXPECT_EQ(Hero::main_char_idd, good_hero);
       EXPECT_EQ(Shop::coins(), good_coins);
       expect_playable();
     }},
};

}  // namespace

TEST_P(HostileSave, StartsToTheTitleWithNothingGoodLostAndKeepsTheDamagedFileOnce) {
  const Hostile_case& c = GetParam();
  const std::string damaged = c.prepare(*this);
  const double seconds = start_to_title();
  RecordProperty("seconds_to_title", std::to_string(seconds));
  std::printf("%s: %.2f s to the title\n", c.name, seconds);
  ASSERT_NO_FATAL_FAILURE(c.check(*this));
  if (!damaged.empty()) {
    EXPECT_EQ(copies_of(damaged), 1) << "the damaged file is kept once";
  }
  expect_sane_texts();

  // Past the title the game plays on, and the next save loads clean.
  ASSERT_TRUE(click("btn_start"));
  frames(2);
  EXPECT_TRUE(until_shown("Game_map_mc", 50));
  expect_sane_texts();
  ASSERT_TRUE(Data::Save_game(Data::now_data));
  restart();
  ASSERT_TRUE(until_shown("btn_start", 2000));
  EXPECT_FALSE(Data::load_notice_yn) << Data::load_notice_text();
  expect_playable();
  if (!damaged.empty()) {
    EXPECT_EQ(copies_of(damaged), 1) << "the damaged file outlives the next save";
  }
}

// The values of ±1e308 on the screens that turn them into text and into
// battle numbers: the team board, a battle to its end and its experience line.
TEST_F(HostileSave, HugeValuesPlayThroughTheTeamBoardAndABattle) {
  lay_huge_values(*this);
  start_to_title();
  to_flow();
  frames(2);
  close_notices();
  enter_location(0);
  ASSERT_TRUE(until_shown("Board_hero_mc", 5));
  close_tutorial();
  for (int slot = 1; slot <= 4; ++slot) {
    ASSERT_TRUE(click("team_1_00" + std::to_string(slot))) << slot;
    frames(2);
    expect_sane_texts();
  }
  ASSERT_TRUE(click("part_7"));
  frames(1);
  ASSERT_TRUE(until_shown("Game_map_mc", 5));
  settle();
  close_tutorial();
  enter_location(1);
  // TP, held at 0 from -1e308, comes back by the clock: the first count has
  // bounded the far full time to a minute a point.
  plat::Clock::shift_wall(3 * 3600 * 1000);
  frames(30);
  enter_stage(1);
  const road::Battle_end end = fight(true, 24 * 60 * 3);
  ASSERT_TRUE(end.reached) << "the battle never ended";
  // The experience line holds the gains as a whole number, whatever the bonuses.
  auto* exp = dynamic_cast<plat::TextField*>(find("exp_text"));
  ASSERT_NE(exp, nullptr);
  const std::string gained = exp->text().substr(exp->text().find(':') + 1);
  EXPECT_FALSE(gained.empty());
  EXPECT_EQ(gained.find_first_not_of("0123456789"), std::string::npos) << exp->text();
  expect_sane_texts();
  leave_battle();
  expect_playable();
}

INSTANTIATE_TEST_SUITE_P(Rows, HostileSave, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });
