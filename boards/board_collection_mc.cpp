// The collection board: tabs, pages, owned counters, placeholders and the details of treasures, skills and heroes.
#include "boards/board_collection_mc.hpp"

#include <algorithm>
#include <string>

#include "adventure/hero_info_mc.hpp"
#include "boards/board_kit.hpp"
#include "boards/effect_line.hpp"
#include "formats/text.hpp"
#include "heroes/hero.hpp"
#include "heroes/skill.hpp"
#include "localisation/lang.hpp"
#include "pictures/game_prepare_pic.hpp"
#include "pictures/other_pic.hpp"
#include "pictures/stage_item_pic.hpp"
#include "platform/numbers.hpp"
#include "records/run_state.hpp"
#include "ui/box_kit.hpp"
#include "ui/hero_mc.hpp"
#include "ui/sud.hpp"
#include "ui/tap_guard.hpp"
#include "world/stagee.hpp"

using K = Board_kit;

namespace {

// A picture centred in a cell of w x h.
void centred_pic(plat::Container& cell, const plat::BitmapRef& b, int pw, int ph, double w, double h,
                 const char* name) {
  // Placed at 0, 0 first because the offsets need the finished picture's size. One of 32 x 48 in a
  // 50 x 50 cell ends up at 9, 1.
  auto p = K::pic_at(cell, b, pw, ph, 0, 0, name);
  p->x = (w - p->width()) / 2;
  p->y = (h - p->height()) / 2;
}

constexpr double cell_w = 50, cell_h = 50, cell_dx = 60;
constexpr double row_w = 290, row_h = 24;

// Skills in rows of two, treasures and heroes in rows of nine.
Paged_grid::Cells cells_of(int sort) {
  // The rows must end above the tabs at content_y + 162. Ten skills make five rows of 24 and end
  // at content_y + 152; eighteen heroes make two rows of 55 and end at content_y + 142.
  const double y0 = Board_collection_mc::content_y + 32;
  return sort == 2 ? Paged_grid::Cells{2, 20, y0, 310, row_h} : Paged_grid::Cells{9, 20, y0, cell_dx, cell_h + 5};
}

}  // namespace

Board_collection_mc::Board_collection_mc() {
  name = "Board_collection_mc";
  // 1.-2. Treasure tab, page 1, nothing chosen.
  fun_on = Run::running;
  page_num = 1;
  per_page_num = 10;
  point_sort = 1;
  point_order = 0;
  list_len = entry_count(1);
  // 3. Which treasures are owned.
  const int locations = static_cast<int>(Stagee::base_stage_arr.size()) - 1;
  // Indexed by location from 1, with slot 0 unused. An empty stage table makes locations -1, and
  // the loop below then does not run.
  own_treasure_arr.assign(static_cast<std::size_t>(std::max(locations, Stagee::location_num)) + 1, false);
  // A treasure counts as owned once one stage of its location has get_item_type above 0. Both the
  // stage table and the saved stats bound the loops, as their sizes can differ. The result is
  // worked out once here, so a treasure gained later shows only on a new board.
  for (int L = 1; L <= locations && L < static_cast<int>(Stagee::stage_stat_arr.size()); ++L) {
    const auto& row = Stagee::stage_stat_arr[static_cast<std::size_t>(L)];
    const int n = static_cast<int>(Stagee::base_stage_arr[static_cast<std::size_t>(L)].size()) - 1;
    for (int s = 1; s <= n && s < static_cast<int>(row.size()); ++s) {
      if (row[static_cast<std::size_t>(s)].get_item_type > 0) {
        own_treasure_arr[static_cast<std::size_t>(L)] = true;
        break;
      }
    }
  }
  // 4. Guard open, both panels.
  check_open_yn = true;
  // Each background is added before its container, so the container's content is drawn over it and
  // can be emptied without touching the background.
  info_bg_mc = K::pic_at(*this, Game_prepare_pic::part_info_full_width_pic, 640, 160, 0, 0, "info_bg_mc");
  sp_info = add_child(std::make_shared<plat::Container>());
  sp_info->name = "sp_info";
  content_bg_mc =
      K::pic_at(*this, Game_prepare_pic::part_content_full_width_pic, 640, 200, 0, content_y, "content_bg_mc");
  sp_content = add_child(std::make_shared<plat::Container>());
  sp_content->name = "sp_content";
  show_info();
  show_content();
}

