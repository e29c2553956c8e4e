// A hero's skill board: the full-screen list of his passive skills, where skills are levelled with skill experience and
// removed for skill-experience items.
#include "boards/board_skill_mc.hpp"

#include <cmath>
#include <cstdio>

#include "boards/board_hero_mc.hpp"
#include "boards/board_kit.hpp"
#include "boards/board_mc.hpp"
#include "formats/text.hpp"
#include "heroes/func.hpp"
#include "heroes/hero.hpp"
#include "heroes/skill.hpp"
#include "localisation/lang.hpp"
#include "pictures/game_prepare_pic.hpp"
#include "pictures/other_pic.hpp"
#include "platform/build.hpp"
#include "platform/numbers.hpp"
#include "records/c_base_skill.hpp"
#include "records/c_hero.hpp"
#include "records/run_state.hpp"
#include "save/data.hpp"
#include "ui/message_free.hpp"
#include "ui/message_many.hpp"
#include "ui/sud.hpp"
#include "ui/tap_guard.hpp"

using K = Board_kit;

namespace {

constexpr double info_h = 160;  // the info panel across the top
constexpr double cell_w = 290;
constexpr double cell_h = 26;
// Cells run left to right, two to a row: the first at x 20, y 190, its neighbour at x 330, the
// next row at y 218. With cells 290 wide and 26 high, this leaves gaps of 20 and 2 pixels, so
// changing either cell size means changing these steps too.
constexpr Paged_grid::Cells cells{2, 20, 190, 310, 28};  // rows of two

// A tap area: an invisible rectangle that takes the hits, with the picture on it.
plat::ContainerRef add_button(const plat::ContainerRef& parent, const std::string& name, const plat::BitmapRef& pic,
                              double x, double y, double w, double h) {
  auto b = parent->add_child(std::make_shared<plat::Container>());
  b->name = name;
  b->x = x;
  b->y = y;
  b->add_child(std::make_shared<plat::Shape>(0, 0, w, h, 0x000000, 0.0))->name = name + "_area";
  auto p = b->add_child(std::make_shared<plat::Picture>(pic, true));
  p->name = name + "_pic";
  // The picture takes no hits, so the rectangle alone sets the size of the tap area, whatever the
  // size of the bitmap.
  p->mouse_enabled = false;
  return b;
}

// Pads to three digits, so skill 7 becomes skill_007. A cell and the level-up button inside it
// carry the same name.
std::string index_name(int i) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "skill_%03d", i);
  return buf;
}

// Drops the listeners of the container itself, not those of its children, so callers clear the
// contents first. A null reference is left alone, which makes a second call harmless.
void take_down(plat::ContainerRef& c) {
  if (!c) return;
  c->off_all();
  if (auto* p = c->parent()) p->remove_child(c.get());
  c.reset();
}

}  // namespace

// The list number picks the team or the hero list (see hero_list), and the index counts heroes
// from 1. Each handler then edits a working copy in Hero::temp_hero_arr, writes it back to the
// live list, redraws from that and saves.
Board_skill_mc::Board_skill_mc(int list, int index) : point_arr(list), point_order(index) {
  name = "Board_skill_mc";
  fun_on = Run::running;
  check_open_yn = true;
  point_skill = 0;
  skill_page_num = 1;

  // The background covers the whole stage and takes every tap beneath it.
  sp_bg = add_child(std::make_shared<plat::Container>());
  sp_bg->name = "sp_bg";
  sp_bg->add_child(std::make_shared<plat::Shape>(0, 0, Build::s_width, Build::s_height, 0x000000))->name = "cover_mc";
  sp_bg->add_child(std::make_shared<plat::Picture>(Other_pic::world_map_pic, true))->name = "world_map";
  info_board_mc = sp_bg->add_child(std::make_shared<plat::Picture>(Game_prepare_pic::part_info_full_width_pic, true));
  info_board_mc->name = "part_info_full_width";
  content_board_mc =
      sp_bg->add_child(std::make_shared<plat::Picture>(Game_prepare_pic::part_content_full_width_pic, true));
  content_board_mc->name = "part_content_full_width";
  content_board_mc->y = info_h;

  sp_info = add_child(std::make_shared<plat::Container>());
  sp_info->name = "sp_info";
  sp_content = add_child(std::make_shared<plat::Container>());
  sp_content->name = "sp_content";

  // show_board draws the info panel before show_content refreshes the copy, so the copy has to be
  // filled here first.
  take_working_copy();
  show_board();

  Board_mc::hint_once(3);
}

