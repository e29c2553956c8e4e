// Start-up loader "other": boxes, boards, icons, marks and backgrounds shared by many screens.
#include "pictures/other_pic.hpp"

#include "records/run_state.hpp"

// Loads the shared screen pictures under the manifest entry "Other_pic". The base class asks for
// the files and counts them in; after the last arrival it calls loading_end, which hands each
// picture to its static field and then marks the loader finished.
Other_pic::Other_pic() : Pic_loader("Other_pic", "other") {}

void Other_pic::loading_end() {
  // Each string must equal the field name that the manifest gives a file: pic/gem.png carries
  // gem_pic, so its picture lands in gem_pic. The match is by name, so the order here need not
  // follow the manifest. A misspelt name still compiles, but its field gets a placeholder and a
  // line on stderr.
  fill_named({{"arrow_left_pic", &arrow_left_pic},
              {"arrow_right_pic", &arrow_right_pic},
              {"btn_ok_pic", &btn_ok_pic},
              {"btn_cancel_pic", &btn_cancel_pic},
              {"cancel_x_pic", &cancel_x_pic},
              {"choice_square_pic", &choice_square_pic},
              {"choice_square_2_pic", &choice_square_2_pic},
              {"gem_pic", &gem_pic},
              {"arrow_up_pic", &arrow_up_pic},
              {"arrow_down_pic", &arrow_down_pic},
              {"scroll_bg_pic", &scroll_bg_pic},
              {"scroll_bar_pic", &scroll_bar_pic},
              {"board_1_pic", &board_1_pic},
              {"big_board_pic", &big_board_pic},
              {"point_arrow_pic", &point_arrow_pic},
              {"location_pic", &location_pic},
              {"world_map_pic", &world_map_pic},
              {"star_pic", &star_pic},
              {"box_pic", &box_pic},
              {"box_red_pic", &box_red_pic},
              {"coin_pic", &coin_pic},
              {"box_gre_pic", &box_gre_pic},
              {"box_big_pic", &box_big_pic},
              {"box_big_gre_pic", &box_big_gre_pic},
              {"box_big_red_pic", &box_big_red_pic},
              {"game_ad_1_pic", &game_ad_1_pic},
              {"game_ad_2_pic", &game_ad_2_pic},
              {"game_ad_3_pic", &game_ad_3_pic},
              {"btn_black_pic", &btn_black_pic},
              {"board_2_pic", &board_2_pic},
              {"magic_circle_pic", &magic_circle_pic},
              {"hero_unknow_pic", &hero_unknow_pic},
              {"stage_item_unknow_pic", &stage_item_unknow_pic},
              {"treasure_star_1_pic", &treasure_star_1_pic},
              {"treasure_star_2_pic", &treasure_star_2_pic},
              {"treasure_star_3_pic", &treasure_star_3_pic},
              {"new_pic", &new_pic},
              {"goddess_pic", &goddess_pic}});
  // Set after fill_named, because start-up takes this state as the sign that the loader is done.
  fun_on = Run::finished;
}
