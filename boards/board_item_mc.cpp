// The item board: lists, pages, selection with new marks, details, sales, the hero panel and using items and books.
#include "boards/board_item_mc.hpp"

#include <algorithm>
#include <string>

#include "boards/board_kit.hpp"
#include "boards/effect_line.hpp"
#include "formats/text.hpp"
#include "heroes/func.hpp"
#include "heroes/hero.hpp"
#include "heroes/skill.hpp"
#include "localisation/lang.hpp"
#include "pictures/game_prepare_pic.hpp"
#include "pictures/item_pic.hpp"
#include "pictures/other_pic.hpp"
#include "platform/numbers.hpp"
#include "records/c_hero.hpp"
#include "records/run_state.hpp"
#include "save/data.hpp"
#include "ui/box_kit.hpp"
#include "ui/confirm_click.hpp"
#include "ui/hero_mc.hpp"
#include "ui/message_free.hpp"
#include "ui/message_many.hpp"
#include "ui/sud.hpp"
#include "ui/tap_guard.hpp"
#include "world/item.hpp"
#include "world/shop.hpp"

using K = Board_kit;

namespace {

// Shows the owned items or skill books and, once one is selected, the heroes it can be used on.
// Both kinds are held in point_item_arr as one type; changes are made there and written back to
// the lists in Item, as hero changes go through temp_hero_arr. A tapped cell opens the details and
// the hero panel. A tapped hero leads through use_item_m, and for a skill upgrade through a
// confirmation polled each frame, to use_item, which takes one from the stack, applies it, writes
// both lists back and saves. Entries count from 1; place 0 is a filler.
const Func& F() { return Func::Loading_func; }

// A whole number for display; the tests for an empty stack read the unrounded value instead.
int count_of(const c_item_skill& s) { return plat::to_int(F().get_value(s.num)); }

// Places of the list cells: books in five rows of two, items in two rows of eight.
constexpr double book_w = 205, book_h = 27;
constexpr double book_count_w = 70;  // the room a book's count keeps beside a long name
constexpr double item_w = 50, item_h = 62;
// Cells and their selection marks are both placed from these two grids, so a change here moves
// them together.
constexpr Paged_grid::Cells book_cells{2, 5, Board_item_mc::content_y + 4, book_w, book_h};
constexpr Paged_grid::Cells item_cells{8, 10, Board_item_mc::content_y + 6, item_w, item_h};
// Sort 2 is the books and any other value the items, the same split the drawing code makes.
const Paged_grid::Cells& cells_of(int sort) { return sort == 2 ? book_cells : item_cells; }

// Heroes of the reserve, shown four a page on the hero panel's later pages.
int reserve_count() { return static_cast<int>(Hero::hero_arr.size()) - 1; }

// Hero slots of the panel, each on one of the four plates of its background
// picture (80 x 49 from x 35, one every 53 pixels from y 5); the arrows
// stand in the margins beside the first plate.
constexpr double slot_x = Board_item_mc::team_x + 35, slot_y0 = 5, slot_dy = 53;
// The four slots start at y 5, 58, 111 and 164, and the last ends at 213, inside the panel's 220.
constexpr double slot_w = 80, slot_h = 49;

}  // namespace

// The order counts: sort and page size are set before the list is loaded, and the list before
// show_board draws from it.
Board_item_mc::Board_item_mc() {
  name = "Board_item_mc";
  // 1. Run state, page, the shown list and the hero panel's opening values.
  fun_on = Run::running;
  page_num = 1;
  // The board opens on the books, so the page size set next must be that of the books. change_sort
  // keeps the same pair in step.
  point_sort = 2;
  per_page_num = skill_per_page;
  point_item_order = 0;
  load_list();
  team_page_num = 1;
  team_var = 0;
  point_hero_order = 0;
  // 1 is a plain use and 2 the replacement of a lower skill; only confirm_active sets 2, and
  // use_item reads it to choose the new skill's level.
  use_item_skill_type = 1;
  trans_skill_idd = 0;
  trans_skill_lv = 1;
  trans_skill_order = 1;
  // 2. The new marks of the ITEM part at this moment.
  new_mark_yn = Item::item_skill_new_yn || Item::item_new_yn;
  // Starts equal to the mark at opening and is worked out again whenever a marked entry is
  // selected.
  now_have_new_yn = new_mark_yn;
  // 3. Guard open, no details.
  check_open_yn = true;
  show_info_yn = false;
  show_team_yn = false;
  // 4. Backgrounds, list, control area.
  show_board();
  // 5. Teardown on removal.
  listen_removal();
  // 6. First-time hint 5.
  hint_once(5);
}

Board_item_mc::~Board_item_mc() = default;

// ---------------------------------------------------------------- lists

