// The common ground of the screen test fixtures: a headless app under the fake clock, a save folder per test, frames,
// taps on named elements and shown texts.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "localisation/lang.hpp"
#include "platform/app.hpp"
#include "platform/clock.hpp"
#include "platform/container.hpp"
#include "platform/geometry.hpp"
#include "platform/script.hpp"
#include "platform/stage.hpp"
#include "platform/store.hpp"
#include "platform/text_field.hpp"
#include "platform/timers.hpp"
#include "platform/transition.hpp"
#include "support/tap_areas.hpp"
#include "ui/message_free.hpp"
#include "ui/message_many.hpp"
#include "ui/sud.hpp"

namespace test_support {

inline plat::DisplayObject* find(plat::Stage& s, const std::string& name) { return plat::Script::find(s, name); }

// A press and release at a stage point.
inline void tap(plat::Stage& s, double x, double y) {
  s.pointer_down(x, y);
  s.pointer_up(x, y);
}

// Sets `at` to the centre of the top-most shown element of that name (or
// path) and tells why a tap there would miss it: "" when the element is
// shown and nothing above it takes the tap.
inline std::string tap_point(plat::Stage& s, const std::string& name, plat::Point& at) {
  plat::DisplayObject* o = find(s, name);
  if (!o) return "no shown element " + name;
  const plat::Rect r = o->global_bounds();
  at = {r.x + r.w / 2, r.y + r.h / 2};
  plat::DisplayObject* hit = s.hit_test(at.x, at.y);
  for (plat::DisplayObject* p = hit; p; p = p->parent())
    if (p == o) return "";
  return name + " lies under " + (hit ? hit->name : std::string("nothing"));
}

// Whether some shown text holds t.
inline bool shows_text(plat::Stage& s, const std::string& t) {
  for (const auto& shown : plat::Script::shown_texts(s))
    if (shown.find(t) != std::string::npos) return true;
  return false;
}

// The text of a shown text field found by name or path; `none` when there is none.
inline std::string text_of(plat::Stage& s, const std::string& name, const std::string& none = "") {
  auto* t = dynamic_cast<plat::TextField*>(find(s, name));
  return t ? t->text() : none;
}

// A text table of entries prefix1 .. prefixN behind the unused entry 0.
inline Lang::Table numbered(const std::string& prefix, int n) {
  Lang::Table t(1);
  for (int i = 1; i <= n; ++i) t.push_back(prefix + std::to_string(i));
  return t;
}

// Stand-ins for the catalogues' names ("SkillName1", "HeroName3", ...) and
// the words of the skill effect lines.
inline void stand_in_names() {
  Lang::text_damage = "Damage";
  Lang::text_heal = "Heal";
  Lang::text_cd = "CD";
  Lang::text_duration = "Duration";
  Lang::skill_name_arr = numbered("SkillName", 233);
  Lang::skill_dsc_arr = numbered("SkillDsc", 233);
  Lang::item_name_arr = numbered("ItemName", 8);
  Lang::item_dsc_arr = numbered("ItemDsc", 8);
  Lang::hero_name_arr = numbered("HeroName", 49);
  Lang::hero_skill_name_arr = numbered("SpName", 16);
  Lang::hero_skill_sp_name_arr = numbered("SpSide", 2);
}

// The home menu's seven labels, in English: without them (and without the
// pictures, which tests do not load) an entry draws nothing and takes no tap.
inline void menu_labels() {
  Lang::text_team = "TEAM";
  Lang::text_item = "ITEM";
  Lang::text_eq = "ARMS";
  Lang::text_collection = "COLLECTION";
  Lang::text_setting = "SETTING";
  Lang::text_shop = "SHOP";
  Lang::text_battle = "BATTLE";
}

// The effects the boards, boxes and screens play, named after themselves:
// in silent mode an effect only has to be asked for, and Sud::sc_1 (the last
// one asked for) and Sud::sp_sc_1 start empty.
inline void name_effects() {
  Sud::system_sound = "system_sound";
  Sud::ok_sound = "ok_sound";
  Sud::cancel_sound = "cancel_sound";
  Sud::manyhappen_sound = "manyhappen_sound";
  Sud::happen_sound = "happen_sound";
  Sud::forbid_sound = "forbid_sound";
  Sud::money_sound = "money_sound";
  Sud::hint_sound = "hint_sound";
  Sud::sc_1.clear();
  Sud::sp_sc_1.clear();
}

// How a fixture lets go of its root container when a test ends.
enum class Root_end {
  keep,   // left to the fixture's end
  empty,  // its children taken off while the app still runs
  drop,   // released before the app closes
};

struct App_fixture : ::testing::Test {
  std::unique_ptr<plat::App> app;
  plat::ContainerRef root;  // where the screen flow would put a screen
  std::filesystem::path dir;

