// How a text field draws its text: font, size, colour, weight, alignment.
#pragma once
#include <cstdint>
#include <string>

namespace plat {

enum class Align { left, center, right };

struct TextFormat {
  std::string font = "Microsoft JhengHei";  // falls back to a bold CJK font
  int size = 12;                            // pixels
  std::uint32_t color = 0xFFFFFF;           // 0xRRGGBB
  bool bold = true;
  Align align = Align::left;
  int leading = 0;  // extra pixels between lines
};

}  // namespace plat
