// The shop board: counters, the offers in pages, details with the buy button, purchases, and the draw overlay's
// settlement.
#include "boards/board_shop_mc.hpp"

#include <string>

#include "boards/board_kit.hpp"
#include "formats/text.hpp"
#include "heroes/catalogues.hpp"
#include "heroes/hero.hpp"
#include "localisation/lang.hpp"
#include "pictures/game_prepare_pic.hpp"
#include "pictures/other_pic.hpp"
#include "pictures/shop_item_pic.hpp"
#include "records/c_base_shop_item.hpp"
#include "records/run_state.hpp"
#include "save/data.hpp"
#include "ui/box_kit.hpp"
#include "ui/sud.hpp"
#include "ui/tap_guard.hpp"
#include "world/item.hpp"
#include "world/shop.hpp"

using K = Board_kit;

namespace {

// The grid: two rows of eight cells of 50 x 50 pixels.
constexpr double cell_w = 50, cell_h = 50;
constexpr Paged_grid::Cells cells{8, 10, Board_shop_mc::content_y + 15, cell_w, 60};

// The counters beside the info panel: gems above coins.
constexpr double counter_x = Board_shop_mc::team_x + 30, gem_y = 40, coin_y = 90;
constexpr double plate_w = 90;

void create_hero(int idd) {
  if (Catalogues::Loading_hero)
    Catalogues::Loading_hero->create_hero(idd);
  else
    Hero().create_hero(idd);
}

}  // namespace

std::vector<int> Board_shop_mc::display_order() {
  return {0, 1, 13, 14, 2, 15, 16, 3, 17, 4, 18, 5, 6, 7, 8, 9, 10, 11, 12};
}

int Board_shop_mc::amount_of(const c_base_shop_item& r) {
  if (r.effect == 6) return r.num;
  if (r.effect == 5 && Item::valid_id(r.contentt))
    return Item::base_item_arr[static_cast<std::size_t>(r.contentt)].effect_num;
  return 0;
}

const c_base_shop_item* Board_shop_mc::row_at(int k) const {
  if (k < 1 || k >= static_cast<int>(point_item_arr.size())) return nullptr;
  const int r = point_item_arr[static_cast<std::size_t>(k)];
  if (r < 1 || r >= static_cast<int>(Shop::base_shop_item_arr.size())) return nullptr;
  return &Shop::base_shop_item_arr[static_cast<std::size_t>(r)];
}

int Board_shop_mc::balance(int currency) { return currency == 1 ? Shop::coins() : Shop::gems(); }

void Board_shop_mc::pay(int currency, int amount) {
  if (currency == 1)
    Shop::add_coins(-amount);
  else
    Shop::add_gems(-amount);
}

// ---------------------------------------------------------------- building

Board_shop_mc::Board_shop_mc() {
  name = "Board_shop_mc";
  // 1. Run state, page 1, nothing selected, the flags down, guard open.
  fun_on = Run::running;
  page_num = 1;
  per_page_num = 16;
  point_item_order = 0;
  show_info_yn = false;
  start_draw_yn = false;
  end_draw_yn = false;
  refresh_menu_yn = false;
  check_open_yn = true;
  point_item_arr = display_order();
  // 2 to 4. Panels, counters, grid, page control; teardown on removal.
  show_board();
  listen_removal();
}

Board_shop_mc::~Board_shop_mc() = default;

void Board_shop_mc::show_board() {
  info_bg_mc = K::pic_at(*this, Game_prepare_pic::part_info_pic, 370, 220, 0, 0, "info_bg_mc");
  sp_info = add_child(std::make_shared<plat::Container>());
  sp_info->name = "sp_info";
  team_bg_mc = K::pic_at(*this, Game_prepare_pic::part_team_1_pic, 150, 220, team_x, 0, "team_bg_mc");
  sp_counter = add_child(std::make_shared<plat::Container>());
  sp_counter->name = "sp_counter";
  show_counter();
  content_bg_mc = K::pic_at(*this, Game_prepare_pic::part_content_pic, 420, 140, 0, content_y, "content_bg_mc");
  sp_content = add_child(std::make_shared<plat::Container>());
  sp_content->name = "sp_content";
  show_content();
  control_bg_mc = K::pic_at(*this, Game_prepare_pic::part_control_pic, 100, 140, control_x, content_y, "control_bg_mc");
  sp_control = add_child(std::make_shared<plat::Container>());
  sp_control->name = "sp_control";
  show_control();
  write_page_text(false);
}

