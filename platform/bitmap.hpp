// Decoded pixel data shared by every element that shows it: one decoded
// picture can stand in many places, and an element can switch the data it
// shows (animation) without copying pixels.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace plat {

struct Bitmap {
  int width = 0;
  int height = 0;
  // Row-major RGBA, 8 bits a channel, straight (not premultiplied) alpha:
  // byte order R, G, B, A in memory.
  std::vector<std::uint8_t> rgba;
};

using BitmapRef = std::shared_ptr<const Bitmap>;

}  // namespace plat
