// A glow around an element's drawn pixels: a black outline on battle
// texts, a soft shadow on pictures. Applied to pixel data once and cached.
#pragma once
#include <cstdint>

#include "platform/bitmap.hpp"

namespace plat {

struct GlowFilter {
  std::uint32_t color = 0x000000;  // 0xRRGGBB
  double alpha = 1.0;              // opacity of the glow, 0..1
  double blur_x = 2.0;             // reach in pixels
  double blur_y = 2.0;
  double strength = 1.0;  // multiplies the glow's coverage
  double distance = 0.0;  // offset of the glow along angle (a shadow)
  double angle_deg = 45.0;

  bool operator==(const GlowFilter&) const = default;

  // Pixels the glow reaches beyond the source on each side.
  int pad() const;
  // The source with the glow drawn beneath it, pad() pixels larger on every
  // side. An empty source gives an empty bitmap.
  BitmapRef apply(const Bitmap& source) const;
};

}  // namespace plat
