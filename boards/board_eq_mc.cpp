// The arms board: the weapon and armor lists in pages, selection with new marks, the info panel, locking and selling.
#include "boards/board_eq_mc.hpp"

#include <string>

#include "boards/board_kit.hpp"
#include "formats/text.hpp"
#include "heroes/func.hpp"
#include "localisation/lang.hpp"
#include "pictures/armor_pic.hpp"
#include "pictures/game_prepare_pic.hpp"
#include "pictures/other_pic.hpp"
#include "pictures/weapon_pic.hpp"
#include "records/c_armor.hpp"
#include "records/run_state.hpp"
#include "save/data.hpp"
#include "ui/confirm_click.hpp"
#include "ui/message_many.hpp"
#include "ui/sud.hpp"
#include "ui/tap_guard.hpp"
#include "world/armor.hpp"
#include "world/shop.hpp"
#include "world/weapon.hpp"

using K = Board_kit;

namespace {

// Cells: two rows of eight, 50 pixels apart, in the list area.
constexpr double cell_w = 50, cell_h = 62;
// Equals team_x, so texts fitted to this limit end where the hero panel begins.
constexpr double info_w = 370;  // the info panel
// Eight cells of 50 from x 10 end at 410, and two rows of 62 from y 226 end at 350; both stay
// inside the 420 x 140 background at y 220.
constexpr Paged_grid::Cells cells{8, 10, Board_eq_mc::content_y + 6, cell_w, cell_h};

// Index 0 and rows outside the catalogue give the static empty picture; it is static because the
// result is returned by reference.
const plat::BitmapRef& piece_pic(int kind, int idd) {
  static const plat::BitmapRef none;
  const auto& arr = kind == 1 ? Weapon_pic::weapon_pic_arr : Armor_pic::armor_pic_arr;
  if (idd < 1 || static_cast<std::size_t>(idd) >= arr.size()) return none;
  return arr[static_cast<std::size_t>(idd)];
}

const std::string& piece_name(int kind, int idd) {
  static const std::string none;
  const auto& arr = kind == 1 ? Lang::weapon_name_arr : Lang::armor_name_arr;
  if (idd < 1 || static_cast<std::size_t>(idd) >= arr.size()) return none;
  return arr[static_cast<std::size_t>(idd)];
}

// Starts at 1 because entry 0 is the placeholder. A template, since the working list holds
// c_weapon and the owned armor list holds c_armor.
template <class Piece>
bool any_marked(const std::vector<Piece>& arr) {
  for (std::size_t i = 1; i < arr.size(); ++i)
    if (arr[i].new_yn) return true;
  return false;
}

// Does nothing for a null reference or one already out of the tree, so the clearing methods can be
// called repeatedly.
void remove_from_parent(const plat::DisplayRef& d) {
  if (d && d->parent()) d->parent()->remove_child(d.get());
}

}  // namespace

Board_eq_mc::Board_eq_mc() {
  name = "Board_eq_mc";
  // 1. Run state, pages, no selection, the weapons shown.
  fun_on = Run::running;
  page_num = 1;
  per_page_num = 16;
  team_page_num = 1;
  team_var = 0;
  point_item_order = 0;
  point_arr = 1;
  // Needs point_arr, and must come before show_board, whose cells are drawn from the working list.
  load_list();
  check_open_yn = true;
  show_info_yn = false;
  show_team_yn = false;
  eq_permit_yn_arr.fill(false);
  item_price = item_price_each;
  // 2. The ARMS mark at this moment.
  new_mark_yn = Weapon::weapon_new_yn || Armor::armor_new_yn;
  now_have_new_yn = new_mark_yn;
  // 3. Backgrounds, list area, control area.
  show_board();
  // 4. Teardown on removal.
  listen_removal();
  // 5. First-time hint 6.
  hint_once(6);
}

Board_eq_mc::~Board_eq_mc() { off_all(); }

// ---------------------------------------------------------------- lists

void Board_eq_mc::load_list() {
  // Edits to the copy reach the owned list only through write_back_list. For armor, def travels in
  // the atk field so that both kinds share one record type.
  if (point_arr == 1) {
    point_item_arr = Func::clone(Weapon::weapon_arr);
  } else {
    point_item_arr.clear();
    for (const c_armor& a : Func::clone(Armor::armor_arr))
      point_item_arr.push_back(c_weapon{a.idd, a.no, a.def, a.lv, a.eq_yn, a.lock_yn, a.new_yn});
  }
  // Entry 0 must exist: list_count() is the size less one, so a truly empty list would count -1
  // pieces.
  if (point_item_arr.empty()) point_item_arr.push_back(c_weapon{});
}