void Board_item_mc::load_list() {
  // The shown list is a copy, so loading discards whatever was not written back. Items are put
  // into the books' type here to let the rest of the board handle a single kind.
  point_item_arr.clear();
  if (point_sort == 1) {
    for (const c_item& it : Func::clone(Item::item_arr))
      point_item_arr.push_back(c_item_skill{it.idd, it.num, it.new_yn});
  } else {
    point_item_arr = Func::clone(Item::item_skill_arr);
  }
  // Place 0 must exist even when nothing is owned, since entries and the scans over them start at
  // 1.
  if (point_item_arr.empty()) point_item_arr.push_back(c_item_skill{});
}

// The reverse of load_list for the sort now shown. The filler at place 0 goes back as well, which
// keeps the numbering of the lists in Item.
void Board_item_mc::write_back_list() const {
  if (point_sort == 1) {
    std::vector<c_item> out;
    out.reserve(point_item_arr.size());
    for (const c_item_skill& s : point_item_arr) out.push_back(c_item{s.idd, s.num, s.new_yn});
    Item::item_arr = Func::clone(out);
  } else {
    Item::item_skill_arr = Func::clone(point_item_arr);
  }
}

bool Board_item_mc::shown_list_has_mark() const {
  for (std::size_t i = 1; i < point_item_arr.size(); ++i)
    if (point_item_arr[i].new_yn) return true;
  return false;
}

// Takes the sort being shown and looks at the other one: 2 scans the items. It reads Item directly
// because that list is not in point_item_arr.
bool Board_item_mc::other_list_has_mark(int sort) {
  if (sort == 2) {
    for (std::size_t i = 1; i < Item::item_arr.size(); ++i)
      if (Item::item_arr[i].new_yn) return true;
  } else {
    for (std::size_t i = 1; i < Item::item_skill_arr.size(); ++i)
      if (Item::item_skill_arr[i].new_yn) return true;
  }
  return false;
}

// ---------------------------------------------------------------- drawing

void Board_item_mc::show_board() {
  // The order of adding is the order of depth, each background just under its container. show_team
  // later finds its own depth from sp_info.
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
  // Comes after show_control, which creates the text field this writes to.
  write_page_text(false);
}

void Board_item_mc::show_content() {
  // One place more than the page has cells, so that cell k stands at place k and place 0 stays
  // null.
  cell_arr.assign(static_cast<std::size_t>(per_page_num) + 1, nullptr);
  for (int k = 1; k <= per_page_num; ++k) {
    const int i = index_of_cell(k);
    auto cell = sp_content->add_child(std::make_shared<plat::Container>());
    cell_arr[static_cast<std::size_t>(k)] = cell;
    // The name has room for three digits, so cells beyond 999 go without one.
    if (i <= 999) cell->name = "item_" + K::three_digits(i);
    cell->x = cells_of(point_sort).x(k);
    cell->y = cells_of(point_sort).y(k);
    if (i > list_count()) continue;  // empty: shows nothing, takes no taps
    const c_item_skill& e = point_item_arr[static_cast<std::size_t>(i)];
    Box_kit::as_button(cell);
    if (point_sort == 2) {
      K::hit_area(*cell, book_w - 5, book_h - 2);
      // An id outside the name table gives an empty name instead of a read past its end; the item
      // pictures below are guarded the same way.
      const std::string nm = e.idd >= 1 && e.idd < static_cast<int>(Lang::skill_name_arr.size())
                                 ? Lang::skill_name_arr[static_cast<std::size_t>(e.idd)]
                                 : std::string();
      K::text_at(*cell, Text::textfo14_whi, nm, 2, 3, "name_text");
      // The x of 0 is only provisional: place_count moves the text once it can measure both the
      // count and the name.
      K::text_at(*cell, Text::textfo14_whi, K::num(count_of(e)), 0, 3, "num_text");
      place_count(*cell);
      // The mark starts at 205 - 32 = 173, just right of the 170 where place_count ends the count.
      if (e.new_yn) K::pic_at(*cell, Other_pic::new_pic, 24, 12, book_w - 32, 0, "new_mark");
    } else {
      K::hit_area(*cell, item_w, item_h);
      const plat::BitmapRef pic = e.idd >= 1 && e.idd < static_cast<int>(Item_pic::item_pic_arr.size())
                                      ? Item_pic::item_pic_arr[static_cast<std::size_t>(e.idd)]
                                      : plat::BitmapRef();
      K::pic_at(*cell, pic, 40, 40, 5, 5, "item_pic");
      K::text_at(*cell, Text::textfo14_whi, K::num(count_of(e)), 0, 44, "num_text");
      place_count(*cell);
      if (e.new_yn) K::pic_at(*cell, Other_pic::new_pic, 24, 12, item_w - 24, 0, "new_mark");
    }
    // The handler keeps the place in the list, not the cell on the page. Places shift when a stack
    // is erased, which is why drop_emptied_stack rebuilds the cells.
    cell->on_click([this, i](plat::Event&) { show_info_m(i); });
  }
}

