// The whole game run headless in the test process, driven along its road the way a player taps it.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "adventure/game_battle_mc.hpp"
#include "heroes/hero.hpp"
#include "platform/app.hpp"
#include "platform/clock.hpp"
#include "platform/device_language.hpp"
#include "platform/fonts.hpp"
#include "platform/paths.hpp"
#include "platform/picture_loader.hpp"
#include "platform/random.hpp"
#include "platform/script.hpp"
#include "platform/stage.hpp"
#include "platform/store.hpp"
#include "save/save_codec.hpp"
#include "shell/game_run.hpp"
#include "shell/main.hpp"
#include "support/tap_areas.hpp"
#include "world/stagee.hpp"

namespace road {

// Where the pictures of the road land for a person to look at.
inline std::filesystem::path screenshot_dir() { return std::filesystem::path(TOLLENMARK_RUNTIME_DIR) / "screenshots"; }

// Resident and peak resident memory of this process, in KiB (VmRSS, VmHWM).
struct Memory {
  long rss_kib = 0, peak_kib = 0;
};
inline Memory memory_now() {
  Memory m;
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmRSS:", 0) == 0) m.rss_kib = std::stol(line.substr(6));
    if (line.rfind("VmHWM:", 0) == 0) m.peak_kib = std::stol(line.substr(6));
  }
  return m;
}

// How one battle ended, as the player saw it.
struct Battle_end {
  bool reached = false;  // an end overlay showed its back button
  bool won = false;
  long frames = 0;  // frames from the battle screen to the back button
};

}  // namespace road

class RoadTest : public ::testing::Test {
protected:
  void SetUp() override {
    static int run = 0;
    save_dir = std::filesystem::temp_directory_path() /
               ("tm_game_" + std::to_string(::getpid()) + "_" + std::to_string(++run));
    std::filesystem::remove_all(save_dir);
    plat::Store::set_folder(save_dir);
    plat::set_runtime_dir(TOLLENMARK_RUNTIME_DIR);
    plat::set_device_language("en");
    plat::Random::seed(seed);
  }
  void TearDown() override {
    stop();
    plat::Store::set_background_writes(false);
    // The fonts are opened once and kept for the run; a clean end closes
    // them, so that the leak check sees only what the game lost.
    plat::Fonts::close_all();
    plat::deliver_picture_loads(true);
    plat::Clock::use_real();
    plat::Store::set_folder({});
    plat::set_runtime_dir({});
    std::filesystem::remove_all(save_dir);
  }

  // ---- the process ----

  // Starts the game from its entry point, on the fake clock, as the
  // executable does with --headless --fake-clock; draw_every N draws only
  // every Nth frame (0: never) while every frame still runs. Saves are
  // written by the store's own thread, as the executable writes them.
  void start(int draw_every = 1) {
    plat::Store::set_background_writes(true);
    plat::AppOptions o;
    o.headless = true;
    o.fake_clock = true;
    o.draw_every = draw_every;
    o.sound_device = sound_device;
    app = std::make_unique<plat::App>(o);
    ASSERT_TRUE(app->init());
    main = std::make_shared<Main>();
    app->set_root(main);
  }
  // Ends the run: everything on the stage goes, and the last save is on
  // disk, as when the executable ends; the save store stays.
  void stop() {
    main.reset();
    app.reset();
    Message_many::reset_global();
    plat::Store::wait_writes();
  }
  // Quits and starts again on the same save store; the wall clock has moved
  // by away_ms meanwhile.
  void restart(std::int64_t away_ms = 0) {
    stop();
    start();
    if (away_ms) plat::Clock::shift_wall(away_ms);
  }

  // ---- looking and tapping ----

  Game_run* flow() { return main ? dynamic_cast<Game_run*>(main->Loading_game.get()) : nullptr; }
  plat::DisplayObject* find(const std::string& name) { return plat::Script::find(app->stage(), name); }
  bool shown(const std::string& name) { return find(name) != nullptr; }
  std::vector<std::string> texts() { return plat::Script::shown_texts(app->stage()); }
  bool shows_text(const std::string& t) {
    for (const auto& s : texts())
      if (s.find(t) != std::string::npos) return true;
    return false;
  }
  std::string texts_joined() {
    std::string all;
    for (const auto& s : texts()) all += "[" + s + "] ";
    return all;
  }

