// Text: the CJK font, line breaking for Latin and CJK, auto size, the box's
// height, where a field takes taps, scrolling and the cache of drawn text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/container.hpp"
#include "platform/fonts.hpp"
#include "platform/shape.hpp"
#include "platform/stage.hpp"
#include "platform/text_field.hpp"
#include "platform/text_layout.hpp"

using namespace plat;

namespace {
TextFormat fmt(int size = 20) {
  TextFormat f;
  f.size = size;
  return f;
}

std::vector<std::string> lines_of(const std::string& text, double width, int size = 20) {
  std::vector<std::string> out;
  for (const auto& l : TextLayout::build(text, fmt(size), width).lines) out.push_back(l.text);
  return out;
}
}  // namespace

TEST(Fonts, ABoldCjkFontShowsLatinTraditionalAndSimplified) {
  ASSERT_TRUE(Fonts::available());
  const std::string file = Fonts::file_for(fmt());
  EXPECT_TRUE(file.find("JhengHei") != std::string::npos || file.find("CJK") != std::string::npos) << file;
  for (char32_t c : {U'A', U'遊', U'戲', U'游', U'戏'}) EXPECT_GT(Fonts::advance(fmt(), c), 5) << int(c);
  // Every CJK character of one size has the same advance in this font.
  EXPECT_DOUBLE_EQ(Fonts::advance(fmt(), U'遊'), Fonts::advance(fmt(), U'游'));
}

// Every size of a font file is served by one face that is set to the size
// at hand; whatever was drawn before, a text measures and draws exactly as
// on a face opened at its own size.
TEST(Fonts, EverySizeSharesOneFaceAndDrawsAsIfOpenedAtThatSize) {
  struct Drawn {
    Fonts::Metrics m;
    double width = 0, advance = 0;
    BitmapRef line;
  };
  const std::string text = "遊戲 游戏 Gold 1234";
  auto draw = [&](const TextFormat& f) {
    Drawn d{Fonts::metrics(f), Fonts::width(f, text), Fonts::advance(f, U'戲'), Fonts::render_line(f, text)};
    EXPECT_NE(d.line, nullptr);
    return d;
  };
  std::vector<TextFormat> formats;
  for (int size : {12, 14, 16, 18, 20, 24, 30, 40}) formats.push_back(fmt(size));
  TextFormat light = fmt(18);
  light.bold = false;
  formats.push_back(light);
  // Each format alone on a freshly opened face.
  std::vector<Drawn> alone;
  for (const auto& f : formats) {
    Fonts::close_all();
    alone.push_back(draw(f));
  }
  // All of them on the shared faces, back and forth, twice.
  Fonts::close_all();
  for (int round = 0; round < 2; ++round) {
    for (std::size_t k = 0; k < formats.size(); ++k) {
      const std::size_t i = round == 0 ? k : formats.size() - 1 - k;
      SCOPED_TRACE("size " + std::to_string(formats[i].size) + (formats[i].bold ? " bold" : " regular"));
      const Drawn d = draw(formats[i]);
      EXPECT_EQ(d.m.ascent, alone[i].m.ascent);
      EXPECT_EQ(d.m.descent, alone[i].m.descent);
      EXPECT_EQ(d.m.height, alone[i].m.height);
      EXPECT_EQ(d.width, alone[i].width);
      EXPECT_EQ(d.advance, alone[i].advance);
      ASSERT_TRUE(d.line && alone[i].line);
      EXPECT_EQ(d.line->width, alone[i].line->width);
      EXPECT_EQ(d.line->height, alone[i].line->height);
      EXPECT_TRUE(d.line->rgba == alone[i].line->rgba) << "the drawn pixels differ";
    }
  }
  // Bold and regular may be two files (or two faces of one); never one per size.
  const int files = Fonts::file_for(fmt()) == Fonts::file_for(light) ? 1 : 2;
  EXPECT_LE(Fonts::open_faces(), 2);
  EXPECT_GE(Fonts::open_faces(), files);
  Fonts::close_all();
}

TEST(TextLayout, LatinBreaksAtSpaces) {
  const double w = std::max(Fonts::width(fmt(), "alpha beta"), Fonts::width(fmt(), "gamma delta")) + 2;
  ASSERT_LT(w, Fonts::width(fmt(), "alpha beta gamma"));
  const auto lines = lines_of("alpha beta gamma delta", w);
  EXPECT_EQ(lines, (std::vector<std::string>{"alpha beta", "gamma delta"}));
}

TEST(TextLayout, CjkBreaksBetweenAnyCharacters) {
  const double cw = Fonts::advance(fmt(), U'遊');
  const auto lines = lines_of("一二三四五六七八九十一二三四五六七八九十", cw * 5 + 1);
  ASSERT_EQ(lines.size(), 4u);
  for (const auto& l : lines) EXPECT_EQ(l.size(), 15u) << l;  // five 3-byte characters
}