void Board_item_mc::show_content_under() {
  clear_content_under();
  // 0 means that the selection has no cell on this page, so there is nothing to mark.
  const int k = pages().cell_of(point_item_order);
  if (!k) return;
  content_under_mc = sp_content->add_child(
      std::make_shared<plat::Shape>(book_cells.x(k), book_cells.y(k), book_w - 5, book_h - 2, 0xFFFFFF, 0.1));
  content_under_mc->name = "content_under_mc";
  // The tint lies above the cell it marks, so it must not take the taps meant for that cell.
  content_under_mc->mouse_enabled = false;
}

// The items' counterpart of show_content_under: a frame around the picture instead of a tint. The
// old frame is taken off first, so there is never more than one.
void Board_item_mc::show_content_box() {
  clear_content_box();
  const int k = pages().cell_of(point_item_order);
  if (!k) return;
  content_box_mc =
      K::pic_at(*sp_content, Other_pic::box_pic, 50, 50, item_cells.x(k), item_cells.y(k), "content_box_mc");
}

void Board_item_mc::show_control() {
  auto sw = sp_control->add_child(std::make_shared<plat::Container>());
  sw->name = "btn_change_sort";
  sw->x = control_x + 5;
  sw->y = content_y + 10;
  Box_kit::as_button(sw);
  K::pic_at(*sw, Game_prepare_pic::part_control_1_pic, 90, 30, 0, 0, "plate");
  K::caption_at(*sw, Text::textfo16_whi, point_sort == 2 ? Lang::text_item_normal : Lang::text_item_skill, 90, 5,
                "caption_text");
  // The button leads to the other list, so its mark and caption speak for that one: while books
  // are shown it carries the items' flag.
  const bool other_new = point_sort == 2 ? Item::item_new_yn : Item::item_skill_new_yn;
  if (other_new) K::pic_at(*sw, Other_pic::new_pic, 24, 12, 90 - 24, -4, "new_mark");
  sw->on_click([this](plat::Event&) { change_sort(); });

  Paged_grid::arrows(
      *sp_control, Game_prepare_pic::arrow_l_pic, Game_prepare_pic::arrow_r_pic, 30, 40, control_x + 5, control_x + 65,
      content_y + 80, [this] { min_page(); }, [this] { add_page(); });

  // Created empty. Whoever calls show_control has to call write_page_text afterwards, as
  // show_board and change_sort do.
  page_text = K::text_at(*sp_control, Text::textfo18_whi, "", control_x + 35, content_y + 88, "page_text");
}

void Board_item_mc::write_page_text(bool after_turn) {
  // The field is absent after clear_control, and the call then does nothing. After a turn the
  // number is written in the larger format.
  if (page_text)
    Paged_grid::write_page(*page_text, page_num, after_turn ? Text::textfo20_whi : Text::textfo18_whi, control_x + 50);
}

