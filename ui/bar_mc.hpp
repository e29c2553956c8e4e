// A thin horizontal gauge of filled rectangles: hit points (starts full) or an action bar (starts empty).
#pragma once
#include "platform/container.hpp"
#include "platform/shape.hpp"

// Six pixels tall: a red body with a black frame, and inside it (x 1 to
// W - 2, rows 1 to 4) a fill clipped by a mask and moved sideways to show
// a share. Two bars 5 pixels apart share one frame line.
class Bar_mc : public plat::Container {
public:
  // kind 1: green fill, full at construction; kind 2: cyan fill, empty.
  Bar_mc(int width, int kind);

  // Shows current / maximum of the inner width, from its left edge; a share
  // above 1 shows the full bar, 0 or less nothing. A maximum of 0 or less,
  // or a value that is not a number, shows nothing.
  void move_bar(double current, double maximum);

  int bar_width;
  int bar_height = 5;
  int bar_color;
  plat::ContainerRef sp_game;
  plat::ContainerRef sp_control;
  plat::ShapeRef under_bar;   // body and frame
  plat::ShapeRef moving_bar;  // the fill
  plat::ShapeRef mask_bar;    // clips the fill to the inner area

  static constexpr std::uint32_t body_color = 0xDA2215;
  static constexpr std::uint32_t hp_color = 0x07D742;
  static constexpr std::uint32_t action_color = 0x23FBF3;

private:
  int inner_width() const;
};