TEST(TextLayout, PunctuationStaysWithTheCharacterBeforeIt) {
  const double cw = Fonts::advance(fmt(), U'遊');
  // "，" would start line two at a plain character break; it moves down with "四".
  const auto lines = lines_of("一二三四，五六", cw * 4 + 1);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "一二三");
  EXPECT_EQ(lines[1].rfind("四，", 0), 0u);
}

TEST(TextLayout, MixedTextLineBreaksAndLongWords) {
  EXPECT_EQ(lines_of("one\ntwo\r\nthree\rfour", 0), (std::vector<std::string>{"one", "two", "three", "four"}));
  EXPECT_EQ(lines_of("a\n\nb", 0).size(), 3u);
  const double w = Fonts::width(fmt(), "abcd");
  const auto broken = lines_of("abcdefghij", w + 1);
  EXPECT_GE(broken.size(), 3u) << "a word wider than the line breaks between letters";
  std::string joined;
  for (const auto& l : broken) joined += l;
  EXPECT_EQ(joined, "abcdefghij");
  // Latin then CJK: a break may fall between them.
  const auto mixed = lines_of("Gold 金幣金幣金幣金幣", Fonts::width(fmt(), "Gold 金幣") + 1);
  EXPECT_EQ(mixed[0], "Gold 金幣");
}

TEST(TextField, AutoSizeFitsTheTextAroundTheChosenEdge) {
  TextField left(fmt(), "Hello 你好");
  left.set_auto_size(TextField::AutoSize::left);
  EXPECT_DOUBLE_EQ(left.box_width(), std::ceil(left.text_width()) + 4);
  EXPECT_DOUBLE_EQ(left.box_height(), std::ceil(left.text_height()) + 4);
  EXPECT_DOUBLE_EQ(left.x, 0);

  TextField centre(fmt(), "Hi");
  centre.x = 100;
  centre.set_width(200);
  centre.set_auto_size(TextField::AutoSize::center);
  EXPECT_NEAR(centre.x + centre.box_width() / 2, 200, 0.5) << "the centre stays";
  centre.set_text("Hi there, a longer text");
  EXPECT_NEAR(centre.x + centre.box_width() / 2, 200, 0.5);

  TextField wrapped(fmt(), "一二三四五六七八九十");
  wrapped.set_width(Fonts::advance(fmt(), U'一') * 3 + 6);
  wrapped.set_word_wrap(true);
  wrapped.set_auto_size(TextField::AutoSize::left);
  EXPECT_EQ(wrapped.num_lines(), 4);
  EXPECT_DOUBLE_EQ(wrapped.box_width(), Fonts::advance(fmt(), U'一') * 3 + 6) << "wrapping keeps the width";
}

TEST(TextField, TheBoxIsAsTallAsTheTextUntilItsHeightIsSet) {
  TextField t(fmt(), "one line");
  EXPECT_DOUBLE_EQ(t.box_height(), std::ceil(t.text_height()) + 4);
  t.set_text("two\nlines");
  EXPECT_DOUBLE_EQ(t.box_height(), std::ceil(t.text_height()) + 4) << "it follows the text";
  t.set_width(300);
  EXPECT_DOUBLE_EQ(t.box_height(), std::ceil(t.text_height()) + 4) << "a width alone sets no height";
  t.set_height(100);
  t.set_text("one");
  EXPECT_DOUBLE_EQ(t.box_height(), 100) << "a set height stays";
}

// Where a field on the stage at (100, 100) takes taps: only over the lines
// it shows, placed as its format aligns them, never over the rest of its box.
TEST(TextField, TakesTapsOnlyOverItsShownLines) {
  struct Case {
    const char* what;
    std::string text;
    Align align;
    double w, h;  // the box set (h 0: left to the text)
    int scroll;
    double x, y;  // the tap, from the field's top-left corner
    bool hit;
  };
  const double lh = TextLayout::build("Yes", fmt(), 0).line_height;
  const double yes = Fonts::width(fmt(), "Yes");
  const std::vector<Case> cases = {
      {"on the word", "Yes", Align::left, 380, 0, 1, 2 + yes / 2, 2 + lh / 2, true},
      {"beside the word, in the box", "Yes", Align::left, 380, 0, 1, 2 + yes + 20, 2 + lh / 2, false},
      {"under the line, in a set box", "Yes", Align::left, 380, 100, 1, 2 + yes / 2, 2 + lh + 10, false},
      {"centred: the box's left end", "Yes", Align::center, 380, 0, 1, 10, 2 + lh / 2, false},
      {"centred: the word", "Yes", Align::center, 380, 0, 1, 190, 2 + lh / 2, true},
      {"right: the word at the box's right end", "Yes", Align::right, 380, 0, 1, 380 - 2 - yes / 2, 2 + lh / 2, true},
      {"right: the box's left end", "Yes", Align::right, 380, 0, 1, 2 + yes / 2, 2 + lh / 2, false},
      {"a second line", "Yes\nYes", Align::left, 380, 0, 1, 2 + yes / 2, 2 + lh * 1.5, true},
      {"scrolled by one: the third line in the second row", "a\nb\nc", Align::left, 380, 2 * lh + 4, 2, 4, 2 + lh * 1.5,
       true},
      {"the box's last line only where the box shows it", "a\nb\nc", Align::left, 380, lh + 4, 1, 4, lh + 8, false},
      {"an empty text takes none", "", Align::left, 380, 100, 1, 4, 4, false},
  };
  for (const Case& c : cases) {
    Stage stage;
    TextFormat f = fmt();
    f.align = c.align;
    auto t = stage.add_child(std::make_shared<TextField>(f, c.text));
    t->name = "text";
    t->set_width(c.w);
    if (c.h > 0) t->set_height(c.h);
    t->set_scroll_v(c.scroll);
    t->x = t->y = 100;
    EXPECT_EQ(stage.hit_test(100 + c.x, 100 + c.y)->name, c.hit ? "text" : "stage") << c.what;
  }
}