void Board_item_mc::show_info() {
  Sud::play_sound(Sud::ok_sound);
  show_info_yn = true;
  sp_info->remove_children();
  // Reads the selected entry without a range test; show_info_m has checked the index before it
  // calls.
  const c_item_skill& e = point_item_arr[static_cast<std::size_t>(point_item_order)];
  if (point_sort == 2) {
    // A book without a skill row counts as star 0, which also makes its price 0 and leaves out the
    // effect line.
    const c_base_skill* s = Skill::row(e.idd);
    const int star = s ? s->star : 0;
    K::pic_at(*sp_info, Other_pic::star_pic, 30, 30, 10, 10, "star_mc");
    auto st = K::text_at(*sp_info, Text::textfo20_whi, K::num(star), 15, 12, "star_text");
    // Centres the number on x 25, the middle of a star 30 wide that starts at x 10.
    st->x = 25 - st->box_width() / 2;
    const std::string nm = e.idd >= 1 && e.idd < static_cast<int>(Lang::skill_name_arr.size())
                               ? Lang::skill_name_arr[static_cast<std::size_t>(e.idd)]
                               : std::string();
    K::text_at(*sp_info, Text::textfo20_whi, nm, 45, 12, "info_name_text");
    const std::string dsc = e.idd >= 1 && e.idd < static_cast<int>(Lang::skill_dsc_arr.size())
                                ? Lang::skill_dsc_arr[static_cast<std::size_t>(e.idd)]
                                : std::string();
    auto d = K::wrapped_at(*sp_info, Text::textfo16_whi, dsc, 10, 48, 350, "info_dsc_text");
    if (s) {
      const std::string line = Effect_line::item_board_line(*s);
      // The line hangs below the wrapped description, so its y follows from that text's height.
      if (!line.empty())
        K::text_at(*sp_info, Text::textfo16_whi, line, 10, d->y + d->box_height() + 6, "info_effect_text");
    }
    // The price of a book is its skill's star.
    item_price = star;
    auto sell = sp_info->add_child(std::make_shared<plat::Container>());
    sell->name = "btn_sell";
    sell->x = 270;
    sell->y = 182;
    Box_kit::as_button(sell);
    K::pic_at(*sell, Game_prepare_pic::part_control_1_pic, 90, 30, 0, 0, "plate");
    K::pic_at(*sell, Other_pic::coin_pic, 20, 20, 6, 5, "coin_mc");
    auto p = K::text_at(*sell, Text::textfo18_whi, K::num(item_price), 0, 4, "price_text");
    // The price is fitted between 26, where the coin ends, and 84 on a plate 90 wide.
    K::fit_into(*p, Text::textfo18_whi, 26, 84, 4, K::Side::right);
    sell->on_click([this](plat::Event&) { sell_item_skill(); });
  } else {
    // A negative id would become a huge index here, so each use below tests the id before it
    // touches a table.
    const auto idx = static_cast<std::size_t>(e.idd);
    const std::string nm = e.idd >= 1 && idx < Lang::item_name_arr.size() ? Lang::item_name_arr[idx] : std::string();
    K::text_at(*sp_info, Text::textfo20_whi, nm, 10, 12, "info_name_text");
    const std::string dsc = e.idd >= 1 && idx < Lang::item_dsc_arr.size() ? Lang::item_dsc_arr[idx] : std::string();
    auto d = K::wrapped_at(*sp_info, Text::textfo16_whi, dsc, 10, 48, 350, "info_dsc_text");
    const int amount = Item::valid_id(e.idd) ? Item::base_item_arr[idx].effect_num : 0;
    K::text_at(*sp_info, Text::textfo16_whi, Lang::text_effect + ": " + K::num(amount), 10, d->y + d->box_height() + 6,
               "info_effect_text");
  }
  // Only the first selection opens the panel. Later ones leave it standing, so the hero page in
  // view is kept.
  if (!show_team_yn) show_team();
}

// Page 1 shows the team and the later pages show the reserve. team_var is 1 on reserve pages, to
// take the team's page out of the count of pages.
void Board_item_mc::show_team() {
  // 1. The working copy of the list the page shows.
  team_var = team_page_num == 1 ? 0 : 1;
  Hero::temp_hero_arr = Func::clone(team_page_num == 1 ? Hero::team_arr : Hero::hero_arr);
  // 2. Background, arrows, four slots.
  show_team_yn = true;
  team_bg_mc = K::pic_at(*this, Game_prepare_pic::part_team_2_pic, 150, 220, team_x, 0, "team_bg_mc");
  // The panel goes directly above the info container rather than on top of everything, so it
  // returns to the same depth each time it is taken down and shown again.
  set_child_index(team_bg_mc, get_child_index(sp_info) + 1);
  sp_team = add_child_at(std::make_shared<plat::Container>(), get_child_index(team_bg_mc) + 1);
  sp_team->name = "sp_team";

  Paged_grid::hero_panel_arrows(
      *sp_team, team_x, [this] { change_hero_pre(); }, [this] { change_hero_next(); });

  // 3. Each filled slot: figure, frame, level.
  hero_slot_arr.assign(5, nullptr);
  for (int k = 1; k <= 4; ++k) {
    auto slot = sp_team->add_child(std::make_shared<plat::Container>());
    slot->name = "hero_" + std::to_string(k);
    slot->x = slot_x;
    slot->y = slot_y0 + (k - 1) * slot_dy;
    hero_slot_arr[static_cast<std::size_t>(k)] = slot;
    const int j = index_of_slot(k);
    // A slot past the end of the list, or a team place whose no is 0, stays a bare container with
    // no handler.
    if (j < 1 || j >= static_cast<int>(Hero::temp_hero_arr.size())) continue;
    const c_hero& h = Hero::temp_hero_arr[static_cast<std::size_t>(j)];
    if (h.no <= 0) continue;
    Box_kit::as_button(slot);
    K::hit_area(*slot, slot_w, slot_h);
    auto fig = slot->add_child(std::make_shared<Hero_mc>(h.idd, 1));
    fig->name = "hero_mc";
    fig->x = 9;
    fig->y = 0;
    K::pic_at(*slot, Other_pic::box_pic, 50, 50, 0, -1, "box_mc");
    K::text_at(*slot, Text::textfo14_whi, "Lv " + K::num(F().get_value(h.lv)), 52, 15, "lv_text");
    // Keeps the slot, not the hero; use_item_m works out the hero from the page at the time of the
    // tap.
    slot->on_click([this, k](plat::Event&) { use_item_m(k); });
  }
}

