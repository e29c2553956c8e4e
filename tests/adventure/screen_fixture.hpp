// A headless app under the fake clock with a new game, for the map, hero choice, stage list and loading card.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "formats/text.hpp"
#include "localisation/lang.hpp"
#include "pictures/att_pic.hpp"
#include "pictures/battle_pic.hpp"
#include "pictures/game_prepare_pic.hpp"
#include "pictures/other_pic.hpp"
#include "pictures/sp_atk_icon_pic.hpp"
#include "platform/picture_loader.hpp"
#include "platform/random.hpp"
#include "save/data.hpp"
#include "shell/main.hpp"
#include "support/app_fixture.hpp"
#include "support/masked_values.hpp"
#include "support/new_game.hpp"
#include "ui/sud.hpp"

namespace road_test {

using test_support::masked;
using test_support::plain;

// Picture tables as the loaders leave them, with the generated files' sizes.
inline void fill_pictures() {
  auto pic = [](int w, int h) { return plat::placeholder_bitmap(w, h); };
  Other_pic::world_map_pic = pic(640, 360);
  Other_pic::location_pic = pic(32, 32);
  Other_pic::board_1_pic = pic(400, 150);
  Other_pic::board_2_pic = pic(300, 150);
  Other_pic::btn_black_pic = pic(140, 45);
  Other_pic::star_pic = pic(30, 30);
  Other_pic::gem_pic = pic(40, 40);
  Other_pic::cancel_x_pic = pic(30, 30);
  Other_pic::treasure_star_1_pic = pic(90, 30);
  Other_pic::treasure_star_2_pic = pic(90, 30);
  Other_pic::treasure_star_3_pic = pic(90, 30);
  Battle_pic::map_effect_1_pic = pic(640, 360);
  Battle_pic::stage_bg_pic = pic(640, 360);
  Battle_pic::stage_under_pic = pic(80, 50);
  Battle_pic::stage_board_pic = pic(60, 36);
  Battle_pic::stage_board_back_pic = pic(60, 40);
  Battle_pic::skill_block_pic = pic(36, 36);
  Game_prepare_pic::arrow_l_pic = pic(30, 40);
  Game_prepare_pic::arrow_r_pic = pic(30, 40);
  Game_prepare_pic::btn_cancel_x_pic = pic(30, 30);
  Att_pic::att_pic_arr.assign(8, pic(24, 24));
  Att_pic::att_pic_arr[0] = nullptr;
  Sp_atk_icon_pic::sp_atk_icon_pic_arr.assign(17, pic(36, 36));
  Sp_atk_icon_pic::sp_atk_icon_pic_arr[0] = nullptr;
}

// The texts the screens draw, in English.
inline void fill_texts() {
  Lang::text_yes = "Yes";
  Lang::text_need_gem = "Need more gem !";
  Lang::text_need_more_tp = "Not enough TP";
  Lang::text_choose_char = "Choose your hero";
  Lang::text_damage = "Damage";
  Lang::text_heal = "Heal";
  Lang::text_cd = "CD";
  Lang::text_duration = "Duration";
  Lang::text_recover_full = "until full";
  Lang::text_team = "TEAM";
  Lang::hero_skill_sp_name_arr = {"", "Cleanse", "Haste"};
  Lang::location_name_arr = {""};
  for (int L = 1; L <= 10; ++L) Lang::location_name_arr.push_back("Land " + std::to_string(L));
  Lang::text_hint_arr = {""};
  for (int i = 1; i <= 13; ++i) Lang::text_hint_arr.push_back("Hint " + std::to_string(i));
}

// The new-game state, built in start-up's order.
inline void new_game() {
  test_support::init_catalogues();
  Main::new_event_arr.fill(0);
  Hero::main_char_idd = 0;
  Hero::team_arr = {c_hero{}};
}

struct Screen_fixture : test_support::App_fixture {
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(open_app());
    plat::Random::seed(1);
    Text::set_text();
    test_support::name_effects();
    fill_texts();
    fill_pictures();
    use_save_folder("tm_road_");
    Data::savedata_arr.clear();
    Data::init_vars();
    new_game();
    Message_free::reset_global();
    Message_many::reset_global();
  }
  void TearDown() override {
    close_app(test_support::Root_end::empty);
    Data::savedata_arr.clear();
    remove_save_folder();
  }

  // The team the hero choice makes with main hero k: k, 8, 9, 10.
  static void choose_team(int k = 1) {
    Hero::main_char_idd = k;
    test_support::choose_team(k);
  }

  // The last effect asked for on either effect slot, then forgotten.
  static std::string heard() {
    std::string s = !Sud::sp_sc_1.empty() ? Sud::sp_sc_1 : Sud::sc_1;
    Sud::sc_1.clear();
    Sud::sp_sc_1.clear();
    return s;
  }
  static bool saved() { return Data::saved_game_yn(Data::now_data); }
};

}  // namespace road_test
