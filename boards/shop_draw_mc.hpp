// The draw overlay of the shop: the summon circle, the name roulette, the rolled skill books or heroes and their result
// pages.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/container.hpp"
#include "platform/picture.hpp"
#include "platform/shape.hpp"
#include "platform/text_field.hpp"
#include "platform/timers.hpp"
#include "records/run_state.hpp"

// The shop board makes it with the kind (1 skill books, 2 heroes), the grade
// (1 coin grade, 2 gem grade) and the number of results, adds it on top of
// itself at (0, 0) and polls done_yn and fun_on each frame. The overlay
// changes no game state: once the results are rolled it raises done_yn with
// the results in gain_idd_arr [1..draw_num] (skill ids or hero ids), and the
// board pays and grants them; OK takes the overlay down (fun_on 2) and the
// board removes it.
//
// Timeline: 500 ms of the turning circle, then the header with a random pool
// member and STOP; the roulette changes the header every 3 frames until
// STOP, then twelve more changes slowing from 4 to 10 frames; the last one
// rolls the results and shows result 1. 500 ms later the header rises 48
// pixels over 24 frames and the result pages open with OK.
//
// Element names: cover_mc, magic_circle_mc, sp_name (the header: star_mc
// holding star_text, name_text, and hero_mc for heroes), btn_stop, btn_ok,
// sp_ending (the result page: board_mc, then dsc_text and effect_text for a
// book or the hero info block Hero_info_mc for a hero), btn_result_pre,
// btn_result_next, result_page_text.
class Shop_draw_mc : public plat::Container {
public:
  static constexpr int header_y = 130;    // top of the header's star and name row
  static constexpr int rise_frames = 24;  // frames of the header's rise, 2 pixels each
  static constexpr int wait_ms = 500;     // the two waits
  static constexpr int button_y = 305;    // STOP, later OK
  static constexpr int page_control_y = 272;

  Shop_draw_mc(int typee, int level, int draw_num);
  ~Shop_draw_mc() override;

  int typee = 1;     // 1 skill books, 2 heroes
  int level = 1;     // 1 coin grade, 2 gem grade
  int draw_num = 1;  // results to roll

  // The pool: [0] placeholder 0, then catalogue ids in catalogue order.
  std::vector<int> choice_arr;
  // Cumulative star bands in percent: a roll r of 1..100 gives the star s
  // with band[s - 1] < r <= band[s].
  std::vector<int> skill_star_arr;  // entries 0..5
  std::vector<int> hero_star_arr;   // entries 0..3
  // The results [1..draw_num]; [0] placeholder 0. Complete once done_yn.
  std::vector<int> gain_idd_arr;
  int show_idd = 0;  // catalogue id in the header

  bool done_yn = false;    // the results are rolled
  int fun_on = Run::idle;  // 1 from creation, 2 after OK

  int change_speed = 3;          // frames between two roulette changes
  int name_i = 0;                // frames since the last change
  bool stop_process_yn = false;  // STOP was pressed
  int stop_i = 12;               // changes left after STOP
  int magic_i = 0;               // frames since the last circle frame
  int magic_pic_i = 1;           // circle frame shown
  int move_name_i = 0;           // frames of the rise so far
  int page_num = 1;              // result page shown
  bool check_open_yn = false;    // click guard of STOP and the page arrows

  // ---- display ----
  plat::ShapeRef cover_mc;
  plat::PictureRef magic_circle_mc;
  plat::ContainerRef sp_name;  // the result header
  plat::ContainerRef btn_stop;
  plat::ContainerRef btn_ok;
  plat::ContainerRef sp_ending;  // the result page
  plat::ContainerRef sp_page;    // the page control

  // ---- handlers ----
  void magic_process();      // every frame until OK
  void after_draw_active();  // first wait over: header, STOP, roulette
  void name_process();       // every frame of the roulette
  void stop_process();       // STOP
  void end_draw();           // second wait over: the rise starts
  void move_name_process();  // every frame of the rise
  void min_page();           // result arrows
  void add_page();
  void leave_active();  // OK: cancel_sound, everything down, fun_on 2

  // ---- builders ----
  void show_board();
  void show_content();  // the header for show_idd
  void replace_name();  // the header redrawn for show_idd, centred again
  void show_ending();   // result page page_num
  void show_page_num();
  void clear_ending();
  // Takes every handler, timer and element down (no sound, fun_on unchanged);
  // the shop board calls it when it is itself taken down mid-draw.
  void clear_screen();

  // The pool of a kind and grade: catalogue ids in order after a 0 placeholder.
  static std::vector<int> pool_of(int typee, int level);
  // The star bands of a kind and grade.
  static std::vector<int> bands_of(int typee, int level);
  // The star that a roll r (1..100) gives within bands (1 when r lies below
  // every band, the top star when above).
  static int star_of_roll(const std::vector<int>& bands, int r);
  // The catalogue star of a pool member of the kind.
  static int member_star(int typee, int idd);
  // The result of one roll: a star by the bands, then one pool member of
  // that star, each equally likely (never the placeholder).
  static int roll_one(int typee, const std::vector<int>& pool, const std::vector<int>& bands);

private:
  void turn_page(int step);
  void roll_results();
  plat::ContainerRef button(const std::string& name, const std::string& caption);

  plat::TimerSet timers_;
  plat::ListenerId magic_id_ = 0;
  plat::ListenerId name_id_ = 0;
  plat::ListenerId move_id_ = 0;
};