// Changes only the level text of a slot already drawn. The level is read from temp_hero_arr, so it
// must have been updated there first; a slot outside the panel is ignored.
void Board_item_mc::refresh_slot_level(int slot) {
  if (slot < 1 || slot >= static_cast<int>(hero_slot_arr.size()) || !hero_slot_arr[static_cast<std::size_t>(slot)])
    return;
  const int j = index_of_slot(slot);
  if (j < 1 || j >= static_cast<int>(Hero::temp_hero_arr.size())) return;
  auto lv = hero_slot_arr[static_cast<std::size_t>(slot)]->child_by_name_as<plat::TextField>("lv_text");
  if (lv) lv->set_text("Lv " + K::num(F().get_value(Hero::temp_hero_arr[static_cast<std::size_t>(j)].lv)));
}

void Board_item_mc::refresh_selected_count() {
  const int k = pages().cell_of(point_item_order);
  if (!k || !cell_arr[static_cast<std::size_t>(k)]) return;
  auto n = cell_arr[static_cast<std::size_t>(k)]->child_by_name_as<plat::TextField>("num_text");
  if (!n) return;
  n->set_text(K::num(count_of(point_item_arr[static_cast<std::size_t>(point_item_order)])));
  // Placed again because the width may have changed, as when 100 becomes 99.
  place_count(*cell_arr[static_cast<std::size_t>(k)]);
}

void Board_item_mc::place_count(plat::Container& cell) const {
  auto n = cell.child_by_name_as<plat::TextField>("num_text");
  if (!n) return;
  const plat::TextFormat& f = Text::textfo14_whi;
  // Items have no name beside the count, so the cell's full width is free for it.
  if (point_sort != 2) {
    // Centred under the picture, inside the cell.
    K::fit_into(*n, f, 0, item_w, 44, K::Side::centre);
    return;
  }
  // A book's count ends before the new mark's place; it keeps the row
  // after the name, or, beside a long name, up to book_count_w of it, and
  // the name is then set smaller to end before it.
  auto name = cell.child_by_name_as<plat::TextField>("name_text");
  // The count ends at 205 - 35 = 170.
  const double right = book_w - 35;
  // box_width is multiplied by the scale because a name fitted earlier may be drawn smaller than
  // its natural width.
  const double name_end = name ? name->x + name->box_width() * name->scale_x : 0;
  // Format and scale go back to normal first, otherwise the width measured next would be that of
  // an earlier, shrunken fit.
  n->set_format(f);
  n->scale_x = n->scale_y = 1;
  // Take a count 20 wide. A name ending at 90 leaves room from 92 and nothing gives way. A name
  // ending at 160 gives min(162, 150) = 150, so the count keeps 150 to 170. A count 90 wide is
  // held to 70 and starts at 100.
  const double left = std::min(name_end + 2, right - std::min(n->box_width(), book_count_w));
  const double x = right - K::fit_into(*n, f, left, right, 3, K::Side::right);
  // The name yields only when it would reach the count: in the second case 162 > 150, so it is set
  // again to end at 148.
  if (name && name_end + 2 > x) K::fit_into(*name, f, 2, x - 2, 3, K::Side::left);
}

// A stack at 0 leaves the list; the selection and its panels go with it.
void Board_item_mc::drop_emptied_stack() {
  // The erase ends any reference into the list from this entry on, so callers must be done with
  // theirs. They write the shortened list back afterwards.
  point_item_arr.erase(point_item_arr.begin() + point_item_order);
  clear_info();
  clear_content();
  clear_team();
  // 0 stands for no selection. It is set before the cells are rebuilt, because the entry now at
  // the old place is a different one.
  point_item_order = 0;
  show_content();
}

// ---------------------------------------------------------------- clearing

void Board_item_mc::clear_info() {
  if (sp_info) sp_info->remove_children();
  show_info_yn = false;
  // The price belongs to the details and goes with them, so a sale has to use it before this runs.
  item_price = 0;
}

void Board_item_mc::clear_content() {
  // Both marks are children of sp_content, so they are let go before the container is emptied, and
  // their pointers do not outlast it.
  clear_content_under();
  clear_content_box();
  if (sp_content) sp_content->remove_children();
  cell_arr.clear();
}

void Board_item_mc::clear_content_under() {
  if (content_under_mc && content_under_mc->parent()) content_under_mc->parent()->remove_child(content_under_mc);
  content_under_mc.reset();
}

void Board_item_mc::clear_content_box() {
  if (content_box_mc && content_box_mc->parent()) content_box_mc->parent()->remove_child(content_box_mc);
  content_box_mc.reset();
}

void Board_item_mc::clear_control() {
  if (sp_control) sp_control->remove_children();
  // Reset because the field was among the removed children; write_page_text takes the null as
  // nothing to write.
  page_text.reset();
}

