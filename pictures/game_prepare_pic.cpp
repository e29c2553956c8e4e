// Start-up loader "prepare": frames, panels and buttons of the home menu and its boards.
#include "pictures/game_prepare_pic.hpp"

#include "records/run_state.hpp"

// Distributes the loaded menu pictures over named static members. The constructor passes the
// loader's two names to Pic_loader, and loading_end supplies fill_named with one name and address
// per picture before it reports the loader finished.
Game_prepare_pic::Game_prepare_pic() : Pic_loader("Game_prepare_pic", "prepare") {}

// Takes no pictures from loaded() itself; the assignment to members is left wholly to fill_named.
void Game_prepare_pic::loading_end() {
  // The string and the member are typed separately in each row, so the compiler does not notice a
  // string that differs from its member. Renaming a member changes the address part alone; the
  // name given to fill_named stays as it was until it is edited too.
  fill_named({{"part_content_pic", &part_content_pic},
              {"part_menu_pic", &part_menu_pic},
              {"part_info_pic", &part_info_pic},
              {"part_team_1_pic", &part_team_1_pic},
              {"part_control_pic", &part_control_pic},
              {"part_menu_team_pic", &part_menu_team_pic},
              {"part_menu_item_pic", &part_menu_item_pic},
              {"part_menu_eq_pic", &part_menu_eq_pic},
              {"part_menu_collection_pic", &part_menu_collection_pic},
              {"part_menu_setting_pic", &part_menu_setting_pic},
              {"part_menu_shop_pic", &part_menu_shop_pic},
              {"part_menu_battle_pic", &part_menu_battle_pic},
              {"arrow_l_pic", &arrow_l_pic},
              {"arrow_r_pic", &arrow_r_pic},
              {"arrow_l_s_pic", &arrow_l_s_pic},
              {"arrow_r_s_pic", &arrow_r_s_pic},
              {"part_control_1_pic", &part_control_1_pic},
              {"part_team_2_pic", &part_team_2_pic},
              {"part_team_3_pic", &part_team_3_pic},
              {"mark_eq_pic", &mark_eq_pic},
              {"mark_lock_pic", &mark_lock_pic},
              {"lock_pic", &lock_pic},
              {"unlock_pic", &unlock_pic},
              {"part_control_2_pic", &part_control_2_pic},
              {"btn_lv_up_pic", &btn_lv_up_pic},
              {"hero_basic_pic", &hero_basic_pic},
              {"hero_status_pic", &hero_status_pic},
              {"hero_skill_pic", &hero_skill_pic},
              {"btn_add_pic", &btn_add_pic},
              {"setting_lang_pic", &setting_lang_pic},
              {"setting_music_pic", &setting_music_pic},
              {"setting_about_pic", &setting_about_pic},
              {"hero_unknow_pic", &hero_unknow_pic},
              {"btn_cancel_x_pic", &btn_cancel_x_pic},
              {"part_info_full_width_pic", &part_info_full_width_pic},
              {"part_content_full_width_pic", &part_content_full_width_pic}});
  // Comes last, so that the finished state is not set before fill_named has been given its chance
  // to fill the members.
  fun_on = Run::finished;
}
