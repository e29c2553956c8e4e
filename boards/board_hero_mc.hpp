// The team board: the four team slots, the reserve in pages, the selected hero's detail pages, adjust and release
// modes.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "boards/board_mc.hpp"
#include "platform/picture.hpp"
#include "platform/text_field.hpp"
#include "records/c_hero.hpp"

// The board fills the 520 x 360 area left of the home menu: the info area
// (top left, the selected hero's detail page), the column of team slots
// (top right from x 370), the reserve grid (bottom left from y 220, two
// rows of eight cells) and the control area (bottom right from (420, 220):
// ADJUST, RELEASE, the page arrows and the page number).
//
// Tap areas carry the names that tests and the headless driver look for:
// "team_1_00" + slot for the team slots, "hero_2_" + the reserve index in
// three digits for the reserve cells, "order_" + slot for the formation
// arrows, "base_1".."base_9" and "abi_1".."abi_4" on the basic page,
// "stat_G_N" on the status page. Each handler gets its list and index bound
// to it, so an index of 1000 or more works like any other.
//
// Every selection takes the working copy Hero::temp_hero_arr afresh from
// the list that holds the selected hero; every change is written back whole
// and saved at once. Selections, page turns and cleared marks are not saved
// by themselves.
class Board_hero_mc : public Board_mc {
public:
  static constexpr int per_page_num = 16;  // reserve entries per page
  static constexpr int team_num = 4;

  // The skill board, opened from the basic page for the selected hero (list,
  // index): its display and its run state. Board_skill_mc unless a maker is
  // set (tests); an empty maker restores it.
  struct Skill_board {
    plat::ContainerRef view;
    std::function<int()> run_state;
  };
  using Skill_board_maker = std::function<Skill_board(int point_arr, int point_order)>;
  static void set_skill_board_maker(Skill_board_maker maker);

  Board_hero_mc();
  ~Board_hero_mc() override;

  bool check_open_yn = false;  // click guard: true while idle
  int mode_type = 1;           // 1 normal, 2 adjust
  int release_mode_type = 0;   // 1 in release mode
  int page_num = 1;            // reserve page shown, from 1
  int point_arr = 1;           // list of the selection: 1 team, 2 reserve
  int point_order = 0;         // its 1-based index; 0 nothing selected
  bool show_info_yn = false;   // a detail page is drawn
  int info_page_num = 1;       // 1 basic, 2 status, 3 special attack
  // The pending first pick of adjust mode.
  int choosed_num = 0;           // 0 none, 1 a first pick waits
  int choosed_arr = 0;           // its list
  int choosed_order = 0;         // its index
  std::vector<c_hero> temp_arr;  // [0] a copy of the picked record
  Skill_board Loading_board_skill_mc;

  // ---- display ----
  plat::PictureRef info_bg_mc;
  plat::ContainerRef sp_info;     // the detail page drawn
  plat::ContainerRef sp_team;     // column of team slots
  plat::ContainerRef sp_content;  // reserve grid
  plat::ContainerRef sp_control;  // buttons, arrows, page number
  plat::ContainerRef btn_adj_mc;
  plat::TextFieldRef adj_text;
  plat::ContainerRef btn_release_mc;
  plat::TextFieldRef release_text;
  plat::PictureRef arrow_l_mc;
  plat::PictureRef arrow_r_mc;
  plat::TextFieldRef page_text;
  std::array<plat::ContainerRef, team_num + 1> team_slot_arr{};         // [1..4]
  std::array<plat::ContainerRef, per_page_num + 1> content_cell_arr{};  // [1..16] of the page shown

  // ---- the frame ----
  void show_info_m(int list, int index);  // a team slot or reserve cell, normal and release mode
  void switch_mode();                     // ADJUST
  void release_switch_mode();             // RELEASE
  void min_page();
  void add_page();
  void leave_active() override;

  void show_team();
  void clear_team();
  void show_content();
  void clear_content();
  void show_team_box();
  void clear_team_box();
  void show_content_box();
  void clear_content_box();
  void clear_info();
  void remove_new();

  // ---- detail pages ----
  void show_info_base();
  void show_info_status();
  void show_info_hero_skill();
  void show_base_message(int n);  // rows 1..8 and the AP text 9
  void show_stat_message(int g, int n);
  void abi_up(int n);  // spends one ability point on stat row n
  void change_hero_skill();
  void change_status();
  void change_base();
  void change_skill();  // opens the skill board
  void board_skill_process();

  // ---- team adjustment, formation, release ----
  void adj_team(int list, int index);
  void formation_front(int slot);
  void formation_back(int slot);
  void release_check();

  // ---- rules shown or used by the board ----
  // The "A"/"D" line of a formation layer x: "+20%", "-12.2%".
  static std::string formation_text(double x);
  // The name of a team slot ("team_1_001") or reserve cell ("hero_2_017").
  static std::string slot_name(int list, int index);
  // Gives n refund units as items a (1 unit), b (10) and c (100).
  static void item_refund(long long n, int a, int b, int c);
  // The refund counts of a release: experience in items 1-3, skill
  // experience in items 4-6 (each at least 1).
  static long long exp_refund_num(const c_hero& h);
  static long long sexp_refund_num(const c_hero& h);

private:
  std::vector<c_hero>& list_of(int list);
  c_hero* selected_hero();
  void draw_info_page();
  void clear_skill_board();
  void draw_header(const c_hero& h);
  void page_tab(double x, double y, const std::string& name, const plat::BitmapRef& icon, std::function<void()> fn,
                bool stretch = false);
  void write_page(bool turned);
  void turn_page(int step);
  void set_captions();
  void enter_mode(int next_mode, int next_release_mode);
  static void reset_formation_layer(c_hero& h);
  static Skill_board make_skill_board(int list, int index);

  plat::ListenerId skill_frame_id_ = 0;
};