Board_skill_mc::~Board_skill_mc() { off_all(); }

// ---------------------------------------------------------------- rules

int Board_skill_mc::lv_up_cost(int lv) { return (lv + 1) * (lv + 1) * 10; }

// Adds up what the levels from 1 to lv cost, takes a tenth, halves it and rounds half up, with at
// least 1 as the result. Level 4 gives 40 + 90 + 160 = 290, then 29, then 14.5, so 15; the
// devourer bonus makes that 22.5, so 23. Level 1 has cost nothing and still gives 1, or 2 with the
// bonus.
int Board_skill_mc::remove_refund(int lv, bool devourer) {
  double s = 0;
  for (int j = 1; j <= lv - 1; ++j) s += 10.0 * (j + 1) * (j + 1);
  double m = std::floor(s / 10);
  m = plat::round_half_up(m / 2);
  if (m <= 0) m = 1;
  if (devourer) m = plat::round_half_up(m * 1.5);
  return plat::to_int(m);
}

void Board_skill_mc::item_refund(int n, int a, int b, int c) {
  // The same rule as a release's refund: one implementation for both boards.
  Board_hero_mc::item_refund(n, a, b, c);
}

// Shows at most one decimal and drops it when it is zero: 2.25 becomes 2.3 and 3.04 becomes 3. The
// last test keeps a negative zero from being shown with its sign.
std::string Board_skill_mc::value_text(double v) {
  const double r = plat::round_half_up(v * 10) / 10;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1f", r);
  std::string s = buf;
  if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
  if (s == "-0") s = "0";
  return s;
}

// Skills with sort_own 0 grow with their level, the others have a fixed value. With num 1.5, level
// 4, app_plus_yn 1 and app_count 2 the text ends in ": +6%". A fixed skill whose num is 0 gives an
// empty text, on which show_info leaves out the effect line and the next-level line.
std::string Board_skill_mc::effect_text(const c_base_skill& s, int lv) {
  if (s.sort_own != 0 && s.num == 0) return {};
  const double v = s.sort_own == 0 ? lv * s.num : s.num;
  const char* sign = s.app_plus_yn == 1 ? ": +" : s.app_plus_yn == 2 ? ": -" : ": ";
  return Lang::text_effect + sign + value_text(v) + (s.app_count == 2 ? "%" : "");
}

// Empty for skills that have no levels and from level 10 on; level 9 is the last that announces a
// next value.
std::string Board_skill_mc::next_text(const c_base_skill& s, int lv) {
  if (s.sort_own != 0 || lv >= 10) return {};
  return "Next: +" + value_text((lv + 1) * s.num) + (s.app_count == 2 ? "%" : "");
}

// ---------------------------------------------------------------- hero access

std::vector<c_hero>* Board_skill_mc::hero_list() const {
  // These are the live lists, not copies. For any other list number the result is null, and then
  // both copying and writing back do nothing.
  if (point_arr == 1) return &Hero::team_arr;
  if (point_arr == 2) return &Hero::hero_arr;
  return nullptr;
}

// Index 0 is never a hero, so it is refused along with indexes past the end. The pointer leads
// into the working copy and goes stale as soon as take_working_copy replaces that list, so fetch
// it again after show_content.
c_hero* Board_skill_mc::work_hero() const {
  if (point_order < 1 || point_order >= static_cast<int>(Hero::temp_hero_arr.size())) return nullptr;
  return &Hero::temp_hero_arr[static_cast<std::size_t>(point_order)];
}

// Entry 0 of skill_arr is not a skill, hence the minus 1. A missing hero or an empty array counts
// as no skills.
int Board_skill_mc::skill_count() const {
  const c_hero* h = work_hero();
  return h && !h->skill_arr.empty() ? static_cast<int>(h->skill_arr.size()) - 1 : 0;
}

// Levels, experience and skill limits are stored in the form that Func's set_value makes, so they
// are read through get_value and not directly. An index out of range gives level 0.
int Board_skill_mc::skill_level(int index) const {
  const c_hero* h = work_hero();
  if (!h || index < 1 || index > skill_count()) return 0;
  return plat::to_int(Func::Loading_func.get_value(h->skill_arr[static_cast<std::size_t>(index)].lv));
}

// Replaces the whole working copy, so edits not yet written back are lost and pointers into it
// become invalid.
void Board_skill_mc::take_working_copy() {
  if (auto* l = hero_list()) Hero::temp_hero_arr = Func::clone(*l);
}

