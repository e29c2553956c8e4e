// A hero's skill board: the full-screen list of his passive skills, where skills are levelled with skill experience and
// removed for skill-experience items.
#pragma once
#include <string>
#include <vector>

#include "platform/container.hpp"
#include "platform/picture.hpp"
#include "platform/shape.hpp"
#include "platform/text_field.hpp"
#include "records/run_state.hpp"

struct c_base_skill;
struct c_hero;

// Made by the team board with the hero's list (1 the team, 2 the reserve)
// and his 1-based index in it, and added on that board. It covers the whole
// stage and ends only through its close button ("btn_cancel_x"), which sets
// fun_on to 2; the parent then removes it. Removal from the display tree
// does not end it.
//
// Every change is made on entry point_order of Hero::temp_hero_arr (a deep
// copy of the hero's list), then the list is replaced whole by a copy of it
// and the game is saved.
//
// Element names: cells and their level-up buttons "skill_" + the skill's
// index in three digits (the handlers use the bound index, the names serve
// tests and scripts), the remove button "btn_remove", the page arrows
// "arrow_l_s" and "arrow_r_s", the page number "page_text", the header
// "sexp_text" and "skill_count_text"; in the info panel "star_text",
// "skill_name", "skill_dsc", "effect_text" and "next_text".
class Board_skill_mc : public plat::Container {
public:
  Board_skill_mc(int list, int index);
  ~Board_skill_mc() override;

  int fun_on = Run::idle;  // 1 open, 2 closed through the close button
  int point_arr = 0;       // 1 Hero::team_arr, 2 Hero::hero_arr
  int point_order = 0;     // the hero's 1-based index in that list
  int point_skill = 0;     // the selected skill's index in his skill list; 0 none
  int skill_page_num = 1;  // page of the list, from 1
  static constexpr int per_skill_page_num = 10;

  // ---- tap handlers (the elements call them with their bound index) ----
  void show_skill_info(int index);
  void skill_lv_up(int index);
  void sell_skill();
  void skill_min_page();
  void skill_add_page();
  void leave_active();

  // ---- drawing and taking down ----
  void show_board();
  void show_info();
  void show_content();
  void clear_info();
  void clear_content();
  void clear_screen();

  // ---- rules of the board, public for tests ----
  // Skill experience that raises a skill from level lv to lv + 1: (lv + 1)^2 x 10.
  static int lv_up_cost(int lv);
  // Refund of removing a skill of level lv, in units of 10 skill experience:
  // half of what its levels above 1 cost (at least 1), x 1.5 for a devourer.
  static int remove_refund(int lv, bool devourer);
  // Turns an amount n into items a, b, c worth 1, 10 and 100 units (exactly
  // 10 ones or 10 tens are kept as they are) through Item::get_item; the
  // team board's release refund (Board_hero_mc::item_refund).
  static void item_refund(int n, int a, int b, int c);
  // "Effect: +0.9%": the effect at level lv (lv x num levelled, num fixed),
  // empty for a fixed skill whose num is 0.
  static std::string effect_text(const c_base_skill& s, int lv);
  // "Next: +1.2%": the effect one level up, for a levelled skill below 10.
  static std::string next_text(const c_base_skill& s, int lv);
  // v rounded to one decimal with halves upward, without trailing zeros.
  static std::string value_text(double v);

  // Layers: background, info panel, list.
  plat::ContainerRef sp_bg;
  plat::ContainerRef sp_info;
  plat::ContainerRef sp_content;
  plat::PictureRef info_board_mc;     // part_info_full_width_pic
  plat::PictureRef content_board_mc;  // part_content_full_width_pic
  plat::ContainerRef sp_cancel;       // close button
  plat::ContainerRef sp_remove;       // remove button, while a skill is selected
  // The cells and level-up buttons of the last drawing of the list, [1..].
  std::vector<plat::ContainerRef> skill_cell_arr;
  std::vector<plat::ContainerRef> skill_btn_arr;
  plat::ContainerRef sp_arrow_l;
  plat::ContainerRef sp_arrow_r;

private:
  void turn_skill_page(int step);
  // The hero's list and the hero in the working copy (null when the
  // indices point at nothing).
  std::vector<c_hero>* hero_list() const;
  c_hero* work_hero() const;
  int skill_count() const;
  int skill_level(int index) const;
  void take_working_copy();
  void write_back();

  bool check_open_yn = true;
};
