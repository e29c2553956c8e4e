// A headless app under the fake clock with a new game and the team the hero choice makes, for the home screen and its
// boards.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boards/board_hero_mc.hpp"
#include "formats/text.hpp"
#include "home/game_prepare_mc.hpp"
#include "localisation/lang.hpp"
#include "pictures/armor_pic.hpp"
#include "pictures/att_pic.hpp"
#include "pictures/att_resi_pic.hpp"
#include "pictures/battle_pic.hpp"
#include "pictures/game_prepare_pic.hpp"
#include "pictures/hero_pic.hpp"
#include "pictures/other_pic.hpp"
#include "pictures/sp_atk_icon_pic.hpp"
#include "pictures/stat_resi_pic.hpp"
#include "pictures/weapon_pic.hpp"
#include "platform/picture_loader.hpp"
#include "platform/random.hpp"
#include "save/data.hpp"
#include "shell/main.hpp"
#include "support/app_fixture.hpp"
#include "support/masked_values.hpp"
#include "support/new_game.hpp"
#include "ui/sud.hpp"

namespace home_test {

using test_support::masked;
using test_support::plain;

// Picture tables as the loaders leave them, with the generated files' sizes.
inline void fill_pictures() {
  auto pic = [](int w, int h) { return plat::placeholder_bitmap(w, h); };
  Other_pic::world_map_pic = pic(640, 360);
  Other_pic::star_pic = pic(30, 30);
  Other_pic::new_pic = pic(24, 12);
  Other_pic::box_pic = pic(50, 50);
  Other_pic::box_gre_pic = pic(50, 50);
  Other_pic::box_red_pic = pic(50, 50);
  Other_pic::box_big_pic = pic(80, 53);
  Other_pic::box_big_gre_pic = pic(80, 53);
  Other_pic::box_big_red_pic = pic(80, 53);
  Battle_pic::skill_block_pic = pic(36, 36);
  using G = Game_prepare_pic;
  G::part_menu_pic = pic(120, 360);
  for (auto* p : {&G::part_menu_team_pic, &G::part_menu_item_pic, &G::part_menu_eq_pic, &G::part_menu_collection_pic,
                  &G::part_menu_setting_pic, &G::part_menu_shop_pic, &G::part_menu_battle_pic})
    *p = pic(120, 50);
  G::part_info_pic = pic(370, 220);
  G::part_content_pic = pic(420, 140);
  G::part_control_pic = pic(100, 140);
  G::part_team_2_pic = pic(150, 220);
  G::part_control_1_pic = pic(90, 30);
  G::part_control_2_pic = pic(44, 44);
  G::arrow_l_pic = pic(30, 40);
  G::arrow_r_pic = pic(30, 40);
  G::arrow_l_s_pic = pic(20, 20);
  G::arrow_r_s_pic = pic(20, 20);
  G::hero_basic_pic = pic(32, 32);
  G::hero_status_pic = pic(32, 32);
  G::hero_skill_pic = pic(32, 32);
  G::btn_add_pic = pic(20, 20);
  Att_pic::att_pic_arr.assign(8, pic(24, 24));
  Att_resi_pic::att_resi_pic_arr.assign(8, pic(24, 24));
  Stat_resi_pic::stat_resi_pic_arr.assign(6, {nullptr, pic(32, 32), pic(32, 32)});
  Sp_atk_icon_pic::sp_atk_icon_pic_arr.assign(17, pic(36, 36));
  Weapon_pic::weapon_pic_arr.assign(25, pic(40, 40));
  Armor_pic::armor_pic_arr.assign(10, pic(40, 40));
  // Every hero's walking sheet: rows 1 and 2 of four 32 x 48 frames.
  Hero_pic::hero_pic_arr.assign(50, {});
  for (int i = 1; i <= 49; ++i) {
    auto& rows = Hero_pic::hero_pic_arr[static_cast<size_t>(i)];
    rows.assign(3, {});
    for (int r = 1; r <= 2; ++r)
      rows[static_cast<size_t>(r)] = {nullptr, pic(32, 48), pic(32, 48), pic(32, 48), pic(32, 48)};
  }
}

// The texts the home draws, in English.
inline void fill_texts() {
  test_support::menu_labels();
  Lang::text_adj_team = "ADJUST";
  Lang::text_cancel_adjust = "CANCEL ADJUST";
  Lang::text_release_hero = "RELEASE";
  Lang::text_cancel_release = "CANCEL RELEASE";
  Lang::text_release_check = "Release";
  Lang::text_get_release_item = "You got items back";
  Lang::text_attribute = "Attribute";
  Lang::text_damage = "Damage";
  Lang::text_heal = "Heal";
  Lang::text_cd = "CD";
  Lang::text_duration = "Duration";
  Lang::text_dsc_hp = "About HP";
  Lang::text_dsc_sexp = "About skill experience";
  Lang::text_dsc_ap = "About ability points";
  Lang::text_dsc_att = "About attributes";
  Lang::text_dsc_att_resi_darkness = "About darkness resistance";
  Lang::text_dsc_stat_resi_weak = "About weakness resistance";
  Lang::hero_skill_sp_name_arr = {"", "Cleanse", "Haste"};
}

// The new-game state, and the team the hero choice makes with main hero 1:
// heroes 1, 8, 9, 10 in the team, 2 to 7 in the reserve.
inline void new_game() {
  test_support::init_catalogues();
  Main::new_event_arr.fill(0);
  Hero::main_char_idd = 1;
  const auto all = Hero::hero_arr;
  Hero::team_arr = {c_hero{}, all[1], all[8], all[9], all[10]};
  Hero::hero_arr = {c_hero{}};
  for (int i = 2; i <= 7; ++i) Hero::hero_arr.push_back(all[static_cast<size_t>(i)]);
  test_support::count_formation();
  // No badges unless a test sets them.
  Hero::hero_new_yn = Item::item_new_yn = Item::item_skill_new_yn = false;
  Weapon::weapon_new_yn = Armor::armor_new_yn = false;
  for (auto& h : Hero::team_arr) h.new_yn = false;
  for (auto& h : Hero::hero_arr) h.new_yn = false;
}

struct Home_fixture : test_support::App_fixture {
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(open_app());
    plat::Random::seed(1);
    Text::set_text();
    test_support::name_effects();
    fill_texts();
    fill_pictures();
    use_save_folder("tm_home_");
    Data::savedata_arr.clear();
    Data::init_vars();
    new_game();
    // The tutorials of the team board have been seen unless a test says otherwise.
    Main::new_event_arr[2] = 1;
    Main::new_event_arr[4] = 1;
    Message_free::reset_global();
    Message_many::reset_global();
    for (int p = 1; p <= 6; ++p) Game_prepare_mc::set_board_maker(p, {});
    Board_hero_mc::set_skill_board_maker({});
  }
  void TearDown() override {
    for (int p = 1; p <= 6; ++p) Game_prepare_mc::set_board_maker(p, {});
    Board_hero_mc::set_skill_board_maker({});
    close_app(test_support::Root_end::empty);
    Data::savedata_arr.clear();
    remove_save_folder();
  }