Board_collection_mc::~Board_collection_mc() = default;

// ---------------------------------------------------------------- rules

int Board_collection_mc::entry_count(int sort) {
  const std::size_t n = sort == 1   ? Stagee::base_stage_item_arr.size()
                        : sort == 2 ? Skill::base_skill_arr.size()
                                    : Hero::base_hero_arr.size();
  // Entry 0 of the tables is not a real entry, so a table of 41 holds 40. An empty table gives 0
  // rather than -1.
  return n > 0 ? static_cast<int>(n) - 1 : 0;
}

int Board_collection_mc::owned_count(int sort) {
  // A sort other than 2 reads the hero flags, so this must not be asked about treasures.
  // show_content leaves the counter out on their tab.
  const std::vector<bool>& flags = sort == 2 ? Skill::skill_collection_arr : Hero::hero_collection_arr;
  int c = 0;
  for (std::size_t i = 1; i < flags.size(); ++i)
    if (flags[i]) ++c;
  return c;
}

// An index outside the flags counts as not owned, so callers may pass 0 or an entry the flags do
// not reach. A true result says nothing about the size of the other tables.
bool Board_collection_mc::owned(int sort, int i) const {
  if (i < 1) return false;
  const auto idx = static_cast<std::size_t>(i);
  if (sort == 1) return idx < own_treasure_arr.size() && own_treasure_arr[idx];
  const std::vector<bool>& flags = sort == 2 ? Skill::skill_collection_arr : Hero::hero_collection_arr;
  return idx < flags.size() && flags[idx];
}

int Board_collection_mc::perfect_degree(int L) { return Stagee::perfect_degree(L); }

int Board_collection_mc::treasure_effect(int L) { return plat::to_int(Stagee::treasure_bonus(L)); }

// ---------------------------------------------------------------- drawing

double Board_collection_mc::slot_x(int k) const { return cells_of(point_sort).x(k); }

// Both slot positions follow point_sort, so it must already hold the new tab when cells or the
// selection marker are placed.
double Board_collection_mc::slot_y(int k) const { return cells_of(point_sort).y(k); }

