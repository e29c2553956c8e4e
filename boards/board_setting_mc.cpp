// The settings board of the home menu: language, music and effect volumes, and the about page with its outside links.
#include "boards/board_setting_mc.hpp"

#include <cmath>
#include <functional>

#include "boards/board_kit.hpp"
#include "formats/text.hpp"
#include "heroes/catalogues.hpp"
#include "localisation/lang.hpp"
#include "pictures/game_prepare_pic.hpp"
#include "pictures/other_pic.hpp"
#include "platform/links.hpp"
#include "platform/shape.hpp"
#include "platform/timers.hpp"
#include "records/run_state.hpp"
#include "save/data.hpp"
#include "ui/sud.hpp"
#include "ui/tap_guard.hpp"

using K = Board_kit;

namespace {

// Texts wrapped at panel_w - 20 and placed at x = 10 keep a margin of 10 on both sides of the
// panel: 10 + 350 + 10 = 370.
constexpr double panel_w = 370;  // part_info_pic
// Besides placing the strip, this bounds the about page, whose credit lines should end at strip_y
// - 4 = 216.
constexpr double strip_y = 220;  // part_content_pic lies below the panel
constexpr double icon_size = 50;

// A tap area: an invisible rectangle that takes the hits, with the picture on it.
plat::ContainerRef add_area(const plat::ContainerRef& parent, const std::string& name, double x, double y, double w,
                            double h, const plat::BitmapRef& pic = nullptr) {
  // The children take their positions relative to this container, so a caller moves the area, its
  // picture and its caption together. The handler is left to the caller, who attaches it to the
  // returned container.
  auto b = parent->add_child(std::make_shared<plat::Container>());
  b->name = name;
  b->x = x;
  b->y = y;
  b->add_child(std::make_shared<plat::Shape>(0, 0, w, h, 0x000000, 0.0))->name = name + "_area";
  if (pic) {
    auto p = b->add_child(std::make_shared<plat::Picture>(pic, true));
    p->name = name + "_pic";
    // The picture lies above the rectangle; with its own hits off, a tap reaches the rectangle,
    // whose size alone decides the tappable area.
    p->mouse_enabled = false;
  }
  return b;
}

// A credit line that opens its address when tapped.
plat::ContainerRef add_link_line(const plat::ContainerRef& parent, const std::string& name, const std::string& text,
                                 double x, double y, const plat::TextFormat& fmt = Text::textfo16_whi) {
  auto area = parent->add_child(std::make_shared<plat::Container>());
  area->name = name;
  area->x = x;
  area->y = y;
  auto t = K::add_text(area, fmt, text, 0, 0, name + "_text", panel_w - 20);
  // The text is made first because its wrapped height sets the height of the tap area, so a credit
  // that runs to two lines is tappable on both. Index 0 puts the rectangle behind the text.
  area->add_child_at(std::make_shared<plat::Shape>(0, 0, panel_w - 20, t->height(), 0x000000, 0.0), 0)->name =
      name + "_area";
  return area;
}

}  // namespace

