// The team board's detail pages: the basic page with ability points, the status and special-attack pages, and the skill
// board's wait.
#include <cmath>
#include <cstdio>

#include "adventure/hero_info_mc.hpp"
#include "boards/board_hero_mc.hpp"
#include "boards/board_kit.hpp"
#include "formats/text.hpp"
#include "heroes/func.hpp"
#include "heroes/hero.hpp"
#include "localisation/lang.hpp"
#include "pictures/armor_pic.hpp"
#include "pictures/att_pic.hpp"
#include "pictures/att_resi_pic.hpp"
#include "pictures/game_prepare_pic.hpp"
#include "pictures/other_pic.hpp"
#include "pictures/sp_atk_icon_pic.hpp"
#include "pictures/stat_resi_pic.hpp"
#include "pictures/weapon_pic.hpp"
#include "platform/numbers.hpp"
#include "platform/shape.hpp"
#include "records/run_state.hpp"
#include "save/data.hpp"
#include "ui/message_free.hpp"
#include "ui/sud.hpp"
#include "ui/tap_guard.hpp"
#include "world/armor.hpp"
#include "world/weapon.hpp"

using K = Board_kit;

namespace {

// Fills the board's info container with one of three views of the selected hero and carries out
// the taps made there. A tab's change method takes the tap guard, empties the container and calls
// the matching show method, which only adds children and records its page number. Spending a point
// edits the selected hero, copies the working list back to the list the hero came from, redraws
// and saves. Opening the skill board takes the page and the team column down until a frame handler
// sees that board finished; then both are rebuilt from the list.
constexpr double row_w = 170, row_h = 28;
// Four rows fit above the foot: the fourth starts at 42 + 3 * 31 = 135 and ends at 163, five
// pixels short of foot_y.
constexpr double row_y0 = 42, row_pitch = 31;
// Five foot places start at x 10, 60, 110, 160 and 210. With cells 44 wide the last ends at 254,
// which leaves x 265 free for the release button.
constexpr double foot_y = 168, foot_pitch = 50, cell = 44;

// Masked numbers are read here and written back through set_value; the arithmetic between works on
// the plain double.
double plain(const Masked& m) { return Func::Loading_func.get_value(m); }
// A place past the end of a short list reads as 0 instead of running over it.
double layer(const std::vector<Masked>& v, size_t i) { return i < v.size() ? plain(v[i]) : 0.0; }

// A number in plain decimal, as the hero info block writes it.
std::string num(double v) { return Hero_info_mc::num_text(v); }

// These tables count from 1. Place 0, which callers pass when a hero row is not found, and every
// place outside the table give a null picture.
plat::BitmapRef table_pic(const std::vector<plat::BitmapRef>& t, int i) {
  return i >= 1 && i < static_cast<int>(t.size()) ? t[static_cast<size_t>(i)] : nullptr;
}

// A number fitted between left and right, standing at right.
plat::TextFieldRef right_text(const plat::TextFormat& f, const std::string& s, double left, double right, double y) {
  // The field comes back without a parent, so the caller has to add it to a container itself.
  auto t = K::loose_text(f, s);
  K::fit_into(*t, f, left, right, y, K::Side::right);
  return t;
}

// Numbers 1 to 8 are the rows of the basic page and 9 is the AP text above them. The result is a
// reference, so the empty text for other numbers is a static that outlives the call.
const std::string& base_dsc(int n) {
  static const std::string none;
  switch (n) {
    case 1:
      return Lang::text_dsc_hp;
    case 2:
      return Lang::text_dsc_atk;
    case 3:
      return Lang::text_dsc_def;
    case 4:
      return Lang::text_dsc_spd;
    case 5:
      return Lang::text_dsc_att;
    case 6:
      return Lang::text_dsc_lv;
    case 7:
      return Lang::text_dsc_exp;
    case 8:
      return Lang::text_dsc_sexp;
    case 9:
      return Lang::text_dsc_ap;
    default:
      return none;
  }
}

// Takes the group and the number within it, both counted from 1: (3, 5) gives the silence text,
// (3, 6) the empty one.
const std::string& stat_dsc(int g, int n) {
  static const std::string none;
  // The tables keep addresses, not copies, so a text reassigned in Lang after the first call is
  // still the one returned.
  static const std::string* att[] = {
      &Lang::text_dsc_att_water,   &Lang::text_dsc_att_fire,  &Lang::text_dsc_att_earth,   &Lang::text_dsc_att_wind,
      &Lang::text_dsc_att_thunder, &Lang::text_dsc_att_light, &Lang::text_dsc_att_darkness};
  static const std::string* resi[] = {&Lang::text_dsc_att_resi_water,   &Lang::text_dsc_att_resi_fire,
                                      &Lang::text_dsc_att_resi_earth,   &Lang::text_dsc_att_resi_wind,
                                      &Lang::text_dsc_att_resi_thunder, &Lang::text_dsc_att_resi_light,
                                      &Lang::text_dsc_att_resi_darkness};
  static const std::string* stat[] = {&Lang::text_dsc_stat_resi_blind, &Lang::text_dsc_stat_resi_poison,
                                      &Lang::text_dsc_stat_resi_paralysis, &Lang::text_dsc_stat_resi_weak,
                                      &Lang::text_dsc_stat_resi_silence};
  // The range tests come before the n - 1 step, so no table is read outside its own length: seven
  // places for groups 1 and 2, five for group 3.
  if (g == 1 && n >= 1 && n <= 7) return *att[n - 1];
  if (g == 2 && n >= 1 && n <= 7) return *resi[n - 1];
  if (g == 3 && n >= 1 && n <= 5) return *stat[n - 1];
  return none;
}

}  // namespace