// Replaces the owned list that point_arr names now. It must therefore run before point_arr
// changes, or weapons would be written into the armor list.
void Board_eq_mc::write_back_list() const {
  if (point_arr == 1) {
    Weapon::weapon_arr = Func::clone(point_item_arr);
  } else {
    std::vector<c_armor> out;
    out.reserve(point_item_arr.size());
    for (const c_weapon& w : point_item_arr)
      out.push_back(c_armor{w.idd, w.no, w.atk, w.lv, w.eq_yn, w.lock_yn, w.new_yn});
    Armor::armor_arr = Func::clone(out);
  }
}

bool Board_eq_mc::shown_list_has_mark() const { return any_marked(point_item_arr); }

// Reads the owned list directly, since only the shown list has a working copy.
bool Board_eq_mc::other_list_has_mark() const {
  return point_arr == 1 ? any_marked(Armor::armor_arr) : any_marked(Weapon::weapon_arr);
}

// ---------------------------------------------------------------- drawing

void Board_eq_mc::show_board() {
  // Each background is added before its container, so the content lies above it. The containers
  // must also exist before show_content and show_control, which return at once without them.
  info_bg_mc = K::pic_at(*this, Game_prepare_pic::part_info_pic, 370, 220, 0, 0, "info_bg_mc");
  sp_info = add_child(std::make_shared<plat::Container>());
  sp_info->name = "sp_info";
  content_bg_mc = K::pic_at(*this, Game_prepare_pic::part_content_pic, 420, 140, 0, content_y, "content_bg_mc");
  sp_content = add_child(std::make_shared<plat::Container>());
  sp_content->name = "sp_content";
  show_content();
  control_bg_mc = K::pic_at(*this, Game_prepare_pic::part_control_pic, 100, 140, control_x, content_y, "control_bg_mc");
  sp_control = add_child(std::make_shared<plat::Container>());
  sp_control->name = "sp_control";
  show_control();
}

void Board_eq_mc::show_content() {
  if (!sp_content) return;
  // One more than the cells on a page, because cells count from 1 and slot 0 stays null.
  cell_arr.assign(static_cast<std::size_t>(per_page_num) + 1, nullptr);
  for (int k = 1; k <= per_page_num; ++k) {
    // With 16 cells a page, cell 1 of page 2 stands for entry 17.
    const int i = index_of_cell(k);
    auto cell = sp_content->add_child(std::make_shared<plat::Container>());
    cell_arr[static_cast<std::size_t>(k)] = cell;
    const std::string digits = K::three_digits(i);
    if (!digits.empty()) cell->name = "item_" + digits;
    cell->x = cells.x(k);
    cell->y = cells.y(k);
    // Taps on the pictures and texts inside count for the cell itself, which holds the click
    // handler.
    cell->mouse_children = false;
    if (!has_piece(i)) {
      // An empty cell shows nothing; it takes taps only while it carries
      // the selection box (a sale left the selected index past the end).
      if (i == point_item_order) {
        K::hit_area(*cell, cell_w, cell_h);
        cell->on_click([this, i](plat::Event&) { show_info_m(i); });
      }
      continue;
    }
    const c_weapon& e = point_item_arr[static_cast<std::size_t>(i)];
    K::hit_area(*cell, cell_w, cell_h);
    K::pic_at(*cell, piece_pic(point_arr, e.idd), 40, 40, 5, 4, "eq_pic");
    // Both marks sit at the same place; the lock is added second and so covers the equipped mark.
    // show_content_lock has to reproduce this order.
    if (e.eq_yn) K::pic_at(*cell, Game_prepare_pic::mark_eq_pic, 16, 16, 2, 2, "mark_eq");
    if (e.lock_yn) K::pic_at(*cell, Game_prepare_pic::mark_lock_pic, 16, 16, 2, 2, "mark_lock");
    auto lv = K::text_at(*cell, Text::textfo14_whi, "Lv " + K::num(e.lv), 0, 44, "lv_text");
    K::fit_into(*lv, Text::textfo14_whi, 0, cell_w, 44, K::Side::centre);
    if (e.new_yn) K::pic_at(*cell, Other_pic::new_pic, 24, 12, cell_w - 24, 0, "new_mark");
    cell->on_click([this, i](plat::Event&) { show_info_m(i); });
  }
  // Comes after the cells so that the box lies on top of them.
  show_content_box();
}

