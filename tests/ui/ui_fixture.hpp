// A headless app under the fake clock for the boxes and widgets: frames, taps on named elements, sounds heard, texts.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "formats/text.hpp"
#include "localisation/lang.hpp"
#include "shell/main.hpp"
#include "support/app_fixture.hpp"
#include "ui/sud.hpp"
#include "world/shop.hpp"

struct Ui_fixture : test_support::App_fixture {
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(open_app());
    Text::set_text();
    test_support::name_effects();
    Lang::text_yes = "Yes";
    Lang::text_need_gem = "Need more gem !";
    Lang::text_need_more_tp = "Not enough TP";
    Message_free::reset_global();
    Message_many::reset_global();
  }
  void TearDown() override { close_app(test_support::Root_end::keep); }

  // The effect asked for last, then forgotten (so the next check sees only
  // what plays after it).
  std::string heard() {
    std::string s = Sud::sc_1;
    Sud::sc_1.clear();
    return s;
  }
  static void set_gems(double n) { Shop::gem_num = Main::Loading_func.set_value(n); }
  static double gems() { return Main::Loading_func.get_value(Shop::gem_num); }
};
