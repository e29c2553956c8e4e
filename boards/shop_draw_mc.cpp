// The draw overlay: pools and star bands, the summon circle, the roulette, the roll, the rise and the result pages.
#include "boards/shop_draw_mc.hpp"

#include "adventure/hero_info_mc.hpp"
#include "boards/board_kit.hpp"
#include "boards/effect_line.hpp"
#include "formats/text.hpp"
#include "heroes/hero.hpp"
#include "heroes/skill.hpp"
#include "localisation/lang.hpp"
#include "pictures/animate_pic.hpp"
#include "pictures/game_prepare_pic.hpp"
#include "pictures/other_pic.hpp"
#include "platform/build.hpp"
#include "platform/glow_filter.hpp"
#include "platform/random.hpp"
#include "records/run_state.hpp"
#include "ui/box_kit.hpp"
#include "ui/hero_mc.hpp"
#include "ui/sud.hpp"
#include "ui/tap_guard.hpp"

using K = Board_kit;

namespace {

// Runs one draw from the summon circle to the result pages as a chain of timers and frame
// handlers. The constructor prepares the pool and star bands and starts the circle; after a wait
// the roulette shows random pool members, which have no bearing on the outcome. STOP starts a
// countdown whose last step rolls gain_idd_arr and raises done_yn. After a second wait the header
// rises and the pages open. Each stage uses what the one before built, so their order matters, and
// the handlers do nothing unless fun_on is running.
const plat::GlowFilter black_outline{0x000000, 1.0, 2, 2, 10};

constexpr double board_w = 400, board_h = 150;  // board_1_pic
constexpr double btn_w = 140, btn_h = 45;       // btn_black_pic

}  // namespace

// ---------------------------------------------------------------- tables

std::vector<int> Shop_draw_mc::pool_of(int kind, int grade) {
  // The placeholder lets a 1-based roll over size() - 1 index the pool directly. A pool of size 1
  // therefore means nothing can be drawn, which callers test for before rolling.
  std::vector<int> pool{0};
  if (kind == 1) {
    for (std::size_t i = 1; i < Skill::base_skill_arr.size(); ++i) {
      const c_base_skill& s = Skill::base_skill_arr[i];
      if (s.idd < 1 || s.draw_yn != 1) continue;
      // The gem grade leaves out the stars that bands_of gives no share at that grade. Change the
      // two together, or a star could be rolled that has no member in the pool.
      if (grade == 2 && (s.star < 2 || s.star > 5)) continue;
      pool.push_back(s.idd);
    }
  } else {
    for (std::size_t i = 1; i < Hero::base_hero_arr.size(); ++i) {
      const c_base_hero& h = Hero::base_hero_arr[i];
      if (h.idd < 1 || h.sortt != 2) continue;
      if (grade == 2 && h.star != 2 && h.star != 3) continue;
      pool.push_back(h.idd);
    }
  }
  return pool;
}

// Each entry is the upper end of a star's share, so the chance is the difference from the entry
// before. For gem grade books that is 0, 30, 30, 30 and 10 percent for stars 1 to 5; for coin
// grade heroes 70, 29 and 1. Entries must not fall, and the last must be 100 to cover every roll.
std::vector<int> Shop_draw_mc::bands_of(int kind, int grade) {
  if (kind == 1) return grade == 2 ? std::vector<int>{0, 0, 30, 60, 90, 100} : std::vector<int>{0, 30, 60, 85, 99, 100};
  return grade == 2 ? std::vector<int>{0, 0, 85, 100} : std::vector<int>{0, 70, 99, 100};
}

// The lower end is exclusive and the upper inclusive, so a star whose two ends are equal can't be
// hit. With {0, 0, 30, 60, 90, 100} a roll of 30 gives star 2 and 31 gives star 3.
int Shop_draw_mc::star_of_roll(const std::vector<int>& bands, int r) {
  const int top = static_cast<int>(bands.size()) - 1;
  for (int s = 1; s <= top; ++s)
    if (bands[static_cast<std::size_t>(s - 1)] < r && r <= bands[static_cast<std::size_t>(s)]) return s;
  return r <= 0 ? 1 : (top >= 1 ? top : 1);
}