// Only adds children, so a redraw has to run clear_content first or the old cells would stay
// underneath.
void Board_collection_mc::show_content() {
  // The owned counter, on the skill and hero tabs.
  if (point_sort != 1) {
    auto c = K::text_at(*sp_content, Text::textfo18_whi,
                        std::to_string(owned_count(point_sort)) + "/" + std::to_string(entry_count(point_sort)), 0,
                        content_y + 5, "owned_text");
    // Set after the text is measured, so the counter's right edge stays at 630 however many digits
    // it has.
    c->x = 630 - c->box_width();
  }
  // The slots of the page.
  cell_arr.assign(static_cast<std::size_t>(per_page_num) + 1, nullptr);
  for (int k = 1; k <= per_page_num; ++k) {
    // Turns the slot into an entry number: slot 3 of page 2 at ten a page is entry 13.
    const int i = Paged_grid{page_num, per_page_num}.index_of(k);
    auto cell = sp_content->add_child(std::make_shared<plat::Container>());
    cell_arr[static_cast<std::size_t>(k)] = cell;
    // The skill_ prefix is used on all three tabs, so entry 7 is skill_007 for a hero too. Numbers
    // that need a fourth digit get no such name.
    if (i <= 999) cell->name = "skill_" + K::three_digits(i);
    cell->x = slot_x(k);
    cell->y = slot_y(k);
    if (i > list_len) continue;  // past the end: empty, no taps
    Box_kit::as_button(cell);
    const bool own = owned(point_sort, i);
    const auto idx = static_cast<std::size_t>(i);
    if (point_sort == 2) {
      // A fully clear shape spans the row, so the cell's area does not depend on how long the name
      // is. It is 2 pixels lower than the row step, which leaves a gap between rows.
      cell->add_child(std::make_shared<plat::Shape>(0, 0, row_w, row_h - 2, 0x000000, 0.0))->name = "hit_area";
      // The index is within the skill table because i is at most list_len, which was taken from
      // that table's size.
      const std::string nm = own ? Skill::base_skill_arr[idx].namee : std::string("????");
      K::text_at(*cell, Text::textfo14_whi, nm, 4, 2, "name_text");
    } else {
      cell->add_child(std::make_shared<plat::Shape>(0, 0, cell_w, cell_h, 0x000000, 0.0))->name = "hit_area";
      if (point_sort == 1) {
        // The picture table may be shorter than the treasure table; a null picture is passed on
        // then instead of reading past its end.
        const plat::BitmapRef pic = idx < Stage_item_pic::stage_item_pic_arr.size()
                                        ? Stage_item_pic::stage_item_pic_arr[idx]
                                        : plat::BitmapRef();
        if (own)
          centred_pic(*cell, pic, 40, 40, cell_w, cell_h, "stage_item_mc");
        else
          centred_pic(*cell, Other_pic::stage_item_unknow_pic, 40, 40, cell_w, cell_h, "unknow_mc");
      } else if (own) {
        auto fig = cell->add_child(std::make_shared<Hero_mc>(i, 1));
        fig->name = "hero_mc";
        // The same offset that centring gives the 32 x 48 placeholder, so known and unknown heroes
        // line up.
        fig->x = 9;
        fig->y = 1;
      } else {
        centred_pic(*cell, Other_pic::hero_unknow_pic, 32, 48, cell_w, cell_h, "unknow_mc");
      }
    }
    // Entries not owned take taps too: show_info_m answers them with the forbid sound and still
    // marks the cell.
    cell->on_click([this, i](plat::Event&) { show_info_m(i); });
  }
  // The arrows and the page number.
  Paged_grid::arrows(
      *sp_content, Game_prepare_pic::arrow_l_s_pic, Game_prepare_pic::arrow_r_s_pic, 20, 20, 280, 340, content_y + 167,
      [this] { min_page(); }, [this] { add_page(); });
  page_text = K::text_at(*sp_content, Text::textfo18_whi, "", 0, content_y + 165, "page_text");
  Paged_grid::write_page(*page_text, page_num, Text::textfo18_whi, 320);
  // The three tabs: treasures at the left end, skills and heroes at the right.
  const std::string captions[4] = {"", Lang::text_stage_item, Lang::text_skill, Lang::text_hero};
  // Slot 0 is unused so that t is also the sort number. At 90 wide the tabs cover 10 to 100, 440
  // to 530 and 540 to 630, leaving the middle to the arrows and page number.
  const double tab_x[4] = {0, 10, 440, 540};
  for (int t = 1; t <= 3; ++t) {
    auto b = sp_content->add_child(std::make_shared<plat::Container>());
    b->name = "sort_" + std::to_string(t);
    b->x = tab_x[t];
    b->y = content_y + 162;
    Box_kit::as_button(b);
    K::pic_at(*b, Game_prepare_pic::part_control_1_pic, 90, 30, 0, 0, "plate");
    K::caption_at(*b, Text::textfo18_whi, captions[t], 90, 4, "caption_text");
    b->on_click([this, t](plat::Event&) { change_sort(t); });
  }
}

void Board_collection_mc::show_select() {
  clear_select();
  const int k = Paged_grid{page_num, per_page_num}.cell_of(point_order);
  // Zero means that no cell of this page holds the chosen entry, so there is nothing to mark.
  if (!k) return;
  if (point_sort == 2) {
    auto bar =
        sp_content->add_child(std::make_shared<plat::Shape>(slot_x(k), slot_y(k), row_w, row_h - 2, 0xFFFFFF, 0.1));
    // The bar lies over the row it marks and must let taps through to it.
    bar->mouse_enabled = false;
    select_mc = bar;
  } else {
    select_mc = K::pic_at(*sp_content, Other_pic::box_pic, 50, 50, slot_x(k), slot_y(k), "box_mc");
  }
  // Replaces box_mc as the name, so the marker is found under one name on all tabs.
  select_mc->name = "select_mc";
}