// Redraws the page last chosen; any number but 2 and 3 falls back to the basic page. It clears
// nothing, so the old page must be gone before the call.
void Board_hero_mc::draw_info_page() {
  if (info_page_num == 2)
    show_info_status();
  else if (info_page_num == 3)
    show_info_hero_skill();
  else
    show_info_base();
}

// A hero without a base row still gets the star plate, with empty texts for the number and the
// name.
void Board_hero_mc::draw_header(const c_hero& h) {
  const c_base_hero* k = Hero::row(h.idd);
  auto star = sp_info->add_child(std::make_shared<plat::Container>());
  star->name = "info_star";
  star->x = 10;
  star->y = 5;
  star->mouse_children = false;
  star->mouse_enabled = false;
  star->add_child(std::make_shared<plat::Picture>(Other_pic::star_pic, true));
  auto n = star->add_child(K::loose_text(Text::textfo20_whi, k ? std::to_string(k->star) : ""));
  n->name = "info_star_num";
  // Centres the number in a box 20 wide that starts at x 5: a number 10 wide lands at x 10.
  n->x = 5 + (20 - n->width()) / 2;
  n->y = 3;
  auto nm = sp_info->add_child(K::loose_text(Text::textfo20_whi, k ? k->namee : ""));
  nm->name = "info_name";
  nm->x = 40;
  nm->y = 5;
}

// An empty fn makes a cell that shows something but has no click handler, as the weapon and armor
// cells do.
void Board_hero_mc::page_tab(double x, double y, const std::string& nm, const plat::BitmapRef& icon,
                             std::function<void()> fn, bool stretch) {
  auto tab = sp_info->add_child(std::make_shared<plat::Container>());
  tab->name = nm;
  tab->x = x;
  tab->y = y;
  tab->mouse_children = false;
  auto plate = tab->add_child(std::make_shared<plat::Picture>(Game_prepare_pic::part_control_2_pic, true));
  // Without the plate picture the tab falls back to a 44 by 44 cell, and the hit shape added below
  // gives it an area to tap.
  const double pw = Game_prepare_pic::part_control_2_pic ? plate->width() : cell;
  const double ph = Game_prepare_pic::part_control_2_pic ? plate->height() : cell;
  if (!Game_prepare_pic::part_control_2_pic) tab->add_child(K::hit_shape(cell, cell));
  if (icon) {
    auto p = tab->add_child(std::make_shared<plat::Picture>(icon, true));
    p->name = "icon";
    // A stretched icon covers the whole plate; any other keeps its own size and is centred, so a
    // 30 wide icon on a 44 wide plate stands at x 7.
    if (stretch) {
      p->set_width(pw);
      p->set_height(ph);
    } else {
      p->x = (pw - p->width()) / 2;
      p->y = (ph - p->height()) / 2;
    }
  }
  if (fn) tab->on_click([fn = std::move(fn)](plat::Event&) { fn(); });
}

