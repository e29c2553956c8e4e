// The team board: the four team slots, the reserve in pages, selection, modes, paging, new marks and teardown.
#include "boards/board_hero_mc.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "boards/board_kit.hpp"
#include "boards/board_skill_mc.hpp"
#include "formats/text.hpp"
#include "heroes/func.hpp"
#include "heroes/hero.hpp"
#include "localisation/lang.hpp"
#include "pictures/game_prepare_pic.hpp"
#include "pictures/other_pic.hpp"
#include "platform/glow_filter.hpp"
#include "platform/numbers.hpp"
#include "platform/shape.hpp"
#include "records/run_state.hpp"
#include "ui/hero_mc.hpp"
#include "ui/message_many.hpp"
#include "ui/sud.hpp"
#include "ui/tap_guard.hpp"

using K = Board_kit;

namespace {

// Places of the panels and their parts, in board pixels.
constexpr double team_x = 370;  // column of team slots
constexpr double slot_x = 4;    // a slot inside the column
constexpr double slot_y0 = 3;
// The pitch equals slot_h, so the slots touch without a gap. Four of them run from y 3 to 3 + 4 *
// 53 = 215, which ends above the reserve grid at 220.
constexpr double slot_pitch = 53;
constexpr double slot_w = 80, slot_h = 53;
constexpr double content_y = 220;  // reserve grid
constexpr double cell_size = 50;
constexpr Paged_grid::Cells cells{8, 10, 20, 50, 50};  // two rows of eight
constexpr double control_x = 420, control_y = 220;

// The maker lives inside the function, so it is built at the first call and may be set before any
// board exists. It stays empty until then, and make_skill_board tests for that.
Board_hero_mc::Skill_board_maker& skill_maker() {
  static Board_hero_mc::Skill_board_maker m;
  return m;
}

double plain(const Masked& m) { return Func::Loading_func.get_value(m); }

// Takes every handler off a subtree and empties it.
void take_down(const plat::DisplayRef& obj) {
  if (!obj) return;
  obj->off_all();
  if (obj->kind() == plat::DisplayObject::Kind::container) {
    // The cast holds only because kind() has just said container. The recursion reaches arrows
    // nested in holders, which carry handlers of their own.
    auto* c = static_cast<plat::Container*>(obj.get());
    for (const auto& ch : c->children()) take_down(ch);
  }
}
// Handlers come off before the children are let go. They capture the board and an index, and a
// node that is still referenced elsewhere, as in team_slot_arr, must not call back after its panel
// is gone. The layer itself stays in the board and can be filled again.
void empty_layer(const plat::ContainerRef& layer) {
  if (!layer) return;
  for (const auto& ch : layer->children()) take_down(ch);
  layer->remove_children();
}

// Takes no taps itself, so a background, frame or mark laid over a tap area does not swallow the
// tap. The name matters for the boxes and new marks, which are later found and removed by it.
plat::PictureRef overlay(const plat::BitmapRef& b, const std::string& name) {
  auto p = std::make_shared<plat::Picture>(b, true);
  p->name = name;
  p->mouse_enabled = false;
  return p;
}

// A level as the board writes it: a plain whole number.
std::string lv_text(const c_hero& h) { return "Lv " + std::to_string(plat::round_to_int(plain(h.lv))); }

const plat::GlowFilter lv_outline{0x000000, 1.0, 2, 2, 10};

// A walking figure centred at cx in an area of height area_h, and its level
// line below it. The 48-pixel figure and the line do not both fit in a slot,
// so the line lies over the figure's feet, outlined to stay readable, and
// ends above the frame that the slot may carry along its bottom edge.
void add_figure(plat::Container& into, const c_hero& h, double cx, double area_h) {
  auto fig = into.add_child(std::make_shared<Hero_mc>(h.idd, 1));
  fig->mouse_enabled = false;
  fig->mouse_children = false;
  // A figure that reports no width yet is centred as if it were 32 wide: with cx 40 it stands at x
  // 24.
  const double w = fig->width() > 0 ? fig->width() : 32;
  fig->x = cx - w / 2;
  fig->y = 0;
  auto lv = into.add_child(K::loose_text(Text::textfo14_whi, lv_text(h)));
  lv->name = "lv_text";
  lv->set_glow(lv_outline);
  lv->x = cx - lv->width() / 2;
  // The line's lower edge ends 6 pixels above the bottom of the area: at 47 in a team slot of 53,
  // at 44 in a reserve cell of 50.
  lv->y = area_h - 6 - lv->height();
}

// The column picture carries its slot plates in its middle, where the hero
// panels of the item board stand; here a slot stands at the left with its
// formation lines beside it. Each row gets one plate across both, in the
// colour the picture's own plate has at its centre, which covers that plate.
plat::ShapeRef slot_plates(const plat::BitmapRef& column) {
  auto s = std::make_shared<plat::Shape>();
  s->name = "slot_plates";
  s->mouse_enabled = false;
  for (int i = 0; i < Board_hero_mc::team_num; ++i) {
    // The same point serves as the sample in the picture and as the plate's middle. The rows are
    // centred at y 30, 83, 136 and 189, so the first plate runs from 6 to 54, inside the slot that
    // spans 3 to 56.
    const int cx = 75, cy = 30 + 53 * i;
    // Used when the picture is missing or too small to hold the sample point; the bounds test
    // below also keeps the pixel read inside the buffer.
    std::uint32_t color = 0x18262E;
    if (column && cx < column->width && cy < column->height) {
      // Four bytes per pixel, row by row: the offset is (cy * width + cx) * 4, and the first three
      // bytes are packed as 0xRRGGBB.
      const auto* px = &column->rgba[(static_cast<size_t>(cy) * column->width + cx) * 4];
      color = (static_cast<std::uint32_t>(px[0]) << 16) | (static_cast<std::uint32_t>(px[1]) << 8) | px[2];
    }
    s->fill_round_rect(3, cy - 24, 144, 48, 8, color);
  }
  return s;
}

}  // namespace

