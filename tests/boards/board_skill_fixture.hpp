// A headless app under the fake clock with English texts, a new game and an empty save folder, for the skill and
// settings boards.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "formats/text.hpp"
#include "localisation/lang.hpp"
#include "platform/links.hpp"
#include "records/run_state.hpp"
#include "save/data.hpp"
#include "shell/main.hpp"
#include "support/app_fixture.hpp"
#include "support/masked_values.hpp"
#include "support/new_game.hpp"
#include "ui/sud.hpp"

struct Home_board_fixture : test_support::App_fixture {
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(open_app());
    use_save_folder("tm_home_");
    Data::savedata_arr.clear();
    Data::init_vars();

    Text::set_text();
    test_support::name_effects();
    Sud::map_sound = "map_sound";
    Sud::vocontrol_music = Sud::vocontrol_sound = 5;
    Sud::apply_volumes();
    Sud::now_bg = 2;
    heard_arr.clear();

    Message_free::reset_global();
    Message_many::reset_global();

    // The language holder and the catalogue instances, as start-up makes them.
    Main::Loading_lang = std::make_shared<Lang>();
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
    test_support::choose_team(1);
    test_support::count_formation();
  }

  void TearDown() override {
    plat::set_link_opener(nullptr);
    close_app(test_support::Root_end::drop);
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
    remove_save_folder();
  }

  // Loads language n and runs frames until its texts are in.
  void load_lang(int n) {
    Main::Loading_lang->set_lang(n);
    for (int i = 0; i < 200 && Main::Loading_lang->fun_on < Run::finished; ++i) frames();
    ASSERT_GE(Main::Loading_lang->fun_on, Run::finished) << "language " << n << " did not load";
  }

  // Taps a point of an element given in its own pixels.
  void tap_in(const std::string& name, double lx, double ly) {
    plat::DisplayObject* o = find(name);
    ASSERT_NE(o, nullptr) << "no shown element " << name;
    const plat::Point p = o->local_to_global({lx, ly});
    tap(p.x, p.y);
  }

  // Effects asked for since the last call (sc_1 keeps only the last one,
  // so every step notes it).
  std::vector<std::string> heard_arr;
  void after_step() override { note_heard(); }
  void note_heard() {
    if (!Sud::sc_1.empty()) heard_arr.push_back(Sud::sc_1);
    Sud::sc_1.clear();
  }
  std::vector<std::string> heard() {
    note_heard();
    auto v = heard_arr;
    heard_arr.clear();
    return v;
  }

  static double plain(const Masked& m) { return test_support::plain(m); }
  static Masked masked(double v) { return test_support::masked(v); }

  // The saved value of one key, read back from the store on disk.
  static std::string saved(const std::string& key) {
    plat::Store reopened("tollenmark_0");
    const plat::Json* v = reopened.get(key);
    return v ? v->dump() : std::string();
  }
};
