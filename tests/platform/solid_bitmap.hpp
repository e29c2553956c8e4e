// A picture of one opaque colour, for the drawing tests.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/bitmap.hpp"

namespace test_pictures {

inline plat::BitmapRef solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  auto bmp = std::make_shared<plat::Bitmap>();
  bmp->width = w;
  bmp->height = h;
  bmp->rgba.resize(static_cast<std::size_t>(w) * h * 4);
  for (std::size_t i = 0; i < bmp->rgba.size(); i += 4) {
    bmp->rgba[i] = r;
    bmp->rgba[i + 1] = g;
    bmp->rgba[i + 2] = b;
    bmp->rgba[i + 3] = 255;
  }
  return bmp;
}

}  // namespace test_pictures
