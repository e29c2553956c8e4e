// Small parts the battle screen and its clips and overlays share: outlines, texts, picture copies, buttons.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/bitmap.hpp"
#include "platform/container.hpp"
#include "platform/glow_filter.hpp"
#include "platform/picture.hpp"
#include "platform/text_field.hpp"
#include "platform/text_format.hpp"

class Battle_screen_kit {
public:
  Battle_screen_kit() = delete;

  // The black outline of battle texts (blur 2 x 2, strength 10) and the same
  // in white (the "Lv Up" marks).
  static plat::GlowFilter black();
  static plat::GlowFilter white();
  // The soft shadow under the pictures of the bottom strip.
  static plat::GlowFilter shadow();

  // A smoothed picture over a table entry's pixels; a grey stand-in of
  // w x h while the table is still empty (tests without pictures).
  static plat::PictureRef pic(const plat::BitmapRef& bmp, int w, int h);

  // A text that takes no taps. Centred: the box is w wide at x and shrinks
  // around its text keeping its centre. Wrapping: the box is w wide and
  // grows down with the text.
  enum class Lay { left, centred, wrapped };
  static plat::TextFieldRef text(const std::string& s, const plat::TextFormat& f, double x, double y, double w,
                                 double h, Lay lay, bool outline);

  // A button container named name: its picture and, when label is given, a
  // centred label (0, label_y) as wide as the picture. It answers taps as one.
  static plat::ContainerRef button(const std::string& name, const plat::BitmapRef& bmp, int w, int h,
                                   const std::string& label = {}, double label_y = 10, double label_h = 25,
                                   bool outline = true);

  // The BACK button of the victory and defeat overlays, centred at height y;
  // a tap stops there and calls on_back.
  static plat::ContainerRef ending_back_button(double y, std::function<void()> on_back);
};
