// Start-up loader "battle": stage list, battle, battle overlays and the world map's overlay.
#include "pictures/battle_pic.hpp"

#include "records/run_state.hpp"

// Hands the loaded battle pictures out to named static members instead of an indexed table. The
// constructor passes the loader's two names to Pic_loader; loading_end then gives fill_named a
// list of names and member addresses and finally reports the loader finished.
Battle_pic::Battle_pic() : Pic_loader("Battle_pic", "battle") {}

void Battle_pic::loading_end() {
  // Each row pairs a name with the address of the member of the same name. The two are typed
  // separately, so a new picture needs its row here as well as its member in the class.
  fill_named({{"stage_bg_pic", &stage_bg_pic},
              {"stage_under_pic", &stage_under_pic},
              {"stage_board_pic", &stage_board_pic},
              {"stage_board_back_pic", &stage_board_back_pic},
              {"boss_battle_pic", &boss_battle_pic},
              {"ending_victory_pic", &ending_victory_pic},
              {"ending_lose_pic", &ending_lose_pic},
              {"battle_coin_pic", &battle_coin_pic},
              {"battle_arms_pic", &battle_arms_pic},
              {"battle_wave_bar_pic", &battle_wave_bar_pic},
              {"battle_wave_boss_pic", &battle_wave_boss_pic},
              {"battle_wave_man_pic", &battle_wave_man_pic},
              {"btn_pause_pic", &btn_pause_pic},
              {"battle_miss_pic", &battle_miss_pic},
              {"skill_block_pic", &skill_block_pic},
              {"hit_pic", &hit_pic},
              {"hero_skill_star_pic", &hero_skill_star_pic},
              {"skill_seal_pic", &skill_seal_pic},
              {"board_monster_info_pic", &board_monster_info_pic},
              {"btn_info_pic", &btn_info_pic},
              {"hit_whi_pic", &hit_whi_pic},
              {"map_effect_1_pic", &map_effect_1_pic},
              {"map_effect_2_pic", &map_effect_2_pic},
              {"map_effect_3_pic", &map_effect_3_pic},
              {"map_effect_4_pic", &map_effect_4_pic},
              {"map_effect_5_pic", &map_effect_5_pic},
              {"map_effect_6_pic", &map_effect_6_pic},
              {"map_effect_7_pic", &map_effect_7_pic},
              {"map_effect_8_pic", &map_effect_8_pic}});
  // Set after fill_named has returned, so the state does not read finished before that call.
  fun_on = Run::finished;
}