  // The text of the first shown text field inside the element at path.
  std::string text_in(const std::string& path) {
    plat::DisplayObject* o = find(path);
    if (!o) return "<none>";
    if (auto* t = dynamic_cast<plat::TextField*>(o)) return t->text();
    std::vector<std::string> texts = plat::Script::shown_texts(*o);
    return texts.empty() ? "" : texts.back();
  }
  static std::string heard() {
    std::string s = !Sud::sp_sc_1.empty() ? Sud::sp_sc_1 : Sud::sc_1;
    Sud::sc_1.clear();
    Sud::sp_sc_1.clear();
    return s;
  }
  static bool saved_game() { return Data::saved_game_yn(Data::now_data); }
  // What the save store holds, read back into memory over a fresh new game.
  static void reload() {
    new_game();
    Hero::team_arr = {c_hero{}};
    Hero::hero_arr = {c_hero{}};
    Data::Load_game(Data::now_data);
  }

  // A reserve of n heroes (ids cycling through 2..49), serials above the team's.
  static void reserve_of(int n) {
    Hero::hero_arr = {c_hero{}};
    for (int i = 1; i <= n; ++i) {
      c_hero h = Hero::team_arr[2];
      h.idd = 2 + (i - 1) % 48;
      h.no = 100 + i;
      h.new_yn = false;
      Hero::hero_arr.push_back(h);
    }
  }
};

}  // namespace home_test