// Must run after the edits and before show_content, which copies the live list again and would
// otherwise discard them.
void Board_skill_mc::write_back() {
  if (auto* l = hero_list()) *l = Func::clone(Hero::temp_hero_arr);
}

// ---------------------------------------------------------------- drawing

void Board_skill_mc::show_board() {
  show_info();
  show_content();
}

// The close button is drawn in every case; the details and the remove button follow only when
// point_skill names an existing skill. Callers can therefore empty the panel by setting
// point_skill to 0 first.
void Board_skill_mc::show_info() {
  clear_info();
  sp_cancel = add_button(sp_info, "btn_cancel_x", Game_prepare_pic::btn_cancel_x_pic, Build::s_width - 35, 5, 30, 30);
  sp_cancel->on_click([this](plat::Event&) { leave_active(); });

  const c_hero* h = work_hero();
  if (point_skill < 1 || !h || point_skill > skill_count()) return;
  const c_skill& sk = h->skill_arr[static_cast<std::size_t>(point_skill)];
  const c_base_skill* row = Skill::row(sk.idd);
  const int lv = skill_level(point_skill);

  if (row) {
    auto star = sp_info->add_child(std::make_shared<plat::Picture>(Other_pic::star_pic, true));
    star->name = "star_pic";
    star->mouse_enabled = false;
    star->x = 15;
    star->y = 10;
    auto star_text = K::add_text(sp_info, Text::textfo20_whi, std::to_string(row->star), 15, 12, "star_text");
    // Centres the number in a width of 30 pixels from x 15: a text 20 wide starts at 20.
    star_text->x = 15 + (30 - star_text->width()) / 2;
    K::add_text(sp_info, Text::textfo20_whi, row->namee, 55, 12, "skill_name");
    const std::string dsc = sk.idd >= 1 && sk.idd < static_cast<int>(Lang::skill_dsc_arr.size())
                                ? Lang::skill_dsc_arr[static_cast<std::size_t>(sk.idd)]
                                : std::string();
    K::add_text(sp_info, Text::textfo18_whi, dsc, 15, 46, "skill_dsc", Build::s_width - 30);
    const std::string eff = effect_text(*row, lv);
    if (!eff.empty()) {
      auto e = K::add_text(sp_info, Text::textfo18_whi, eff, 15, 122, "effect_text");
      const std::string next = next_text(*row, lv);
      if (!next.empty()) K::add_text(sp_info, Text::textfo18_whi, next, e->x + e->width() + 20, 122, "next_text");
    }
  }

  // Stands outside the test on row, so a skill without a catalogue row can still be removed
  // although no texts are shown for it.
  sp_remove =
      add_button(sp_info, "btn_remove", Game_prepare_pic::part_control_1_pic, Build::s_width - 100, 122, 90, 30);
  auto cap = K::add_text(sp_remove, Text::textfo18_whi, Lang::text_remove, 0, 3, "btn_remove_text");
  cap->x = (90 - cap->width()) / 2;
  sp_remove->on_click([this](plat::Event&) { sell_skill(); });
}

