// A headless app under the fake clock with English texts, a new game and an empty save folder, for the skill and settings boards.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "heroes/func.hpp"
#include "heroes/hero.hpp"
#include "heroes/hero_skill.hpp"
#include "heroes/skill.hpp"
#include "localisation/lang.hpp"
#include "platform/app.hpp"
#include "platform/clock.hpp"
#include "platform/links.hpp"
#include "platform/script.hpp"
#include "platform/stage.hpp"
#include "platform/store.hpp"
#include "platform/timers.hpp"
#include "platform/transition.hpp"
#include "save/data.hpp"
#include "shell/main.hpp"
#include "ui/message_free.hpp"
#include "ui/message_many.hpp"
#include "ui/sud.hpp"
#include "ui/text.hpp"
#include "world/armor.hpp"
#include "world/item.hpp"
#include "world/monster.hpp"
#include "world/shop.hpp"
#include "world/stagee.hpp"
#include "world/weapon.hpp"

// Gives each test a running headless app with a fresh game and lets it act as a player would.
// SetUp builds the app and the root container, points the store at an emptied folder, loads
// language 3, fills the catalogues and recounts a team of four. A test then drives the app with
// taps and frames and reads back shown texts, sounds and saved values. Much of the game state is
// static and outlives the fixture object, so SetUp sets it anew and TearDown releases it.
struct Home_board_fixture : ::testing::Test {
  std::unique_ptr<plat::App> app;
  plat::ContainerRef root;
  std::filesystem::path dir;

  void SetUp() override {
    plat::AppOptions o;
    o.headless = true;
    o.fake_clock = true;
    app = std::make_unique<plat::App>(o);
    // A fatal failure here leaves SetUp and skips the test body, but TearDown still runs.
    ASSERT_TRUE(app->init());
    root = std::make_shared<plat::Container>();
    root->name = "root";
    app->set_root(root);

    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The suite and test names give every test its own folder, and emptying it first drops saves
    // left by a run that never reached TearDown.
    dir = std::filesystem::temp_directory_path() /
          (std::string("tm_home_") + info->test_suite_name() + "_" + info->name());
    std::filesystem::remove_all(dir);
    plat::Store::set_folder(dir);
    Data::savedata_arr.clear();
    Data::init_vars();

    Text::set_text();
    for (std::string* s : {&Sud::system_sound, &Sud::ok_sound, &Sud::cancel_sound, &Sud::happen_sound,
                           &Sud::money_sound, &Sud::manyhappen_sound, &Sud::map_sound})
      s->clear();
    // Each effect's value is its own name, so tests can compare what was heard with readable
    // words.
    Sud::system_sound = "system_sound";
    Sud::ok_sound = "ok_sound";
    Sud::cancel_sound = "cancel_sound";
    Sud::happen_sound = "happen_sound";
    Sud::money_sound = "money_sound";
    Sud::manyhappen_sound = "manyhappen_sound";
    Sud::map_sound = "map_sound";
    Sud::vocontrol_music = Sud::vocontrol_sound = 5;
    Sud::apply_volumes();
    Sud::now_bg = 2;
    heard_arr.clear();

    Message_free::reset_global();
    Message_many::reset_global();

    // The language holder and the catalogue instances, as start-up makes them.
    Main::Loading_lang = std::make_shared<Lang>();
    // Needs the app and Loading_lang in place, because it steps frames until the load is done.
    load_lang(3);
    Main::Loading_skill = std::make_shared<Skill>();
    Main::Loading_hero_skill = std::make_shared<Hero_skill>();
    Main::Loading_monster = std::make_shared<Monster>();
    Main::Loading_hero = std::make_shared<Hero>();
    Main::Loading_item = std::make_shared<Item>();
    Main::Loading_stage = std::make_shared<Stagee>();
    Main::Loading_weapon = std::make_shared<Weapon>();
    Main::Loading_armor = std::make_shared<Armor>();
    Main::Loading_shop = std::make_shared<Shop>();
    Main::Loading_skill->init_vars();
    Main::Loading_hero_skill->init_vars();
    Monster::init_vars();
    Main::Loading_hero->init_vars();
    Item::init_vars();
    Stagee::init_vars();
    Weapon::init_vars();
    Armor::init_vars();
    Shop::init_vars();
    Main::new_event_arr.fill(0);
    // The team: heroes 1, 8, 9, 10 of the new game; the reserve is empty.
    Hero::team_arr = {c_hero{}, Hero::hero_arr[1], Hero::hero_arr[8], Hero::hero_arr[9], Hero::hero_arr[10]};
    // Must come after the team is picked: the picks read hero_arr at 1, 8, 9 and 10, and from here
    // on only the blank entry 0 is left.
    Hero::hero_arr = {c_hero{}};
    // The formation is recounted on temp_hero_arr, so the team is cloned there, recounted, and
    // cloned back.
    Hero::temp_hero_arr = Func::clone(Hero::team_arr);
    Main::Loading_func.re_count_formation();
    Hero::team_arr = Func::clone(Hero::temp_hero_arr);
  }

