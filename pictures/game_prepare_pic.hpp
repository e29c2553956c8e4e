// Start-up loader "prepare": frames, panels and buttons of the home menu and its boards, one named picture each.
#pragma once
#include "pictures/pic_loader.hpp"

// Keeps the frames, panels, arrows, marks and buttons of the home menu as static members that menu
// code can read through the class name. One loader object fills them in loading_end; until then
// they are empty, so readers depend on that step having run.
class Game_prepare_pic : public Pic_loader {
public:
  Game_prepare_pic();

  // Filled once, when the last file is in; empty before. Fields in load order.
  inline static plat::BitmapRef part_content_pic;
  // Each member here has a matching row in the list inside loading_end; a member added without one
  // would not be passed to fill_named.
  inline static plat::BitmapRef part_menu_pic;
  inline static plat::BitmapRef part_info_pic;
  inline static plat::BitmapRef part_team_1_pic;
  inline static plat::BitmapRef part_control_pic;
  inline static plat::BitmapRef part_menu_team_pic;
  inline static plat::BitmapRef part_menu_item_pic;
  inline static plat::BitmapRef part_menu_eq_pic;
  inline static plat::BitmapRef part_menu_collection_pic;
  inline static plat::BitmapRef part_menu_setting_pic;
  inline static plat::BitmapRef part_menu_shop_pic;
  inline static plat::BitmapRef part_menu_battle_pic;
  // The arrows come in two pairs, l and r, each also with an _s member that is a picture of its
  // own, not a scaled copy made here.
  inline static plat::BitmapRef arrow_l_pic;
  inline static plat::BitmapRef arrow_r_pic;
  inline static plat::BitmapRef arrow_l_s_pic;
  inline static plat::BitmapRef arrow_r_s_pic;
  inline static plat::BitmapRef part_control_1_pic;
  inline static plat::BitmapRef part_team_2_pic;
  inline static plat::BitmapRef part_team_3_pic;
  inline static plat::BitmapRef mark_eq_pic;
  inline static plat::BitmapRef mark_lock_pic;
  inline static plat::BitmapRef lock_pic;
  inline static plat::BitmapRef unlock_pic;
  inline static plat::BitmapRef part_control_2_pic;
  inline static plat::BitmapRef btn_lv_up_pic;
  inline static plat::BitmapRef hero_basic_pic;
  inline static plat::BitmapRef hero_status_pic;
  inline static plat::BitmapRef hero_skill_pic;
  inline static plat::BitmapRef btn_add_pic;
  inline static plat::BitmapRef setting_lang_pic;
  inline static plat::BitmapRef setting_music_pic;
  inline static plat::BitmapRef setting_about_pic;
  inline static plat::BitmapRef hero_unknow_pic;
  inline static plat::BitmapRef btn_cancel_x_pic;
  inline static plat::BitmapRef part_info_full_width_pic;
  inline static plat::BitmapRef part_content_full_width_pic;

protected:
  // Protected, because it is a step of the Pic_loader sequence and not a call for users of the
  // pictures.
  void loading_end() override;
};