// Takes down whichever of the two pictures exists, so it can also be called when no panel is up.
// With hero_slot_arr empty, refresh_slot_level finds nothing to change.
void Board_item_mc::clear_team() {
  if (sp_team) remove_child(sp_team);
  if (team_bg_mc) remove_child(team_bg_mc);
  sp_team.reset();
  team_bg_mc.reset();
  hero_slot_arr.clear();
  show_team_yn = false;
}

// The contents go first, while their containers are still held, and the container pointers are
// dropped last.
void Board_item_mc::clear_screen() {
  clear_control();
  if (show_info_yn) clear_info();
  if (show_team_yn) clear_team();
  clear_content();
  remove_children();
  sp_info.reset();
  sp_content.reset();
  sp_control.reset();
  info_bg_mc.reset();
  content_bg_mc.reset();
  control_bg_mc.reset();
}

void Board_item_mc::leave_active() {
  // Leaving twice does nothing: the first call sets the finished state at its end.
  if (fun_on == Run::finished) return;
  // The removal listener goes before anything is taken down.
  stop_listening_removal();
  off_all();  // the confirmation's frame handler too
  confirm_id_ = 0;
  // A confirmation still open is a child of the board and goes without its answer being read, so
  // nothing is spent for it.
  if (Loading_confirm) {
    remove_child(Loading_confirm);
    Loading_confirm.reset();
  }
  clear_screen();
  fun_on = Run::finished;
}

// ---------------------------------------------------------------- taps

void Board_item_mc::show_info_m(int index) {
  Tap_guard guard(check_open_yn);
  if (!guard) return;
  // Also turns away a tap on a place that has fallen off the end of the list.
  if (index < 1 || index > list_count()) return;
  // 2. The old mark and details go; the hero panel stays as it is.
  clear_content_under();
  clear_content_box();
  if (show_info_yn) clear_info();
  // 3. The new selection and its mark.
  point_item_order = index;
  if (point_sort == 2)
    show_content_under();
  else
    show_content_box();
  // 4. Its new mark goes.
  c_item_skill& e = point_item_arr[static_cast<std::size_t>(index)];
  // The mark is cleared in the copy, its picture is taken off the cell if that is on this page,
  // and the copy goes back to Item. No save is made at this point.
  if (e.new_yn) {
    e.new_yn = false;
    const int k = pages().cell_of(index);
    if (k && cell_arr[static_cast<std::size_t>(k)]) {
      auto m = cell_arr[static_cast<std::size_t>(k)]->child_by_name("new_mark");
      if (m) cell_arr[static_cast<std::size_t>(k)]->remove_child(m);
    }
    now_have_new_yn = shown_list_has_mark();
    write_back_list();
    // With the last mark of this list gone, its flag falls and the other list decides what is
    // left. With two marked books, the first tap keeps now_have_new_yn true; the second clears
    // item_skill_new_yn and asks the items.
    if (!shown_list_has_mark()) {
      if (point_sort == 1)
        Item::item_new_yn = false;
      else
        Item::item_skill_new_yn = false;
      now_have_new_yn = other_list_has_mark(point_sort);
    }
  }
  // 5. Details, and the hero panel when it is not up yet.
  show_info();
}

void Board_item_mc::sell_item_skill() {
  Tap_guard guard(check_open_yn);
  if (!guard) return;
  // A stack loaded with no book in it (a damaged save) has nothing to sell.
  if (point_sort != 2 || point_item_order < 1 || point_item_order > list_count() ||
      F().get_value(point_item_arr[static_cast<std::size_t>(point_item_order)].num) < 1) {
    return;
  }
  Sud::play_sound(Sud::money_sound);
  // item_price was set when the details were drawn. It is paid out before the stack can be
  // dropped, since that resets it to 0.
  Shop::add_coins(item_price);
  c_item_skill& e = point_item_arr[static_cast<std::size_t>(point_item_order)];
  e.num = F().set_value(F().get_value(e.num) - 1);
  refresh_selected_count();
  // Selling the last book ends the life of e, so nothing after this line may use it.
  if (F().get_value(e.num) <= 0) drop_emptied_stack();
  // Written back after a possible drop, so an emptied stack disappears from Item as well, and
  // before the save.
  write_back_list();
  Data::Save_game(Data::now_data);
}

void Board_item_mc::change_sort() {
  Tap_guard guard(check_open_yn);
  if (!guard) return;
  Sud::play_sound(Sud::system_sound);
  // The panel only opens together with details, so one flag decides about both.
  if (show_info_yn) {
    clear_info();
    clear_team();
  }
  clear_content();
  clear_control();
  // The sort, the page size and the list change together, before anything is drawn from them.
  // load_list fills by the new sort and overwrites the old copy.
  point_sort = point_sort == 2 ? 1 : 2;
  per_page_num = point_sort == 2 ? skill_per_page : item_per_page;
  load_list();
  point_item_order = 0;
  page_num = 1;
  show_content();
  show_control();
  write_page_text(false);
}