void Board_skill_mc::show_content() {
  clear_content();
  // Drawing starts from the live list, so the pointers below are fetched after this call.
  take_working_copy();
  const c_hero* h = work_hero();
  const double sexp = h ? Func::Loading_func.get_value(h->sexp) : 0;
  const int count = skill_count();

  K::add_text(sp_content, Text::textfo16_whi, "SEXP " + value_text(sexp), 20, info_h + 6, "sexp_text");
  const std::string max_text = h ? value_text(Func::Loading_func.get_value(h->max_skill_num)) : "0";
  auto count_text = K::add_text(sp_content, Text::textfo18_whi, std::to_string(count) + "/" + max_text, 0, info_h + 4,
                                "skill_count_text");
  count_text->x = Build::s_width - 20 - count_text->width();

  // Entry 0 stays null so that cells count from 1. Buttons are appended only for skills that can
  // be levelled now, so an index into skill_btn_arr does not match one into skill_cell_arr.
  skill_cell_arr.assign(1, nullptr);
  skill_btn_arr.assign(1, nullptr);
  for (int k = 1; k <= per_skill_page_num; ++k) {
    const int i = Paged_grid{skill_page_num, per_skill_page_num}.index_of(k);
    // The first position past the last skill ends the page, so a page that is not full simply has
    // fewer cells.
    if (i > count || !h) break;
    const c_skill& sk = h->skill_arr[static_cast<std::size_t>(i)];
    const c_base_skill* row = Skill::row(sk.idd);
    const int lv = skill_level(i);
    const double x = cells.x(k);
    const double y = cells.y(k);

    auto cell = sp_content->add_child(std::make_shared<plat::Container>());
    cell->name = index_name(i);
    cell->x = x;
    cell->y = y;
    cell->add_child(std::make_shared<plat::Shape>(0, 0, cell_w, cell_h, 0x000000, 0.3))->name = "cell_area";
    K::add_text(cell, Text::textfo14_whi, row ? row->namee : std::string(), 4, 4, "cell_name");
    if (row && row->sort_own == 0) {
      K::add_text(cell, Text::textfo14_whi, "Lv " + std::to_string(lv), 150, 4, "cell_lv");
      // Level 10 is the top, so it shows neither cost nor button. Below it the cost is always
      // shown, but the button appears only when the experience covers it: level 3 needs 160.
      if (lv <= 9) {
        const int cost = lv_up_cost(lv);
        K::add_text(cell, Text::textfo14_whi, std::to_string(cost), 195, 4, "cell_cost");
        if (sexp >= cost) {
          auto btn = add_button(cell, index_name(i), Game_prepare_pic::btn_lv_up_pic, cell_w - 42, 3, 40, 20);
          // The tap levels the skill and then, as the cell beneath it, selects it.
          btn->on_click([this, i](plat::Event& e) {
            // Without this the tap would also reach the cell's own handler and select the skill
            // twice.
            e.stop_propagation();
            skill_lv_up(i);
            show_skill_info(i);
          });
          skill_btn_arr.push_back(btn);
        }
      }
    }
    cell->on_click([this, i](plat::Event&) { show_skill_info(i); });
    skill_cell_arr.push_back(cell);
  }

  // The arrows are 20 wide and start 60 left and 40 right of the middle, so both end 40 pixels
  // from it, with the page number centred between them.
  const double ay = Build::s_height - 28;
  sp_arrow_l =
      add_button(sp_content, "arrow_l_s", Game_prepare_pic::arrow_l_s_pic, Build::s_width / 2.0 - 60, ay, 20, 20);
  sp_arrow_l->on_click([this](plat::Event&) { skill_min_page(); });
  auto page = K::add_text(sp_content, Text::textfo18_whi, std::to_string(skill_page_num), 0, ay - 2, "page_text");
  page->x = Build::s_width / 2.0 - page->width() / 2;
  sp_arrow_r =
      add_button(sp_content, "arrow_r_s", Game_prepare_pic::arrow_r_s_pic, Build::s_width / 2.0 + 40, ay, 20, 20);
  sp_arrow_r->on_click([this](plat::Event&) { skill_add_page(); });
}

// Both buttons are direct children of sp_info, so one pass over the children removes their
// listeners.
void Board_skill_mc::clear_info() {
  if (!sp_info) return;
  for (const auto& c : sp_info->children()) c->off_all();
  sp_info->remove_children();
  sp_cancel.reset();
  sp_remove.reset();
}

void Board_skill_mc::clear_content() {
  if (!sp_content) return;
  // Exactly what the last drawing made: cells (their buttons go with them),
  // arrows and texts.
  for (auto& b : skill_btn_arr)
    if (b) b->off_all();
  for (auto& c : skill_cell_arr)
    if (c) c->off_all();
  // The level-up buttons sit inside the cells and are not reached by this pass, which is why they
  // have their own above. This one covers the arrows.
  for (const auto& c : sp_content->children()) c->off_all();
  sp_content->remove_children();
  skill_cell_arr.assign(1, nullptr);
  skill_btn_arr.assign(1, nullptr);
  sp_arrow_l.reset();
  sp_arrow_r.reset();
}

void Board_skill_mc::clear_screen() {
  // The contents go first, because both calls need their containers, which take_down then resets.
  clear_info();
  clear_content();
  take_down(sp_info);
  take_down(sp_content);
  if (sp_bg) sp_bg->remove_children();
  take_down(sp_bg);
  info_board_mc.reset();
  content_board_mc.reset();
  remove_children();
  off_all();
}

// ---------------------------------------------------------------- handlers

void Board_skill_mc::show_skill_info(int index) {
  Tap_guard guard(check_open_yn);
  if (!guard) return;
  // The old details come down before point_skill changes. An index that names no skill clears the
  // selection without a sound, and show_info then draws only the close button.
  clear_info();
  point_skill = index;
  if (point_skill >= 1 && point_skill <= skill_count()) {
    Sud::play_sound(Sud::ok_sound);
  } else {
    point_skill = 0;
  }
  show_info();
}