// ---------------------------------------------------------------- basic page

void Board_hero_mc::show_info_base() {
  // With no selected hero or no container the method leaves before the page number, the flag or
  // the sound is touched.
  const c_hero* hp = selected_hero();
  if (!hp || !sp_info) return;
  const c_hero& h = *hp;
  const c_base_hero* k = Hero::row(h.idd);
  // Remembered so that a later redraw, after a formation move or the skill board, opens the same
  // page again.
  info_page_num = 1;
  show_info_yn = true;
  Sud::play_sound(Sud::ok_sound);
  draw_header(h);

  // Read once for both the text and the add buttons below, so the two agree on how many points are
  // left.
  const double ap = plain(h.ap);
  auto ap_text = sp_info->add_child(std::make_shared<plat::TextField>(Text::textfo16_whi, "AP " + num(ap)));
  ap_text->set_auto_size(plat::TextField::AutoSize::left);
  ap_text->set_format(Text::textfo16_whi);
  ap_text->name = "base_9";
  ap_text->x = 190;
  ap_text->y = 12;
  ap_text->on_click([this](plat::Event&) { show_base_message(9); });

  const double lv = plain(h.lv);
  // Same order as the first four labels and as the list in abi_up, so one row number picks the
  // label, the value and the stat that a point raises.
  const std::vector<Masked>* stats[] = {&h.hp_arr, &h.atk_arr, &h.def_arr, &h.spd_arr};
  const std::string labels[] = {"HP:", "ATK:", "DEF:", "SPD:", Lang::text_attribute + ":", "Lv:", "Exp:", "SExp:"};
  for (int r = 1; r <= 8; ++r) {
    // Rows 1 to 4 form the left column and 5 to 8 the right one. Row 7 goes to x 190 and, with (7
    // - 1) % 4 = 2, to y 42 + 62 = 104.
    const double rx = r <= 4 ? 10 : 190;
    const double ry = row_y0 + ((r - 1) % 4) * row_pitch;
    auto row = sp_info->add_child(std::make_shared<plat::Container>());
    row->name = "base_" + std::to_string(r);
    row->x = rx;
    row->y = ry;
    row->mouse_children = false;
    row->add_child(K::hit_shape(row_w, row_h));
    auto label = row->add_child(K::loose_text(Text::textfo18_whi, labels[r - 1]));
    label->name = "label";
    label->y = 2;
    std::string value;
    if (r <= 4) value = Func::Loading_func.stat_text(*stats[r - 1]);
    if (r == 6) value = num(lv);
    // Experience held, then the threshold for the present level, joined by a slash.
    if (r == 7) value = num(plain(h.expp)) + "/" + num(Func::level_threshold(lv));
    if (r == 8) value = num(plain(h.sexp));
    if (r == 5) {
      auto icon =
          row->add_child(std::make_shared<plat::Picture>(table_pic(Att_pic::att_pic_arr, k ? k->att : 0), true));
      icon->name = "att_icon";
      icon->x = label->width() + 4;
      icon->y = 2;
    } else {
      // Rows 1 to 4 keep room at their end for the add button; a value
      // too long for the rest of the row after its label is set smaller.
      auto v = row->add_child(
          right_text(Text::textfo18_whi, value, label->x + label->width() + 2, r <= 4 ? row_w - 24 : row_w, 2));
      v->name = "value";
    }
    // r is captured by value, since the loop variable is gone by the time of a tap.
    row->on_click([this, r](plat::Event&) { show_base_message(r); });
  }
  // The add buttons lie beside the rows, not inside them: a tap on one
  // spends a point and opens no explanation.
  if (ap >= 1) {
    for (int r = 1; r <= 4; ++r) {
      // Added to sp_info after all the rows, so the button lies above the row it overlaps.
      auto add = sp_info->add_child(std::make_shared<plat::Picture>(Game_prepare_pic::btn_add_pic, true));
      add->name = "abi_" + std::to_string(r);
      // This gives x 160. The values of rows 1 to 4 end at 10 + 146 = 156, so the button does not
      // cover them.
      add->x = 10 + row_w - 20;
      add->y = row_y0 + (r - 1) * row_pitch + 4;
      add->on_click([this, r](plat::Event&) { abi_up(r); });
    }
  }

  // The foot row: special-attack tab, status tab, skill button, weapon, armor.
  page_tab(
      10, foot_y, "tab_hero_skill", table_pic(Sp_atk_icon_pic::sp_atk_icon_pic_arr, k ? k->sp_atk : 0),
      [this] { change_hero_skill(); }, true);
  page_tab(10 + foot_pitch, foot_y, "tab_status", Game_prepare_pic::hero_status_pic, [this] { change_status(); });
  page_tab(10 + 2 * foot_pitch, foot_y, "btn_skill", Game_prepare_pic::hero_skill_pic, [this] { change_skill(); });
  // The hero keeps the weapon's number, not its place. find_no turns it into a place in
  // weapon_arr, and without one the cell stays a bare plate with no value.
  const int wi = h.weapon > 0 ? Weapon::find_no(h.weapon) : 0;
  page_tab(10 + 3 * foot_pitch, foot_y, "cell_weapon",
           wi > 0 ? table_pic(Weapon_pic::weapon_pic_arr, Weapon::weapon_arr[static_cast<size_t>(wi)].idd) : nullptr,
           {});
  if (wi > 0) {
    // The attack value stands in the cell's lower right corner, between x 160 and 204 at y 192,
    // and is added after the cell so that it lies over the icon.
    auto t = right_text(Text::textfo16_whi, std::to_string(Weapon::weapon_arr[static_cast<size_t>(wi)].atk),
                        10 + 3 * foot_pitch, 10 + 3 * foot_pitch + cell, foot_y + cell - 20);
    t->name = "weapon_value";
    sp_info->add_child(t);
  }
  // The armor follows the same rule as the weapon, one place further right and with its defence as
  // the value.
  const int ai = h.armor > 0 ? Armor::find_no(h.armor) : 0;
  page_tab(10 + 4 * foot_pitch, foot_y, "cell_armor",
           ai > 0 ? table_pic(Armor_pic::armor_pic_arr, Armor::armor_arr[static_cast<size_t>(ai)].idd) : nullptr, {});
  if (ai > 0) {
    auto t = right_text(Text::textfo16_whi, std::to_string(Armor::armor_arr[static_cast<size_t>(ai)].def),
                        10 + 4 * foot_pitch, 10 + 4 * foot_pitch + cell, foot_y + cell - 20);
    t->name = "armor_value";
    sp_info->add_child(t);
  }
  // The button exists only in release mode 1, and release_check tests that mode again when it is
  // tapped.
  if (release_mode_type == 1) {
    auto b = sp_info->add_child(std::make_shared<plat::Container>());
    b->name = "btn_release_check";
    b->x = 265;
    b->y = foot_y + 7;
    b->mouse_children = false;
    auto plate = b->add_child(std::make_shared<plat::Picture>(Game_prepare_pic::part_control_1_pic, true));
    auto cap = b->add_child(K::loose_text(Text::textfo18_whi, Lang::text_release_check));
    cap->name = "caption";
    const double pw = Game_prepare_pic::part_control_1_pic ? plate->width() : 90;
    const double ph = Game_prepare_pic::part_control_1_pic ? plate->height() : 30;
    cap->x = (pw - cap->width()) / 2;
    cap->y = (ph - cap->height()) / 2;
    b->on_click([this](plat::Event&) { release_check(); });
  }
}

