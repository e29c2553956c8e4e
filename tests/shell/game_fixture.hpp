// A whole game run headless in the test process, from a fresh save folder.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/app.hpp"
#include "platform/clock.hpp"
#include "platform/device_language.hpp"
#include "platform/paths.hpp"
#include "platform/picture_loader.hpp"
#include "platform/random.hpp"
#include "platform/script.hpp"
#include "platform/stage.hpp"
#include "platform/store.hpp"
#include "platform/text_field.hpp"
#include "shell/main.hpp"
#include "support/app_fixture.hpp"

// Runs the complete program without a window and drives it frame by frame, as a player would
// through taps and visible text. SetUp only prepares the surroundings, so a test can still call
// write_save before start builds the app and sets Main as its root. After that, time moves only
// through until and frames, and the lookups and clicks need the app that start made.
class GameTest : public ::testing::Test {
protected:
  void SetUp() override {
    static int run = 0;
    // The process id separates parallel test processes, and the counter separates tests within one
    // process.
    save_dir = std::filesystem::temp_directory_path() /
               ("tm_shell_" + std::to_string(::getpid()) + "_" + std::to_string(++run));
    std::filesystem::remove_all(save_dir);
    plat::Store::set_folder(save_dir);
    plat::set_runtime_dir(TOLLENMARK_RUNTIME_DIR);
    plat::set_device_language("en");
    plat::Random::seed(1);
  }
  void TearDown() override {
    // Main's reference here is dropped before the app, and the store lets go of the folder before
    // it is deleted.
    main.reset();
    app.reset();
    plat::deliver_picture_loads(true);
    plat::Clock::use_real();
    plat::Store::set_folder({});
    plat::set_runtime_dir({});
    std::filesystem::remove_all(save_dir);
  }

  // Writes a saved game of these values into the fresh save folder.
  void write_save(const plat::Json& values) {
    plat::Store st("tollenmark_0");
    for (auto it = values.begin(); it != values.end(); ++it) st.set(it.key(), it.value());
    ASSERT_TRUE(st.flush());
  }

  void start() {
    plat::AppOptions o;
    o.headless = true;
    o.fake_clock = true;
    app = std::make_unique<plat::App>(o);
    // A failed assertion leaves only start, not the calling test, and main is then still null.
    ASSERT_TRUE(app->init());
    main = std::make_shared<Main>();
    app->set_root(main);
  }

  // Runs frames until pred holds (checked before each frame); false after max frames.
  bool until(const std::function<bool()>& pred, int max = 300) {
    for (int n = 0; n < max; ++n) {
      if (pred()) return true;
      app->step_frame();
    }
    // One last check, so a condition met by the final frame counts: with max 300, pred may run 301
    // times.
    return pred();
  }
  void frames(int n) {
    for (int k = 0; k < n; ++k) app->step_frame();
  }
  bool title_shown() { return find("btn_start") != nullptr; }
  void to_title() {
    ASSERT_TRUE(until([this] { return title_shown(); })) << "the title never showed";
  }

  plat::DisplayObject* find(const std::string& name) { return test_support::find(app->stage(), name); }
  std::vector<std::string> texts() { return plat::Script::shown_texts(app->stage()); }
  bool shows_text(const std::string& t) { return test_support::shows_text(app->stage(), t); }
  // A press and release at the centre of the element, through hit testing.
  void click(const std::string& name) {
    plat::DisplayObject* e = find(name);
    ASSERT_TRUE(e) << name << " is not shown";
    // The centre is taken in stage coordinates: x 10 and width 40 press at 30. No frame is stepped
    // here.
    const plat::Rect r = e->global_bounds();
    app->stage().pointer_down(r.x + r.w / 2, r.y + r.h / 2);
    app->stage().pointer_up(r.x + r.w / 2, r.y + r.h / 2);
  }

  std::filesystem::path save_dir;
  std::unique_ptr<plat::App> app;
  std::shared_ptr<Main> main;
};
