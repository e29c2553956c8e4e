// A headless app under the fake clock for the boxes and widgets: frames, taps on named elements, sounds heard, texts.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "localisation/lang.hpp"
#include "platform/app.hpp"
#include "platform/clock.hpp"
#include "platform/container.hpp"
#include "platform/script.hpp"
#include "platform/stage.hpp"
#include "platform/timers.hpp"
#include "platform/transition.hpp"
#include "shell/main.hpp"
#include "ui/message_free.hpp"
#include "ui/message_many.hpp"
#include "ui/sud.hpp"
#include "ui/text.hpp"
#include "world/shop.hpp"

struct Ui_fixture : ::testing::Test {
  std::unique_ptr<plat::App> app;
  plat::ContainerRef root;  // the app's root: what a screen would be

  void SetUp() override {
    plat::AppOptions o;
    o.headless = true;
    o.fake_clock = true;
    app = std::make_unique<plat::App>(o);
    ASSERT_TRUE(app->init());
    root = std::make_shared<plat::Container>();
    root->name = "root";
    app->set_root(root);
    Text::set_text();
    // Names are enough: in silent mode an effect only has to be asked for.
    Sud::system_sound = "system_sound";
    Sud::ok_sound = "ok_sound";
    Sud::cancel_sound = "cancel_sound";
    Sud::sc_1.clear();
    Lang::text_yes = "Yes";
    Lang::text_need_gem = "Need more gem !";
    Lang::text_need_more_tp = "Not enough TP";
    Message_free::reset_global();
    Message_many::reset_global();
  }
  void TearDown() override {
    Message_free::reset_global();
    Message_many::reset_global();
    app.reset();
    plat::Timers::clear();
    plat::Transition::cancel_all();
    plat::Clock::use_real();
  }

  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) app->step_frame();
  }
  plat::Stage& stage() { return app->stage(); }
  plat::DisplayObject* find(const std::string& name) { return plat::Script::find(stage(), name); }

  // Press and release at a stage point.
  void tap(double x, double y) {
    stage().pointer_down(x, y);
    stage().pointer_up(x, y);
  }
  // Taps the centre of the top-most shown element of that name (or path),
  // and checks that the tap lands on it and not on something above it.
  void click(const std::string& name) {
    plat::DisplayObject* o = find(name);
    ASSERT_NE(o, nullptr) << "no shown element " << name;
    const plat::Rect r = o->global_bounds();
    const double cx = r.x + r.w / 2, cy = r.y + r.h / 2;
    plat::DisplayObject* hit = stage().hit_test(cx, cy);
    bool inside = false;
    for (plat::DisplayObject* p = hit; p; p = p->parent())
      if (p == o) inside = true;
    ASSERT_TRUE(inside) << name << " lies under " << hit->name;
    tap(cx, cy);
  }
  // The effect asked for last, then forgotten (so the next check sees only
  // what plays after it).
  std::string heard() {
    std::string s = Sud::sc_1;
    Sud::sc_1.clear();
    return s;
  }
  std::vector<std::string> texts() { return plat::Script::shown_texts(stage()); }
  bool shows_text(const std::string& t) {
    for (const auto& s : texts())
      if (s.find(t) != std::string::npos) return true;
    return false;
  }
  static void set_gems(double n) { Shop::gem_num = Main::Loading_func.set_value(n); }
  static double gems() { return Main::Loading_func.get_value(Shop::gem_num); }
};
