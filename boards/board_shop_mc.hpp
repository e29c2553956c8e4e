// The shop board of the home menu: the 18 offers in pages, details, buying items and coins, and draws of skill books
// and heroes.
#pragma once
#include <memory>
#include <vector>

#include "boards/board_mc.hpp"
#include "boards/shop_draw_mc.hpp"
#include "platform/container.hpp"
#include "platform/picture.hpp"
#include "platform/text_field.hpp"

struct c_base_shop_item;

// The home menu makes the board, adds it at (0, 0), polls start_draw_yn,
// end_draw_yn and refresh_menu_yn each frame and removes it to close it; the
// board then takes itself down (fun_on 2).
//
// A purchase is tested against the balance of its currency when the buy
// button is tapped; a short balance plays forbid_sound and changes nothing.
// An item or coins are granted, paid and saved at once. A draw opens the
// draw overlay and pays nothing yet: the price is taken, the results are
// granted and the game is saved in the first frame in which the overlay has
// rolled them (once per draw), and the map music comes back when the
// overlay closes. The click guard stays shut while a draw is open.
//
// Element names: list cells "item_" + the display position in three digits,
// content_box_mc (the selection box), btn_min_page, btn_add_page, page_text,
// gem_text, coin_text, info_name_text, info_dsc_text, info_effect_text,
// btn_buy holding price_text; the overlay is Shop_draw_mc.
class Board_shop_mc : public Board_mc {
public:
  static constexpr int content_y = 220;
  static constexpr int control_x = 420;
  static constexpr int team_x = 370;
  static constexpr int item_num = 18;  // catalogue rows shown

  Board_shop_mc();
  ~Board_shop_mc() override;

  // Read by the home menu (Board_mc): fun_on, start_draw_yn, end_draw_yn,
  // refresh_menu_yn.

  bool check_open_yn = false;  // click guard
  int page_num = 1;
  int per_page_num = 16;
  // Display order: entry k is the catalogue row shown at display position k.
  std::vector<int> point_item_arr;
  int point_item_order = 0;  // display position of the selection, 0 none
  bool show_info_yn = false;
  int item_price = 0;                             // price of the selected offer, the amount paid
  std::shared_ptr<Shop_draw_mc> Loading_draw_mc;  // the open draw

  // ---- display ----
  plat::PictureRef info_bg_mc, team_bg_mc, content_bg_mc, control_bg_mc;
  plat::ContainerRef sp_info, sp_counter, sp_content, sp_control;
  std::vector<plat::ContainerRef> cell_arr;  // [1..16] cells of the page
  plat::PictureRef content_box_mc;
  plat::TextFieldRef page_text, gem_text, coin_text;

  // ---- tap handlers (each under the click guard) ----
  void show_info_m(int k);  // a cell, by display position
  void buy_item();
  void min_page();
  void add_page();

  // ---- pollers while a draw is open ----
  void draw_done_process();
  void draw_process();

  // Removal from the display tree: the board takes itself down, once.
  void leave_active() override;

  // ---- drawing and taking down ----
  void show_board();
  void show_counter();
  void show_content();
  void show_content_box();
  void show_control();
  void show_info();
  void clear_info();
  void clear_content();
  void clear_content_box();
  void clear_screen();

  // The catalogue row at a display position, or nullptr for none.
  const c_base_shop_item* row_at(int k) const;
  // The amount line's number of a row (effect 5: the item's effect_num;
  // effect 6: the coins given), 0 for other rows.
  static int amount_of(const c_base_shop_item& r);
  // The display order of the 18 rows.
  static std::vector<int> display_order();

private:
  void write_page_text(bool after_turn);
  void turn_page(int step);
  void write_counters();
  double gem_room_ = 0, coin_room_ = 0;  // width left for each balance between its icon and the plate's margin
  // The balance of a currency (1 coins, any other gems) and a change to it.
  static int balance(int currency);
  static void pay(int currency, int amount);

  bool draw_paid_yn_ = false;  // the open draw has been settled
  int draw_row_ = 0;           // catalogue row of the open draw
  int draw_price_ = 0;         // its price, as shown when it was bought
  plat::ListenerId done_id_ = 0;
  plat::ListenerId close_id_ = 0;
};
