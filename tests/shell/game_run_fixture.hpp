// The screen flow alone on a headless stage: a fresh save folder, open stages by hand, screens made by the test or the
// factory.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "formats/text.hpp"
#include "localisation/lang.hpp"
#include "platform/app.hpp"
#include "platform/clock.hpp"
#include "platform/links.hpp"
#include "platform/paths.hpp"
#include "platform/script.hpp"
#include "platform/sound.hpp"
#include "platform/store.hpp"
#include "platform/timers.hpp"
#include "platform/transition.hpp"
#include "save/data.hpp"
#include "shell/game_run.hpp"
#include "shell/main.hpp"
#include "shell/rank_game.hpp"
#include "support/app_fixture.hpp"
#include "support/stand_in_mc.hpp"
#include "support/stand_in_screen.hpp"
#include "ui/sud.hpp"
#include "world/shop.hpp"
#include "world/stagee.hpp"

struct Game_run_fixture : ::testing::Test {
  std::unique_ptr<plat::App> app;
  plat::ContainerRef root;  // Main's lower layer, as far as the flow can tell
  std::shared_ptr<Game_run> run;
  std::filesystem::path save_dir;
  std::vector<std::string> links_opened;

  void SetUp() override {
    static int n = 0;
    links_opened.clear();
    save_dir = std::filesystem::temp_directory_path() /
               ("tm_game_run_" + std::to_string(::getpid()) + "_" + std::to_string(++n));
    std::filesystem::remove_all(save_dir);
    plat::Store::set_folder(save_dir);
    plat::set_runtime_dir(TOLLENMARK_RUNTIME_DIR);
    plat::AppOptions o;
    o.headless = true;
    o.fake_clock = true;
    app = std::make_unique<plat::App>(o);
    ASSERT_TRUE(app->init());
    root = std::make_shared<plat::Container>();
    app->set_root(root);
    Text::set_text();
    Sud::set_sud();
    Data::init_vars();
    Stagee::init_vars();
    Stagee::now_location = 0;
    Shop::gem_num = Main::Loading_func.set_value(30);
    Main::rank_yn = 0;
    Rank_game::platform = 2;
    Lang::text_yes = "Yes";
    Lang::text_rank_game = "Left some good comment, you will get 10 gems rewards";
    Lang::text_new_arr.assign(9, {""});
    for (int s = 1; s <= 8; ++s)
      for (int p = 1; p <= 2; ++p) Lang::text_new_arr[s].push_back("tutorial " + std::to_string(s));
    Message_free::reset_global();
    Message_many::reset_global();
    // The flow's own rules are tested on stand-ins, whichever screens are built.
    for (int k = 0; k < Game_run::road_count; ++k) {
      const auto kind = static_cast<Game_run::Road>(k);
      Game_run::set_screen_maker(kind, [kind](int n) { return test_support::stand_in_screen(kind, n); });
    }
    plat::set_link_opener([this](const std::string& url) {
      links_opened.push_back(url);
      return true;
    });
  }
  void TearDown() override {
    run.reset();
    root.reset();
    for (int k = 0; k < Game_run::road_count; ++k) Game_run::set_screen_maker(static_cast<Game_run::Road>(k), {});
    Message_free::reset_global();
    Message_many::reset_global();
    app.reset();
    plat::set_link_opener(nullptr);
    plat::Timers::clear();
    plat::Transition::cancel_all();
    plat::Clock::use_real();
    Rank_game::platform = 0;
    Data::savedata_arr.clear();
    plat::Store::set_folder({});
    plat::set_runtime_dir({});
    std::filesystem::remove_all(save_dir);
  }

  void save_a_game() {
    Data::store()->set("version_num_1", 1);
    ASSERT_TRUE(Data::saved_game_yn());
  }
  void open_stage(int location, int stage) { Stagee::stage_stat_arr[location][stage].app_yn = true; }

  // Main's part: make the flow and put it on the lower layer.
  void start() {
    run = std::make_shared<Game_run>();
    root->add_child(run);
  }
  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) app->step_frame();
  }
  plat::DisplayObject* find(const std::string& name) { return test_support::find(app->stage(), name); }
  // Taps the centre of the top-most shown element of that name; it must be
  // what the tap lands on.
  void click(const std::string& name) {
    plat::Point at;
    const std::string miss = test_support::tap_point(app->stage(), name, at);
    ASSERT_TRUE(miss.empty()) << miss;
    test_support::tap(app->stage(), at.x, at.y);
  }
  // Taps where an element is shown, whatever lies above it there.
  void tap_at(const std::string& name) {
    plat::DisplayObject* o = find(name);
    ASSERT_NE(o, nullptr) << "no shown element " << name;
    const plat::Rect r = o->global_bounds();
    app->stage().pointer_down(r.x + r.w / 2, r.y + r.h / 2);
    app->stage().pointer_up(r.x + r.w / 2, r.y + r.h / 2);
  }
  // Taps a way on of the current stand-in screen and lets the flow see it.
  void choose(int num) {
    click("choice_" + std::to_string(num));
    frames();
  }
  std::string screen() const {
    auto s = run->current_screen();
    return s ? s->name : std::string();
  }
  // The last effect asked for, then forgotten.
  std::string heard() {
    std::string s = Sud::sc_1;
    Sud::sc_1.clear();
    return s;
  }
  // Marks the music handle: a start of any music replaces the mark, so
  // "still marked" means no music was started since.
  void mark_music() { Sud::bg_sc = "marked"; }
  bool music_restarted() const { return Sud::bg_sc != "marked"; }
  int index_on_run(const plat::DisplayRef& d) const { return run->get_child_index(d); }
  static double gems() { return Main::Loading_func.get_value(Shop::gem_num); }
};