// An unknown skill id gives star 0, which matches no rolled star, since those start at 1.
int Shop_draw_mc::member_star(int kind, int idd) {
  if (kind == 1) {
    const c_base_skill* s = Skill::row(idd);
    return s ? s->star : 0;
  }
  return Hero::star_of(idd);
}

// The star is rolled first, so the number of members a star has doesn't change that star's chance,
// only the chance of each member within it. A pool holding just the placeholder returns 0.
int Shop_draw_mc::roll_one(int kind, const std::vector<int>& pool, const std::vector<int>& bands) {
  if (pool.size() < 2) return 0;
  const int star = star_of_roll(bands, plat::Random::roll(100));
  std::vector<int> candidates;
  for (std::size_t i = 1; i < pool.size(); ++i)
    if (member_star(kind, pool[i]) == star) candidates.push_back(pool[i]);
  // Every star a band can give has members with the game's catalogues; a
  // star without any would take a member of the whole pool instead of
  // leaving an empty result.
  if (candidates.empty()) return pool[static_cast<std::size_t>(plat::Random::roll(static_cast<int>(pool.size()) - 1))];
  // candidates has no placeholder, hence the - 1 on the 1-based roll.
  return candidates[static_cast<std::size_t>(plat::Random::roll(static_cast<int>(candidates.size())) - 1)];
}

// ---------------------------------------------------------------- creation

Shop_draw_mc::Shop_draw_mc(int kind, int grade, int count) : typee(kind), level(grade), draw_num(count) {
  name = "Shop_draw_mc";
  // 1. Run state and the counters at their start.
  fun_on = Run::running;
  done_yn = false;
  // At least one result is needed, because roll_results reads gain_idd_arr[1] whatever the count.
  if (draw_num < 1) draw_num = 1;
  gain_idd_arr.assign(static_cast<std::size_t>(draw_num) + 1, 0);
  change_speed = 3;
  name_i = 0;
  stop_process_yn = false;
  stop_i = 12;
  magic_i = 0;
  magic_pic_i = 1;
  move_name_i = 0;
  page_num = 1;
  // 2. The cover over the whole stage; it swallows every tap.
  cover_mc = add_child(Box_kit::cover(0.6));
  cover_mc->name = "cover_mc";
  // 3. Pool and bands.
  choice_arr = pool_of(typee, level);
  // Both tables are filled for either kind; roll_results picks the one that fits typee.
  skill_star_arr = bands_of(1, level);
  hero_star_arr = bands_of(2, level);
  // 4. A first member for the header.
  show_idd = choice_arr.size() > 1
                 ? choice_arr[static_cast<std::size_t>(plat::Random::roll(static_cast<int>(choice_arr.size()) - 1))]
                 : 0;
  // 5. Guard open, the circle turning, the first wait.
  check_open_yn = true;
  // The circle is added after the cover and so lies above it.
  show_board();
  magic_id_ = on_frame([this] { magic_process(); });
  timers_.once(wait_ms, [this] { after_draw_active(); });
}

// The timers and frame handlers capture this, so they must be gone before the object is.
Shop_draw_mc::~Shop_draw_mc() {
  timers_.cancel_all();
  off_all();
}

void Shop_draw_mc::show_board() {
  const auto& frames = Animate_pic::magic_circle_pic;
  magic_pic_i = 1;
  if (frames.size() > 1) {
    magic_circle_mc = add_child(std::make_shared<plat::Picture>(frames[1], true));
  } else {
    // Without frames an empty picture stands in, so magic_circle_mc is set either way;
    // magic_process then finds no frame to show and leaves it blank.
    magic_circle_mc = add_child(std::make_shared<plat::Picture>());
  }
  magic_circle_mc->name = "magic_circle_mc";
  magic_circle_mc->mouse_enabled = false;
}

// ---------------------------------------------------------------- per frame

void Shop_draw_mc::magic_process() {
  if (fun_on != Run::running) return;
  // The circle moves on one frame in every three and wraps from the last back to 1.
  if (++magic_i < 3) return;
  magic_i = 0;
  const auto& frames = Animate_pic::magic_circle_pic;
  const int n = static_cast<int>(frames.size()) - 1;  // frames [1..n]
  if (n < 1 || !magic_circle_mc) return;
  magic_pic_i = magic_pic_i >= n ? 1 : magic_pic_i + 1;
  magic_circle_mc->set_bitmap(frames[static_cast<std::size_t>(magic_pic_i)]);
}