  // The display tree goes before the app. Timers and transitions are static, so pending ones are
  // cancelled here and cannot fire in a later test.
  void TearDown() override {
    plat::set_link_opener(nullptr);
    Message_free::reset_global();
    Message_many::reset_global();
    root.reset();
    app.reset();
    plat::Timers::clear();
    plat::Transition::cancel_all();
    plat::Clock::use_real();
    Main::Loading_lang.reset();
    Main::Loading_skill.reset();
    Main::Loading_hero_skill.reset();
    Main::Loading_monster.reset();
    Main::Loading_hero.reset();
    Main::Loading_item.reset();
    Main::Loading_stage.reset();
    Main::Loading_weapon.reset();
    Main::Loading_armor.reset();
    Main::Loading_shop.reset();
    Data::savedata_arr.clear();
    std::filesystem::remove_all(dir);
  }

  // Loads language n and runs frames until its texts are in.
  void load_lang(int n) {
    Main::Loading_lang->set_lang(n);
    // Stops as soon as fun_on reaches 2. The limit of 200 frames turns a load that never ends into
    // a failure instead of a hang.
    for (int i = 0; i < 200 && Main::Loading_lang->fun_on < 2; ++i) frames();
    ASSERT_GE(Main::Loading_lang->fun_on, 2) << "language " << n << " did not load";
  }

  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) {
      app->step_frame();
      note_heard();
    }
  }
  plat::Stage& stage() { return app->stage(); }
  plat::DisplayObject* find(const std::string& name) { return plat::Script::find(stage(), name); }

  // Press and release come with no frame between them, so work done by per-frame polling needs a
  // frames() call afterwards.
  void tap(double x, double y) {
    stage().pointer_down(x, y);
    stage().pointer_up(x, y);
    note_heard();
  }
  // Taps the centre of the top-most shown element of that name (or path),
  // checking that nothing else lies on top of it there.
  void click(const std::string& name) {
    plat::DisplayObject* o = find(name);
    ASSERT_NE(o, nullptr) << "no shown element " << name;
    const plat::Rect r = o->global_bounds();
    const double cx = r.x + r.w / 2, cy = r.y + r.h / 2;
    plat::DisplayObject* hit = stage().hit_test(cx, cy);
    bool inside = false;
    // The hit is often a child, such as a label inside a button, so its parents are walked until
    // the wanted element turns up. With no hit the loop does not run and inside stays false.
    for (plat::DisplayObject* p = hit; p; p = p->parent())
      if (p == o) inside = true;
    // A failed assertion leaves only click(): no tap is sent, yet the test body carries on.
    ASSERT_TRUE(inside) << name << " lies under " << (hit ? hit->name : "nothing");
    tap(cx, cy);
  }
  // Taps a point of an element given in its own pixels.
  void tap_in(const std::string& name, double lx, double ly) {
    // Unlike click(), this does not check for covering elements, so the tap goes to whatever is on
    // top at that point.
    plat::DisplayObject* o = find(name);
    ASSERT_NE(o, nullptr) << "no shown element " << name;
    const plat::Point p = o->local_to_global({lx, ly});
    tap(p.x, p.y);
  }

  // Effects asked for since the last call (sc_1 keeps only the last one,
  // so every step notes it).
  std::vector<std::string> heard_arr;
  void note_heard() {
    if (!Sud::sc_1.empty()) heard_arr.push_back(Sud::sc_1);
    // Clearing the name keeps one effect from being noted again by the next step.
    Sud::sc_1.clear();
  }
  std::vector<std::string> heard() {
    // Picks up an effect raised by a direct call, outside tap() and frames(). The list is then
    // emptied, so a second call in a row returns nothing.
    note_heard();
    auto v = heard_arr;
    heard_arr.clear();
    return v;
  }

  std::vector<std::string> texts() { return plat::Script::shown_texts(stage()); }
  bool shows_text(const std::string& t) {
    for (const auto& s : texts())
      if (s.find(t) != std::string::npos) return true;
    return false;
  }

  static double plain(const Masked& m) { return Main::Loading_func.get_value(m); }
  static Masked masked(double v) { return Main::Loading_func.set_value(v); }

  // The saved value of one key, read back from the store on disk.
  static std::string saved(const std::string& key) {
    // A newly opened Store is used so that the answer comes from what was written to the folder.
    // An absent key gives an empty string.
    plat::Store reopened("tollenmark_0");
    const plat::Json* v = reopened.get(key);
    return v ? v->dump() : std::string();
  }
};