void Board_eq_mc::show_content_box() {
  // Taking the old box off first keeps it to one box, even when this is called again for the same
  // selection.
  clear_content_box();
  if (point_item_order < 1 || !sp_content) return;
  const int k = cell_of_index(point_item_order);
  // 0 means the selected entry is on another page, so there is nothing to mark here.
  if (!k) return;
  content_box_mc = K::pic_at(*sp_content, Other_pic::box_pic, 50, 50, cells.x(k), cells.y(k) - 2, "content_box_mc");
}

void Board_eq_mc::show_content_lock() {
  const int k = cell_of_index(point_item_order);
  // After clear_content the cell array is empty, so the cell number is checked against its size as
  // well as against 0.
  if (!k || k >= static_cast<int>(cell_arr.size())) return;
  auto& cell = cell_arr[static_cast<std::size_t>(k)];
  if (!cell || cell->child_by_name("mark_lock")) return;
  // Above the equipped mark, at its place.
  auto m = K::pic_at(*cell, Game_prepare_pic::mark_lock_pic, 16, 16, 2, 2, "mark_lock");
  // A new child goes on top of the level text and the new mark too; this moves it down to just
  // above the equipped mark, the order show_content draws.
  if (auto eq = cell->child_by_name("mark_eq")) cell->set_child_index(m, cell->get_child_index(eq) + 1);
}

void Board_eq_mc::clear_content_lock() {
  const int k = cell_of_index(point_item_order);
  if (!k || k >= static_cast<int>(cell_arr.size())) return;
  auto& cell = cell_arr[static_cast<std::size_t>(k)];
  if (!cell) return;
  // Found by its name, so this works for a lock drawn by show_content as well as by
  // show_content_lock.
  if (auto m = cell->child_by_name("mark_lock")) cell->remove_child(m);
}

void Board_eq_mc::show_control() {
  if (!sp_control) return;
  // The list switch names the list that is not shown and carries its mark.
  auto sw = K::button_at(*sp_control, control_x + 5, content_y + 8, "btn_change_sort");
  auto cap = K::text_at(*sw, Text::textfo16_whi, point_arr == 1 ? Lang::text_change_armor : Lang::text_change_weapon, 0,
                        5, "caption_text");
  // Centred only now because the width is known once the text exists: a caption 60 wide on the 90
  // wide plate goes to x 15.
  cap->x = (90 - cap->box_width()) / 2;
  // The switch announces marks in the list it leads to, so it reads the flag of the list that is
  // not shown.
  const bool other_new = point_arr == 1 ? Armor::armor_new_yn : Weapon::weapon_new_yn;
  if (other_new) K::pic_at(*sw, Other_pic::new_pic, 24, 12, 90 - 24, -4, "new_mark");
  sw->on_click([this](plat::Event&) { change_sort(); });

  auto all = K::button_at(*sp_control, control_x + 5, content_y + 44, "btn_sell_all");
  auto all_cap = K::text_at(*all, Text::textfo16_whi, Lang::text_sell_all, 0, 5, "caption_text");
  all_cap->x = (90 - all_cap->box_width()) / 2;
  all->on_click([this](plat::Event&) { sell_all_item(); });

  auto [l, r] = Paged_grid::arrows(
      *sp_control, Game_prepare_pic::arrow_l_pic, Game_prepare_pic::arrow_r_pic, 30, 40, control_x + 5, control_x + 65,
      content_y + 88, [this] { min_page(); }, [this] { add_page(); });
  K::hit_area(*l, 30, 40);
  K::hit_area(*r, 30, 40);

  page_text = K::text_at(*sp_control, Text::textfo18_whi, "", control_x + 35, content_y + 96, "page_text");
  // Fills the text just made empty. The centre it uses, control_x + 50, is midway between the
  // arrows, which span 5..35 and 65..95.
  write_page_text(false);
}

