// The item board of the home menu: skill books and normal items in pages, details, selling books, and using an entry on
// a hero.
#pragma once
#include <memory>
#include <vector>

#include "boards/board_kit.hpp"
#include "boards/board_mc.hpp"
#include "platform/container.hpp"
#include "platform/picture.hpp"
#include "platform/shape.hpp"
#include "platform/text_field.hpp"
#include "records/c_item_skill.hpp"

class Confirm_click;

// The home menu makes the board, adds it at (0, 0), polls new_mark_yn and
// now_have_new_yn each frame and removes it to close it; the board then
// takes itself down (fun_on 2). All edits go to the working list
// point_item_arr, a deep copy of the shown owned list, which then replaces
// the owned list whole; heroes are changed through Hero::temp_hero_arr.
// Sales and uses save the game at once; selections and cleared marks wait
// for the next save.
//
// Element names: list cells "item_" + the list index in three digits, hero
// slots "hero_1".."hero_4", and btn_change_sort, btn_min_page,
// btn_add_page, btn_sell, btn_hero_pre, btn_hero_next, page_text,
// info_name_text, info_dsc_text, info_effect_text, price_text, star_text;
// inside a cell num_text and new_mark, inside a slot lv_text.
class Board_item_mc : public Board_mc {
public:
  // Geometry of the four areas (board pixels; the board stands at the
  // home screen's origin, left of the menu).
  static constexpr int content_y = 220;
  static constexpr int control_x = 420;
  static constexpr int team_x = 370;
  static constexpr int skill_per_page = 10;
  static constexpr int item_per_page = 16;

  Board_item_mc();
  ~Board_item_mc() override;

  // Read by the home menu (Board_mc): fun_on; new_mark_yn, ITEM carried a
  // new mark when the board opened; now_have_new_yn, some stack of either
  // list still carries one.

  // ---- list state ----
  bool check_open_yn = false;  // click guard
  int point_sort = 2;          // shown list: 1 normal items, 2 skill books
  // Working list: deep copy of the shown owned list. Items are held in the
  // same form as books (idd, masked count, new mark).
  std::vector<c_item_skill> point_item_arr;
  int per_page_num = skill_per_page;
  int page_num = 1;
  int point_item_order = 0;  // list index of the selected entry, 0 none
  bool show_info_yn = false;
  int item_price = 0;  // coins a sale of the selected book pays

  // ---- hero panel and use ----
  int team_page_num = 1;  // 1 the team, p >= 2 reserve heroes (p - 2) x 4 + 1 ..
  int team_var = 0;       // 0 on page 1, 1 on later pages
  bool show_team_yn = false;
  int point_hero_order = 0;     // index in the hero working copy of the hero tapped
  int use_item_skill_type = 1;  // 1 a book learnt at level 1, 2 an upgrade
  int trans_skill_idd = 0;      // upgrade: the hero's skill that the book replaces
  int trans_skill_lv = 1;       // its level
  int trans_skill_order = 1;    // its index in the hero's skill_arr
  std::shared_ptr<Confirm_click> Loading_confirm;

  // ---- display ----
  plat::PictureRef info_bg_mc, content_bg_mc, control_bg_mc, team_bg_mc;
  plat::ContainerRef sp_info, sp_content, sp_control, sp_team;
  std::vector<plat::ContainerRef> cell_arr;       // [1..per_page_num] cells of the page
  std::vector<plat::ContainerRef> hero_slot_arr;  // [1..4]
  plat::ShapeRef content_under_mc;                // selection bar (books)
  plat::PictureRef content_box_mc;                // selection box (items)
  plat::TextFieldRef page_text;

  // ---- tap handlers (each under the click guard) ----
  void show_info_m(int index);  // a list cell
  void sell_item_skill();
  void change_sort();
  void min_page();
  void add_page();
  void change_hero_pre();
  void change_hero_next();
  void use_item_m(int slot);  // a hero slot 1..4

  // ---- drawing and taking down ----
  void show_board();
  void show_content();
  void show_content_under();
  void show_content_box();
  void show_control();
  void show_info();
  void show_team();
  void clear_info();
  void clear_content();
  void clear_content_under();
  void clear_content_box();
  void clear_control();
  void clear_team();
  void clear_screen();

  // Applies the selected entry to hero point_hero_order of the working copy.
  void use_item();
  // Each frame while the upgrade confirmation is open.
  void confirm_active();
  // Removal from the display tree: the board takes itself down, once.
  void leave_active() override;

  // The shown page of the list.
  Paged_grid pages() const { return {page_num, per_page_num}; }
  // The list index a cell of the page stands for.
  int index_of_cell(int k) const { return pages().index_of(k); }
  // The working copy index a hero slot stands for.
  int index_of_slot(int k) const { return (team_page_num - 1 - team_var) * 4 + k; }
  // Entries of the working list after the placeholder.
  int list_count() const { return static_cast<int>(point_item_arr.size()) - 1; }

private:
  void load_list();
  void write_back_list() const;
  bool shown_list_has_mark() const;
  static bool other_list_has_mark(int sort);
  void refresh_selected_count();
  // Stands the count of a list cell in its row or under its picture, set
  // smaller where it would reach into the name or past the cell.
  void place_count(plat::Container& cell) const;
  void drop_emptied_stack();
  void refresh_slot_level(int slot);
  void write_page_text(bool after_turn);
  void turn_page(int step);

  plat::ListenerId confirm_id_ = 0;
};
