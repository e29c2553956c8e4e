// Labels drawn with real fonts (a bold Latin face and a bold CJK face found through fontconfig).
#pragma once
#include <string>

#include "tools/assetgen/kit.hpp"

namespace txt {

enum class Face { latin, cjk };

// Finds the fonts; false (with a message) when none can be opened.
bool init(std::string& err);
void shutdown();

struct Style {
  Face face = Face::latin;
  int size = 20;
  kit::Paint fill = kit::solid(kit::hex(0xFFFFFF));
  kit::Col outline{0, 0, 0, 0};  // alpha 0: none
  float outline_px = 0;
  kit::Col shadow{0, 0, 0, 0};  // drop shadow one or two pixels down-right
  float shadow_px = 0;
};

// Draws utf8 centred on (cx, cy), shrinking the size until it fits max_w.
void draw_centered(kit::Canvas& c, const std::string& utf8, float cx, float cy, Style st, float max_w = 1e9f);

}  // namespace txt