  // Runs frames until pred holds (tested before each frame).
  bool until(const std::function<bool()>& pred, long max = 300) {
    for (long n = 0; n < max; ++n) {
      if (pred()) return true;
      app->step_frame();
    }
    return pred();
  }
  bool until_shown(const std::string& name, long max = 300) {
    return until([&] { return shown(name); }, max);
  }
  void frames(long n) {
    for (long k = 0; k < n; ++k) app->step_frame();
  }

  // A press and release at the centre of the element through hit testing,
  // as the player's finger would; false when it is not shown or when
  // something else lies on top there.
  bool click(const std::string& name) {
    plat::DisplayObject* e = find(name);
    if (!e) return false;
    const plat::Rect r = e->global_bounds();
    const double x = r.x + r.w / 2, y = r.y + r.h / 2;
    plat::DisplayObject* hit = app->stage().hit_test(x, y);
    bool inside = false;
    for (plat::DisplayObject* a = hit; a; a = a->parent())
      if (a == e) inside = true;
    if (!inside) return false;
    tap(x, y);
    return true;
  }
  // With check_tap_areas set, every tap checks the tap areas of the tree it
  // lands on and of the tree it leaves (a box it opens, a board it changes).
  void tap(double x, double y) {
    if (check_tap_areas) taps_watch.look(app->stage());
    app->stage().pointer_down(x, y);
    app->stage().pointer_up(x, y);
    if (check_tap_areas) taps_watch.look(app->stage());
  }
  bool check_tap_areas = false;
  test_support::Tap_area_watch taps_watch{true};

  // Turns every page of the tutorial strip while it is up; the number of
  // pages turned.
  int close_tutorial() {
    int pages = 0;
    for (int guard = 0; guard < 20 && shown("Msg_many/board_text"); ++guard) {
      tap(320, 330);
      frames(1);
      ++pages;
    }
    frames(1);
    return pages;
  }

  void screenshot(const std::string& name) {
    std::filesystem::create_directories(road::screenshot_dir());
    const std::string path = (road::screenshot_dir() / (name + ".png")).string();
    EXPECT_TRUE(app->renderer() && app->renderer()->save_png(path)) << path;
  }

  // ---- the road ----

  // From the start of the process to the title's START and into the flow.
  void to_flow() {
    ASSERT_TRUE(until_shown("btn_start", 2000)) << "the title never showed";
    ASSERT_TRUE(click("btn_start"));
    frames(1);
    ASSERT_NE(flow(), nullptr);
  }

  // The markers, stage buttons and menu parts answer only once the screen's
  // transition has let go of the taps: a few frames after it shows.
  void settle(long n = 14) { frames(n); }