void Board_eq_mc::write_page_text(bool after_turn) {
  if (page_text)
    Paged_grid::write_page(*page_text, page_num, after_turn ? Text::textfo20_whi : Text::textfo18_whi, control_x + 50);
}

void Board_eq_mc::show_info() {
  // With the selection at 0 or past the end after a sale, the panel stays as it is.
  if (!sp_info || !has_piece(point_item_order)) return;
  // Old children go first, so a second call replaces the panel instead of stacking another on it.
  sp_info->remove_children();
  show_info_yn = true;
  const c_weapon& e = point_item_arr[static_cast<std::size_t>(point_item_order)];
  K::text_at(*sp_info, Text::textfo20_whi, piece_name(point_arr, e.idd), 12, 12, "info_name_text");
  K::pic_at(*sp_info, piece_pic(point_arr, e.idd), 40, 40, 12, 44, "info_pic");
  // The value and the level keep to the info panel, clear of the buttons' column.
  auto value = K::text_at(*sp_info, Text::textfo18_whi, (point_arr == 1 ? "ATK " : "DEF ") + K::num(e.atk), 62, 54,
                          "info_value_text");
  K::fit_into(*value, Text::textfo18_whi, 62, info_w, 54, K::Side::left);
  auto lv = K::text_at(*sp_info, Text::textfo18_whi, "Lv " + K::num(e.lv), 62, 78, "info_lv_text");
  K::fit_into(*lv, Text::textfo18_whi, 62, info_w, 78, K::Side::left);

  // The lock button shows what a tap will do: unlock while locked.
  btn_lock_mc = K::button_at(*sp_info, 170, 182, "btn_lock");
  // Kept in a member so that lock_item can swap the picture without redrawing the panel.
  lock_icon_mc = K::pic_at(*btn_lock_mc, e.lock_yn ? Game_prepare_pic::unlock_pic : Game_prepare_pic::lock_pic, 20, 20,
                           35, 5, e.lock_yn ? "unlock_pic" : "lock_pic");
  btn_lock_mc->on_click([this](plat::Event&) { lock_item(); });

  auto sell = K::button_at(*sp_info, 270, 182, "btn_sell");
  K::pic_at(*sell, Other_pic::coin_pic, 20, 20, 6, 5, "coin_mc");
  auto p = K::text_at(*sell, Text::textfo18_whi, K::num(item_price), 0, 4, "price_text");
  // The price keeps between 26, where the coin ends, and 84, just inside the 90 wide plate.
  K::fit_into(*p, Text::textfo18_whi, 26, 84, 4, K::Side::right);
  sell->on_click([this](plat::Event&) { sell_item(); });

  // The hero panel opens with the info panel, and close_panels takes both down together.
  show_team();
}

// ---------------------------------------------------------------- clearing

void Board_eq_mc::clear_info() {
  if (sp_info) sp_info->remove_children();
  // The children are gone from the panel; dropping these references keeps lock_item from changing
  // an icon no longer shown.
  btn_lock_mc.reset();
  lock_icon_mc.reset();
  show_info_yn = false;
}

// Leaves point_item_order alone: sell_item relies on that to keep the box, while other callers
// reset the selection themselves.
void Board_eq_mc::close_panels() {
  clear_team();
  clear_info();
}

void Board_eq_mc::clear_content() {
  // The box is a child of sp_content; clearing it first also drops the member reference to it.
  clear_content_box();
  if (sp_content) sp_content->remove_children();
  cell_arr.clear();
}

void Board_eq_mc::clear_content_box() {
  remove_from_parent(content_box_mc);
  content_box_mc.reset();
}

void Board_eq_mc::clear_control() {
  if (sp_control) sp_control->remove_children();
  // With the reference gone, write_page_text does nothing until show_control makes a new text.
  page_text.reset();
}

void Board_eq_mc::clear_screen() {
  close_panels();
  clear_content();
  clear_control();
  remove_children();
  // Null containers make show_content, show_control and show_info return early, so nothing is
  // drawn on a board already taken down.
  sp_info.reset();
  sp_content.reset();
  sp_control.reset();
  info_bg_mc.reset();
  content_bg_mc.reset();
  control_bg_mc.reset();
}