void Board_shop_mc::show_counter() {
  sp_counter->remove_children();
  auto gem = sp_counter->add_child(std::make_shared<plat::Container>());
  gem->name = "gem_counter";
  gem->x = counter_x;
  gem->y = gem_y;
  gem->mouse_enabled = false;
  gem->mouse_children = false;
  K::pic_at(*gem, Game_prepare_pic::part_control_1_pic, 90, 30, 0, 0, "plate");
  auto gi = K::pic_at(*gem, Other_pic::gem_pic, 40, 40, 3, 3, "gem_mc");
  gi->scale_x = gi->scale_y = 0.6;
  gem_text = K::text_at(*gem, Text::textfo18_whi, "", 0, 4, "gem_text");
  gem_room_ = plate_w - 6 - (gi->x + gi->width());

  auto coin = sp_counter->add_child(std::make_shared<plat::Container>());
  coin->name = "coin_counter";
  coin->x = counter_x;
  coin->y = coin_y;
  coin->mouse_enabled = false;
  coin->mouse_children = false;
  K::pic_at(*coin, Game_prepare_pic::part_control_1_pic, 90, 30, 0, 0, "plate");
  auto ci = K::pic_at(*coin, Other_pic::coin_pic, 20, 20, 6, 5, "coin_mc");
  coin_text = K::text_at(*coin, Text::textfo18_whi, "", 0, 4, "coin_text");
  coin_room_ = plate_w - 6 - (ci->x + ci->width());
  write_counters();
}

void Board_shop_mc::write_counters() {
  // Each balance right-aligned 6 pixels inside its plate, and set smaller
  // when it would reach into its icon (large balances have up to ten digits).
  auto write = [](plat::TextField& t, int balance, double room) {
    t.set_text(std::to_string(balance));
    K::fit_into(t, Text::textfo18_whi, plate_w - 6 - room, plate_w - 6, 4, K::Side::right);
  };
  if (gem_text) write(*gem_text, Shop::gems(), gem_room_);
  if (coin_text) write(*coin_text, Shop::coins(), coin_room_);
}

void Board_shop_mc::show_content() {
  cell_arr.assign(static_cast<std::size_t>(per_page_num) + 1, nullptr);
  for (int s = 1; s <= per_page_num; ++s) {
    const int k = Paged_grid{page_num, per_page_num}.index_of(s);
    auto cell = sp_content->add_child(std::make_shared<plat::Container>());
    cell_arr[static_cast<std::size_t>(s)] = cell;
    cell->name = "item_" + K::three_digits(k);
    cell->x = cells.x(s);
    cell->y = cells.y(s);
    const c_base_shop_item* r = row_at(k);
    if (!r) continue;  // empty: shows nothing, takes no taps
    Box_kit::as_button(cell);
    K::hit_area(*cell, cell_w, cell_h);
    const auto& pics = Shop_item_pic::shop_item_pic_arr;
    const plat::BitmapRef pic = r->idd >= 1 && r->idd < static_cast<int>(pics.size())
                                    ? pics[static_cast<std::size_t>(r->idd)]
                                    : plat::BitmapRef();
    K::pic_at(*cell, pic, 40, 40, 5, 5, "shop_item_pic");
    cell->on_click([this, k](plat::Event&) { show_info_m(k); });
  }
}

void Board_shop_mc::show_content_box() {
  clear_content_box();
  const int s = Paged_grid{page_num, per_page_num}.cell_of(point_item_order);
  if (!s) return;
  content_box_mc = K::pic_at(*sp_content, Other_pic::box_pic, 50, 50, cells.x(s), cells.y(s), "content_box_mc");
}

void Board_shop_mc::show_control() {
  Paged_grid::arrows(
      *sp_control, Game_prepare_pic::arrow_l_pic, Game_prepare_pic::arrow_r_pic, 30, 40, control_x + 5, control_x + 65,
      content_y + 50, [this] { min_page(); }, [this] { add_page(); });

  page_text = K::text_at(*sp_control, Text::textfo18_whi, "", control_x + 35, content_y + 58, "page_text");
}

void Board_shop_mc::write_page_text(bool after_turn) {
  if (page_text)
    Paged_grid::write_page(*page_text, page_num, after_turn ? Text::textfo20_whi : Text::textfo18_whi, control_x + 50);
}

