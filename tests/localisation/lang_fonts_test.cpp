// The face each language is drawn with: every character of its file has a glyph there, Simplified Chinese takes the
// Simplified face.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/bitmap.hpp"
#include "platform/fonts.hpp"
#include "platform/text_format.hpp"
#include "platform/xliff.hpp"

namespace {

struct Language {
  const char* code;
  const char* stand_in;  // the face drawn where the named font is missing
};

const Language languages[] = {{"zh-TW", "Noto Sans CJK TC"}, {"zh-CN", "Noto Sans CJK SC"}, {"en", "Noto Sans CJK TC"}};

plat::XliffResult file_of(const char* code) {
  return plat::load_xliff(std::filesystem::path(TOLLENMARK_RUNTIME_DIR) / plat::language_file_for_code(code));
}

// Whether the game's named font is installed: it is then drawn for every language.
bool named_font_installed() { return plat::Fonts::family_for(plat::TextFormat{}) == plat::TextFormat{}.font; }

struct LangFonts : ::testing::Test {
  void TearDown() override { plat::Fonts::set_language("zh-TW"); }
};

TEST_F(LangFonts, EveryCharacterOfEveryLanguageHasAGlyphInItsFace) {
  for (const Language& l : languages) {
    SCOPED_TRACE(l.code);
    plat::Fonts::set_language(l.code);
    for (const plat::TextFormat& f : {plat::TextFormat{}, [] {
                                        plat::TextFormat t;
                                        t.bold = false;
                                        return t;
                                      }()}) {
      if (!named_font_installed()) { EXPECT_EQ(plat::Fonts::family_for(f), l.stand_in) << "bold " << f.bold; }
    }
    const plat::XliffResult file = file_of(l.code);
    ASSERT_TRUE(file.ok) << file.error;
    int missing = 0;
    for (const auto& [key, text] : file.strings) {
      for (std::size_t i = 0; i < text.size();) {
        const std::size_t from = i;
        const char32_t c = plat::Fonts::next_char(text, i);
        if (c >= 0x20 && !plat::Fonts::has_glyph(plat::TextFormat{}, c) && ++missing <= 20)
          ADD_FAILURE() << key << ": no glyph for " << text.substr(from, i - from) << " (U+" << std::hex
                        << static_cast<unsigned>(c) << ")";
      }
    }
    EXPECT_EQ(missing, 0);
  }
}

// The full-width comma stands at the foot of its box in Simplified Chinese
// and in the middle in Traditional Chinese: the same text draws differently.
TEST_F(LangFonts, SimplifiedAndTraditionalChineseDrawTheirOwnShapes) {
  if (named_font_installed()) GTEST_SKIP() << "the named font draws both";
  auto drawn = [](const char* code) {
    plat::Fonts::set_language(code);
    plat::TextFormat f;
    f.size = 20;
    return plat::Fonts::render_line(f, "，说");
  };
  const plat::BitmapRef cn = drawn("zh-CN"), tw = drawn("zh-TW");
  ASSERT_TRUE(cn && tw);
  EXPECT_NE(cn->rgba, tw->rgba);
  EXPECT_EQ(drawn("zh-TW")->rgba, tw->rgba) << "switching back brings the Traditional face back";
  EXPECT_EQ(drawn("en")->rgba, tw->rgba) << "English keeps the face it always had";
}

}  // namespace