void Board_skill_mc::skill_lv_up(int index) {
  Tap_guard guard(check_open_yn);
  if (!guard) return;
  c_hero* h = work_hero();
  if (!h || index < 1 || index > skill_count()) return;
  const c_skill& sk = h->skill_arr[static_cast<std::size_t>(index)];
  const c_base_skill* row = Skill::row(sk.idd);
  const int lv = skill_level(index);
  const int cost = lv_up_cost(lv);
  // A stale tap (a second tap in one frame) must not overspend or pass level 10.
  if (!row || row->sort_own != 0 || lv < 1 || lv > 9 || Func::Loading_func.get_value(h->sexp) < cost) return;

  Sud::play_sound(Sud::happen_sound);
  clear_content();
  if (point_skill > 0) clear_info();
  const int idd = sk.idd;
  const Func& f = Func::Loading_func;
  h = work_hero();  // the working copy is unchanged by taking the list down
  h->sexp = f.set_value(f.get_value(h->sexp) - cost);
  // The effect of the old level is taken off before the new one is put on further down; leaving
  // out this step would count the skill twice. Both calls are given their level explicitly, so the
  // entry can be changed between them.
  f.count_skill_abi(2, point_order, idd, lv);
  {
    c_skill& s = work_hero()->skill_arr[static_cast<std::size_t>(index)];
    // Going from level 3 to 4 with a num of 1.5 stores level 4 and an effect of 6, and the hero
    // has paid 160 experience above.
    s.lv = f.set_value(lv + 1);
    s.num = f.set_value(plat::to_int((lv + 1) * row->num));
  }
  f.count_skill_abi(1, point_order, idd, lv + 1);
  // First the live list, then the redraw that copies from it, and the save last.
  write_back();
  show_content();
  if (point_skill > 0) show_info();
  Data::Save_game(Data::now_data);
}

void Board_skill_mc::sell_skill() {
  Tap_guard guard(check_open_yn);
  if (!guard) return;
  c_hero* h = work_hero();
  if (!h || point_skill < 1 || point_skill > skill_count()) return;
  Sud::play_sound(Sud::money_sound);

  const Func& f = Func::Loading_func;
  // Id and level are read before the erase, after which this index would mean the next skill.
  const int idd = h->skill_arr[static_cast<std::size_t>(point_skill)].idd;
  const int lv = skill_level(point_skill);
  // The effect comes off while the skill is still in the list, and before the refund reads the
  // devourer flag.
  f.count_skill_abi(2, point_order, idd, lv);
  // The devourer flag as the removal has left it: removing the devourer
  // skill itself gets no bonus.
  item_refund(remove_refund(lv, work_hero()->devourer), 4, 5, 6);
  Message_free::global()->show_message(Lang::text_get_remove_item);

  auto& skills = work_hero()->skill_arr;
  // No offset is needed, since point_skill already counts from 1 past the unused entry 0. Later
  // skills move down by one.
  skills.erase(skills.begin() + point_skill);

  clear_info();
  clear_content();
  // Cleared before show_info, which would otherwise show the skill that moved into the freed
  // place.
  point_skill = 0;
  write_back();
  show_info();
  show_content();
  Data::Save_game(Data::now_data);
}

void Board_skill_mc::skill_min_page() { turn_skill_page(-1); }

void Board_skill_mc::skill_add_page() { turn_skill_page(1); }

// A turn clears the selection; the details are drawn again, empty, only when
// there was one.
void Board_skill_mc::turn_skill_page(int step) {
  // Both callbacks hold a reference to this local, so they must run before turn returns. The first
  // notes whether there was a selection, the second acts on it.
  bool had = false;
  Paged_grid::turn(
      check_open_yn, skill_page_num, per_skill_page_num, skill_count(), step,
      [this, &had] {
        had = point_skill > 0;
        if (had) clear_info();
        clear_content();
      },
      [this, &had] {
        show_content();
        if (had) {
          // Has to come before show_info, or the old selection's details would be drawn again.
          point_skill = 0;
          show_info();
        }
      });
}

void Board_skill_mc::leave_active() {
  // Makes a second call do nothing, whether it comes from the close button or from elsewhere.
  // Nothing is saved here because each change was saved when it was made.
  if (fun_on == Run::finished) return;
  Sud::play_sound(Sud::system_sound);
  clear_screen();
  // Set last, so the board reports itself finished only once its display is down. It does not
  // remove itself from its parent here.
  fun_on = Run::finished;
}
