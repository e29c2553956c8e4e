// Captions of the boards' button plates, fitted to the plate's width.
#include "boards/board_caption.hpp"

#include <memory>

// Adds the field to the plate first and measures it there, shrinks it by font size and then by
// scale, and sets x last because centring needs the final width and scale.
plat::TextFieldRef Board_caption::at(plat::Container& plate, const plat::TextFormat& f, const std::string& s,
                                     double w, double y, const char* name) {
  auto t = plate.add_child(std::make_shared<plat::TextField>(f, s));
  t->name = name;
  t->mouse_enabled = false;
  t->set_auto_size(plat::TextField::AutoSize::left);
  t->y = y;
  const double room = w - 4;
  for (int size = f.size - 2; size >= 12 && t->box_width() > room; size -= 2) {
    plat::TextFormat smaller = f;
    smaller.size = size;
    t->set_format(smaller);
    // Half the lost size goes onto y: 18 pixel text set at 14 moves down 2.
    t->y = y + (f.size - size) / 2.0;
  }
  if (t->box_width() > room) {
    const double k = room / t->box_width();
    t->scale_x = t->scale_y = k;
    t->y += t->box_height() * (1 - k) / 2;
  }
  t->x = (w - t->box_width() * t->scale_x) / 2;
  return t;
}
