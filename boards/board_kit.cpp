// Small drawing helpers of the boards: texts, picture copies, tap areas, button plates, captions and number texts.
#include "boards/board_kit.hpp"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "pictures/game_prepare_pic.hpp"
#include "platform/numbers.hpp"
#include "platform/shape.hpp"
#include "ui/box_kit.hpp"

// Assembles the boards' display pieces from text fields, picture copies, shapes and containers.
// Most builders attach the new object to the given parent and return it for further work;
// loose_text and hit_shape leave the attaching to the caller. Buttons and arrows are containers
// that take the click, while the texts and pictures inside them have the mouse turned off.
// Captions are sized by fit_into, which relies on fit_width, and both page-arrow builders go
// through arrow_pair. Nothing is remembered between calls.
plat::TextFieldRef Board_kit::text_at(plat::Container& parent, const plat::TextFormat& f, const std::string& s,
                                      double x, double y, const char* name) {
  auto t = parent.add_child(std::make_shared<plat::TextField>(f, s));
  t->name = name;
  t->mouse_enabled = false;
  t->set_auto_size(plat::TextField::AutoSize::left);
  t->x = x;
  t->y = y;
  return t;
}

// Unlike text_at, breaks the text into lines at width w, which is set before the auto size is
// turned on.
plat::TextFieldRef Board_kit::wrapped_at(plat::Container& parent, const plat::TextFormat& f, const std::string& s,
                                         double x, double y, double w, const char* name) {
  auto t = parent.add_child(std::make_shared<plat::TextField>(f, s));
  t->name = name;
  t->mouse_enabled = false;
  t->set_word_wrap(true);
  t->set_width(w);
  t->set_auto_size(plat::TextField::AutoSize::left);
  t->x = x;
  t->y = y;
  return t;
}

// A wrap_w of zero or less leaves wrapping off, so the text stays as wide as its content.
plat::TextFieldRef Board_kit::add_text(const plat::ContainerRef& parent, const plat::TextFormat& f,
                                       const std::string& s, double x, double y, const std::string& name,
                                       double wrap_w) {
  auto t = parent->add_child(std::make_shared<plat::TextField>(f, s));
  t->name = name;
  if (wrap_w > 0) {
    t->set_word_wrap(true);
    t->set_width(wrap_w);
  }
  t->set_auto_size(plat::TextField::AutoSize::left);
  t->set_format(f);
  t->mouse_enabled = false;
  t->x = x;
  t->y = y;
  return t;
}

plat::PictureRef Board_kit::pic_at(plat::Container& parent, const plat::BitmapRef& b, int w, int h, double x, double y,
                                   const char* name) {
  auto p = parent.add_child(Box_kit::copy(b, w, h));
  p->name = name;
  p->x = x;
  p->y = y;
  p->mouse_enabled = false;
  return p;
}

// Has no parent or position yet, so the caller can measure the text before placing it.
plat::TextFieldRef Board_kit::loose_text(const plat::TextFormat& f, const std::string& s) {
  auto t = std::make_shared<plat::TextField>(f, s);
  t->set_auto_size(plat::TextField::AutoSize::left);
  t->set_format(f);
  t->mouse_enabled = false;
  return t;
}

// Drawn with zero alpha: it gives a tap area of w by h without covering what lies beneath.
plat::ShapeRef Board_kit::hit_shape(double w, double h) {
  auto a = std::make_shared<plat::Shape>(0, 0, w, h, 0x000000, 0.0);
  a->name = "hit_area";
  return a;
}

void Board_kit::hit_area(plat::Container& c, double w, double h) { c.add_child(hit_shape(w, h)); }

plat::ContainerRef Board_kit::button_at(plat::Container& parent, double x, double y, const char* name) {
  auto b = parent.add_child(std::make_shared<plat::Container>());
  b->name = name;
  b->x = x;
  b->y = y;
  Box_kit::as_button(b);
  pic_at(*b, Game_prepare_pic::part_control_1_pic, 90, 30, 0, 0, "plate");
  // Added after the plate so that it lies over it and the whole 90 by 30 area takes the tap.
  hit_area(*b, 90, 30);
  return b;
}

plat::ContainerRef Board_kit::arrow_at(plat::Container& parent, const plat::BitmapRef& b, int w, int h, double x,
                                       double y, const char* name) {
  auto a = parent.add_child(std::make_shared<plat::Container>());
  a->name = name;
  a->x = x;
  a->y = y;
  Box_kit::as_button(a);
  pic_at(*a, b, w, h, 0, 0, "arrow");
  return a;
}