  // From the title into a new game: the hero choice's OK, the map's first
  // tutorial, a visit home for its tutorial and BATTLE back to the map.
  void new_game_to_the_map() {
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

  // On the map: taps a marker and waits for the screen it leads to.
  void enter_location(int location) {
    char name[16];
    std::snprintf(name, sizeof name, "location_%02d", location);
    ASSERT_TRUE(until_shown(name, 100)) << name << " not on the map: " << texts_joined();
    ASSERT_TRUE(click(name)) << name << " is covered";
    frames(1);
    ASSERT_TRUE(until_shown(location == 0 ? "Game_prepare_mc" : "Game_stage_mc", 20))
        << "location " << location << " did not open";
    settle();
  }

  // The battle screen on the road, null when none shows.
  Game_battle_mc* battle() {
    Game_run* f = flow();
    return f ? dynamic_cast<Game_battle_mc*>(f->Loading_game_battle_mc.view.get()) : nullptr;
  }

  // On a stage list: taps stage s and waits through the loading card to the
  // battle; the card's frames are counted in card_frames.
  void enter_stage(int s, long* card_frames = nullptr) {
    const std::string name = "stage_" + std::to_string(s);
    ASSERT_TRUE(until_shown(name + "/stage_num_text", 50)) << name << " is not open: " << texts_joined();
    ASSERT_TRUE(click(name)) << name << " is covered";
    frames(1);
    ASSERT_TRUE(shown("Battle_loading_mc")) << "no loading card after " << name;
    long n = 0;
    while (shown("Battle_loading_mc") && n < 2000) {
      frames(1);
      ++n;
    }
    if (card_frames) *card_frames = n;
    ASSERT_NE(battle(), nullptr) << "no battle after the loading card";
  }

  // Lets the battle run by itself, firing each ready special when specials
  // is set and turning the pages of any tutorial, until an end overlay
  // shows its back button.
  // With shot set, a picture of the battle named so is kept at frame shot_at.
  // each, when set, sees the battle before every frame.
  road::Battle_end fight(bool specials = true, long max_frames = 24 * 60 * 10, const std::string& shot = "",
                         long shot_at = 150, const std::function<void(Game_battle_mc&)>& each = {}) {
    road::Battle_end end;
    for (long n = 0; n < max_frames; ++n) {
      Game_battle_mc* b = battle();
      if (!b) return end;
      if (each) each(*b);
      if (!shot.empty() && n == shot_at) screenshot(shot);
      if (shown("Msg_many/board_text")) {
        tap(320, 330);
      } else if (shown("Loading_ending_battle_mc/sp_btn_back")) {
        end.reached = true;
        end.won = b->engine && b->engine->victory_yn();
        end.frames = n;
        return end;
      } else if (specials && b->engine) {
        for (int k = 1; k <= 4; ++k)
          if (b->engine->special_ready(k) && click("hero_" + std::to_string(k))) break;
      }
      app->step_frame();
    }
    return end;
  }

  // Closes the end overlay and waits for the stage list that follows.
  void leave_battle() {
    ASSERT_TRUE(click("Loading_ending_battle_mc/sp_btn_back"));
    frames(1);
    ASSERT_TRUE(until_shown("Game_stage_mc", 10)) << "no stage list after the battle";
    settle();
  }

  // One stage from its list to the list again; the outcome.
  road::Battle_end play_stage(int s, bool specials = true, const std::string& shot = "") {
    enter_stage(s);
    if (::testing::Test::HasFatalFailure()) return {};
    road::Battle_end end = fight(specials, 24 * 60 * 10, shot);
    if (!end.reached) return end;
    leave_battle();
    return end;
  }

  // From a stage list: home through the map, every ability point of the
  // four team heroes spent on stat row (1 HP, 2 ATK, 3 DEF, 4 SPD) on the
  // team board, BATTLE, and the same location again. The points spent.
  int spend_points_at_home(int row) {
    const int location = Stagee::now_location;
    int spent = 0;
    EXPECT_TRUE(click("Game_stage_mc/sp_btn_back"));
    frames(1);
    EXPECT_TRUE(until_shown("Game_map_mc", 5));
    settle();
    enter_location(0);
    close_tutorial();
    const std::string add = "abi_" + std::to_string(row);
    for (int i = 1; i <= 4; ++i) {
      EXPECT_TRUE(click("team_1_00" + std::to_string(i))) << "team slot " << i;
      frames(1);
      for (int guard = 0; guard < 500 && shown(add); ++guard) {
        EXPECT_TRUE(click(add));
        frames(1);
        ++spent;
      }
    }
    EXPECT_TRUE(click("part_7"));
    frames(1);
    EXPECT_TRUE(until_shown("Game_map_mc", 5));
    settle();
    close_tutorial();
    enter_location(location);
    return spent;
  }

  // ---- the save store on disk ----

  // The save as the writes asked for so far leave it.
  plat::Json save_json() {
    plat::Store::wait_writes();
    std::ifstream in(save_dir / "tollenmark_0.json");
    if (!in) return plat::Json();
    return plat::Json::parse(in, nullptr, false);
  }
  // The plain value of a masked number as the save holds it.
  static double plain(const plat::Json& raw) {
    Masked m;
    Save_codec::Load_log log;
    if (!Save_codec::read_masked(raw, m, -1e300, 1e300, false, log, "test")) return -1;
    return Main::Loading_func.get_value(m);
  }
  static bool stage_open_in(const plat::Json& save, int location, int stage) {
    const auto& v = save["stage_stat_arr"][location][stage];
    return v.is_object() && v.value("app_yn", false);
  }
  static bool stage_passed_in(const plat::Json& save, int location, int stage) {
    const auto& v = save["stage_stat_arr"][location][stage];
    return v.is_object() && v.value("pass_yn", false);
  }

  std::uint64_t seed = 7;
  // Whether start() opens the audio device (SDL_AUDIODRIVER, the tests' dummy
  // one), so that every sound is loaded as in a window.
  bool sound_device = false;
  std::filesystem::path save_dir;
  std::unique_ptr<plat::App> app;
  std::shared_ptr<Main> main;
};