// A button's label lends it its text and nothing more: a tap under the word,
// inside the label's box, misses the button.
TEST(TextField, AButtonTakesTapsOverItsLabelsTextAlone) {
  Stage stage;
  auto button = stage.add_child(std::make_shared<Container>());
  button->name = "button";
  button->mouse_children = false;
  button->add_child(std::make_shared<Shape>(5, 0, 390, 30, 0xFFFFFF))->alpha = 0.01;
  auto label = button->add_child(std::make_shared<TextField>(fmt(), "Yes"));
  label->set_width(380);
  label->set_height(100);
  label->x = 15;
  EXPECT_EQ(stage.hit_test(30, 15)->name, "button");
  EXPECT_EQ(stage.hit_test(30, 60)->name, "stage");
}

TEST(TextField, ScrollPositionIsClampedAndAnnounced) {
  TextField t(fmt(), "1\n2\n3\n4\n5");
  const int lh = t.layout().line_height;
  t.set_height(2 * lh + 4);
  EXPECT_EQ(t.num_lines(), 5);
  EXPECT_EQ(t.visible_lines(), 2);
  EXPECT_EQ(t.max_scroll_v(), 4);
  std::vector<int> announced;
  t.on(EventType::scroll, [&](Event& e) { announced.push_back(static_cast<TextField*>(e.target)->scroll_v()); });
  t.set_scroll_v(10);
  t.set_scroll_v(4);
  t.set_scroll_v(0);
  EXPECT_EQ(announced, (std::vector<int>{4, 1}));
  EXPECT_EQ(t.bottom_scroll_v(), 2);
  t.set_scroll_v(4);
  t.set_text("only\ntwo");  // fewer lines: pulled back to the first
  EXPECT_EQ(t.scroll_v(), 1);
  EXPECT_EQ(announced.back(), 1);
}

TEST(TextField, DrawnTextIsCachedUntilItChanges) {
  TextField t(fmt(), "Cache 快取");
  double ox = 0, oy = 0;
  const BitmapRef a = t.rendered(nullptr, ox, oy);
  ASSERT_TRUE(a);
  EXPECT_EQ(t.rendered(nullptr, ox, oy), a);
  t.set_text("Cache 快取");  // the same text
  EXPECT_EQ(t.rendered(nullptr, ox, oy), a);
  GlowFilter glow;
  const BitmapRef g = t.rendered(&glow, ox, oy);
  EXPECT_NE(g, a);
  EXPECT_EQ(ox, -glow.pad());
  EXPECT_EQ(g->width, a->width + 2 * glow.pad());
  t.set_text("Changed");
  EXPECT_NE(t.rendered(&glow, ox, oy), g);
  // Something was drawn: some pixel is opaque.
  bool ink = false;
  for (std::size_t i = 3; i < a->rgba.size(); i += 4) ink = ink || a->rgba[i] > 200;
  EXPECT_TRUE(ink);
}

// Characters are read from UTF-8 one at a time; a broken or cut-off
// sequence must still move on, one byte per character, and never read past
// the end.
TEST(TextChars, ReadsUtf8AndStepsOverBrokenBytes) {
  struct Case {
    std::string text;
    std::vector<char32_t> chars;
  };
  const Case cases[] = {
      {"Ab", {U'A', U'b'}},
      {"\xC3\xA9", {0xE9}},             // two bytes
      {"\xE5\xBF\x83", {0x5FC3}},       // three bytes
      {"\xF0\x9F\x98\x80", {0x1F600}},  // four bytes
      {"\xE5\xBF", {0xE5, 0xBF}},       // cut off at the end
      {"a\xFF"
       "b",
       {U'a', 0xFF, U'b'}},  // a byte that starts nothing
  };
  for (const Case& c : cases) {
    std::vector<char32_t> got;
    for (std::size_t i = 0; i < c.text.size();) got.push_back(Fonts::next_char(c.text, i));
    EXPECT_EQ(got, c.chars) << "text of " << c.text.size() << " bytes";
  }
}