void Board_hero_mc::set_skill_board_maker(Skill_board_maker maker) { skill_maker() = std::move(maker); }
Board_hero_mc::Skill_board Board_hero_mc::make_skill_board(int list, int index) {
  if (skill_maker()) return skill_maker()(list, index);
  auto b = std::make_shared<Board_skill_mc>(list, index);
  // The state function keeps a bare pointer, so it does not own the board. It may be called only
  // while the view beside it, or another reference, keeps the board alive.
  return Skill_board{b, [p = b.get()] { return p->fun_on; }};
}

// The index is padded to at least three digits and not cut: 17 gives "hero_2_017" and 1000 gives
// "hero_2_1000". Two ints of full length still fit the buffer.
std::string Board_hero_mc::slot_name(int list, int index) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s_%d_%03d", list == 1 ? "team" : "hero", list, index);
  return buf;
}

std::string Board_hero_mc::formation_text(double x) {
  // NaN and the infinities are shown as "+0%"; without this they would reach the integer
  // conversion below.
  if (!std::isfinite(x)) x = 0;
  // Saturates at the int range, as every shown number does.
  const double held = std::clamp(x, -static_cast<double>(INT_MAX), static_cast<double>(INT_MAX));
  // Works in whole tenths so that the digit after the point comes from integer division. For -12.2
  // tenths is -122 and a is 122, giving "12" and ".2"; for 20 it is 200, and the zero tenth is
  // left out. A half rounds up, so 12.25 shows as "+12.3%".
  const long long tenths = plat::to_long_long(plat::round_half_up(held * 10));
  const long long a = tenths < 0 ? -tenths : tenths;
  std::string s = std::to_string(a / 10);
  if (a % 10 != 0) s += "." + std::to_string(a % 10);
  return (x >= 0 ? "+" : "-") + s + "%";
}

// Returns the live list and not a copy, so assigning to the result replaces the saved heroes'
// list, as remove_new does. Every value other than 1 means the reserve.
std::vector<c_hero>& Board_hero_mc::list_of(int list) { return list == 1 ? Hero::team_arr : Hero::hero_arr; }

// Points into the working copy, so the pointer is good only until Hero::temp_hero_arr is assigned
// again. Null means that no list or index is chosen, the index lies past the end, or the slot is
// empty. Index 0 does not count as a hero.
c_hero* Board_hero_mc::selected_hero() {
  if (point_arr != 1 && point_arr != 2) return nullptr;
  if (point_order < 1 || point_order >= static_cast<int>(Hero::temp_hero_arr.size())) return nullptr;
  c_hero& h = Hero::temp_hero_arr[static_cast<size_t>(point_order)];
  return h.no > 0 ? &h : nullptr;
}