Board_setting_mc::Board_setting_mc() {
  name = "Board_setting_mc";
  fun_on = Run::running;
  check_open_yn = true;
  show_info_yn = false;
  point_order = 1;

  // The icon strip lies below the panel; the panel is drawn above it.
  sp_content = add_child(std::make_shared<plat::Container>());
  sp_content->name = "sp_content";
  sp_content->y = strip_y;
  content_board_mc = sp_content->add_child(std::make_shared<plat::Picture>(Game_prepare_pic::part_content_pic, true));
  content_board_mc->name = "part_content";

  sp_info = add_child(std::make_shared<plat::Container>());
  sp_info->name = "sp_info";
  info_board_mc = sp_info->add_child(std::make_shared<plat::Picture>(Game_prepare_pic::part_info_pic, true));
  info_board_mc->name = "part_info";
  sp_page = sp_info->add_child(std::make_shared<plat::Container>());
  sp_page->name = "sp_page";

  const plat::BitmapRef icons[4] = {nullptr, Game_prepare_pic::setting_lang_pic, Game_prepare_pic::setting_music_pic,
                                    Game_prepare_pic::setting_about_pic};
  // Slot 0 stays null so that an icon's index equals its page number k, from 1 to 3.
  sort_arr.assign(1, nullptr);
  for (int k = 1; k <= 3; ++k) {
    // The cells stand 70 apart from x = 20, so the icons start at 20, 90 and 160 with a gap of 20
    // between them.
    auto cell = add_area(sp_content, "sort_" + std::to_string(k), 20 + (k - 1) * 70.0, 55, icon_size, icon_size);
    auto icon = cell->add_child(std::make_shared<plat::Picture>(icons[k], true));
    icon->name = "sort_" + std::to_string(k) + "_pic";
    icon->mouse_enabled = false;
    // Centres a picture of any size in the cell: one 40 wide stands at x = 5, and one wider than
    // 50 hangs over evenly on both sides.
    icon->x = (icon_size - icon->width()) / 2;
    icon->y = (icon_size - icon->height()) / 2;
    cell->on_click([this, k](plat::Event&) { show_info_m(k); });
    sort_arr.push_back(cell);
  }

  // On removal Board_mc calls the virtual leave_active, which lands in this class's version and so
  // clears the pages and icons as well.
  listen_removal();
}

Board_setting_mc::~Board_setting_mc() { off_all(); }

// ---------------------------------------------------------------- pages

void Board_setting_mc::open_page(int k) {
  // Expects the previous page and its box to be gone already: it only adds elements, so both
  // callers run clear_info and clear_content_box first when a page is open.
  show_info_yn = true;
  Sud::play_sound(Sud::ok_sound);
  if (k == 1)
    show_lang_page();
  else if (k == 2)
    show_info_music();
  else
    show_info_about();
  point_order = k;
  // Slot 0 and a strip already emptied are passed over, since the box needs a live cell to hang
  // on. As a child of that cell it needs no position of its own.
  if (k >= 1 && k < static_cast<int>(sort_arr.size()) && sort_arr[static_cast<std::size_t>(k)]) {
    box_mc =
        sort_arr[static_cast<std::size_t>(k)]->add_child(std::make_shared<plat::Picture>(Other_pic::box_pic, true));
    box_mc->name = "box";
    box_mc->mouse_enabled = false;
  }
}

void Board_setting_mc::show_info_lang() {
  // After the take-down sp_page is null, and building a page would reach through it. No tap guard
  // is taken here, because this is a call from the program and not a tap.
  if (torn_down_) return;
  if (show_info_yn) {
    clear_info();
    clear_content_box();
  }
  open_page(1);
}

void Board_setting_mc::show_info_m(int k) {
  Tap_guard guard(check_open_yn);
  if (!guard || k < 1 || k > 3) return;
  Sud::play_sound(Sud::system_sound);
  // A tap on the icon of the page already open goes through here too: the page is cleared and
  // built afresh, not closed.
  if (show_info_yn) {
    clear_info();
    clear_content_box();
  }
  open_page(k);
}

void Board_setting_mc::show_lang_page() {
  K::add_text(sp_page, Text::textfo18_whi, Lang::text_choose_lang, 10, 8, "page_title", panel_w - 20);
  // Entry 0 of lang_arr is not a choice, so the index doubles as the language number passed to
  // choose_lang. Rows are 30 high and 40 apart: language 1 stands at y = 45, language 3 at 125.
  for (int i = 1; i < static_cast<int>(Lang::lang_arr.size()); ++i) {
    auto row = add_area(sp_page, "lang_" + std::to_string(i), 20, 45 + 40.0 * (i - 1), 220, 30);
    const bool ticked = i == Lang::which_lang;
    auto sq = row->add_child(
        std::make_shared<plat::Picture>(ticked ? Other_pic::choice_square_2_pic : Other_pic::choice_square_pic, true));
    sq->name = ticked ? "choice_square_2" : "choice_square";
    sq->mouse_enabled = false;
    sq->y = 3;
    K::add_text(row, Text::textfo20_whi, Lang::lang_arr[static_cast<std::size_t>(i)], 34, 0, "lang_name");
    row->on_click([this, i](plat::Event&) { choose_lang(i); });
  }
}