void Board_eq_mc::leave_active() {
  // Lets the teardown run only once, should a second removal call arrive.
  if (fun_on == Run::finished) return;
  // A sell-all still waiting for its answer goes unanswered: nothing sold.
  if (sell_all_id_) off(sell_all_id_);
  sell_all_id_ = 0;
  if (Loading_confirm) remove_from_parent(Loading_confirm);
  Loading_confirm.reset();
  clear_screen();
  Board_mc::leave_active();
}

// ---------------------------------------------------------------- taps

void Board_eq_mc::show_info_m(int index) {
  Tap_guard guard(check_open_yn);
  if (!guard) return;
  // A tap on the empty cell that carries the box changes nothing.
  if (!has_piece(index)) return;
  // 2. The old box and panels go.
  clear_content_box();
  // Tapping the selected piece again also passes here, so its panels are rebuilt rather than
  // toggled shut.
  if (show_info_yn) close_panels();
  // 3. The new selection and its box.
  point_item_order = index;
  show_content_box();
  // 4. Its panels, then its new mark.
  Sud::play_sound(Sud::ok_sound);
  // Reads the selection set above, so point_item_order has to be updated before this call.
  show_info();
  c_weapon& e = point_item_arr[static_cast<std::size_t>(index)];
  if (e.new_yn) {
    e.new_yn = false;
    const int k = cell_of_index(index);
    // The cell is checked before use, as the mark lives both in the record and, if drawn, on the
    // cell.
    if (k && k < static_cast<int>(cell_arr.size()) && cell_arr[static_cast<std::size_t>(k)]) {
      auto& cell = cell_arr[static_cast<std::size_t>(k)];
      if (auto m = cell->child_by_name("new_mark")) cell->remove_child(m);
    }
    now_have_new_yn = shown_list_has_mark();
    // The owned list must lose the mark too, or reloading the list after a switch would bring it
    // back.
    write_back_list();
    // The list's flag falls only with its last mark. With two marked weapons, the first tap keeps
    // weapon_new_yn true; the second clears it, and now_have_new_yn then depends on the armor list
    // alone.
    if (!shown_list_has_mark()) {
      if (point_arr == 1)
        Weapon::weapon_new_yn = false;
      else
        Armor::armor_new_yn = false;
      now_have_new_yn = other_list_has_mark();
    }
  }
}

void Board_eq_mc::lock_item() {
  // Stays free of the click guard; it still needs a piece to act on.
  if (!show_info_yn || !has_piece(point_item_order)) return;
  Sud::play_sound(Sud::system_sound);
  c_weapon& e = point_item_arr[static_cast<std::size_t>(point_item_order)];
  e.lock_yn = !e.lock_yn;
  // Changed in place, picture and name together, since the panel stays open after a lock change.
  if (lock_icon_mc) {
    lock_icon_mc->set_bitmap(e.lock_yn ? Game_prepare_pic::unlock_pic : Game_prepare_pic::lock_pic);
    lock_icon_mc->name = e.lock_yn ? "unlock_pic" : "lock_pic";
  }
  if (e.lock_yn)
    show_content_lock();
  else
    clear_content_lock();
  // The owned list takes the change before the save is made.
  write_back_list();
  Data::Save_game(Data::now_data);
}

void Board_eq_mc::sell_item() {
  Tap_guard guard(check_open_yn);
  if (!guard) return;
  if (!show_info_yn || !has_piece(point_item_order)) return;
  const c_weapon& e = point_item_arr[static_cast<std::size_t>(point_item_order)];
  // Locked and equipped pieces cannot be sold; the tap only sounds the refusal, and list, coins
  // and panel stay as they were.
  if (e.lock_yn || e.eq_yn) {
    Sud::play_sound(Sud::forbid_sound);
    return;
  }
  Sud::play_sound(Sud::money_sound);
  Shop::add_coins(item_price);
  // The reference e ends with this erase, so the lock and equipped tests have to come earlier.
  point_item_arr.erase(point_item_arr.begin() + point_item_order);
  write_back_list();
  close_panels();
  // The selection index stays: the box now marks whatever holds that index.
  clear_content();
  // Later pieces move up one index, so the whole page is drawn again. Selling entry 3 of 5 puts
  // the box on the former entry 4; selling entry 5 leaves it on an empty cell. With the panels
  // closed, another sale needs a fresh tap on a piece.
  show_content();
  Data::Save_game(Data::now_data);
}