void Shop_draw_mc::after_draw_active() {
  if (fun_on != Run::running) return;
  // The header must exist before the roulette starts, as replace_name returns at once without
  // sp_name.
  show_content();
  btn_stop = button("btn_stop", "STOP");
  btn_stop->on_click([this](plat::Event&) { stop_process(); });
  name_id_ = on_frame([this] { name_process(); });
}

void Shop_draw_mc::name_process() {
  if (fun_on != Run::running || done_yn) return;
  // name_i counts frames up to change_speed, so a new speed takes effect within the interval
  // already running.
  if (++name_i < change_speed) return;
  name_i = 0;
  if (choice_arr.size() > 1)
    show_idd = choice_arr[static_cast<std::size_t>(plat::Random::roll(static_cast<int>(choice_arr.size()) - 1))];
  replace_name();
  // Until STOP is pressed the roulette runs on at its starting speed without a limit.
  if (!stop_process_yn) return;
  --stop_i;
  // The speed set here applies to the wait before the next change. From 12, the first four changes
  // come at 4 frames, the next four at 6, two at 8 and the last two at 10, about 76 frames in all.
  if (stop_i >= 9) return;
  if (stop_i >= 5) {
    change_speed = 6;
  } else if (stop_i >= 3) {
    change_speed = 8;
  } else if (stop_i >= 1) {
    change_speed = 10;
  } else {
    // The twelfth change brings stop_i to 0; roll_results removes this handler, so the count goes
    // no lower.
    roll_results();
  }
}

void Shop_draw_mc::roll_results() {
  // 1. The roulette stops.
  if (name_id_) off(name_id_);
  name_id_ = 0;
  // 2. Each result on its own: a star by the bands, then a member of it.
  const std::vector<int>& bands = typee == 1 ? skill_star_arr : hero_star_arr;
  // Every roll uses the full pool, so the same id can come up more than once. The array must be
  // filled before done_yn is raised, since that is the signal to read it.
  for (int k = 1; k <= draw_num; ++k) gain_idd_arr[static_cast<std::size_t>(k)] = roll_one(typee, choice_arr, bands);
  // 3. The header stops on the first result.
  show_idd = gain_idd_arr[1];
  replace_name();
  // 4. Decided: the shop board pays and grants now.
  done_yn = true;
  timers_.once(wait_ms, [this] { end_draw(); });
}

void Shop_draw_mc::stop_process() {
  Tap_guard guard(check_open_yn);
  // Only the first press counts; a second one would set the speed back to 4 in the middle of the
  // slowdown.
  if (!guard || stop_process_yn || fun_on != Run::running) return;
  Sud::play_sound(Sud::money_sound);
  stop_process_yn = true;
  change_speed = 4;
  if (btn_stop) {
    btn_stop->off_all();
    // OK later takes the same place on the stage, so STOP has to go.
    remove_child(btn_stop);
  }
  btn_stop.reset();
}

void Shop_draw_mc::end_draw() {
  if (fun_on != Run::running) return;
  move_name_i = 0;
  move_id_ = on_frame([this] { move_name_process(); });
}

void Shop_draw_mc::move_name_process() {
  if (fun_on != Run::running) return;
  // 24 frames of 2 pixels take the header from y 130 to 82.
  if (sp_name) sp_name->y -= 2;
  if (++move_name_i < rise_frames) return;
  // The handler removes itself first; otherwise each later frame would move the header on and
  // build the page and OK again.
  if (move_id_) off(move_id_);
  move_id_ = 0;
  page_num = 1;
  show_ending();
  // A single result needs no arrows.
  if (draw_num > 1) show_page_num();
  btn_ok = button("btn_ok", "OK");
  btn_ok->on_click([this](plat::Event&) { leave_active(); });
}

// ---------------------------------------------------------------- header