void Board_item_mc::min_page() { turn_page(-1); }

void Board_item_mc::add_page() { turn_page(1); }

// A turn takes the selection's details and the hero panel down with it.
void Board_item_mc::turn_page(int step) {
  // The first function takes the old page down and the second draws the new one from page_num, so
  // it relies on that having moved by then.
  Paged_grid::turn(
      check_open_yn, page_num, per_page_num, list_count(), step,
      [this] {
        if (show_info_yn) {
          clear_info();
          clear_team();
        }
        clear_content();
      },
      [this] {
        // The selection does not follow a turn; it is cleared once the details that depend on it
        // are gone.
        point_item_order = 0;
        show_content();
        write_page_text(true);
      });
}

// The reserve's size is passed with each tap, so the number of pages follows the list as it is at
// that moment.
void Board_item_mc::change_hero_pre() { Paged_grid::turn_hero_panel(*this, -1, reserve_count()); }

void Board_item_mc::change_hero_next() { Paged_grid::turn_hero_panel(*this, 1, reserve_count()); }

void Board_item_mc::use_item_m(int slot) {
  Tap_guard guard(check_open_yn);
  if (!guard) return;
  // A tap that outlived its selection (the stack ran out in the same frame)
  // has nothing to use.
  if (point_item_order < 1 || point_item_order > list_count() ||
      F().get_value(point_item_arr[static_cast<std::size_t>(point_item_order)].num) < 1) {
    return;
  }
  // The working copy, taken afresh from the list the panel shows.
  Hero::temp_hero_arr = Func::clone(team_page_num == 1 ? Hero::team_arr : Hero::hero_arr);
  // From here on the hero is a place in the working copy. The member keeps it for confirm_active,
  // which runs frames later.
  point_hero_order = index_of_slot(slot);
  const int j = point_hero_order;
  if (j < 1 || j >= static_cast<int>(Hero::temp_hero_arr.size()) ||
      Hero::temp_hero_arr[static_cast<std::size_t>(j)].no <= 0) {
    return;
  }
  // Items need none of the skill tests below and are used at once.
  if (point_sort == 1) {
    use_item_skill_type = 1;
    use_item();
    return;
  }
  // A skill book: space, the same skill, a better tier, a lower tier.
  const c_hero& h = Hero::temp_hero_arr[static_cast<std::size_t>(j)];
  const int book = point_item_arr[static_cast<std::size_t>(point_item_order)].idd;
  const c_base_skill* b = Skill::row(book);
  // Place 0 of the skill list is the filler, so it is not counted.
  const int held = static_cast<int>(h.skill_arr.size()) - 1;
  // A hero holding 4 skills with a limit of 4 is turned away. This test comes first, so a full
  // hero gets this notice whatever the book is.
  if (held >= F().get_value(h.max_skill_num)) {
    Message_free::global()->show_message(Lang::text_need_skill_space);
    return;
  }
  for (std::size_t n = 1; n < h.skill_arr.size(); ++n) {
    if (h.skill_arr[n].idd == book) {
      Message_free::global()->show_message(Lang::text_already_have_skill);
      return;
    }
  }
  // Two skills are of one family when sortt_1 and sortt_3 agree; sortt_2 is then compared as the
  // tier. If either has no row they are not related, and such a book is learnt as a new skill.
  auto same_family = [&](const c_base_skill* s) {
    return b && s && s->sortt_1 == b->sortt_1 && s->sortt_3 == b->sortt_3;
  };
  // The whole list is searched for a better tier before a lower one is considered: a hero with
  // tiers 1 and 3 of a family is refused the tier 2 book instead of being offered an upgrade of
  // tier 1.
  for (std::size_t n = 1; n < h.skill_arr.size(); ++n) {
    const c_base_skill* s = Skill::row(h.skill_arr[n].idd);
    if (same_family(s) && s->sortt_2 > b->sortt_2) {
      Message_free::global()->show_message(Lang::text_have_better_skill);
      return;
    }
  }
  for (std::size_t n = 1; n < h.skill_arr.size(); ++n) {
    const c_base_skill* s = Skill::row(h.skill_arr[n].idd);
    if (same_family(s) && s->sortt_2 < b->sortt_2) {
      // Id, level and place are noted now because the answer comes in a later frame.
      // confirm_active checks the first against the last before it removes anything.
      trans_skill_idd = h.skill_arr[n].idd;
      trans_skill_lv = plat::to_int(F().get_value(h.skill_arr[n].lv));
      trans_skill_order = static_cast<int>(n);
      Loading_confirm = add_child(std::make_shared<Confirm_click>(Lang::text_upgrade_skill_yn));
      // The negative offsets cancel the board's own position, so the confirmation stands at the
      // origin of the board's parent.
      Loading_confirm->x = -x;
      Loading_confirm->y = -y;
      // Polls for the answer. Nothing has been taken from the stack or the hero yet, so a refusal
      // needs no undoing.
      confirm_id_ = on_frame([this] { confirm_active(); });
      return;
    }
  }
  use_item_skill_type = 1;
  use_item();
}