void Board_setting_mc::show_info_music() {
  K::add_text(sp_page, Text::textfo18_whi, Lang::text_adj_volume, 10, 8, "page_title", panel_w - 20);
  K::add_text(sp_page, Text::textfo20_whi, "Music", 20, 45, "music_label");
  add_area(sp_page, "music_adj_down", 20, 80, 30, 40, Game_prepare_pic::arrow_l_pic)->on_click([this](plat::Event&) {
    music_adj_down();
  });
  add_area(sp_page, "music_adj_up", 110, 80, 30, 40, Game_prepare_pic::arrow_r_pic)->on_click([this](plat::Event&) {
    music_adj_up();
  });
  K::add_text(sp_page, Text::textfo20_whi, "Sound", 195, 45, "sound_label");
  add_area(sp_page, "sound_adj_down", 195, 80, 30, 40, Game_prepare_pic::arrow_l_pic)->on_click([this](plat::Event&) {
    sound_adj_down();
  });
  add_area(sp_page, "sound_adj_up", 285, 80, 30, 40, Game_prepare_pic::arrow_r_pic)->on_click([this](plat::Event&) {
    sound_adj_up();
  });
  // The numbers are separate from the fixed elements of the page, so an arrow tap can replace just
  // the number while the arrow that was tapped stays in place.
  show_music_num();
  show_sound_num();
  const std::string credit = std::string("Music Resource: ") + music_author + " " + music_resource_url;
  add_link_line(sp_page, "music_resource", credit, 10, 140)->on_click([this](plat::Event&) { music_resource(); });
}

void Board_setting_mc::show_music_num() {
  // Rounds to the nearest whole number, halves upward: 2.4 shows 2 and 2.5 shows 3. Only the shown
  // value is rounded; the setting keeps its fraction.
  vocontrol_music_show = static_cast<int>(std::floor(Sud::vocontrol_music + 0.5));
  if (music_num_text) sp_page->remove_child(music_num_text.get());
  music_num_text = K::add_text(sp_page, Text::textfo20_whi, std::to_string(vocontrol_music_show), 0, 88, "music_num");
  // 80 is the middle of the gap between the arrows, which runs from 20 + 30 = 50 to 110. The x is
  // set after the text is made because it needs the width of the new digits.
  music_num_text->x = 80 - music_num_text->width() / 2;
}

void Board_setting_mc::show_sound_num() {
  vocontrol_sound_show = static_cast<int>(std::floor(Sud::vocontrol_sound + 0.5));
  if (sound_num_text) sp_page->remove_child(sound_num_text.get());
  sound_num_text = K::add_text(sp_page, Text::textfo20_whi, std::to_string(vocontrol_sound_show), 0, 88, "sound_num");
  // The same centring for the right-hand pair: the gap runs from 195 + 30 = 225 to 285, with its
  // middle at 255.
  sound_num_text->x = 255 - sound_num_text->width() / 2;
}

