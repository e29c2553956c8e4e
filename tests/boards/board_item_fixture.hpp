// A headless app with a new game (team of heroes 1, 8, 9, 10) and a save store of its own, for the item and collection
// boards.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/text.hpp"
#include "localisation/lang.hpp"
#include "save/data.hpp"
#include "shell/main.hpp"
#include "support/app_fixture.hpp"
#include "support/masked_values.hpp"
#include "support/new_game.hpp"
#include "ui/sud.hpp"

inline double V(const Masked& m) { return test_support::plain(m); }
inline Masked M(double x) { return test_support::masked(x); }

struct Board_fixture : test_support::App_fixture {
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(open_app());
    Text::set_text();
    test_support::name_effects();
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
    test_support::stand_in_names();
    Lang::text_stage_item_arr = test_support::numbered("TreasureName", 10);
    Lang::text_stage_item_dsc_arr = test_support::numbered("TreasureDsc", 10);
    Message_free::reset_global();
    Message_many::reset_global();

    use_save_folder("tm_boards_");
    Data::init_vars();
    new_game();
  }

  void TearDown() override {
    close_app(test_support::Root_end::drop);
    Data::savedata_arr.clear();
    remove_save_folder();
  }

  // The new game of the catalogues, with heroes 1, 8, 9 and 10 moved into
  // the team and an empty reserve.
  static void new_game() {
    test_support::init_catalogues();
    Main::new_event_arr.fill(0);
    test_support::choose_team(1);
    test_support::count_formation();
  }

  // The effect asked for last, then forgotten.
  std::string heard() {
    std::string s = Sud::sc_1;
    Sud::sc_1.clear();
    return s;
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