void Shop_draw_mc::show_content() {
  sp_name = add_child(std::make_shared<plat::Container>());
  sp_name->name = "sp_name";
  sp_name->mouse_children = false;
  sp_name->mouse_enabled = false;
  sp_name->y = header_y;
  replace_name();
}

// Rebuilds the header from scratch for the current show_idd. An id without a catalogue row shows
// star 0 and an empty name.
void Shop_draw_mc::replace_name() {
  if (!sp_name) return;
  sp_name->remove_children();
  int star = 0;
  std::string nm;
  if (typee == 1) {
    if (const c_base_skill* s = Skill::row(show_idd)) {
      star = s->star;
      nm = s->namee;
    }
  } else if (const c_base_hero* h = Hero::row(show_idd)) {
    star = h->star;
    nm = h->namee;
  }
  auto badge = sp_name->add_child(std::make_shared<plat::Container>());
  badge->name = "star_mc";
  K::pic_at(*badge, Other_pic::star_pic, 30, 30, 0, 0, "star_pic");
  auto st = K::text_at(*badge, Text::textfo20_whi, K::num(star), 0, 3, "star_text");
  // Centres the digit on x 15, the middle of the 30 pixel star: a text 12 wide starts at 9 and
  // ends at 21.
  st->x = 5 + (20 - st->box_width()) / 2;
  auto n = K::text_at(*sp_name, Text::textfo20_whi, nm, 35, 2, "name_text");
  n->set_glow(black_outline);
  const double w = 35 + n->box_width();
  if (typee == 2) {
    // The walking figure stands above the star and the name, centred on them.
    auto fig = sp_name->add_child(std::make_shared<Hero_mc>(show_idd, 1));
    fig->name = "hero_mc";
    // Half the space left beside a figure counted as 32 wide; this x is relative to the header,
    // not the stage.
    fig->x = (w - 32) / 2;
    fig->y = -50;
  }
  // Names differ in width, so the header is centred anew on each change.
  sp_name->x = (Build::s_width - w) / 2;
}

// ---------------------------------------------------------------- results

void Shop_draw_mc::show_ending() {
  clear_ending();
  // A page outside the results leaves the area empty instead of reading past gain_idd_arr.
  if (page_num < 1 || page_num > draw_num) return;
  const int r = gain_idd_arr[static_cast<std::size_t>(page_num)];
  sp_ending = add_child(std::make_shared<plat::Container>());
  sp_ending->name = "sp_ending";
  sp_ending->mouse_enabled = false;
  sp_ending->mouse_children = false;
  sp_ending->x = (Build::s_width - board_w) / 2;
  // The page hangs 36 below the header's present place, y 118 after the full rise, so it is built
  // only once the rise is over.
  sp_ending->y = (sp_name ? sp_name->y.get() : header_y) + 36;
  K::pic_at(*sp_ending, Other_pic::board_1_pic, static_cast<int>(board_w), static_cast<int>(board_h), 0, 0, "board_mc");
  if (typee == 1) {
    // Descriptions are indexed by skill id; an id beyond the table gives an empty text.
    const std::string dsc = r >= 1 && r < static_cast<int>(Lang::skill_dsc_arr.size())
                                ? Lang::skill_dsc_arr[static_cast<std::size_t>(r)]
                                : std::string();
    auto d = sp_ending->add_child(std::make_shared<plat::TextField>(Text::textfo18_whi, dsc));
    d->name = "dsc_text";
    d->mouse_enabled = false;
    d->set_word_wrap(true);
    d->set_width(board_w - 20);
    // The field grows with the wrapped text, and its height then places the effect line below.
    // Width and wrapping must be set before that height is read.
    d->set_auto_size(plat::TextField::AutoSize::left);
    d->x = 10;
    d->y = 10;
    if (const c_base_skill* s = Skill::row(r)) {
      const std::string line = Effect_line::draw_line(*s);
      // A fixed skill whose num is not above 0 has no effect line.
      if (!line.empty())
        K::text_at(*sp_ending, Text::textfo18_whi, line, 10, d->y + d->box_height() + 6, "effect_text");
    }
  } else {
    sp_ending->add_child(std::make_shared<Hero_info_mc>(r, Hero_info_mc::draw_overlay));
  }
}