plat::TextFieldRef Board_kit::caption_at(plat::Container& plate, const plat::TextFormat& f, const std::string& s,
                                         double w, double y, const char* name) {
  auto t = plate.add_child(std::make_shared<plat::TextField>(f, s));
  t->name = name;
  t->mouse_enabled = false;
  t->set_auto_size(plat::TextField::AutoSize::left);
  // Sets x and y, keeping 2 pixels free on either side: a plate 90 wide gives the text 2 to 88.
  fit_into(*t, f, 2, w - 2, y, Side::centre);
  return t;
}

// Makes the text fit in room, first by smaller font sizes, then by scaling. Format, scale and y
// are reset first, so repeated calls on one field do not add up.
void Board_kit::fit_width(plat::TextField& t, const plat::TextFormat& f, double room, double y) {
  t.set_format(f);
  t.scale_x = t.scale_y = 1;
  t.y = y;
  // Goes down in steps of 2 and not below 12, moving y by half the lost size to keep the line near
  // its middle: 20 reduced to 16 moves it down 2. A format under size 14 skips this loop.
  for (int size = f.size - 2; size >= 12 && t.box_width() > room; size -= 2) {
    plat::TextFormat smaller = f;
    smaller.size = size;
    t.set_format(smaller);
    t.y = y + (f.size - size) / 2.0;
  }
  // Last resort when the smallest size is still too wide: a width of 120 in a room of 90 gives a
  // scale of 0.75. A negative room counts as 0, and the width check prevents a division by zero.
  if (t.box_width() > room && t.box_width() > 0) {
    const double k = std::max(0.0, room) / t.box_width();
    t.scale_x = t.scale_y = k;
    t.y += t.box_height() * (1 - k) / 2;
  }
}

// Returns the drawn width, scale included, since box_width alone does not reflect the scale.
// Centred between 2 and 88, a text 60 wide gets x = 2 + (86 - 60) / 2 = 15.
double Board_kit::fit_into(plat::TextField& t, const plat::TextFormat& f, double left, double right, double y,
                           Side at) {
  fit_width(t, f, right - left, y);
  const double w = t.box_width() * t.scale_x;
  t.x = at == Side::left ? left : at == Side::right ? right - w : left + (right - left - w) / 2;
  return w;
}

// Pads with zeros, so 7 gives "007". Outside 0 to 999 the result is empty, which callers building
// element names must allow for.
std::string Board_kit::three_digits(int i) {
  if (i < 0 || i > 999) return {};
  char buf[8];
  std::snprintf(buf, sizeof buf, "%03d", i);
  return buf;
}

// Converted to an integer first, so the text never shows a decimal point.
std::string Board_kit::num(double v) { return std::to_string(plat::to_int(v)); }

namespace {
// The callbacks are copied into the click handlers because those run long after this call has
// returned. The click event itself is not passed on.
std::pair<plat::ContainerRef, plat::ContainerRef> arrow_pair(plat::Container& parent, const plat::BitmapRef& l,
                                                             const plat::BitmapRef& r, int w, int h, double lx,
                                                             double rx, double y, std::function<void()> back,
                                                             std::function<void()> on, const char* l_name,
                                                             const char* r_name) {
  auto left = Board_kit::arrow_at(parent, l, w, h, lx, y, l_name);
  left->on_click([back](plat::Event&) { back(); });
  auto right = Board_kit::arrow_at(parent, r, w, h, rx, y, r_name);
  right->on_click([on](plat::Event&) { on(); });
  return {left, right};
}
}  // namespace

std::pair<plat::ContainerRef, plat::ContainerRef> Paged_grid::arrows(plat::Container& parent, const plat::BitmapRef& l,
                                                                     const plat::BitmapRef& r, int w, int h, double lx,
                                                                     double rx, double y, std::function<void()> back,
                                                                     std::function<void()> on) {
  return arrow_pair(parent, l, r, w, h, lx, rx, y, std::move(back), std::move(on), "btn_min_page", "btn_add_page");
}

// For a team_x of 370 the arrows stand at 375 and 495, which leaves 100 pixels free between them.
std::pair<plat::ContainerRef, plat::ContainerRef> Paged_grid::hero_panel_arrows(plat::Container& parent, double team_x,
                                                                                std::function<void()> back,
                                                                                std::function<void()> on) {
  return arrow_pair(parent, Game_prepare_pic::arrow_l_s_pic, Game_prepare_pic::arrow_r_s_pic, 20, 20, team_x + 5,
                    team_x + 125, 3, std::move(back), std::move(on), "btn_hero_pre", "btn_hero_next");
}

// Measures after text and format are set, because the width changes with the digits: 24 wide
// around cx 100 gives x = 88. The y position is left alone.
void Paged_grid::write_page(plat::TextField& t, int page, const plat::TextFormat& f, double cx) {
  t.set_text(std::to_string(page));
  t.set_format(f);
  t.x = cx - t.box_width() / 2;
}