void Board_setting_mc::show_info_about() {
  auto web = K::add_text(sp_page, Text::textfo18_whi, Lang::text_web, 10, 4, "page_title", panel_w - 20);
  // The button follows the drawn height of the invitation, so a translation that wraps to more
  // lines pushes the button and the credits down together.
  const double fb_y = web->y + web->height();
  auto fb = add_area(sp_page, "web_link", 10, fb_y, 90, 30, Game_prepare_pic::part_control_1_pic);
  auto label = K::add_text(fb, Text::textfo18_whi, "FB", 0, 3, "web_link_text");
  label->x = (90 - label->width()) / 2;
  fb->on_click([this](plat::Event&) { web_link(); });

  // The three credit lines, in 16 points where they fit the panel below the
  // invitation and the button; a long invitation sets them a little smaller
  // rather than letting them run over the icon strip.
  const std::string lines[3][2] = {
      {"hero_resource", std::string("Hero Resource: ") + hero_resource_url},
      {"monster_resource", std::string("Monster Resource: ") + monster_author + " " + monster_resource_url},
      {"icon_resource", std::string("Icon Animate Resource: ") + icon_author + " " + icon_resource_url}};
  const std::function<void()> taps[3] = {[this] { hero_resource(); }, [this] { monster_resource(); },
                                         [this] { icon_resource(); }};
  constexpr double room_bottom = strip_y - 4;
  // A copy, so that making it smaller below leaves the shared text format as it is for other
  // boards.
  plat::TextFormat fmt = Text::textfo16_whi;
  for (;;) {
    std::vector<plat::ContainerRef> made;
    // The three lines are laid out in full before they are judged, since wrapping makes their
    // heights known only then. With an invitation 44 high, fb_y is 48, the lines start at 80 and
    // have 136 pixels down to 216.
    double y = fb_y + 32;
    for (const auto& l : lines) {
      made.push_back(add_link_line(sp_page, l[0], l[1], 10, y, fmt));
      y += made.back()->height();
    }
    // At size 12 the lines are kept whether they fit or not, which also ends the loop. Handlers
    // are attached only to the accepted set, and each takes its own copy of the function because
    // taps ends with this method.
    if (y <= room_bottom || fmt.size <= 12) {
      for (int i = 0; i < 3; ++i) made[static_cast<size_t>(i)]->on_click([f = taps[i]](plat::Event&) { f(); });
      break;
    }
    // The rejected lines must leave the page before the next try, or the smaller set would be
    // drawn over them.
    for (auto& m : made) sp_page->remove_child(m.get());
    --fmt.size;
  }
}

void Board_setting_mc::clear_info() {
  show_info_yn = false;
  if (!sp_page) return;
  // The tap handlers of the pages sit on direct children of sp_page, so one level is enough to
  // drop them all.
  for (const auto& c : sp_page->children()) c->off_all();
  sp_page->remove_children();
  // With these empty, the next volume page starts with fresh number texts instead of trying to
  // remove ones that went with the old page.
  music_num_text.reset();
  sound_num_text.reset();
}

void Board_setting_mc::clear_content_box() {
  if (!box_mc) return;
  // The parent is the cell of whichever icon was open. Resetting box_mc alone would drop only the
  // board's reference and leave the box showing on that cell.
  if (auto* p = box_mc->parent()) p->remove_child(box_mc.get());
  box_mc.reset();
}

// ---------------------------------------------------------------- language

void Board_setting_mc::choose_lang(int n) {
  Tap_guard guard(check_open_yn);
  if (!guard) return;
  // This return stands before keep_closed, so the controls are not left shut with no poll running
  // to open them again.
  if (!Catalogues::Loading_lang) return;  // no language holder: nothing can load
  // The guard stays shut until the new language has loaded (reload_lang_ok).
  guard.keep_closed();
  Sud::play_sound(Sud::system_sound);
  Lang::which_lang = n;
  // A weak reference lets the board be destroyed during the wait; lock() then gives null and
  // reload_lang_ok takes its branch without a board. shared_from_this requires the board to be
  // owned by a shared_ptr.
  std::weak_ptr<Board_setting_mc> asker = std::static_pointer_cast<Board_setting_mc>(shared_from_this());
  Catalogues::change_lang(n);
  // The board polls the wait on a timer of its own that outlives it: the
  // wait is looked at first, so the end comes in the very step the texts
  // are in. A change replaced by a later one ends without a word.
  const int mine = Catalogues::lang_change_no();
  // The timer's id exists only once repeat has returned, after the callback has been made, so both
  // share this cell through which the callback can cancel its own timer.
  auto poll = std::make_shared<plat::TimerId>(0);
  *poll = plat::Timers::repeat(10, [asker, mine, poll] {
    // Polling goes on only while the wait is open and still belongs to this change. If change 4 is
    // replaced by change 5, the poll of 4 sees a different number and stops, and it finishes the
    // board only if change 4 itself was completed.
    Catalogues::lang_wait_poll();
    if (Catalogues::lang_waiting() && Catalogues::lang_change_no() == mine) return;
    plat::Timers::cancel(*poll);
    if (Catalogues::lang_done_no() == mine) reload_lang_ok(asker.lock());
  });
}

bool Board_setting_mc::lang_waiting() { return Catalogues::lang_waiting(); }