void Board_eq_mc::sell_all_item() {
  Tap_guard guard(check_open_yn);
  // A question already waiting blocks a second one, which would otherwise replace it and its
  // listener id.
  if (!guard || Loading_confirm) return;
  Sud::play_sound(Sud::ok_sound);
  // The question lies above everything at the stage's origin; its cover
  // keeps every tap from the board and the menu until it is answered.
  Loading_confirm = std::make_shared<Confirm_click>(Lang::text_sell_yn);
  Loading_confirm->name = "Loading_confirm";
  // The board may not lie at the stage's origin, so that point is converted into the board's own
  // coordinates.
  const plat::Point o = global_to_local(plat::Point{0, 0});
  Loading_confirm->x = o.x;
  Loading_confirm->y = o.y;
  add_child(Loading_confirm);
  // The answer is polled each frame; the id is kept so that the answer or leave_active can stop
  // the polling.
  sell_all_id_ = on_frame([this] { sell_all_process(); });
}

void Board_eq_mc::sell_all_process() {
  if (!Loading_confirm || Loading_confirm->fun_on != Run::finished) return;
  // Read before the question is dropped below.
  const int answer = Loading_confirm->check_var;
  remove_from_parent(Loading_confirm);
  Loading_confirm.reset();
  // The polling ends before the answer is acted on, so one answer leads to one sale at most.
  off(sell_all_id_);
  sell_all_id_ = 0;
  // Anything but 1 counts as a refusal and leaves the list untouched.
  if (answer != 1) {
    Sud::play_sound(Sud::cancel_sound);
    return;
  }
  Sud::play_sound(Sud::money_sound);
  int sold = 0;
  // Runs backwards because an erase shifts only the later entries, which are already done. With
  // entries 1..4 and 2 locked, it erases 4 and 3, skips 2 and erases 1: three sold for 30 coins.
  // The placeholder at 0 is never reached.
  for (int i = list_count(); i >= 1; --i) {
    const c_weapon& e = point_item_arr[static_cast<std::size_t>(i)];
    if (e.lock_yn || e.eq_yn) continue;
    point_item_arr.erase(point_item_arr.begin() + i);
    ++sold;
  }
  Shop::add_coins(static_cast<double>(sold) * item_price_each);
  if (show_info_yn) close_panels();
  // Unlike a single sale, the selection is dropped, so the redrawn page carries no box.
  point_item_order = 0;
  write_back_list();
  // Marked pieces may have gone: the list's badge follows what is left, so
  // that ARMS does not keep a mark that no piece carries.
  if (!shown_list_has_mark()) {
    if (point_arr == 1)
      Weapon::weapon_new_yn = false;
    else
      Armor::armor_new_yn = false;
  }
  // The shown list is judged from the working copy, the other one from its owned list; a mark in
  // either keeps this true.
  now_have_new_yn = shown_list_has_mark() || other_list_has_mark();
  clear_content();
  show_content();
  Data::Save_game(Data::now_data);
}

void Board_eq_mc::change_sort() {
  Tap_guard guard(check_open_yn);
  if (!guard) return;
  Sud::play_sound(Sud::system_sound);
  if (show_info_yn) close_panels();
  clear_content();
  // The control area is rebuilt along with the cells because its caption and new mark depend on
  // which list is shown.
  clear_control();
  point_arr = point_arr == 1 ? 2 : 1;
  // Must follow the change of point_arr, which decides the list copied. The old working copy is
  // discarded here, so an edit not yet written back would be lost.
  load_list();
  point_item_order = 0;
  // The other list may be shorter, so its display starts from the first page.
  page_num = 1;
  show_content();
  show_control();
}

void Board_eq_mc::min_page() { turn_page(-1); }

void Board_eq_mc::add_page() { turn_page(1); }

// A turn takes the selection's panels down with it.
void Board_eq_mc::turn_page(int step) {
  // The first callback takes the old page down, the second draws the new one. Only the page text
  // is rewritten, as the arrows and buttons stay the same on every page.
  Paged_grid::turn(
      check_open_yn, page_num, per_page_num, list_count(), step,
      [this] {
        if (show_info_yn) close_panels();
        clear_content();
      },
      [this] {
        // Without this, paging back would show the old box again with no panel open for it.
        point_item_order = 0;
        show_content();
        write_page_text(true);
      });
}
