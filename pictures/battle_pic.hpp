// Start-up loader "battle": stage list, battle, battle overlays and the world map's overlay, one named picture each.
#pragma once
#include "pictures/pic_loader.hpp"

// Holds the pictures of the stage list, the battle and the map overlay as static members, so
// drawing code can reach them through the class name without the loader object. They are written
// in loading_end, and all objects of this class would share the one set.
class Battle_pic : public Pic_loader {
public:
  Battle_pic();

  // Filled once, when the last file is in; empty before. Fields in load order.
  inline static plat::BitmapRef stage_bg_pic;
  inline static plat::BitmapRef stage_under_pic;
  inline static plat::BitmapRef stage_board_pic;
  inline static plat::BitmapRef stage_board_back_pic;
  inline static plat::BitmapRef boss_battle_pic;
  inline static plat::BitmapRef ending_victory_pic;
  inline static plat::BitmapRef ending_lose_pic;
  inline static plat::BitmapRef battle_coin_pic;
  inline static plat::BitmapRef battle_arms_pic;
  inline static plat::BitmapRef battle_wave_bar_pic;
  inline static plat::BitmapRef battle_wave_boss_pic;
  inline static plat::BitmapRef battle_wave_man_pic;
  inline static plat::BitmapRef btn_pause_pic;
  inline static plat::BitmapRef battle_miss_pic;
  inline static plat::BitmapRef skill_block_pic;
  inline static plat::BitmapRef hit_pic;
  inline static plat::BitmapRef hero_skill_star_pic;
  inline static plat::BitmapRef skill_seal_pic;
  inline static plat::BitmapRef board_monster_info_pic;
  inline static plat::BitmapRef btn_info_pic;
  inline static plat::BitmapRef hit_whi_pic;
  // The eight map effects are separate members, not an array, so each has its own row in
  // loading_end.
  inline static plat::BitmapRef map_effect_1_pic;
  inline static plat::BitmapRef map_effect_2_pic;
  inline static plat::BitmapRef map_effect_3_pic;
  inline static plat::BitmapRef map_effect_4_pic;
  inline static plat::BitmapRef map_effect_5_pic;
  inline static plat::BitmapRef map_effect_6_pic;
  inline static plat::BitmapRef map_effect_7_pic;
  inline static plat::BitmapRef map_effect_8_pic;

protected:
  // Overrides the Pic_loader hook that fills the members above.
  void loading_end() override;
};
