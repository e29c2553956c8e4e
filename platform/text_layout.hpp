// Breaking a text into lines: at line breaks (\n, \r, \r\n), and with word
// wrap at spaces between Latin words and between any two CJK characters
// (never before closing punctuation such as "，" or "」", never after opening
// punctuation); a word wider than the line is broken between characters.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/text_format.hpp"

namespace plat {

class TextLayout {
public:
  struct Line {
    std::string text;
    double width = 0;
  };

  // wrap_width <= 0: no wrapping.
  static TextLayout build(const std::string& text, const TextFormat& format, double wrap_width);

  std::vector<Line> lines;  // at least one (empty) line
  double text_width = 0;    // widest line
  double text_height = 0;   // all lines
  int line_height = 0;      // font height plus leading
};

// Unicode helpers of the line breaking, exposed for tests.
bool is_cjk(char32_t c);
bool no_break_before(char32_t c);
bool no_break_after(char32_t c);

}  // namespace plat
