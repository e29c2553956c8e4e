// Start-up loader "other": boxes, boards, icons, marks and backgrounds shared by many screens, one named picture each.
#pragma once
#include "pictures/pic_loader.hpp"

// Holds the pictures that many screens share as static fields, so they can be read without an
// instance and outlive the loader that filled them. The base class runs the loading, and
// loading_end copies the results into the fields by name. A new field also needs a line in that
// list and a file in the manifest.
class Other_pic : public Pic_loader {
public:
  Other_pic();

  // Filled once, when the last file is in; empty before. Fields in load order.
  inline static plat::BitmapRef arrow_left_pic;
  inline static plat::BitmapRef arrow_right_pic;
  inline static plat::BitmapRef btn_ok_pic;
  inline static plat::BitmapRef btn_cancel_pic;
  inline static plat::BitmapRef cancel_x_pic;
  inline static plat::BitmapRef choice_square_pic;
  inline static plat::BitmapRef choice_square_2_pic;
  inline static plat::BitmapRef gem_pic;
  inline static plat::BitmapRef arrow_up_pic;
  inline static plat::BitmapRef arrow_down_pic;
  inline static plat::BitmapRef scroll_bg_pic;
  inline static plat::BitmapRef scroll_bar_pic;
  inline static plat::BitmapRef board_1_pic;
  inline static plat::BitmapRef big_board_pic;
  inline static plat::BitmapRef point_arrow_pic;
  inline static plat::BitmapRef location_pic;
  // Comes from pic/world_map.jpg, the file that Open_pic holds as open_bg_pic.
  inline static plat::BitmapRef world_map_pic;
  inline static plat::BitmapRef star_pic;
  inline static plat::BitmapRef box_pic;
  inline static plat::BitmapRef box_red_pic;
  inline static plat::BitmapRef coin_pic;
  inline static plat::BitmapRef box_gre_pic;
  inline static plat::BitmapRef box_big_pic;
  inline static plat::BitmapRef box_big_gre_pic;
  inline static plat::BitmapRef box_big_red_pic;
  inline static plat::BitmapRef game_ad_1_pic;
  inline static plat::BitmapRef game_ad_2_pic;
  inline static plat::BitmapRef game_ad_3_pic;
  inline static plat::BitmapRef btn_black_pic;
  inline static plat::BitmapRef board_2_pic;
  // The whole sheet, eight 640 x 360 frames side by side (5120 x 360), not a single frame.
  inline static plat::BitmapRef magic_circle_pic;
  // Game_prepare_pic lists this file too.
  inline static plat::BitmapRef hero_unknow_pic;
  inline static plat::BitmapRef stage_item_unknow_pic;
  inline static plat::BitmapRef treasure_star_1_pic;
  inline static plat::BitmapRef treasure_star_2_pic;
  inline static plat::BitmapRef treasure_star_3_pic;
  inline static plat::BitmapRef new_pic;
  inline static plat::BitmapRef goddess_pic;

protected:
  // Called by the base class once, after the last arrival of a round.
  void loading_end() override;
};