void Board_hero_mc::show_base_message(int n) {
  // Explanations take no guard: the notice covers the board while it is open.
  Message_free::global()->show_message(base_dsc(n));
}

void Board_hero_mc::abi_up(int n) {
  // The guard is tested before the hero is looked up, so a tap that comes while check_open_yn is
  // closed changes nothing.
  Tap_guard guard(check_open_yn);
  if (!guard || fun_on != Run::running) return;
  c_hero* h = selected_hero();
  // A stale tap (a second one in the same frame, or after the last point)
  // spends nothing.
  if (!h || n < 1 || n > 4 || plain(h->ap) < 1) return;
  Sud::play_sound(Sud::happen_sound);
  std::vector<Masked>* stats[] = {&h->hp_arr, &h->atk_arr, &h->def_arr, &h->spd_arr};
  std::vector<Masked>& L = *stats[n - 1];
  // Spent points are kept in place 1 of the stat's list. A list too short to have that place is
  // widened to five, the length reset_formation_layer also expects.
  if (L.size() < 2) L.resize(5);
  // One point is worth 10 HP but only 1 of the other three: HP points of 30 become 40, attack
  // points of 3 become 4.
  L[1] = Func::Loading_func.set_value(plain(L[1]) + (n == 1 ? 10 : 1));
  clear_info();
  h->ap = Func::Loading_func.set_value(plain(h->ap) - 1);
  // The working list replaces the one the hero was picked from before the redraw and the save,
  // once both the stat and the AP have changed.
  list_of(point_arr) = Func::clone(Hero::temp_hero_arr);
  // The redraw reads the AP again, so the add buttons are gone after the last point.
  show_info_base();
  Data::Save_game(Data::now_data);
}

