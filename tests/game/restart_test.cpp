// The real executable quit and started again between steps of a new game: each start shows what the save holds (the
// screen it opens on, the open stages, the first-time hints, TP counted by the clock while the game was closed).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The wall clock at which every --fake-clock run starts.
constexpr double fake_wall_start = 1798761600000.0;

// Masked numbers are read back by the game itself: the runs print what the
// save holds through the screens (TP line) and the save dump is checked for
// its plain fields only.
struct Restart : ::testing::Test {
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tm_restart_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "save");
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir);
  }

  // Plays one script on the executable with the shared save folder; the
  // exit status, with the run's error lines in log.
  int run(const std::string& name, const std::string& script) {
    const fs::path exe = fs::path(TOLLENMARK_RUNTIME_DIR) / "tollenmark";
    EXPECT_TRUE(fs::exists(exe)) << "build the tollenmark target first: " << exe;
    const fs::path file = dir / (name + ".txt");
    std::ofstream(file) << script;
    const fs::path err = dir / (name + ".err");
    // Under the leak checker the executable would report the fonts it keeps
    // open until it ends; leaks are checked in the in-process runs, whose
    // end closes them.
    const std::string cmd = "cd '" + dir.string() + "' && LSAN_OPTIONS=detect_leaks=0 '" + exe.string() +
                            "' --headless --fake-clock --seed 1 --save-dir '" + (dir / "save").string() +
                            "' --script '" + file.string() + "' > /dev/null 2> '" + err.string() + "'";
    const int status = std::system(cmd.c_str());
    std::ifstream in(err);
    std::stringstream ss;
    ss << in.rdbuf();
    log = ss.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  Json read(const std::string& file) {
    std::ifstream in(dir / file);
    if (!in) return Json();
    return Json::parse(in, nullptr, false);
  }
  bool save_exists() { return fs::exists(dir / "save" / "tollenmark_0.json"); }

  // Whether the display tree shows an element of that name (itself and
  // every ancestor visible).
  static bool tree_shows(const Json& node, const std::string& name) {
    if (!node.is_object() || !node.value("visible", true)) return false;
    if (node.value("name", "") == name) return true;
    if (node.contains("children"))
      for (const auto& c : node["children"])
        if (tree_shows(c, name)) return true;
    return false;
  }
  // The same for a path "a/b": b shown inside a shown a.
  static bool tree_shows_in(const Json& node, const std::string& outer, const std::string& name) {
    if (!node.is_object() || !node.value("visible", true)) return false;
    if (node.value("name", "") == outer) return tree_shows(node, name);
    if (node.contains("children"))
      for (const auto& c : node["children"])
        if (tree_shows_in(c, outer, name)) return true;
    return false;
  }
  static bool stage_open(const Json& save, int l, int s) {
    const auto& v = save["stage_stat_arr"][l][s];
    return v.is_object() && v.value("app_yn", false);
  }

  fs::path dir;
  std::string log;
};

// Each tutorial strip is turned page by page; the counts are the pages of
// the series (map 5, team board 7, map after the board 2, first battle 4).
std::string turn_pages(int n) {
  std::string s = "until Msg_many/board_text 100\n";
  for (int k = 0; k < n; ++k) s += "tap 320 330\nframes 1\n";
  return s + "frames 2\n";
}

const char* const to_title = "until btn_start 2000\nclick btn_start\n";