void Board_item_mc::confirm_active() {
  if (!Loading_confirm || Loading_confirm->fun_on != Run::finished) return;
  // Read before the confirmation is let go on the next lines.
  const int answer = Loading_confirm->check_var;
  remove_child(Loading_confirm);
  Loading_confirm.reset();
  off(confirm_id_);
  confirm_id_ = 0;
  // Only the answer 1 goes on; any other leaves stack and hero untouched.
  if (answer != 1) return;
  // The selection or the hero may have gone meanwhile only through a
  // damaged state; then nothing is replaced.
  const int j = point_hero_order;
  if (point_item_order < 1 || point_item_order > list_count() || j < 1 ||
      j >= static_cast<int>(Hero::temp_hero_arr.size()))
    return;
  c_hero& h = Hero::temp_hero_arr[static_cast<std::size_t>(j)];
  // The noted place must still hold the noted skill, otherwise the erase below would remove a
  // different one.
  if (trans_skill_order < 1 || trans_skill_order >= static_cast<int>(h.skill_arr.size()) ||
      h.skill_arr[static_cast<std::size_t>(trans_skill_order)].idd != trans_skill_idd)
    return;
  // Called with the old skill's id and level while its entry is still in the list; the erase comes
  // after.
  F().count_skill_abi(2, j, trans_skill_idd, trans_skill_lv);
  Hero::temp_hero_arr[static_cast<std::size_t>(j)].skill_arr.erase(
      Hero::temp_hero_arr[static_cast<std::size_t>(j)].skill_arr.begin() + trans_skill_order);
  // Makes use_item learn the book at the noted level, so a level 7 skill is replaced by a better
  // one that starts at level 7.
  use_item_skill_type = 2;
  use_item();
}

// Relies on temp_hero_arr being a copy of the list that team_page_num names, since the whole copy
// is written back there at the end.
void Board_item_mc::use_item() {
  const int j = point_hero_order;
  if (point_item_order < 1 || point_item_order > list_count() || j < 1 ||
      j >= static_cast<int>(Hero::temp_hero_arr.size()))
    return;
  // 1. One from the stack.
  c_item_skill& e = point_item_arr[static_cast<std::size_t>(point_item_order)];
  // Copied out so that the effect below does not depend on the stack's entry.
  const int idd = e.idd;
  e.num = F().set_value(F().get_value(e.num) - 1);
  refresh_selected_count();
  // 2.
  Sud::play_sound(Sud::manyhappen_sound);
  c_hero& h = Hero::temp_hero_arr[static_cast<std::size_t>(j)];
  if (point_sort == 1) {
    // 3. An item by its effect; no caps.
    if (Item::valid_id(idd)) {
      const c_base_item& it = Item::base_item_arr[static_cast<std::size_t>(idd)];
      // Effect 1 adds experience, 2 adds to sexp and 3 raises the number of skills the hero may
      // hold. Any other kind changes no hero, though the item has been used up.
      if (it.effect == 1) {
        h.expp = F().set_value(F().get_value(h.expp) + it.effect_num);
        // Judged right after the experience is added, and before the slot's level text is read
        // again.
        F().judge_lv_up(j);
        // Turns the place in the list back into a slot. On page 1 and page 2 the subtraction is 0;
        // on page 3 it is (3 - 1 - 1) * 4 = 4, so reserve hero 6 is slot 2.
        refresh_slot_level(j - (team_page_num - 1 - team_var) * 4);
      } else if (it.effect == 2) {
        h.sexp = F().set_value(F().get_value(h.sexp) + it.effect_num);
      } else if (it.effect == 3) {
        h.max_skill_num = F().set_value(F().get_value(h.max_skill_num) + it.effect_num);
      }
    }
  } else {
    // 4. A book: learnt at level 1, or at the replaced skill's level.
    F().add_new_skill(j, idd, use_item_skill_type == 2 ? trans_skill_lv : 1);
  }
  // 5. An emptied stack leaves the list.
  if (F().get_value(point_item_arr[static_cast<std::size_t>(point_item_order)].num) <= 0) drop_emptied_stack();
  // 6.-8. Lists back, heroes back, save.
  write_back_list();
  // The copy must return to the list it was taken from, chosen by the same test as in use_item_m.
  if (team_page_num == 1)
    Hero::team_arr = Func::clone(Hero::temp_hero_arr);
  else
    Hero::hero_arr = Func::clone(Hero::temp_hero_arr);
  // Saved last, when the item list and the hero list both hold the result.
  Data::Save_game(Data::now_data);
}