void Board_hero_mc::change_hero_skill() {
  Tap_guard guard(check_open_yn);
  if (!guard || fun_on != Run::running) return;
  // The show methods only add children; without this the new page would be drawn over the old one.
  clear_info();
  show_info_hero_skill();
}

void Board_hero_mc::change_status() {
  Tap_guard guard(check_open_yn);
  if (!guard || fun_on != Run::running) return;
  clear_info();
  show_info_status();
}

void Board_hero_mc::change_base() {
  Tap_guard guard(check_open_yn);
  if (!guard || fun_on != Run::running) return;
  clear_info();
  show_info_base();
}

// ---------------------------------------------------------------- status and special-attack pages

void Board_hero_mc::show_info_status() {
  // The same early exit as on the basic page: page number and flag stay as they were when there is
  // nobody to show.
  const c_hero* hp = selected_hero();
  if (!hp || !sp_info) return;
  const c_hero& h = *hp;
  info_page_num = 2;
  show_info_yn = true;
  Sud::play_sound(Sud::ok_sound);
  draw_header(h);
  // Nineteen cells in four columns filled top to bottom: attribute power
  // 1..7, attribute resistance 1..7, status resistance 1..5; the basic tab
  // takes the fifth place of the first column.
  struct Cell_def {
    int g, n;
  };
  std::vector<Cell_def> cells;
  for (int n = 1; n <= 7; ++n) cells.push_back({1, n});
  for (int n = 1; n <= 7; ++n) cells.push_back({2, n});
  for (int n = 1; n <= 5; ++n) cells.push_back({3, n});
  int place = 0;
  for (const Cell_def& c : cells) {
    // Attribute powers 1 to 4 take places 0 to 3, and the fifth moves on to place 5, the top of
    // the second column.
    if (place == 4) ++place;  // the basic tab's place
    // Nineteen cells and the skipped place fill 4 by 5 exactly: the last cell gets place 19, so
    // column 3, row 4, at x 280 and y 178.
    const int col = place / 5, row = place % 5;
    ++place;
    auto cellc = sp_info->add_child(std::make_shared<plat::Container>());
    cellc->name = "stat_" + std::to_string(c.g) + "_" + std::to_string(c.n);
    cellc->x = 10 + col * 90;
    cellc->y = 42 + row * 34;
    cellc->mouse_children = false;
    cellc->add_child(K::hit_shape(84, 32));
    plat::BitmapRef icon;
    double v = 0;
    if (c.g == 1) {
      icon = table_pic(Att_pic::att_pic_arr, c.n);
      v = layer(h.att_arr, static_cast<size_t>(c.n));
    } else if (c.g == 2) {
      icon = table_pic(Att_resi_pic::att_resi_pic_arr, c.n);
      v = layer(h.resi_att_arr, static_cast<size_t>(c.n));
    } else {
      // Each entry of this table is itself a list with the icon at place 1, so both lengths are
      // checked before it is read.
      const auto& t = Stat_resi_pic::stat_resi_pic_arr;
      if (c.n < static_cast<int>(t.size()) && t[static_cast<size_t>(c.n)].size() > 1)
        icon = t[static_cast<size_t>(c.n)][1];
      v = layer(h.resi_stat_arr, static_cast<size_t>(c.n));
    }
    auto ic = cellc->add_child(std::make_shared<plat::Picture>(icon, true));
    ic->name = "icon";
    // The value is rounded to a whole number first, 12.5 to 13, then fitted between the icon and
    // the cell's right edge at 84.
    auto val = cellc->add_child(right_text(Text::textfo20_whi, num(plat::round_half_up(v)), ic->width() + 2, 84, 2));
    val->name = "value";
    // Copied out because c refers into the local cells list, which no longer exists when the tap
    // comes.
    const int g = c.g, n = c.n;
    cellc->on_click([this, g, n](plat::Event&) { show_stat_message(g, n); });
  }
  // Stands at y 172 in the first column, the place the loop skipped.
  page_tab(10, 42 + 4 * 34 - 6, "tab_basic", Game_prepare_pic::hero_basic_pic, [this] { change_base(); });
}

