// Small drawing helpers of the boards: texts, picture copies, tap areas, button plates, captions and number texts.
#pragma once
#include <string>

#include "platform/bitmap.hpp"
#include "platform/container.hpp"
#include "platform/picture.hpp"
#include "platform/shape.hpp"
#include "platform/text_field.hpp"
#include "platform/text_format.hpp"

class Board_kit {
public:
  Board_kit() = delete;

  // A text sized to itself that takes no taps (so it never hides a button).
  static plat::TextFieldRef text_at(plat::Container& parent, const plat::TextFormat& f, const std::string& s,
                                    double x, double y, const char* name);
  // A word-wrapped text of width w that takes no taps.
  static plat::TextFieldRef wrapped_at(plat::Container& parent, const plat::TextFormat& f, const std::string& s,
                                       double x, double y, double w, const char* name);
  // A text that takes no taps, sized to itself; word-wrapped at wrap_w when
  // that is above 0. The settings and skill boards' texts.
  static plat::TextFieldRef add_text(const plat::ContainerRef& parent, const plat::TextFormat& f,
                                     const std::string& s, double x, double y, const std::string& name,
                                     double wrap_w = 0);
  // A copy of a picture-table entry that takes no taps; the stand-in size is
  // used while the table is empty.
  static plat::PictureRef pic_at(plat::Container& parent, const plat::BitmapRef& b, int w, int h, double x,
                                 double y, const char* name);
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

  // "007" for 7; list indices above 999 have no three-digit form and give "".
  static std::string three_digits(int i);
  // Plain decimal of the whole part.
  static std::string num(double v);
};