// Sets the modes and the selection first, because show_team and show_content read them while
// drawing. The panels are then added from back to front. They are drawn with nothing selected, and
// the first filled team slot is picked at the end.
Board_hero_mc::Board_hero_mc() {
  name = "Board_hero_mc";
  fun_on = Run::running;
  page_num = 1;
  info_page_num = 1;
  mode_type = 1;
  release_mode_type = 0;
  choosed_num = 0;
  point_arr = 1;
  point_order = 0;
  check_open_yn = true;
  new_mark_yn = now_have_new_yn = Hero::hero_new_yn;
  release_yn = start_skill_yn = end_skill_yn = false;

  info_bg_mc = add_child(std::make_shared<plat::Picture>(Game_prepare_pic::part_info_pic, true));
  info_bg_mc->name = "part_info";
  sp_info = add_child(std::make_shared<plat::Container>());
  sp_info->name = "sp_info";
  sp_team = add_child(std::make_shared<plat::Container>());
  sp_team->name = "sp_team";
  sp_team->x = team_x;
  sp_content = add_child(std::make_shared<plat::Container>());
  sp_content->name = "sp_content";
  sp_content->y = content_y;
  sp_control = add_child(std::make_shared<plat::Container>());
  sp_control->name = "sp_control";
  sp_control->x = control_x;
  sp_control->y = control_y;

  show_team();
  show_content();

  // The control area: two captioned buttons, the arrows and the page number.
  sp_control->add_child(overlay(Game_prepare_pic::part_control_pic, "part_control"));
  // Hands the caption field back through the reference, so that set_captions can rewrite it at
  // each mode change. With mouse_children off, a tap on the picture or the caption counts as a tap
  // on the button, which holds the handler.
  auto button = [&](const std::string& nm, double y, plat::TextFieldRef& caption) {
    auto b = sp_control->add_child(std::make_shared<plat::Container>());
    b->name = nm;
    b->x = 5;
    b->y = y;
    b->mouse_children = false;
    b->add_child(std::make_shared<plat::Picture>(Game_prepare_pic::part_control_1_pic, true));
    caption = b->add_child(K::loose_text(Text::textfo18_whi, ""));
    caption->name = "caption";
    return b;
  };
  btn_adj_mc = button("btn_adj_team", 8, adj_text);
  btn_release_mc = button("btn_release_hero", 44, release_text);
  set_captions();
  btn_adj_mc->on_click([this](plat::Event&) { switch_mode(); });
  btn_release_mc->on_click([this](plat::Event&) { release_switch_mode(); });
  arrow_l_mc = sp_control->add_child(std::make_shared<plat::Picture>(Game_prepare_pic::arrow_l_pic, true));
  arrow_l_mc->name = "arrow_l";
  arrow_l_mc->x = 5;
  arrow_l_mc->y = 88;
  arrow_l_mc->on_click([this](plat::Event&) { min_page(); });
  arrow_r_mc = sp_control->add_child(std::make_shared<plat::Picture>(Game_prepare_pic::arrow_r_pic, true));
  arrow_r_mc->name = "arrow_r";
  arrow_r_mc->x = 65;
  arrow_r_mc->y = 88;
  arrow_r_mc->on_click([this](plat::Event&) { add_page(); });
  page_text = sp_control->add_child(K::loose_text(Text::textfo18_whi, ""));
  page_text->name = "page_num";
  write_page(false);

  // The first filled team slot is selected with its basic page.
  for (int i = 1; i <= team_num && i < static_cast<int>(Hero::team_arr.size()); ++i) {
    // Empty slots are passed over. If the whole team is empty, point_order stays 0 and no detail
    // page is drawn.
    if (Hero::team_arr[static_cast<size_t>(i)].no <= 0) continue;
    point_arr = 1;
    point_order = i;
    // The list, the index and the working copy must all be set before anything asks selected_hero,
    // which reads the three together.
    Hero::temp_hero_arr = Func::clone(Hero::team_arr);
    show_info_base();
    show_team_box();
    break;
  }

  listen_removal();

  hint_once(2);
}