  // A headless app under the fake clock, with no root yet.
  void start_app() {
    plat::AppOptions o;
    o.headless = true;
    o.fake_clock = true;
    app = std::make_unique<plat::App>(o);
    ASSERT_TRUE(app->init());
  }
  // The app with an empty container named "root" as its root.
  void open_app() {
    ASSERT_NO_FATAL_FAILURE(start_app());
    root = std::make_shared<plat::Container>();
    root->name = "root";
    app->set_root(root);
  }
  // Closes the open boxes and the app; stops the timers, the transitions
  // and the fake clock.
  void close_app(Root_end how) {
    Message_free::reset_global();
    Message_many::reset_global();
    if (how == Root_end::empty && root) root->remove_children();
    if (how == Root_end::drop) root.reset();
    app.reset();
    plat::Timers::clear();
    plat::Transition::cancel_all();
    plat::Clock::use_real();
  }

  // The save store's folder for this test alone, emptied: prefix, the
  // suite's name, "_", the test's name ('/' of parameterised names as '_')
  // and the process id, so that two runs of the suite never share a folder.
  void use_save_folder(const std::string& prefix) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string leaf = prefix + info->test_suite_name() + "_" + info->name() + "_" + std::to_string(::getpid());
    for (char& c : leaf)
      if (c == '/') c = '_';
    dir = std::filesystem::temp_directory_path() / leaf;
    std::filesystem::remove_all(dir);
    plat::Store::set_folder(dir);
  }
  void remove_save_folder() { std::filesystem::remove_all(dir); }

  // Called after every frame and every tap, for fixtures that note what happened.
  virtual void after_step() {}

  template <class T, class... A>
  std::shared_ptr<T> show(A&&... a) {
    return root->add_child(std::make_shared<T>(std::forward<A>(a)...));
  }
  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) {
      app->step_frame();
      after_step();
    }
  }
  plat::Stage& stage() { return app->stage(); }
  plat::DisplayObject* find(const std::string& name) { return test_support::find(stage(), name); }
  // Every tap checks the texts' tap areas in the tree it lands on and in the
  // tree it leaves (a box it opens, a board it changes).
  void tap(double x, double y) {
    taps_watch.look(stage());
    test_support::tap(stage(), x, y);
    after_step();
    taps_watch.look(stage());
  }
  Tap_area_watch taps_watch{false};
  // Taps the centre of the top-most shown element of that name (or path),
  // checking that nothing above it takes the tap.
  void click(const std::string& name) {
    plat::Point at;
    const std::string miss = tap_point(stage(), name, at);
    ASSERT_TRUE(miss.empty()) << miss;
    tap(at.x, at.y);
  }
  std::vector<std::string> texts() { return plat::Script::shown_texts(stage()); }
  bool shows_text(const std::string& t) { return test_support::shows_text(stage(), t); }
  std::string text_of(const std::string& name) { return test_support::text_of(stage(), name); }
};

}  // namespace test_support
