// Line breaking by measured advances.
#include "platform/text_layout.hpp"

#include <algorithm>

#include "platform/fonts.hpp"

namespace plat {

// Splits a text into lines and measures them for a given format. TextLayout::build cuts the text
// at line breaks and, when given a positive width, hands each paragraph to wrap_paragraph. That
// decodes it into characters with byte ranges and advances, then fills lines greedily, asking
// break_between where the next line may start. Only after this does build measure the finished
// lines and derive the total size.
bool is_cjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

bool no_break_before(char32_t c) {
  static const char32_t set[] = {U'，', U'。', U'、', U'！', U'？', U'；', U'：', U'」', U'』', U'）', U'》',
                                 U'〉', U'】', U'〕', U'…',  U'．', U'～', U'ー', U'・', U',',  U'.',  U'!',
                                 U'?',  U';',  U':',  U')',  U']',  U'}',  U'%',  U'％', U'”',  U'’'};
  return std::find(std::begin(set), std::end(set), c) != std::end(set);
}

bool no_break_after(char32_t c) {
  static const char32_t set[] = {U'「', U'『', U'（', U'《', U'〈', U'【', U'〔', U'(', U'[', U'{', U'“', U'‘'};
  return std::find(std::begin(set), std::end(set), c) != std::end(set);
}

namespace {
struct Char {
  char32_t cp;
  std::size_t begin, end;  // byte range in the paragraph
  double adv;
};

std::vector<Char> decode(const std::string& s, const TextFormat& f) {
  std::vector<Char> out;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t b = i;
    const char32_t cp = Fonts::next_char(s, i);
    // The byte range lets a line be cut straight out of the paragraph without encoding it again.
    out.push_back(Char{cp, b, i, Fonts::advance(f, cp)});
  }
  return out;
}

bool is_space(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// A break is allowed between a and b (b starts the next line).
bool break_between(char32_t a, char32_t b) {
  if (is_space(b)) return false;  // spaces stay at the end of the line
  // Tested before the space rule, so a space followed by "!" gives no break either.
  if (no_break_before(b) || no_break_after(a)) return false;
  if (is_space(a)) return true;
  // One CJK neighbour is enough, so a Latin word may be parted from the CJK text beside it; two
  // Latin letters may not be parted.
  return is_cjk(a) || is_cjk(b);
}

void wrap_paragraph(const std::string& para, const TextFormat& f, double width, std::vector<TextLayout::Line>& out) {
  const std::vector<Char> cs = decode(para, f);
  std::size_t start = 0;
  while (start < cs.size()) {
    double w = 0;
    std::size_t i = start, last_break = 0;  // last_break: index that may start the next line
    bool have_break = false;
    for (; i < cs.size(); ++i) {
      // Noted before the width test, so the character that overflows can itself start the next
      // line.
      if (i > start && break_between(cs[i - 1].cp, cs[i].cp)) {
        last_break = i;
        have_break = true;
      }
      // The i > start test puts at least one character on each line, so the loop advances even
      // when the width is below one glyph. Spaces may run past the edge.
      if (w + cs[i].adv > width && i > start && !is_space(cs[i].cp)) break;
      w += cs[i].adv;
    }
    std::size_t end = i;
    if (i < cs.size()) {
      // With advances of 10 and a width of 45, "ab cd" overflows at "d" and goes back to the break
      // before "c", giving "ab" and "cd". "abcde" has no break, so it is cut where it overflows:
      // "abcd" and "e".
      if (have_break && last_break > start) end = last_break;
    }
    // Spaces at the end are dropped from the line so they do not shift centred or right-aligned
    // text.
    std::size_t text_end = end;
    while (text_end > start && is_space(cs[text_end - 1].cp)) --text_end;
    out.push_back(TextLayout::Line{
        para.substr(cs[start].begin, text_end > start ? cs[text_end - 1].end - cs[start].begin : 0), 0});
    start = end;
    while (start < cs.size() && is_space(cs[start].cp) && start > 0) ++start;
  }
  // An empty paragraph still yields a line, which keeps blank lines in the layout.
  if (cs.empty()) out.push_back(TextLayout::Line{});
}
}  // namespace

TextLayout TextLayout::build(const std::string& text, const TextFormat& f, double wrap_width) {
  TextLayout L;
  const Fonts::Metrics m = Fonts::metrics(f);
  L.line_height = m.height + f.leading;
  std::size_t pos = 0;
  while (true) {
    std::size_t nl = text.find_first_of("\r\n", pos);
    const std::string para = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
    if (wrap_width > 0)
      wrap_paragraph(para, f, wrap_width, L.lines);
    else
      L.lines.push_back(Line{para, 0});
    if (nl == std::string::npos) break;
    pos = nl + 1;
    // Takes \r\n as one break; otherwise it would add a blank line.
    if (text[nl] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
  }
  for (auto& line : L.lines) {
    line.width = Fonts::width(f, line.text);
    L.text_width = std::max(L.text_width, line.width);
  }
  const bool empty = text.empty();
  // The last line has no leading below it: 3 lines of height 20 with 4 leading make 56. An empty
  // text has height 0 although lines holds one entry.
  L.text_height = empty ? 0 : static_cast<double>(L.lines.size()) * L.line_height - f.leading;
  return L;
}

}  // namespace plat
