// The collection board: treasures, skills and heroes ever obtained, in three tabs, with the details of an owned entry.
#pragma once
#include <memory>
#include <vector>

#include "boards/board_mc.hpp"
#include "platform/container.hpp"
#include "platform/picture.hpp"
#include "platform/shape.hpp"
#include "platform/text_field.hpp"

// A full-screen board that only reads the game state. The home menu makes
// it, adds it at (0, 0) and, once fun_on is 2 (its close button), removes
// it. Element names: cells "skill_" + the catalogue index in three digits
// on every tab, tab buttons "sort_1".."sort_3", btn_close, btn_min_page,
// btn_add_page, page_text, owned_text; in the info panel info_name_text,
// info_dsc_text, info_effect_text, star_text, and for a hero the block
// Hero_info_mc.
class Board_collection_mc : public Board_mc {
public:
  static constexpr int content_y = 160;

  Board_collection_mc();
  ~Board_collection_mc() override;

  // fun_on (Board_mc): 1 open, 2 once closed by its close button.
  bool check_open_yn = false;  // click guard
  int point_sort = 1;          // open tab: 1 treasures, 2 skills, 3 heroes
  int page_num = 1;
  int per_page_num = 10;
  int point_order = 0;  // catalogue index of the chosen entry, 0 none
  // Entries of the open tab's catalogue: the tab's list is 1 .. size - 1.
  int list_len = 0;
  // [1..10] the treasure of location L is owned (a star on one of its stages).
  std::vector<bool> own_treasure_arr;

  plat::PictureRef info_bg_mc, content_bg_mc;
  plat::ContainerRef sp_info, sp_content;
  std::vector<plat::ContainerRef> cell_arr;  // [1..per_page_num]
  plat::DisplayRef select_mc;                // the mark on the chosen slot
  plat::TextFieldRef page_text;

  // Tap handlers.
  void show_info_m(int index);
  void change_sort(int sort);
  void min_page();
  void add_page();
  // The close button: the board takes itself down (it has no teardown on
  // removal; the home menu removes it once fun_on is 2).
  void leave_active() override;

  void show_info();
  void show_content();
  void clear_info();
  void clear_content();
  void clear_screen();

  // Whether entry i of tab sort is owned.
  bool owned(int sort, int i) const;
  // Owned entries of tab sort (2 or 3) and the tab's number of entries.
  static int owned_count(int sort);
  static int entry_count(int sort);
  // The treasure line's two numbers for location L.
  static int perfect_degree(int L);
  static int treasure_effect(int L);

private:
  void turn_page(int step);
  void show_select();
  void clear_select();
  double slot_x(int k) const;
  double slot_y(int k) const;
};
