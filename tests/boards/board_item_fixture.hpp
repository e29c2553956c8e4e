// A headless app with a new game (team of heroes 1, 8, 9, 10) and a save store of its own, for the item and collection boards.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "heroes/hero.hpp"
#include "heroes/hero_skill.hpp"
#include "heroes/skill.hpp"
#include "localisation/lang.hpp"
#include "platform/app.hpp"
#include "platform/clock.hpp"
#include "platform/container.hpp"
#include "platform/script.hpp"
#include "platform/stage.hpp"
#include "platform/store.hpp"
#include "platform/text_field.hpp"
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

inline double V(const Masked& m) { return Main::Loading_func.get_value(m); }
inline Masked M(double x) { return Main::Loading_func.set_value(x); }

struct Board_fixture : ::testing::Test {
  std::unique_ptr<plat::App> app;
  plat::ContainerRef root;  // where the home screen would stand
  std::filesystem::path dir;

  static Lang::Table names(const std::string& prefix, int n) {
    Lang::Table t(1);
    for (int i = 1; i <= n; ++i) t.push_back(prefix + std::to_string(i));
    return t;
  }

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
    Sud::system_sound = "system_sound";
    Sud::ok_sound = "ok_sound";
    Sud::cancel_sound = "cancel_sound";
    Sud::money_sound = "money_sound";
    Sud::manyhappen_sound = "manyhappen_sound";
    Sud::forbid_sound = "forbid_sound";
    Sud::sc_1.clear();
    Lang::which_lang = 3;
    Lang::text_yes = "Yes";
    Lang::text_item_normal = "ITEMS";
    Lang::text_item_skill = "BOOKS";
    Lang::text_effect = "Effect";
    Lang::text_skill_lv = "Lv";
    Lang::text_need_skill_space = "NEED_SPACE";
    Lang::text_already_have_skill = "ALREADY_HAVE";
    Lang::text_have_better_skill = "HAVE_BETTER";
    Lang::text_upgrade_skill_yn = "UPGRADE?";
    Lang::text_stage_item = "Treasure";
    Lang::text_skill = "Skill";
    Lang::text_hero = "Hero";
    Lang::text_perfect_degree = "Perfect";
    Lang::text_damage = "Damage";
    Lang::text_heal = "Heal";
    Lang::text_cd = "CD";
    Lang::text_duration = "Duration";
    Lang::skill_name_arr = names("SkillName", 233);
    Lang::skill_dsc_arr = names("SkillDsc", 233);
    Lang::item_name_arr = names("ItemName", 8);
    Lang::item_dsc_arr = names("ItemDsc", 8);
    Lang::hero_name_arr = names("HeroName", 49);
    Lang::hero_skill_name_arr = names("SpName", 16);
    Lang::hero_skill_sp_name_arr = names("SpSide", 2);
    Lang::text_stage_item_arr = names("TreasureName", 10);
    Lang::text_stage_item_dsc_arr = names("TreasureDsc", 10);
    Message_free::reset_global();
    Message_many::reset_global();

    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = std::filesystem::temp_directory_path() /
          (std::string("tm_boards_") + info->test_suite_name() + "_" + info->name());
    std::filesystem::remove_all(dir);
    plat::Store::set_folder(dir);
    Data::init_vars();
    new_game();
  }

  void TearDown() override {
    Message_free::reset_global();
    Message_many::reset_global();
    root.reset();
    app.reset();
    plat::Timers::clear();
    plat::Transition::cancel_all();
    plat::Clock::use_real();
    Data::savedata_arr.clear();
    std::filesystem::remove_all(dir);
  }

  // The new game of the catalogues, with heroes 1, 8, 9 and 10 moved into
  // the team and an empty reserve.
  static void new_game() {
    Skill().init_vars();
    Hero_skill().init_vars();
    Monster::init_vars();
    Hero().init_vars();
    Item::init_vars();
    Stagee::init_vars();
    Weapon::init_vars();
    Armor::init_vars();
    Shop::init_vars();
    Main::new_event_arr.fill(0);
    Hero::team_arr = {c_hero{}, Hero::hero_arr[1], Hero::hero_arr[8], Hero::hero_arr[9], Hero::hero_arr[10]};
    Hero::hero_arr = {c_hero{}};
    Hero::temp_hero_arr = Func::clone(Hero::team_arr);
    Main::Loading_func.re_count_formation();
    Hero::team_arr = Func::clone(Hero::temp_hero_arr);
  }

  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) app->step_frame();
  }
  plat::Stage& stage() { return app->stage(); }
  plat::DisplayObject* find(const std::string& name) { return plat::Script::find(stage(), name); }
  void tap(double x, double y) {
    stage().pointer_down(x, y);
    stage().pointer_up(x, y);
  }
  // Taps the centre of the top-most shown element of that name (or path),
  // checking that nothing lies on top of it there.
  void click(const std::string& name) {
    plat::DisplayObject* o = find(name);
    ASSERT_NE(o, nullptr) << "no shown element " << name;
    const plat::Rect r = o->global_bounds();
    const double cx = r.x + r.w / 2, cy = r.y + r.h / 2;
    plat::DisplayObject* hit = stage().hit_test(cx, cy);
    bool inside = false;
    for (plat::DisplayObject* p = hit; p; p = p->parent())
      if (p == o) inside = true;
    ASSERT_TRUE(inside) << name << " lies under " << (hit ? hit->name : std::string("nothing"));
    tap(cx, cy);
  }
  // The effect asked for last, then forgotten.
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
  // The text of a shown text field found by name or path, "" when none.
  std::string text_of(const std::string& name) {
    auto* t = dynamic_cast<plat::TextField*>(find(name));
    return t ? t->text() : std::string();
  }
  // The notice on top of the notice stack, "" when none is open.
  static std::string top_notice() {
    const auto& m = Message_free::global();
    if (m->msg_num < 1) return "";
    return m->message_content_arr[static_cast<std::size_t>(m->msg_num)];
  }
  // Empties the save store in memory; a later save fills it again.
  static void forget_save() { Data::store()->clear(); }
  static bool saved() { return Data::store()->has("version_num_1"); }

  static void give_items(int idd, int n) { Item::get_item(idd, n); }
  static int item_count(int idd) {
    for (std::size_t i = 1; i < Item::item_arr.size(); ++i)
      if (Item::item_arr[i].idd == idd) return static_cast<int>(V(Item::item_arr[i].num));
    return 0;
  }
  static int book_count(int idd) {
    for (std::size_t i = 1; i < Item::item_skill_arr.size(); ++i)
      if (Item::item_skill_arr[i].idd == idd) return static_cast<int>(V(Item::item_skill_arr[i].num));
    return 0;
  }
  static bool has_skill(const c_hero& h, int idd) {
    for (std::size_t i = 1; i < h.skill_arr.size(); ++i)
      if (h.skill_arr[i].idd == idd) return true;
    return false;
  }
};
