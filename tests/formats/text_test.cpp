// The 26 shared text formats: size, colour, weight and font of each.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "formats/text.hpp"

namespace {

// Text::set_text() runs first, then each row of the table pairs a shared format with the size and
// colour it must have. Bold, left alignment and zero leading are the same for all rows, so the
// loop checks them without a column. The expected values can't be derived from the names:
// textfo12_whi is 10 in size, and textfo16_yel has the same 0xCC6600 as textfo16_ori.
TEST(Text, EveryFormatAsBuilt) {
  Text::set_text();
  struct Case {
    const char* name;
    // A reference, so the row reads the shared format itself and not a copy taken when the table
    // was built.
    const plat::TextFormat& f;
    int size;
    std::uint32_t color;
  };
  const Case cases[] = {
      {"textfo12_whi", Text::textfo12_whi, 10, 0xFFFFFF},   {"textfo14_whi", Text::textfo14_whi, 14, 0xFFFFFF},
      {"textfo14_red", Text::textfo14_red, 14, 0xEE1D1D},   {"textfo16_yel", Text::textfo16_yel, 16, 0xCC6600},
      {"textfo16_whi", Text::textfo16_whi, 16, 0xFFFFFF},   {"textfo16_ori", Text::textfo16_ori, 16, 0xCC6600},
      {"textfo18_bla", Text::textfo18_bla, 18, 0x000000},   {"textfo18_red", Text::textfo18_red, 18, 0xFF0000},
      {"textfo18_pur", Text::textfo18_pur, 18, 0xBA3ADF},   {"textfo18_gre", Text::textfo18_gre, 18, 0x21C80B},
      {"textfo18_whi", Text::textfo18_whi, 18, 0xFFFFFF},   {"textfo20_red", Text::textfo20_red, 20, 0xFF0000},
      {"textfo20_bla", Text::textfo20_bla, 20, 0x000000},   {"textfo20_ori", Text::textfo20_ori, 20, 0xCC6600},
      {"textfo20_gre", Text::textfo20_gre, 20, 0x006600},   {"textfo20_glay", Text::textfo20_glay, 20, 0x666666},
      {"textfo20_yel", Text::textfo20_yel, 20, 0xFFFF00},   {"textfo20_whi", Text::textfo20_whi, 20, 0xFFFFFF},
      {"textfo24_red", Text::textfo24_red, 24, 0xFF0000},   {"textfo24_bla", Text::textfo24_bla, 24, 0x000000},
      {"textfo24_whi", Text::textfo24_whi, 24, 0xFFFFFF},   {"textfo24_ori", Text::textfo24_ori, 24, 0xCC6600},
      {"textfo24_glay", Text::textfo24_glay, 24, 0x666666}, {"textfo24_yel", Text::textfo24_yel, 24, 0xFFFF00},
      {"textfo30_whi", Text::textfo30_whi, 30, 0xFFFFFF},   {"textfo40_whi", Text::textfo40_whi, 40, 0xFFFFFF},
  };
  for (const Case& c : cases) {
    // The checks below are the same lines for every row; the trace puts the format's name into a
    // failure message.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.f.size, c.size);
    EXPECT_EQ(c.f.color, c.color);
    EXPECT_TRUE(c.f.bold);
    EXPECT_EQ(c.f.align, plat::Align::left);
    EXPECT_EQ(c.f.leading, 0);
    // one format names no font, so the field keeps the font it has
    EXPECT_EQ(c.f.font, std::string(c.name) == "textfo24_red" ? "" : "Microsoft JhengHei");
  }
}

}  // namespace