Board_hero_mc::~Board_hero_mc() { off_all(); }

void Board_hero_mc::set_captions() {
  auto place = [](const plat::TextFieldRef& t, const std::string& s) {
    if (!t) return;
    t->set_text(s);
    // The format has to be set before the width and height are read, since the centring below
    // depends on the final size of the text.
    t->set_format(Text::textfo18_whi);
    const double pw = Game_prepare_pic::part_control_1_pic ? Game_prepare_pic::part_control_1_pic->width : 90;
    const double ph = Game_prepare_pic::part_control_1_pic ? Game_prepare_pic::part_control_1_pic->height : 30;
    t->x = (pw - t->width()) / 2;
    t->y = (ph - t->height()) / 2;
  };
  // A caption names what the next tap will do, so it offers to cancel while its mode is on.
  place(adj_text, mode_type == 2 ? Lang::text_cancel_adjust : Lang::text_adj_team);
  place(release_text, release_mode_type == 1 ? Lang::text_cancel_release : Lang::text_release_hero);
}

// Centres the number on (50, 108), between the two arrows. The larger format is used once a page
// has been turned; the size is measured after the format is set.
void Board_hero_mc::write_page(bool turned) {
  if (!page_text) return;
  page_text->set_text(std::to_string(page_num));
  page_text->set_format(turned ? Text::textfo20_whi : Text::textfo18_whi);
  page_text->x = 50 - page_text->width() / 2;
  page_text->y = 108 - page_text->height() / 2;
}

// ---------------------------------------------------------------- panels

void Board_hero_mc::show_team() {
  if (!sp_team) return;
  // Emptying first lets this be called again at any time without doubling slots or handlers. It
  // also draws the selection box itself, from point_arr and point_order, so those must be current.
  empty_layer(sp_team);
  sp_team->add_child(overlay(Game_prepare_pic::part_team_2_pic, "part_team"));
  sp_team->add_child(slot_plates(Game_prepare_pic::part_team_2_pic));
  for (int i = 1; i <= team_num; ++i) {
    // The team list may be shorter than the column; a slot past its end is treated like an empty
    // one.
    const c_hero* h = i < static_cast<int>(Hero::team_arr.size()) ? &Hero::team_arr[static_cast<size_t>(i)] : nullptr;
    const bool filled = h && h->no > 0;
    const double sy = slot_y0 + (i - 1) * slot_pitch;
    auto slot = sp_team->add_child(std::make_shared<plat::Container>());
    slot->name = slot_name(1, i);
    slot->x = slot_x;
    slot->y = sy;
    slot->mouse_children = false;
    // A fixed tap area of 80 x 53, so the slot answers over its whole place and not only where the
    // figure is drawn, and an empty slot can be tapped too.
    slot->add_child(K::hit_shape(slot_w, slot_h));
    team_slot_arr[static_cast<size_t>(i)] = slot;
    // In adjust mode an empty slot takes taps as well; otherwise only a filled slot does. The
    // handlers copy i, because the loop variable is gone when they run.
    if (mode_type == 2)
      slot->on_click([this, i](plat::Event&) { adj_team(1, i); });
    else if (filled)
      slot->on_click([this, i](plat::Event&) { show_info_m(1, i); });

    if (filled) {
      // The figure's place shows its row: formation 1 is centred at 40 - 20 = 20, 2 at 40 and 3 at
      // 60. Any other value stands in the middle.
      const double shift = h->formation == 1 ? -20 : h->formation == 3 ? 20 : 0;
      add_figure(*slot, *h, slot_w / 2 + shift, slot_h);
      // The formation values are in layer 4 of the attack and defence arrays; a record with fewer
      // layers shows "+0%". The texts belong to the column and not to the slot, so they lie
      // outside its tap area.
      auto a = sp_team->add_child(
          K::loose_text(Text::textfo14_whi, "A" + formation_text(h->atk_arr.size() > 4 ? plain(h->atk_arr[4]) : 0)));
      a->name = "formation_a_" + std::to_string(i);
      a->x = slot_x + slot_w + 2;
      a->y = sy + 8;
      auto d = sp_team->add_child(
          K::loose_text(Text::textfo14_whi, "D" + formation_text(h->def_arr.size() > 4 ? plain(h->def_arr[4]) : 0)));
      d->name = "formation_d_" + std::to_string(i);
      d->x = slot_x + slot_w + 2;
      d->y = sy + 28;
    }

    if (mode_type == 2) {
      slot->add_child(overlay(Other_pic::box_big_gre_pic, "frame_gre"));
    } else if (release_mode_type == 1) {
      // The main character gets no red frame because show_info_m refuses to select him in release
      // mode. The two tests must stay alike.
      if (filled && h->idd != Hero::main_char_idd) slot->add_child(overlay(Other_pic::box_big_red_pic, "frame_red"));
      if (filled && point_arr == 1 && point_order == i) slot->add_child(overlay(Other_pic::box_big_pic, "select_box"));
    } else if (filled) {
      // Formation arrows: left while the row is 2 or 3, right while 1 or 2.
      auto arrow = [&](bool front) {
        // The holder goes into the column and not into the slot: the slot has mouse_children off,
        // so an arrow inside it would get no taps of its own. Added after the slot, it lies above
        // it and takes the tap in its corner.
        auto holder = sp_team->add_child(std::make_shared<plat::Container>());
        holder->name = std::string(front ? "arrow_front_" : "arrow_back_") + std::to_string(i);
        holder->x = slot_x + (front ? 0 : slot_w - 20);
        holder->y = sy + slot_h - 22;
        auto p = holder->add_child(std::make_shared<plat::Picture>(
            front ? Game_prepare_pic::arrow_l_s_pic : Game_prepare_pic::arrow_r_s_pic, true));
        p->name = "order_" + std::to_string(i);
        if (front)
          p->on_click([this, i](plat::Event&) { formation_front(i); });
        else
          p->on_click([this, i](plat::Event&) { formation_back(i); });
      };
      // Row 2 gets both arrows, row 1 only the one to the back, and row 3 only the one to the
      // front.
      if (h->formation >= 2) arrow(true);
      if (h->formation <= 2) arrow(false);
      if (point_arr == 1 && point_order == i) slot->add_child(overlay(Other_pic::box_big_pic, "select_box"));
    }
  }
  // A pending first pick on a team slot keeps its box.
  if (mode_type == 2 && choosed_num == 1 && choosed_arr == 1 && choosed_order >= 1 && choosed_order <= team_num)
    team_slot_arr[static_cast<size_t>(choosed_order)]->add_child(overlay(Other_pic::box_big_pic, "select_box"));
}