void Shop_draw_mc::clear_ending() {
  if (sp_ending) {
    sp_ending->remove_children();
    remove_child(sp_ending);
  }
  sp_ending.reset();
}

void Shop_draw_mc::show_page_num() {
  // The control is rebuilt on each turn because the page number is part of it; the old arrows lose
  // their handlers before they are dropped.
  if (sp_page) {
    sp_page->off_all();
    for (const auto& c : sp_page->children()) c->off_all();
    sp_page->remove_children();
    remove_child(sp_page);
  }
  sp_page = add_child(std::make_shared<plat::Container>());
  sp_page->name = "sp_page";
  sp_page->y = page_control_y;
  const double cx = Build::s_width / 2.0;
  auto l = sp_page->add_child(std::make_shared<plat::Container>());
  l->name = "btn_result_pre";
  // With arrows 20 wide, the offsets -50 and +30 leave equal gaps of 30 on both sides of the
  // centre.
  l->x = cx - 50;
  Box_kit::as_button(l);
  K::pic_at(*l, Game_prepare_pic::arrow_l_s_pic, 20, 20, 0, 0, "arrow");
  l->on_click([this](plat::Event&) { min_page(); });
  auto r = sp_page->add_child(std::make_shared<plat::Container>());
  r->name = "btn_result_next";
  r->x = cx + 30;
  Box_kit::as_button(r);
  K::pic_at(*r, Game_prepare_pic::arrow_r_s_pic, 20, 20, 0, 0, "arrow");
  r->on_click([this](plat::Event&) { add_page(); });
  auto t = K::text_at(*sp_page, Text::textfo18_whi, K::num(page_num), 0, -1, "result_page_text");
  t->x = cx - t->box_width() / 2;
}

void Shop_draw_mc::min_page() { turn_page(-1); }

void Shop_draw_mc::add_page() { turn_page(1); }

// One drawn result a page.
void Shop_draw_mc::turn_page(int step) {
  if (fun_on != Run::running) return;
  Paged_grid::turn(
      check_open_yn, page_num, 1, draw_num, step, [this] { clear_ending(); },
      [this] {
        // The header follows the page, so its star and name belong to the result shown below. This
        // relies on page_num already holding the new page.
        show_idd = gain_idd_arr[static_cast<std::size_t>(page_num)];
        replace_name();
        show_page_num();
        show_ending();
      });
}

// ---------------------------------------------------------------- buttons and closing

plat::ContainerRef Shop_draw_mc::button(const std::string& nm, const std::string& caption) {
  auto b = add_child(std::make_shared<plat::Container>());
  b->name = nm;
  b->x = (Build::s_width - btn_w) / 2;
  b->y = button_y;
  Box_kit::as_button(b);
  K::pic_at(*b, Other_pic::btn_black_pic, static_cast<int>(btn_w), static_cast<int>(btn_h), 0, 0, "plate");
  auto t = K::text_at(*b, Text::textfo18_whi, caption, 0, 10, "caption_text");
  t->set_glow(black_outline);
  t->x = (btn_w - t->box_width()) / 2;
  return b;
}

void Shop_draw_mc::leave_active() {
  if (fun_on != Run::running) return;
  Sud::play_sound(Sud::cancel_sound);
  // Everything is taken down before fun_on changes, so whoever polls it finds an overlay with no
  // handlers or timers left.
  clear_screen();
  fun_on = Run::finished;
}

void Shop_draw_mc::clear_screen() {
  timers_.cancel_all();
  off_all();
  // The ids are zeroed because off_all has already dropped their listeners.
  magic_id_ = name_id_ = move_id_ = 0;
  // Buttons not yet made or already removed are null here, as this can run at any stage of the
  // draw.
  for (const plat::ContainerRef& c : {btn_stop, btn_ok, sp_page})
    if (c) {
      c->off_all();
      for (const auto& k : c->children()) k->off_all();
    }
  if (cover_mc) cover_mc->off_all();
  clear_ending();
  if (sp_name) sp_name->remove_children();
  remove_children();
  cover_mc.reset();
  magic_circle_mc.reset();
  sp_name.reset();
  btn_stop.reset();
  btn_ok.reset();
  sp_page.reset();
}
