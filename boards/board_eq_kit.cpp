// Small drawing helpers of the arms board: texts, picture copies, tap areas and number texts.
#include "boards/board_eq_kit.hpp"

#include <cstdio>

#include "pictures/game_prepare_pic.hpp"
#include "platform/numbers.hpp"
#include "platform/shape.hpp"
#include "ui/box_kit.hpp"

// Builds named display children: text_at, pic_at and button_at each add the new child to the given
// parent and return it, so the caller can go on to move it, fill it or bind a tap. Texts and
// pictures ignore the mouse, which leaves taps to the container around them. button_at joins the
// other helpers: a plate from pic_at, then a hit_area of the same 90 x 30 over it.
plat::TextFieldRef Board_eq_kit::text_at(plat::Container& parent, const plat::TextFormat& f, const std::string& s,
                                         double x, double y, const char* name) {
  auto t = parent.add_child(std::make_shared<plat::TextField>(f, s));
  t->name = name;
  t->mouse_enabled = false;
  t->set_auto_size(plat::TextField::AutoSize::left);
  t->x = x;
  t->y = y;
  return t;
}

plat::PictureRef Board_eq_kit::pic_at(plat::Container& parent, const plat::BitmapRef& b, int w, int h, double x,
                                      double y, const char* name) {
  auto p = parent.add_child(Box_kit::copy(b, w, h));
  p->name = name;
  p->x = x;
  p->y = y;
  p->mouse_enabled = false;
  return p;
}

void Board_eq_kit::hit_area(plat::Container& c, double w, double h) {
  auto a = c.add_child(std::make_shared<plat::Shape>(0, 0, w, h, 0x000000, 0.0));
  a->name = "hit_area";
}

plat::ContainerRef Board_eq_kit::button_at(plat::Container& parent, double x, double y, const char* name) {
  auto b = parent.add_child(std::make_shared<plat::Container>());
  b->name = name;
  b->x = x;
  b->y = y;
  Box_kit::as_button(b);
  pic_at(*b, Game_prepare_pic::part_control_1_pic, 90, 30, 0, 0, "plate");
  hit_area(*b, 90, 30);
  return b;
}

std::string Board_eq_kit::three_digits(int i) {
  // 7 gives "007"; 1000 or a negative index gives an empty string, which show_content takes as
  // "leave the cell unnamed".
  if (i < 0 || i > 999) return {};
  char buf[8];
  std::snprintf(buf, sizeof buf, "%03d", i);
  return buf;
}

std::string Board_eq_kit::num(double v) { return std::to_string(plat::to_int(v)); }
