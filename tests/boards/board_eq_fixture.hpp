// A headless app under the fake clock with a new game and a team, for the arms board tests.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "boards/board_eq_mc.hpp"
#include "formats/text.hpp"
#include "localisation/lang.hpp"
#include "platform/random.hpp"
#include "save/data.hpp"
#include "shell/main.hpp"
#include "support/app_fixture.hpp"
#include "support/masked_values.hpp"
#include "support/new_game.hpp"
#include "ui/confirm_click.hpp"
#include "ui/sud.hpp"

namespace eq_test {

using test_support::masked;
using test_support::plain;

// Skill ids by kind and category, as the catalogue orders them.
constexpr int weapon_permit(int cat) { return cat; }     // kind 1, skills 1..6
constexpr int armor_permit(int cat) { return 6 + cat; }  // kind 2, skills 7..9
constexpr int mastery_3(int cat) { return 9 + cat; }     // kind 3, skills 10..15
constexpr int mastery_4(int cat) { return 15 + cat; }    // kind 4, skills 16..21
constexpr int mastery_5(int cat) { return 21 + cat; }    // kind 5, skills 22..27

// First catalogue row of a weapon or armor category.
constexpr int weapon_row(int cat) { return (cat - 1) * 4 + 1; }
constexpr int armor_row(int cat) { return (cat - 1) * 3 + 1; }

struct Eq_fixture : test_support::App_fixture {
  std::shared_ptr<Board_eq_mc> board;

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(open_app());
    plat::Random::seed(1);
    Text::set_text();
    test_support::name_effects();
    fill_texts();
    use_save_folder("tm_eq_");
    Data::savedata_arr.clear();
    Data::init_vars();
    new_game();
    Message_free::reset_global();
    Message_many::reset_global();
  }

  void TearDown() override {
    if (board && board->parent()) root->remove_child(board);
    board.reset();
    close_app(test_support::Root_end::empty);
    Data::savedata_arr.clear();
    remove_save_folder();
  }

  static void fill_texts() {
    Lang::text_yes = "Yes";
    Lang::text_change_weapon = "WEAPONS";
    Lang::text_change_armor = "ARMOR";
    Lang::text_sell_all = "SELL ALL";
    Lang::text_sell_yn = "Are you sure to sell all?";
    Lang::weapon_name_arr = {""};
    for (int i = 1; i <= 24; ++i) Lang::weapon_name_arr.push_back("Weapon " + std::to_string(i));
    Lang::armor_name_arr = {""};
    for (int i = 1; i <= 9; ++i) Lang::armor_name_arr.push_back("Armor " + std::to_string(i));
  }

  // The new-game state in start-up's order; heroes 1, 2, 3, 4 make the
  // team and 5 to 10 the reserve. Every hero starts with no skills, so
  // that each test gives the permissions it needs.
  static void new_game() {
    test_support::init_catalogues();
    Main::new_event_arr.fill(0);
    Hero::main_char_idd = 1;
    std::vector<c_hero> all = Hero::hero_arr;
    for (std::size_t i = 1; i < all.size(); ++i) all[i].skill_arr = {c_skill{}};
    Hero::team_arr = {c_hero{}, all[1], all[2], all[3], all[4]};
    Hero::hero_arr = {c_hero{}};
    for (std::size_t i = 5; i < all.size(); ++i) Hero::hero_arr.push_back(all[i]);
  }

  // Teaches hero j of a list (1 team, 2 reserve) the skills at their levels.
  static void teach(int list, int j, std::vector<std::pair<int, int>> skills) {
    auto& arr = list == 1 ? Hero::team_arr : Hero::hero_arr;
    Hero::temp_hero_arr = Func::clone(arr);
    for (auto [id, lv] : skills) Main::Loading_func.add_new_skill(j, id, lv);
    arr = Func::clone(Hero::temp_hero_arr);
  }

  // Replaces the owned lists by pieces of the given (row, value); serials from 1.
  static void set_weapons(const std::vector<std::pair<int, int>>& pieces) {
    Weapon::weapon_arr = {c_weapon{}};
    Weapon::weapon_no = 0;
    for (auto [row, atk] : pieces)
      Weapon::weapon_arr.push_back(c_weapon{row, ++Weapon::weapon_no, atk, 1, false, false, false});
    Weapon::weapon_new_yn = false;
  }
  static void set_armor(const std::vector<std::pair<int, int>>& pieces) {
    Armor::armor_arr = {c_armor{}};
    Armor::armor_no = 0;
    for (auto [row, def] : pieces)
      Armor::armor_arr.push_back(c_armor{row, ++Armor::armor_no, def, 1, false, false, false});
    Armor::armor_new_yn = false;
  }
  // n unlocked, unworn weapons of row 1 with atk 1..n.
  static void many_weapons(int n) {
    std::vector<std::pair<int, int>> p;
    for (int i = 1; i <= n; ++i) p.emplace_back(1, i);
    set_weapons(p);
  }

  void open() {
    board = root->add_child(std::make_shared<Board_eq_mc>());
    frames(1);
    heard();
  }
  void close() {
    if (board && board->parent()) root->remove_child(board);
  }

  bool shown(const std::string& name) { return find(name) != nullptr; }
  std::string text_of(const std::string& name) { return test_support::text_of(stage(), name, "<none>"); }
  // Taps a point and tells what took it (the element under the pointer).
  std::string tap_hits(const std::string& name) {
    plat::DisplayObject* o = find(name);
    if (!o) return "<none>";
    const plat::Rect r = o->global_bounds();
    plat::DisplayObject* hit = stage().hit_test(r.x + r.w / 2, r.y + r.h / 2);
    return hit ? hit->name : "";
  }
  // Answers the open sell-all question (1 Yes, 2 the close button) and
  // lets the board see the answer.
  void answer_sell_all(int which, Board_eq_mc* on = nullptr) {
    Board_eq_mc* b = on ? on : board.get();
    ASSERT_TRUE(b && b->Loading_confirm);
    b->Loading_confirm->answer(which);
    frames(1);
  }

  // The last effect asked for, then forgotten.
  static std::string heard() {
    std::string s = !Sud::sp_sc_1.empty() ? Sud::sp_sc_1 : Sud::sc_1;
    Sud::sc_1.clear();
    Sud::sp_sc_1.clear();
    return s;
  }
  // Forgets the last save, so that saved() tells whether one followed.
  static void forget_save() {
    if (plat::Store* st = Data::store()) st->clear();
  }
  static bool saved() { return Data::saved_game_yn(Data::now_data); }
  static int coins() { return Shop::coins(); }
};

}  // namespace eq_test