void Board_shop_mc::show_info() {
  const c_base_shop_item* r = row_at(point_item_order);
  if (!r) return;
  // 1. Sound and state.
  Sud::play_sound(Sud::ok_sound);
  show_info_yn = true;
  sp_info->remove_children();
  // 2. Name and description.
  auto n = K::wrapped_at(*sp_info, Text::textfo20_whi, Lang::entry(Lang::text_shop_item_name_arr, r->idd), 10, 10, 350,
                         "info_name_text");
  auto d = K::wrapped_at(*sp_info, Text::textfo20_whi, Lang::entry(Lang::text_shop_item_dsc_arr, r->idd), 10,
                         n->y + n->box_height() + 6, 350, "info_dsc_text");
  // 3. The amount line of items and coins.
  if (r->effect >= 5)
    K::text_at(*sp_info, Text::textfo18_whi, Lang::text_effect + ": " + std::to_string(amount_of(*r)), 10,
               d->y + d->box_height() + 4, "info_effect_text");
  // 4. The buy button with the currency and the price.
  item_price = r->price;
  auto buy = sp_info->add_child(std::make_shared<plat::Container>());
  buy->name = "btn_buy";
  buy->x = 270;
  buy->y = 182;
  Box_kit::as_button(buy);
  K::pic_at(*buy, Game_prepare_pic::part_control_1_pic, 90, 30, 0, 0, "plate");
  if (r->sortt == 1) {
    K::pic_at(*buy, Other_pic::coin_pic, 20, 20, 6, 5, "coin_mc");
  } else {
    auto g = K::pic_at(*buy, Other_pic::gem_pic, 40, 40, 3, 3, "gem_mc");
    g->scale_x = g->scale_y = 0.6;
  }
  auto p = K::text_at(*buy, Text::textfo18_whi, std::to_string(item_price), 0, 4, "price_text");
  K::fit_into(*p, Text::textfo18_whi, 26, plate_w - 6, 4, K::Side::right);
  buy->on_click([this](plat::Event&) { buy_item(); });
}

// ---------------------------------------------------------------- clearing

void Board_shop_mc::clear_info() {
  if (sp_info) {
    for (const auto& c : sp_info->children()) c->off_all();
    sp_info->remove_children();
  }
  show_info_yn = false;
}

void Board_shop_mc::clear_content() {
  clear_content_box();
  for (const auto& c : cell_arr)
    if (c) c->off_all();
  if (sp_content) sp_content->remove_children();
  cell_arr.clear();
}

void Board_shop_mc::clear_content_box() {
  if (content_box_mc && content_box_mc->parent()) content_box_mc->parent()->remove_child(content_box_mc);
  content_box_mc.reset();
}

void Board_shop_mc::clear_screen() {
  if (sp_control)
    for (const auto& c : sp_control->children()) c->off_all();
  if (show_info_yn) clear_info();
  clear_content();
  remove_children();
  sp_info.reset();
  sp_counter.reset();
  sp_content.reset();
  sp_control.reset();
  info_bg_mc.reset();
  team_bg_mc.reset();
  content_bg_mc.reset();
  control_bg_mc.reset();
  page_text.reset();
  gem_text.reset();
  coin_text.reset();
}

void Board_shop_mc::leave_active() {
  if (fun_on == Run::finished) return;
  stop_listening_removal();
  off_all();
  done_id_ = close_id_ = 0;
  if (Loading_draw_mc) {
    // Taken down in the middle of a draw: results already rolled are still
    // paid, owned and saved; a draw still turning costs nothing. The draw
    // music gives way to the map's again.
    draw_done_process();
    Loading_draw_mc->clear_screen();
    remove_child(Loading_draw_mc);
    Loading_draw_mc.reset();
    Sud::start_music(Sud::map_sound, 2);
  }
  clear_screen();
  check_open_yn = false;
  fun_on = Run::finished;
}

// ---------------------------------------------------------------- taps

void Board_shop_mc::show_info_m(int k) {
  Tap_guard guard(check_open_yn);
  if (!guard) return;
  if (!row_at(k)) return;
  clear_content_box();
  if (show_info_yn) clear_info();
  point_item_order = k;
  show_content_box();
  show_info();
}

