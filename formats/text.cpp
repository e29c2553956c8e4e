// The shared text formats: size, colour, bold and the game's font.
#include "formats/text.hpp"

#include <cstdint>
#include <string>

namespace {

// Turns size, colour and font into bold formats through one helper, and set_text stores each
// result in a static member of Text. Other code reads those members directly, so set_text has to
// run before a text is formatted with one of them. A second call assigns the same values again.
constexpr const char* game_font = "Microsoft JhengHei";

// Colours are packed as 0xRRGGBB: 0xCC6600 is red 204, green 102, blue 0. Leaving out the third
// argument selects game_font; an empty string is passed on as it is and does not fall back to it.
plat::TextFormat format(int size, std::uint32_t color, const char* font = game_font) {
  plat::TextFormat f;
  f.font = font;
  f.size = size;
  f.color = color;
  f.bold = true;
  return f;
}

}  // namespace

void Text::set_text() {
  textfo12_whi = format(text_size12, 0xFFFFFF);
  textfo14_whi = format(text_size14, 0xFFFFFF);
  textfo14_red = format(text_size14, 0xEE1D1D);
  textfo16_yel = format(text_size16, 0xCC6600);
  textfo16_whi = format(text_size16, 0xFFFFFF);
  textfo16_ori = format(text_size16, 0xCC6600);
  textfo18_bla = format(text_size18, 0x000000);
  textfo18_red = format(text_size18, 0xFF0000);
  textfo18_pur = format(text_size18, 0xBA3ADF);
  textfo18_gre = format(text_size18, 0x21C80B);
  textfo18_whi = format(text_size18, 0xFFFFFF);
  textfo20_red = format(text_size20, 0xFF0000);
  textfo20_bla = format(text_size20, 0x000000);
  textfo20_ori = format(text_size20, 0xCC6600);
  textfo20_gre = format(text_size20, 0x006600);
  textfo20_glay = format(text_size20, 0x666666);
  textfo20_yel = format(text_size20, 0xFFFF00);
  textfo20_whi = format(text_size20, 0xFFFFFF);
  // This one names no font: a field formatted with it keeps the font it has.
  textfo24_red = format(text_size24, 0xFF0000, "");
  textfo24_bla = format(text_size24, 0x000000);
  textfo24_whi = format(text_size24, 0xFFFFFF);
  textfo24_ori = format(text_size24, 0xCC6600);
  textfo24_glay = format(text_size24, 0x666666);
  textfo24_yel = format(text_size24, 0xFFFF00);
  textfo30_whi = format(text_size30, 0xFFFFFF);
  textfo40_whi = format(text_size40, 0xFFFFFF);
}