void Board_collection_mc::clear_select() {
  // The marker may already be off the display, hence the parent check; the reference is dropped
  // either way.
  if (select_mc && select_mc->parent()) select_mc->parent()->remove_child(select_mc);
  select_mc.reset();
}

void Board_collection_mc::show_info() {
  // The close button, whatever is chosen.
  auto close = sp_info->add_child(std::make_shared<plat::Container>());
  close->name = "btn_close";
  close->x = 605;
  close->y = 5;
  Box_kit::as_button(close);
  K::pic_at(*close, Game_prepare_pic::btn_cancel_x_pic, 30, 30, 0, 0, "btn_cancel_x");
  close->on_click([this](plat::Event&) { leave_active(); });
  // With nothing chosen, or an entry not owned, the panel holds just the close button and reveals
  // no details.
  if (point_order < 1 || !owned(point_sort, point_order)) return;
  const auto idx = static_cast<std::size_t>(point_order);
  if (point_sort == 1) {
    // Ownership was checked against a different array, whose length comes from the locations, so
    // the treasure table needs its own bound.
    if (idx >= Stagee::base_stage_item_arr.size()) return;
    const c_base_stage_item& t = Stagee::base_stage_item_arr[idx];
    K::text_at(*sp_info, Text::textfo20_whi, t.namee, 20, 10, "info_name_text");
    auto d = sp_info->add_child(std::make_shared<plat::TextField>(Text::textfo18_whi, t.dsc));
    d->name = "info_dsc_text";
    d->mouse_enabled = false;
    d->set_word_wrap(true);
    d->set_width(570);
    d->set_auto_size(plat::TextField::AutoSize::left);
    d->x = 20;
    d->y = 42;
    // Treasure and location share one number, so the chosen entry also selects the location whose
    // degree and effect are shown.
    const int L = point_order;
    K::text_at(*sp_info, Text::textfo18_whi, Lang::text_perfect_degree + "  " + std::to_string(perfect_degree(L)) + "%",
               20, 122, "info_degree_text");
    K::text_at(*sp_info, Text::textfo18_whi, Lang::text_effect + ": " + std::to_string(treasure_effect(L)) + "%", 320,
               122, "info_effect_text");
  } else if (point_sort == 2) {
    if (idx >= Skill::base_skill_arr.size()) return;
    const c_base_skill& s = Skill::base_skill_arr[idx];
    K::pic_at(*sp_info, Other_pic::star_pic, 30, 30, 20, 8, "star_mc");
    auto st = K::text_at(*sp_info, Text::textfo18_whi, std::to_string(s.star), 0, 12, "star_text");
    // Centres the number on x 35, the middle of the 30 pixel star that starts at 20.
    st->x = 35 - st->box_width() / 2;
    K::text_at(*sp_info, Text::textfo20_whi, s.namee, 55, 10, "info_name_text");
    const std::string dsc = idx < Lang::skill_dsc_arr.size() ? Lang::skill_dsc_arr[idx] : std::string();
    // Added before the description so that it lies behind the text, but its lines are drawn later,
    // once the text's height is known.
    auto frame = sp_info->add_child(std::make_shared<plat::Shape>());
    frame->name = "dsc_frame";
    frame->mouse_enabled = false;
    auto d = sp_info->add_child(std::make_shared<plat::TextField>(Text::textfo18_whi, dsc));
    d->name = "info_dsc_text";
    d->mouse_enabled = false;
    d->set_word_wrap(true);
    d->set_width(560);
    d->set_auto_size(plat::TextField::AutoSize::left);
    d->x = 25;
    d->y = 45;
    // A thin border around the description.
    const double fx = 20, fy = 42, fw = 570, fh = d->box_height() + 6;
    frame->line(fx, fy, fx + fw, fy, 1, 0xFFFFFF);
    frame->line(fx, fy + fh, fx + fw, fy + fh, 1, 0xFFFFFF);
    frame->line(fx, fy, fx, fy + fh, 1, 0xFFFFFF);
    frame->line(fx + fw, fy, fx + fw, fy + fh, 1, 0xFFFFFF);
    const std::string line = Effect_line::collection_line(s);
    if (!line.empty()) K::text_at(*sp_info, Text::textfo18_whi, line, 20, fy + fh + 6, "info_effect_text");
  } else {
    auto block = sp_info->add_child(std::make_shared<Hero_info_mc>(point_order, Hero_info_mc::collection));
    block->name = "Hero_info_mc";
    block->x = 10;
    block->y = 5;
  }
}