void Board_shop_mc::buy_item() {
  Tap_guard guard(check_open_yn);
  if (!guard) return;
  const c_base_shop_item* r = show_info_yn ? row_at(point_item_order) : nullptr;
  if (!r) return;
  // 1 and 2. The balance of the row's currency must cover the price, and
  // coins bought must fit under the coin balance's cap.
  if (balance(r->sortt) < item_price || (r->effect == 6 && !Shop::coins_fit(r->num))) {
    Sud::play_sp_sound(Sud::forbid_sound);
    return;
  }
  switch (r->effect) {
    case 1:
    case 2:
    case 3:
    case 4: {
      // 3. A draw: the overlay decides; payment waits for its results. The
      // guard stays shut until the overlay has closed.
      draw_row_ = r->idd;
      draw_price_ = item_price;
      draw_paid_yn_ = false;
      Loading_draw_mc = add_child(std::make_shared<Shop_draw_mc>(r->effect <= 2 ? 1 : 2, r->sortt, r->num));
      Loading_draw_mc->x = 0;
      Loading_draw_mc->y = 0;
      Sud::start_music(Sud::draw_sound, 7);
      start_draw_yn = true;
      done_id_ = on_frame([this] { draw_done_process(); });
      close_id_ = on_frame([this] { draw_process(); });
      guard.keep_closed();
      return;
    }
    case 5:
      // 4. One item, whatever the row's count.
      Sud::play_sp_sound(Sud::happen_sound);
      Item::get_item(r->contentt, 1);
      refresh_menu_yn = true;
      break;
    case 6:
      // 5. Coins.
      Sud::play_sp_sound(Sud::money_sound);
      Shop::add_coins(r->num);
      break;
    default:
      return;
  }
  // 6. The price, the counters, the save.
  pay(r->sortt, item_price);
  write_counters();
  Data::Save_game(Data::now_data);
}

void Board_shop_mc::min_page() { turn_page(-1); }

void Board_shop_mc::add_page() { turn_page(1); }

// A turn takes the selection's details down with it.
void Board_shop_mc::turn_page(int step) {
  Paged_grid::turn(
      check_open_yn, page_num, per_page_num, item_num, step,
      [this] {
        if (show_info_yn) clear_info();
        clear_content();
        point_item_order = 0;
      },
      [this] {
        show_content();
        write_page_text(true);
      });
}

// ---------------------------------------------------------------- the draw

void Board_shop_mc::draw_done_process() {
  if (!Loading_draw_mc || !Loading_draw_mc->done_yn) return;
  // 1. Once per draw.
  if (done_id_) off(done_id_);
  done_id_ = 0;
  if (draw_paid_yn_) return;
  draw_paid_yn_ = true;
  if (draw_row_ < 1 || draw_row_ >= static_cast<int>(Shop::base_shop_item_arr.size())) return;
  const c_base_shop_item& r = Shop::base_shop_item_arr[static_cast<std::size_t>(draw_row_)];
  // The balance was tested at the buy tap and nothing can spend it while the
  // overlay covers the screen; should it fall short all the same, nothing is
  // paid and nothing granted rather than a balance going below 0.
  if (balance(r.sortt) < draw_price_) {
    Sud::play_sp_sound(Sud::forbid_sound);
    return;
  }
  // 2. The price.
  pay(r.sortt, draw_price_);
  write_counters();
  // 3. Every result, in order; repeats add up.
  const std::vector<int>& got = Loading_draw_mc->gain_idd_arr;
  for (std::size_t k = 1; k < got.size(); ++k) {
    if (got[k] < 1) continue;
    if (r.effect <= 2)
      Item::get_skill_item(got[k], 1);
    else
      create_hero(got[k]);
  }
  // 4. Saved while the results are still on show.
  Data::Save_game(Data::now_data);
}

void Board_shop_mc::draw_process() {
  if (!Loading_draw_mc || Loading_draw_mc->fun_on != Run::finished) return;
  // Results not yet settled (the overlay closed before the settlement's
  // poller ran this frame) are settled first.
  draw_done_process();
  // 1. The map music again.
  Sud::start_music(Sud::map_sound, 2);
  // 2. This poller stops and the overlay goes.
  if (close_id_) off(close_id_);
  close_id_ = 0;
  if (done_id_) off(done_id_);
  done_id_ = 0;
  remove_child(Loading_draw_mc);
  Loading_draw_mc.reset();
  // 3. The home menu rebuilds its marks once it sees both flags.
  end_draw_yn = true;
  check_open_yn = true;
}
