// The fonts of text fields: found through fontconfig ("Microsoft JhengHei"
// bold where installed, else the bold CJK face of the language shown:
// Noto Sans CJK SC for Simplified Chinese, Noto Sans CJK TC for every other
// language), opened with SDL_ttf once per file and face and set to each
// format's size as it is used, with metrics and glyph advances cached per
// format. Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/bitmap.hpp"
#include "platform/text_format.hpp"

namespace plat {

class Fonts {
public:
  struct Metrics {
    int ascent = 0;
    int descent = 0;  // positive, below the baseline
    int height = 0;   // ascent + descent
  };

  // False when no usable font was found (text then measures and draws as
  // nothing).
  static bool available();
  // The language whose texts are shown (a code such as "zh-CN", "zh-TW",
  // "en"): it picks the stand-in face where the named font is missing, so
  // that Simplified Chinese takes Simplified glyph shapes. A change drops the
  // faces and figures of the language before; text laid out afterwards
  // measures and draws with the new face.
  static void set_language(const std::string& code);
  // The font file chosen for a format (empty when none).
  static std::string file_for(const TextFormat& f);
  // The family of the face chosen for a format, as fontconfig names it
  // (empty when none).
  static std::string family_for(const TextFormat& f);
  // Whether the face chosen for a format draws c (false without a face).
  static bool has_glyph(const TextFormat& f, char32_t c);
  static Metrics metrics(const TextFormat& f);
  // Horizontal advance of one character, in pixels.
  static double advance(const TextFormat& f, char32_t c);
  // The character that starts at byte i of a UTF-8 text; moves i past it.
  // A broken or cut-off sequence counts as one character per byte.
  static char32_t next_char(const std::string& utf8, std::size_t& i);
  // Width of a run of text as drawn.
  static double width(const TextFormat& f, const std::string& utf8);
  // One line of text drawn in the format's colour, RGBA with straight alpha;
  // null for an empty line.
  static BitmapRef render_line(const TextFormat& f, const std::string& utf8);
  // Faces open now: one per font file (and face index) in use, whatever
  // the number of sizes.
  static int open_faces();
  // Closes every font (shutdown).
  static void close_all();
};

}  // namespace plat