void Board_collection_mc::clear_info() {
  if (sp_info) sp_info->remove_children();
}

void Board_collection_mc::clear_content() {
  // Goes first, while the marker is still a child of sp_content, so that select_mc does not keep a
  // removed marker.
  clear_select();
  if (sp_content) sp_content->remove_children();
  cell_arr.clear();
  page_text.reset();
}

// Leaves the containers null. The clear methods check for that, but the show methods do not, so
// nothing may be drawn on this board afterwards.
void Board_collection_mc::clear_screen() {
  clear_info();
  clear_content();
  remove_children();
  sp_info.reset();
  sp_content.reset();
  info_bg_mc.reset();
  content_bg_mc.reset();
}

// ---------------------------------------------------------------- taps

void Board_collection_mc::show_info_m(int index) {
  Tap_guard guard(check_open_yn);
  // A tap that arrives while check_open_yn is closed is dropped before it changes anything.
  if (!guard) return;
  clear_select();
  clear_info();
  // Has to be set before show_info and show_select, which both read it.
  point_order = index;
  Sud::play_sound(owned(point_sort, index) ? Sud::ok_sound : Sud::forbid_sound);
  show_info();
  show_select();
}

void Board_collection_mc::change_sort(int sort) {
  Tap_guard guard(check_open_yn);
  if (!guard) return;
  Sud::play_sound(Sud::ok_sound);
  clear_info();
  clear_content();
  // An unknown sort falls back to treasures. The page size, list length and cell layout below all
  // follow from this value, so it is set first.
  point_sort = sort >= 1 && sort <= 3 ? sort : 1;
  page_num = 1;
  // Eighteen heroes fill two rows of nine; the other tabs keep ten to a page.
  per_page_num = point_sort == 3 ? 18 : 10;
  point_order = 0;
  list_len = entry_count(point_sort);
  show_content();
  show_info();
}

void Board_collection_mc::min_page() { turn_page(-1); }

void Board_collection_mc::add_page() { turn_page(1); }

// A turn clears the selection; its details are drawn again as the empty
// panel only when there was one.
void Board_collection_mc::turn_page(int step) {
  // Both callbacks hold this by reference, so they must have run by the time turn_page returns. It
  // carries the answer from the clearing step to the drawing step.
  bool chosen = false;
  Paged_grid::turn(
      check_open_yn, page_num, per_page_num, list_len, step,
      [this, &chosen] {
        chosen = point_order > 0;
        if (chosen) clear_info();
        clear_content();
      },
      [this, &chosen] {
        show_content();
        if (chosen) {
          // Zeroed before show_info, which would otherwise draw the old entry's details again.
          point_order = 0;
          show_info();
        }
      });
}

void Board_collection_mc::leave_active() {
  // Makes a second call harmless: no repeated sound and no second teardown.
  if (fun_on == Run::finished) return;
  Sud::play_sound(Sud::system_sound);
  off_all();
  clear_screen();
  // Set last, so code that watches fun_on sees the finished state only after the content is gone.
  fun_on = Run::finished;
}