// The column picture and the plates go too, so show_team has to run before the column is seen
// again. Clearing the array makes show_team_box and clear_team_box do nothing in between.
void Board_hero_mc::clear_team() {
  empty_layer(sp_team);
  team_slot_arr.fill(nullptr);
}

// Draws the cells of page_num only. Unlike show_team it draws no selection box; a caller that
// keeps a reserve selection must call show_content_box afterwards.
void Board_hero_mc::show_content() {
  if (!sp_content) return;
  empty_layer(sp_content);
  content_cell_arr.fill(nullptr);
  sp_content->add_child(overlay(Game_prepare_pic::part_content_pic, "part_content"));
  // Index 0 is not a hero, hence the minus one. An empty vector gives -1, and then no cell is
  // drawn.
  const int count = static_cast<int>(Hero::hero_arr.size()) - 1;
  for (int k = 1; k <= per_page_num; ++k) {
    const int j = Paged_grid{page_num, per_page_num}.index_of(k);
    // A cell past the end of the reserve shows nothing and takes no taps.
    if (j > count) continue;
    const c_hero& h = Hero::hero_arr[static_cast<size_t>(j)];
    auto cell = sp_content->add_child(std::make_shared<plat::Container>());
    // The name and the handlers use the reserve index j, while content_cell_arr is filled by the
    // place k on the page. Mixing the two goes wrong from the second page on.
    cell->name = slot_name(2, j);
    cell->x = cells.x(k);
    cell->y = cells.y(k);
    cell->mouse_children = false;
    cell->add_child(K::hit_shape(cell_size, cell_size));
    content_cell_arr[static_cast<size_t>(k)] = cell;
    if (mode_type == 2)
      cell->on_click([this, j](plat::Event&) { adj_team(2, j); });
    else
      cell->on_click([this, j](plat::Event&) { show_info_m(2, j); });
    add_figure(*cell, h, cell_size / 2, cell_size);
    if (mode_type == 2)
      cell->add_child(overlay(Other_pic::box_gre_pic, "frame_gre"));
    else if (release_mode_type == 1 && h.idd != Hero::main_char_idd)
      cell->add_child(overlay(Other_pic::box_red_pic, "frame_red"));
    // The new mark lies above the mode's frame, which would hide its corner.
    if (h.new_yn) {
      auto mark = cell->add_child(overlay(Other_pic::new_pic, "new_mark"));
      // Sets the mark flush with the cell's right edge.
      mark->x = cell_size - (Other_pic::new_pic ? mark->width() : 0);
    }
  }
}