TEST_F(Restart, EachStartShowsWhatTheSaveHolds) {
  // 1. A hero chosen and the map's first tutorial read, then quit: nothing
  //    was saved, so the next start meets the hero choice again.
  ASSERT_EQ(run("1_choice", std::string(to_title) + "until sp_ok 200\nclick sp_ok\n" + turn_pages(5) +
                                "frames 12\ntree 1_tree.json\n"),
            0)
      << log;
  EXPECT_TRUE(tree_shows(read("1_tree.json"), "location_00"));
  EXPECT_FALSE(save_exists()) << "choosing a hero saves nothing";

  // 2. Again from the hero choice, through home and the team board, to
  //    stage 1 of location 1 paid for; quit on the loading card.
  ASSERT_EQ(run("2_enter", std::string(to_title) + "until sp_ok 200\ntree 2_choice_tree.json\nclick sp_ok\n" +
                               turn_pages(5) + "frames 12\nclick location_00\nuntil Board_hero_mc 48\n" +
                               turn_pages(7) + "click part_7\nuntil location_01 48\n" + turn_pages(2) +
                               "frames 12\nclick location_01\nuntil stage_1 48\nframes 14\n"
                               "expect-text \"TP 100 / 100\"\nclick stage_1\nuntil Battle_loading_mc 2\n"
                               "save-dump 2_save.json\n"),
            0)
      << log;
  EXPECT_TRUE(tree_shows(read("2_choice_tree.json"), "Hero_select_mc")) << "no saved game: the hero choice again";
  const Json entered = read("2_save.json");
  ASSERT_TRUE(entered.is_object());
  const double full_at = entered["tp_full_time"].get<double>();
  EXPECT_GT(full_at, fake_wall_start + 5 * 60000.0) << "five points paid: full five minutes after the entry";
  EXPECT_LT(full_at, fake_wall_start + 5 * 60000.0 + 120000.0);
  for (int e : {1, 2, 7}) EXPECT_EQ(entered["new_event_arr"][e], 1) << "hint " << e << " reached the save";
  EXPECT_FALSE(stage_open(entered, 1, 2));

  // 3. Started again with the wall clock three minutes short of full TP
  //    (each fake-clock run starts at the same wall time, so the clock is
  //    moved there): straight to the map, no tutorial, location 1 open at
  //    once, and after the seconds of start-up still 3 points missing; then
  //    stage 1 won.
  const long shift = std::lround(full_at - fake_wall_start - 180000.0);
  ASSERT_EQ(run("3_won", std::string(to_title) + "clock +" + std::to_string(shift) +
                             "\nuntil location_01 100\nframes 14\ntree 3_map_tree.json\n"
                             "click location_01\nuntil stage_1 48\nframes 14\nexpect-text \"TP 97 / 100\"\n"
                             "tree 3_list_tree.json\nclick stage_1\nuntil Battle_loading_mc 2\n"
                             "until btn_pause_mc 200\n" +
                             turn_pages(4) +
                             "until Loading_ending_battle_mc/sp_btn_back 20000\nframes 2\n"
                             "click Loading_ending_battle_mc/sp_btn_back\nuntil stage_2/stage_num_text 48\n"
                             "save-dump 3_save.json\n"),
            0)
      << log;
  const Json map3 = read("3_map_tree.json");
  EXPECT_FALSE(tree_shows(map3, "Hero_select_mc")) << "a saved game goes straight to the map";
  EXPECT_FALSE(tree_shows(map3, "Msg_many")) << "the map's tutorials were read before";
  EXPECT_TRUE(tree_shows(map3, "location_01"));
  EXPECT_FALSE(tree_shows(map3, "location_02"));
  const Json list3 = read("3_list_tree.json");
  EXPECT_TRUE(tree_shows_in(list3, "stage_1", "stage_num_text"));
  EXPECT_FALSE(tree_shows_in(list3, "stage_2", "stage_num_text")) << "stage 2 still shut before its victory";
  const Json won = read("3_save.json");
  ASSERT_TRUE(won.is_object());
  EXPECT_TRUE(stage_open(won, 1, 2));
  EXPECT_EQ(won["new_event_arr"][8], 1) << "the first battle's hint reached the save with the victory";

  // 4. An hour later: TP full again, stage 2 open on the list, and its
  //    battle shows no tutorial; quit in the middle of it.
  ASSERT_EQ(run("4_left", std::string(to_title) + "clock +3600000\nuntil location_01 100\nframes 14\n"
                                                  "click location_01\nuntil stage_2/stage_num_text 48\nframes 14\n"
                                                  "expect-text \"TP 100 / 100\"\nexpect-no-text \"until TP is full\"\n"
                                                  "click stage_2\nuntil Battle_loading_mc 2\nuntil btn_pause_mc 200\n"
                                                  "frames 120\ntree 4_battle_tree.json\nsave-dump 4_save.json\n"),
            0)
      << log;
  EXPECT_FALSE(tree_shows(read("4_battle_tree.json"), "Msg_many")) << "the first battle's tutorial shows once";
  const Json left = read("4_save.json");
  EXPECT_TRUE(stage_open(left, 1, 2));
  EXPECT_FALSE(stage_open(left, 1, 3)) << "a battle not finished opens nothing";
  EXPECT_GT(left["tp_full_time"].get<double>(), fake_wall_start + 3600000.0) << "stage 2's TP stays paid";

  // 5. Started again: the stage list of location 1 as the save left it.
  ASSERT_EQ(run("5_after", std::string(to_title) + "until location_01 100\nframes 14\nclick location_01\n"
                                                   "until stage_2/stage_num_text 48\nframes 14\n"
                                                   "tree 5_list_tree.json\n"),
            0)
      << log;
  const Json list5 = read("5_list_tree.json");
  EXPECT_TRUE(tree_shows_in(list5, "stage_2", "stage_num_text"));
  EXPECT_FALSE(tree_shows_in(list5, "stage_3", "stage_num_text"));
}

}  // namespace
