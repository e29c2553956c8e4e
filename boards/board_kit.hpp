// Small drawing helpers of the boards: texts, picture copies, tap areas, button plates, captions and number texts.
#pragma once
#include <functional>
#include <string>
#include <utility>

#include "platform/bitmap.hpp"
#include "platform/container.hpp"
#include "platform/picture.hpp"
#include "platform/shape.hpp"
#include "platform/text_field.hpp"
#include "platform/text_format.hpp"
#include "ui/sud.hpp"
#include "ui/tap_guard.hpp"

class Board_kit {
public:
  Board_kit() = delete;

  // A text sized to itself that takes no taps (so it never hides a button).
  static plat::TextFieldRef text_at(plat::Container& parent, const plat::TextFormat& f, const std::string& s, double x,
                                    double y, const char* name);
  // A word-wrapped text of width w that takes no taps.
  static plat::TextFieldRef wrapped_at(plat::Container& parent, const plat::TextFormat& f, const std::string& s,
                                       double x, double y, double w, const char* name);
  // A text that takes no taps, sized to itself; word-wrapped at wrap_w when
  // that is above 0. The settings and skill boards' texts.
  static plat::TextFieldRef add_text(const plat::ContainerRef& parent, const plat::TextFormat& f, const std::string& s,
                                     double x, double y, const std::string& name, double wrap_w = 0);
  // A copy of a picture-table entry that takes no taps; the stand-in size is
  // used while the table is empty.
  static plat::PictureRef pic_at(plat::Container& parent, const plat::BitmapRef& b, int w, int h, double x, double y,
                                 const char* name);
  // A text not yet placed: sized to itself, taking no taps.
  static plat::TextFieldRef loose_text(const plat::TextFormat& f, const std::string& s);
  // An invisible rectangle named "hit_area", not yet placed.
  static plat::ShapeRef hit_shape(double w, double h);
  // An invisible rectangle that takes the taps of a cell or button.
  static void hit_area(plat::Container& c, double w, double h);
  // A captioned button container: plate, tap area, named, not yet listening.
  static plat::ContainerRef button_at(plat::Container& parent, double x, double y, const char* name);
  // A page arrow: a button container at (x, y) showing a w x h copy of b
  // named "arrow", not yet listening.
  static plat::ContainerRef arrow_at(plat::Container& parent, const plat::BitmapRef& b, int w, int h, double x,
                                     double y, const char* name);
  // A one-line caption on plate at y, centred across width w. A text wider
  // than the plate is set 2 pixels smaller at a time down to 12 pixels, and
  // scaled down to the plate's width when even that is too wide. The field
  // takes no taps.
  static plat::TextFieldRef caption_at(plat::Container& plate, const plat::TextFormat& f, const std::string& s,
                                       double w, double y, const char* name);
  // Fits a one-line text sized to itself into room pixels of width, as
  // caption_at does: from format f, 2 pixels smaller at a time down to 12
  // pixels, then scaled down to room; y is where the line stands at full
  // size, and a smaller line keeps its middle there. The caller places x.
  static void fit_width(plat::TextField& t, const plat::TextFormat& f, double room, double y);
  // Where fit_into stands a text in its room.
  enum class Side { left, centre, right };
  // Fits t, its text already set, into the room from left to right as
  // fit_width does, and stands it at the room's left end, in its middle or
  // at its right end. Every number a board shows is placed this way: a
  // large value is set smaller instead of reaching into its label, its name,
  // its neighbour or past its panel. Returns the room's width in use (the
  // text's drawn width).
  static double fit_into(plat::TextField& t, const plat::TextFormat& f, double left, double right, double y, Side at);

  // "007" for 7; list indices above 999 have no three-digit form and give "".
  static std::string three_digits(int i);
  // Plain decimal of the whole part.
  static std::string num(double v);
};