void Board_hero_mc::clear_content() {
  empty_layer(sp_content);
  content_cell_arr.fill(nullptr);
}

// The range test keeps the index inside team_slot_arr. Looking for the box first makes a second
// call harmless, since show_team may have drawn it already.
void Board_hero_mc::show_team_box() {
  if (point_arr != 1 || point_order < 1 || point_order > team_num) return;
  auto& slot = team_slot_arr[static_cast<size_t>(point_order)];
  if (slot && !slot->child_by_name("select_box")) slot->add_child(overlay(Other_pic::box_big_pic, "select_box"));
}

// Works on the slot that point_order names now, so it must run before the selection changes. It
// does not look at point_arr; the caller makes sure that the selection is in the team.
void Board_hero_mc::clear_team_box() {
  if (point_order < 1 || point_order > team_num) return;
  auto& slot = team_slot_arr[static_cast<size_t>(point_order)];
  if (!slot) return;
  while (auto b = slot->child_by_name("select_box")) slot->remove_child(b);
}

namespace {
// The cell of the page shown that stands for reserve index j, or null.
plat::ContainerRef cell_of(const std::array<plat::ContainerRef, Board_hero_mc::per_page_num + 1>& cells, int page,
                           int j) {
  // A k of 0 means that j is not on this page, and the callers then leave the grid as it is.
  const int k = Paged_grid{page, Board_hero_mc::per_page_num}.cell_of(j);
  return k ? cells[static_cast<size_t>(k)] : nullptr;
}
}  // namespace

void Board_hero_mc::show_content_box() {
  if (point_arr != 2) return;
  auto cell = cell_of(content_cell_arr, page_num, point_order);
  if (cell && !cell->child_by_name("select_box")) cell->add_child(overlay(Other_pic::box_pic, "select_box"));
}

// Needs the old point_order and the page still on screen; after either has changed it would look
// at another cell.
void Board_hero_mc::clear_content_box() {
  auto cell = cell_of(content_cell_arr, page_num, point_order);
  if (!cell) return;
  while (auto b = cell->child_by_name("select_box")) cell->remove_child(b);
}

void Board_hero_mc::clear_info() {
  show_info_yn = false;
  empty_layer(sp_info);
}

// ---------------------------------------------------------------- selection

void Board_hero_mc::show_info_m(int list, int index) {
  // A tap that comes while another is being handled is dropped, and so is one on a board that is
  // no longer running.
  Tap_guard guard(check_open_yn);
  if (!guard || fun_on != Run::running) return;
  // The old details and box go while point_arr and point_order still name the old selection; both
  // are overwritten just after.
  if (show_info_yn) clear_info();
  if (point_order > 0) {
    if (point_arr == 1)
      clear_team_box();
    else
      clear_content_box();
  }
  point_arr = list;
  point_order = index;
  Hero::temp_hero_arr = Func::clone(list_of(list));
  if (c_hero* h = selected_hero()) {
    remove_new();
    // The main character cannot be released. His new mark is already gone by now, but the
    // selection is set back to none, so no box or detail page appears for him.
    if (release_mode_type == 1 && h->idd == Hero::main_char_idd) {
      Sud::play_sound(Sud::forbid_sound);
      point_arr = 0;
      point_order = 0;
    } else {
      if (point_arr == 1)
        show_team_box();
      else
        show_content_box();
      draw_info_page();
    }
  }
}

