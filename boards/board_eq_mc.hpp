// The arms board of the home menu: weapons or armor in pages, details, locking, selling, and equipping a hero.
#pragma once
#include <array>
#include <memory>
#include <vector>

#include "boards/board_kit.hpp"
#include "boards/board_mc.hpp"
#include "platform/container.hpp"
#include "platform/picture.hpp"
#include "platform/text_field.hpp"
#include "records/c_hero.hpp"
#include "records/c_skill.hpp"
#include "records/c_weapon.hpp"

class Confirm_click;

// The home menu makes the board, adds it at its origin, polls new_mark_yn
// and now_have_new_yn each frame and removes it to close it; the board then
// takes itself down (fun_on 2).
//
// Layout (board pixels): the info area at the top left (the selected
// piece's name, value, lock and sell buttons), the hero panel beside it at
// the top right from x 370, the list area at the bottom left from y 220
// (two rows of eight cells) and the control area at the bottom right from
// (420, 220): the list switch, SELL ALL, the page arrows and the page number.
//
// All edits go to the working list point_item_arr, a deep copy of the shown
// owned list, which then replaces the owned list whole; heroes are changed
// through Hero::temp_hero_arr and copied back whole. A lock change, a sale,
// a confirmed sell-all and an equip save the game at once; selections, page
// turns and cleared new marks wait for the next save.
//
// Element names: list cells "item_" + the list index in three digits
// (inside: "eq_pic", "mark_eq", "mark_lock", "lv_text", "new_mark"), the
// selection box "content_box_mc", hero slots "hero_1".."hero_4" (inside:
// "hero_mc", "box_mc", "lv_text", "eq_text"), and btn_change_sort,
// btn_sell_all, btn_min_page, btn_add_page, page_text, btn_lock, btn_sell,
// btn_hero_pre, btn_hero_next, info_name_text, info_value_text, price_text.
// Every handler gets its index bound to it, so a list index of 1000 or
// more works like any other (its cell only goes without a name).
class Board_eq_mc : public Board_mc {
public:
  static constexpr int content_y = 220;  // top of the list area
  static constexpr int control_x = 420;  // left of the control area
  static constexpr int team_x = 370;     // left of the hero panel
  static constexpr int item_price_each = 10;

  Board_eq_mc();
  ~Board_eq_mc() override;

  // ---- list state ----
  bool check_open_yn = false;  // click guard: true while idle
  int page_num = 1;            // page of the shown list, from 1
  int per_page_num = 16;       // cells a page
  bool show_info_yn = false;   // the info panel (and the hero panel) is up
  int point_item_order = 0;    // selected list index, 0 none; may lie past the end after a sale
  int point_arr = 1;           // shown list: 1 weapons, 2 armor
  // The working list: a deep copy of the shown owned list. Armor pieces are
  // held in the same record, their def in atk.
  std::vector<c_weapon> point_item_arr;
  int item_price = item_price_each;                // coins one piece sells for
  std::shared_ptr<Confirm_click> Loading_confirm;  // the sell-all question while it waits

  // ---- hero panel ----
  int team_page_num = 1;  // 1 the team; p >= 2 reserve heroes (p - 2) x 4 + 1 .. + 4
  int team_var = 0;       // 0 on page 1, 1 on later pages
  bool show_team_yn = false;
  std::array<bool, 5> eq_permit_yn_arr{};  // [1..4] the slot's hero may wear the selected piece
  int temp_num = 0;                        // the value change being drawn for one slot

  // ---- display ----
  plat::PictureRef info_bg_mc, content_bg_mc, control_bg_mc, team_bg_mc;
  plat::ContainerRef sp_info, sp_content, sp_control, sp_team;
  std::vector<plat::ContainerRef> cell_arr;           // [1..per_page_num] cells of the page shown
  std::array<plat::ContainerRef, 5> hero_slot_arr{};  // [1..4]
  plat::PictureRef content_box_mc;                    // the selection box
  plat::ContainerRef btn_lock_mc;
  plat::PictureRef lock_icon_mc;
  plat::TextFieldRef page_text;

  // ---- tap handlers ----
  void show_info_m(int index);  // a list cell
  void lock_item();             // not under the click guard
  void sell_item();
  void change_sort();
  void sell_all_item();
  void min_page();
  void add_page();
  void change_hero_pre();
  void change_hero_next();
  void use_item_m(int slot);  // a hero slot 1..4

  // Each frame while the sell-all question is open.
  void sell_all_process();
  // Removal from the display tree: the board takes itself down.
  void leave_active() override;

  // ---- drawing and taking down ----
  void show_board();
  void show_content();
  void show_content_box();
  void show_content_lock();
  void show_control();
  void show_info();
  void show_team();
  void clear_info();
  void clear_content();
  void clear_content_box();
  void clear_content_lock();
  void clear_control();
  void clear_team();
  void clear_screen();

  // The mastery amounts [0, kind 3, kind 4, kind 5] that skills give while
  // the weapon of this serial (looked up in Weapon::weapon_arr) is worn; all
  // 0 when no weapon has the serial.
  static std::array<double, 4> check_skill_eq(int serial, const std::vector<c_skill>& skill_arr);
  // Category of a piece of the shown kind (weapons 1..6, armor 1..3); 0 for
  // a row outside the catalogue.
  static int category_of(int kind, int idd);
  // Whether the hero owns the permission skill for a piece of that kind
  // and category.
  static bool may_wear(const c_hero& h, int kind, int category);

  // The list index a cell of the page stands for, and back.
  // The shown page of the list.
  Paged_grid pages() const { return {page_num, per_page_num}; }
  // The list index a cell of the page stands for, and back (0 for an entry
  // on another page).
  int index_of_cell(int k) const { return pages().index_of(k); }
  int cell_of_index(int i) const { return pages().cell_of(i); }
  // The working-copy index a hero slot stands for.
  int index_of_slot(int k) const { return (team_page_num - 1 - team_var) * 4 + k; }
  // Pieces of the working list after the placeholder.
  int list_count() const { return static_cast<int>(point_item_arr.size()) - 1; }
  bool has_piece(int i) const { return i >= 1 && i <= list_count(); }

private:
  void load_list();
  void write_back_list() const;
  bool shown_list_has_mark() const;
  bool other_list_has_mark() const;
  void write_page_text(bool after_turn);
  void turn_page(int step);
  void close_panels();
  // Equipping steps on the hero working copy and the other hero list.
  void take_off_wearers(const c_weapon& piece, std::vector<c_hero>& other, bool& other_changed);
  static void add_mastery(c_hero& h, int serial, double sign);
  static void add_layer(std::vector<Masked>& layers, int i, double d);

  plat::ListenerId sell_all_id_ = 0;
};