void Board_setting_mc::reload_lang_ok(const std::shared_ptr<Board_setting_mc>& board) {
  if (board && !board->torn_down_) {
    // Undoes the keep_closed of choose_lang. The flag comes last, after take-down and save, so
    // whoever sees change_lang_yn finds both done.
    board->check_open_yn = true;
    board->leave_active_2();
    Data::Save_game(Data::now_data);
    board->change_lang_yn = true;
  } else {
    // The board was removed while the file loaded: the change still ends
    // with the catalogues rebuilt and the game saved in the new language.
    Data::Save_game(Data::now_data);
  }
}

// ---------------------------------------------------------------- volumes

void Board_setting_mc::music_adj_down() {
  Tap_guard guard(check_open_yn);
  if (!guard) return;
  // The new value is stored first and the number is then read back from Sud, so the page shows
  // what was really set. The save comes last and so follows the change.
  Sud::set_music_setting(Sud::vocontrol_music - 1);
  show_music_num();
  // The map music starts again from its beginning at the new volume.
  Sud::start_music(Sud::map_sound, Sud::now_bg);
  Data::Save_game(Data::now_data);
}

void Board_setting_mc::music_adj_up() {
  Tap_guard guard(check_open_yn);
  if (!guard) return;
  Sud::set_music_setting(Sud::vocontrol_music + 1);
  show_music_num();
  Sud::start_music(Sud::map_sound, Sud::now_bg);
  Data::Save_game(Data::now_data);
}

void Board_setting_mc::sound_adj_down() {
  Tap_guard guard(check_open_yn);
  if (!guard) return;
  Sud::set_sound_setting(Sud::vocontrol_sound - 1);
  show_sound_num();
  // Played after the setting has changed, so the sample goes with the new volume and not the old
  // one.
  Sud::play_sound(Sud::manyhappen_sound);
  Data::Save_game(Data::now_data);
}

void Board_setting_mc::sound_adj_up() {
  Tap_guard guard(check_open_yn);
  if (!guard) return;
  Sud::set_sound_setting(Sud::vocontrol_sound + 1);
  show_sound_num();
  Sud::play_sound(Sud::manyhappen_sound);
  Data::Save_game(Data::now_data);
}

// ---------------------------------------------------------------- links

bool Board_setting_mc::open_outside(const std::string& url) {
  if (url.rfind("https://", 0) != 0) return false;
  return plat::open_link(url);
}

void Board_setting_mc::open_link_guarded(const char* url) {
  Tap_guard guard(check_open_yn);
  if (!guard) return;
  open_outside(url);
}

void Board_setting_mc::music_resource() { open_link_guarded(music_resource_url); }
void Board_setting_mc::web_link() { open_link_guarded(web_url); }
void Board_setting_mc::hero_resource() { open_link_guarded(hero_resource_url); }
void Board_setting_mc::monster_resource() { open_link_guarded(monster_resource_url); }
void Board_setting_mc::icon_resource() { open_link_guarded(icon_resource_url); }

// ---------------------------------------------------------------- teardown

void Board_setting_mc::clear_screen() {
  // The page and the box go first, while sp_page and the icon cells they hang on still exist.
  if (show_info_yn) clear_info();
  clear_content_box();
  for (auto& c : sort_arr)
    if (c) c->off_all();
  // Back to the lone empty slot 0: with size 1, open_page's range check finds no cell for any page
  // number.
  sort_arr.assign(1, nullptr);
  if (sp_content) {
    sp_content->remove_children();
    remove_child(sp_content.get());
    sp_content.reset();
  }
  if (sp_info) {
    sp_info->remove_children();
    remove_child(sp_info.get());
    sp_info.reset();
  }
  sp_page.reset();
  info_board_mc.reset();
  content_board_mc.reset();
  remove_children();
}

void Board_setting_mc::leave_active() {
  if (torn_down_) return;
  // Set before anything is taken down, so a second call made during the take-down returns at once
  // and show_info_lang no longer builds a page.
  torn_down_ = true;
  stop_listening_removal();
  clear_screen();
  // Comes after clear_screen because it sets fun_on to 2, which tells the home screen that the
  // board is finished.
  Board_mc::leave_active();  // every handler off, fun_on 2
}

void Board_setting_mc::leave_active_2() { leave_active(); }