// Clears the flag in the working copy, takes the mark off the cell, works out whether a new hero
// is left in either list, and writes the whole copy back. The copy must therefore be fresh from
// the selected list, or older data would overwrite it.
void Board_hero_mc::remove_new() {
  c_hero* h = selected_hero();
  if (!h || !h->new_yn) return;
  h->new_yn = false;
  if (point_arr == 2)
    if (auto cell = cell_of(content_cell_arr, page_num, point_order))
      while (auto m = cell->child_by_name("new_mark")) cell->remove_child(m);
  bool any = false;
  // The selected list is searched in its working copy, because the live list still holds the old
  // flag until the last line. The other list is read directly.
  for (size_t i = 1; i < Hero::temp_hero_arr.size(); ++i) any = any || Hero::temp_hero_arr[i].new_yn;
  const std::vector<c_hero>& other = point_arr == 1 ? Hero::hero_arr : Hero::team_arr;
  for (size_t i = 1; i < other.size(); ++i) any = any || (other[i].no > 0 && other[i].new_yn);
  now_have_new_yn = any;
  // The shared flag is only ever lowered here, when neither list has a new hero left.
  if (!any) Hero::hero_new_yn = false;
  list_of(point_arr) = Func::clone(Hero::temp_hero_arr);
}

// ---------------------------------------------------------------- modes and pages

void Board_hero_mc::switch_mode() {
  Tap_guard guard(check_open_yn);
  if (!guard || fun_on != Run::running) return;
  // Passing 0 ends release mode as well, just as RELEASE passes mode 1 and so ends adjust mode.
  // From (1, 1) ADJUST leads to (2, 0), and from there RELEASE leads back to (1, 1), so the two
  // modes are not on together.
  enter_mode(mode_type == 2 ? 1 : 2, 0);
}

void Board_hero_mc::release_switch_mode() {
  {
    Tap_guard guard(check_open_yn);
    if (!guard || fun_on != Run::running) return;
    enter_mode(1, release_mode_type == 1 ? 0 : 1);
  }
  // The hint comes with the guard open again.
  hint_once(4);
}

// The team and the reserve drawn again in the modes given; leaving the
// adjust mode drops the hero chosen in it.
void Board_hero_mc::enter_mode(int next_mode, int next_release_mode) {
  Sud::play_sound(Sud::system_sound);
  if (show_info_yn) clear_info();
  clear_team();
  clear_content();
  // Has to be read before mode_type is overwritten in the next line.
  const bool adjust_was_on = mode_type == 2;
  mode_type = next_mode;
  release_mode_type = next_release_mode;
  // The captions are chosen from the two modes, so they are written only after both are set.
  set_captions();
  if (adjust_was_on) choosed_num = 0;
  // The selection must be dropped before the redraw, or show_team would draw a box for a hero
  // whose details have just been taken down.
  point_order = 0;
  show_team();
  show_content();
}

void Board_hero_mc::min_page() { turn_page(-1); }

void Board_hero_mc::add_page() { turn_page(1); }

// A turn takes down a selection in the reserve with its details; a selection
// in the team stays.
void Board_hero_mc::turn_page(int step) {
  // Paged_grid::turn is given the guard, the page and two steps: the first takes down the old
  // page, the second draws from page_num and writes the number.
  if (fun_on != Run::running) return;
  Paged_grid::turn(
      check_open_yn, page_num, per_page_num, static_cast<long long>(Hero::hero_arr.size()) - 1, step,
      [this] {
        // No call to clear_content_box is needed, since clear_content removes the cell together
        // with its box.
        if (point_arr == 2 && point_order > 0) {
          if (show_info_yn) clear_info();
          point_order = 0;
        }
        clear_content();
      },
      [this] {
        show_content();
        write_page(true);
      });
}

// ---------------------------------------------------------------- teardown

void Board_hero_mc::leave_active() {
  // A board already in the finished state is left alone.
  if (fun_on == Run::finished) return;
  for (const auto& c : {plat::DisplayRef(btn_adj_mc), plat::DisplayRef(btn_release_mc), plat::DisplayRef(arrow_l_mc),
                        plat::DisplayRef(arrow_r_mc)})
    if (c) c->off_all();
  // The panels are emptied with their handlers, which capture this board, before the base class
  // does its own part last.
  if (show_info_yn) clear_info();
  clear_team();
  clear_content();
  clear_skill_board();
  empty_layer(sp_control);
  Board_mc::leave_active();
}