void Board_hero_mc::show_stat_message(int g, int n) { Message_free::global()->show_message(stat_dsc(g, n)); }

void Board_hero_mc::show_info_hero_skill() {
  const c_hero* hp = selected_hero();
  if (!hp || !sp_info) return;
  info_page_num = 3;
  show_info_yn = true;
  Sud::play_sound(Sud::ok_sound);
  // The hero info block as the team board draws it: star and name in the
  // header, then the special attack's lines.
  auto block = sp_info->add_child(std::make_shared<Hero_info_mc>(hp->idd, Hero_info_mc::team_board));
  // The block only shows the hero; with both switches off it takes no taps itself.
  block->mouse_enabled = false;
  block->mouse_children = false;
  page_tab(10, foot_y, "tab_basic", Game_prepare_pic::hero_basic_pic, [this] { change_base(); });
}

// ---------------------------------------------------------------- skill board

void Board_hero_mc::change_skill() {
  // Swaps the page and the team column for the skill board. board_skill_process ends that state,
  // and the last branch below undoes it when no view was made.
  Tap_guard guard(check_open_yn);
  if (!guard || fun_on != Run::running) return;
  clear_info();
  clear_team();
  Sud::play_sound(Sud::ok_sound);
  Loading_board_skill_mc = make_skill_board(point_arr, point_order);
  if (Loading_board_skill_mc.view) {
    add_child(Loading_board_skill_mc.view);
    // The id is kept so that clear_skill_board can take this handler off again.
    skill_frame_id_ = on_frame([this] { board_skill_process(); });
    start_skill_yn = true;
  } else {
    // Nothing opened: the page and the column come back as they were.
    show_info_base();
    show_team();
  }
}

void Board_hero_mc::board_skill_process() {
  if (!Loading_board_skill_mc.view) return;
  // Polled every frame; the board stays up until its run state reads 2. The callable is tested
  // before it is called.
  if (!Loading_board_skill_mc.run_state || Loading_board_skill_mc.run_state() != 2) return;
  clear_skill_board();
  end_skill_yn = true;
  // The skill board was given a list and a place in it, so the working copy is taken afresh from
  // that list before the page is drawn.
  Hero::temp_hero_arr = Func::clone(list_of(point_arr));
  draw_info_page();
  show_team();
}

// Works with nothing open too: the id is then 0 and the view empty. The parent test keeps
// remove_child from being asked for a view that is no longer a child here.
void Board_hero_mc::clear_skill_board() {
  if (skill_frame_id_) off(skill_frame_id_);
  skill_frame_id_ = 0;
  if (Loading_board_skill_mc.view && Loading_board_skill_mc.view->parent() == this)
    remove_child(Loading_board_skill_mc.view);
  // A fresh value drops the view and its run_state together, which makes board_skill_process
  // return at its first test.
  Loading_board_skill_mc = Skill_board{};
}