// A list shown a page at a time in a grid of cells, with a left and a right
// arrow and the page number between them. Pages count from 1; cell k of page
// p (k from 1 to per_page) stands for the list entry (p - 1) x per_page + k.
// The left arrow turns while the page is 2 or more, the right one while
// page x per_page is below the list's length. The value is a view of a
// board's own page fields, taken where it is used.
struct Paged_grid {
  int page = 1;
  int per_page = 1;

  // Whether a turn by step (-1 back, +1 on) stays within a list of count entries.
  bool can_turn(int step, long long count) const {
    return step < 0 ? page >= 2 : static_cast<long long>(page) * per_page < count;
  }
  // The list entry cell k of the page stands for.
  int index_of(int k) const { return (page - 1) * per_page + k; }
  // The cell (1 to per_page) list entry i takes on the page, 0 when it is on another page.
  int cell_of(int i) const {
    const int k = i - (page - 1) * per_page;
    return k >= 1 && k <= per_page ? k : 0;
  }

  // Cell positions: cols cells a row from (x0, y0), dx and dy apart.
  struct Cells {
    int cols;
    double x0, y0, dx, dy;
    constexpr double x(int k) const { return x0 + ((k - 1) % cols) * dx; }
    constexpr double y(int k) const { return y0 + ((k - 1) / cols) * dy; }
  };

  // The two page arrows on parent, w x h copies of l and r at (lx, y) and
  // (rx, y), named btn_min_page and btn_add_page, calling back and on when
  // tapped; the left and the right arrow, in that order.
  static std::pair<plat::ContainerRef, plat::ContainerRef> arrows(plat::Container& parent, const plat::BitmapRef& l,
                                                                  const plat::BitmapRef& r, int w, int h, double lx,
                                                                  double rx, double y, std::function<void()> back,
                                                                  std::function<void()> on);
  // Writes the page number into t in format f, centred on cx.
  static void write_page(plat::TextField& t, int page, const plat::TextFormat& f, double cx);

  // A list's page turn by step (min_page -1, add_page +1): under the click
  // guard and within the bounds, plays ok_sound, runs take_down, changes the
  // page and runs draw. Each board says what its turn takes down (the
  // selection's panels, the grid) and draws again.
  template <class TakeDown, class Draw>
  static void turn(bool& check_open_yn, int& page, int per_page, long long count, int step, TakeDown take_down,
                   Draw draw) {
    Tap_guard guard(check_open_yn);
    if (!guard || !Paged_grid{page, per_page}.can_turn(step, count)) return;
    Sud::play_sound(Sud::ok_sound);
    take_down();
    page += step;
    draw();
  }

  // The hero panel of the item and arms boards shows the team on page 1 and
  // the reserve heroes (p - 2) x 4 + 1 to (p - 2) x 4 + 4 on page p from 2.
  static bool can_turn_hero_panel(int team_page, int step, int reserve) {
    return step < 0 ? team_page >= 2 : (team_page - 2) * 4 + 4 < reserve;
  }
  // The hero panel's arrows btn_hero_pre and btn_hero_next on its top edge,
  // for a panel standing at team_x; the left and the right arrow, in that order.
  static std::pair<plat::ContainerRef, plat::ContainerRef> hero_panel_arrows(plat::Container& parent, double team_x,
                                                                             std::function<void()> back,
                                                                             std::function<void()> on);
  // Turns a board's hero panel by step (change_hero_pre, change_hero_next):
  // under the click guard, while the panel is shown and the page allows it,
  // plays ok_sound and draws the panel again on the new page.
  template <class Board>
  static void turn_hero_panel(Board& b, int step, int reserve) {
    Tap_guard guard(b.check_open_yn);
    if (!guard || !b.show_team_yn || !can_turn_hero_panel(b.team_page_num, step, reserve)) return;
    Sud::play_sound(Sud::ok_sound);
    b.clear_team();
    b.team_page_num += step;
    b.show_team();
  }
};
