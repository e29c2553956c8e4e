// Font lookup through fontconfig and glyph work through SDL_ttf.
#include "platform/fonts.hpp"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <tuple>
#include <unordered_map>

namespace plat {

namespace {
struct FontFile {
  std::string path;
  std::string family;
  int index = 0;
  bool bold_face = false;
};

// One open face per font file and face index, serving every size and weight
// of the formats that use it: SDL_ttf sets the size (and the emulated bold)
// on the face before each use. A face opened once per size would keep
// FreeType's tables of a large CJK font in memory once for every size.
struct Face {
  TTF_Font* font = nullptr;
  bool failed = false;  // could not be opened: not tried again
  int size = 0;         // the size the face is set to now
  int style = TTF_STYLE_NORMAL;
};

using FormatKey = std::tuple<std::string, bool, int>;  // (family, bold, size)

struct State {
  bool simplified = false;  // the language shown is Simplified Chinese
  bool ttf_ready = false;
  bool ttf_failed = false;
  std::map<std::pair<std::string, bool>, FontFile> files;  // (family, bold)
  std::map<std::pair<std::string, int>, Face> faces;       // (file, face index)
  // Figures of a format, kept so that measuring seldom has to resize a face.
  std::map<FormatKey, Fonts::Metrics> metrics;
  std::map<FormatKey, std::unordered_map<char32_t, double>> advances;
};

State& st() {
  static State s;
  return s;
}

int size_of(const TextFormat& f) { return std::clamp(f.size, 1, 400); }

FormatKey key_of(const TextFormat& f) { return {f.font, f.bold, size_of(f)}; }

std::string lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The file fontconfig matches for the pattern, when its family is the one
// asked for (or any family when want_family is empty).
bool match(const std::string& pattern, const std::string& want_family, FontFile& out) {
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
  if (!pat) return false;
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult res;
  FcPattern* m = FcFontMatch(nullptr, pat, &res);
  FcPatternDestroy(pat);
  if (!m) return false;
  bool ok = false;
  FcChar8* file = nullptr;
  FcChar8* family = nullptr;
  int index = 0, weight = 0;
  if (FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch) {
    bool family_ok = want_family.empty();
    for (int i = 0; !family_ok && FcPatternGetString(m, FC_FAMILY, i, &family) == FcResultMatch; ++i)
      family_ok = lower(reinterpret_cast<const char*>(family)) == lower(want_family);
    if (family_ok) {
      FcPatternGetInteger(m, FC_INDEX, 0, &index);
      FcPatternGetInteger(m, FC_WEIGHT, 0, &weight);
      out.path = reinterpret_cast<const char*>(file);
      FcChar8* first = nullptr;
      out.family = FcPatternGetString(m, FC_FAMILY, 0, &first) == FcResultMatch ? reinterpret_cast<const char*>(first)
                                                                                : std::string();
      out.index = index;
      out.bold_face = weight >= FC_WEIGHT_BOLD;
      ok = true;
    }
  }
  FcPatternDestroy(m);
  return ok;
}

const FontFile& file_of(const std::string& asked_family, bool bold) {
  State& s = st();
  // A format with no font keeps the game's usual one.
  const std::string family = asked_family.empty() ? std::string("Microsoft JhengHei") : asked_family;
  auto key = std::make_pair(family, bold);
  auto it = s.files.find(key);
  if (it != s.files.end()) return it->second;
  FcInit();
  const std::string style = bold ? ":weight=bold" : "";
  // The stand-in of a missing font: the CJK face of the language shown, then
  // any face fontconfig gives for that language, then any sans face.
  const std::string cjk = s.simplified ? "Noto Sans CJK SC" : "Noto Sans CJK TC";
  const std::string lang = s.simplified ? ":lang=zh-cn" : ":lang=zh-tw";
  FontFile f;
  if (!match(family + style, family, f) && !match(cjk + style, cjk, f) && !match(lang + style, "", f) &&
      !match("sans" + style, "", f)) {
    std::fprintf(stderr, "text: no font found for \"%s\"\n", family.c_str());
  }
  return s.files.emplace(key, f).first->second;
}

// The face of a format, set to the format's size and weight; null when no
// font can be opened.
TTF_Font* font_for(const TextFormat& f) {
  State& s = st();
  if (!s.ttf_ready) {
    if (s.ttf_failed) return nullptr;
    if (TTF_Init() != 0) {
      std::fprintf(stderr, "text: TTF_Init failed: %s\n", TTF_GetError());
      s.ttf_failed = true;
      return nullptr;
    }
    s.ttf_ready = true;
  }
  const FontFile& file = file_of(f.font, f.bold);
  if (file.path.empty()) return nullptr;
  Face& face = s.faces[{file.path, file.index}];
  if (face.failed) return nullptr;
  const int size = size_of(f);
  if (!face.font) {
    face.font = TTF_OpenFontIndex(file.path.c_str(), size, file.index);
    if (!face.font) {
      std::fprintf(stderr, "text: cannot open %s: %s\n", file.path.c_str(), TTF_GetError());
      face.failed = true;
      return nullptr;
    }
    face.size = size;
    face.style = TTF_STYLE_NORMAL;
  }
  if (face.size != size) {
    if (TTF_SetFontSize(face.font, size) != 0) {
      std::fprintf(stderr, "text: cannot set %s to size %d: %s\n", file.path.c_str(), size, TTF_GetError());
      return nullptr;
    }
    face.size = size;
  }
  // A bold format on a face that has no bold of its own is drawn emboldened.
  const int style = f.bold && !file.bold_face ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL;
  if (face.style != style) {
    TTF_SetFontStyle(face.font, style);
    face.style = style;
  }
  return face.font;
}

}  // namespace

char32_t Fonts::next_char(const std::string& s, std::size_t& i) {
  const auto c = static_cast<unsigned char>(s[i]);
  int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
  if (i + n > s.size()) n = 1;
  char32_t cp = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
  for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  i += n;
  return cp;
}

bool Fonts::available() { return font_for(TextFormat{}) != nullptr; }

namespace {
// Closes the open faces and forgets their figures.
void drop_faces(State& s) {
  for (auto& [k, face] : s.faces)
    if (face.font) TTF_CloseFont(face.font);
  s.faces.clear();
  s.metrics.clear();
  s.advances.clear();
}
}  // namespace

void Fonts::set_language(const std::string& code) {
  State& s = st();
  const bool simplified = lower(code) == "zh-cn";
  if (simplified == s.simplified) return;
  drop_faces(s);
  s.files.clear();
  s.simplified = simplified;
}

std::string Fonts::file_for(const TextFormat& f) {
  font_for(f);
  return file_of(f.font, f.bold).path;
}

std::string Fonts::family_for(const TextFormat& f) {
  font_for(f);
  return file_of(f.font, f.bold).family;
}

bool Fonts::has_glyph(const TextFormat& f, char32_t c) {
  TTF_Font* font = font_for(f);
  return font && TTF_GlyphIsProvided32(font, static_cast<Uint32>(c)) != 0;
}

Fonts::Metrics Fonts::metrics(const TextFormat& f) {
  State& s = st();
  const FormatKey key = key_of(f);
  auto it = s.metrics.find(key);
  if (it != s.metrics.end()) return it->second;
  Metrics m;
  if (TTF_Font* font = font_for(f)) {
    m.ascent = TTF_FontAscent(font);
    m.descent = -TTF_FontDescent(font);
    m.height = TTF_FontHeight(font);
  }
  return s.metrics[key] = m;
}

double Fonts::advance(const TextFormat& f, char32_t c) {
  auto& cache = st().advances[key_of(f)];
  auto it = cache.find(c);
  if (it != cache.end()) return it->second;
  TTF_Font* font = font_for(f);
  if (!font) return 0;
  int minx, maxx, miny, maxy, adv = 0;
  if (TTF_GlyphMetrics32(font, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &adv) != 0) adv = 0;
  return cache[c] = adv;
}

double Fonts::width(const TextFormat& f, const std::string& utf8) {
  TTF_Font* font = font_for(f);
  if (!font || utf8.empty()) return 0;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) {
    double sum = 0;
    for (std::size_t i = 0; i < utf8.size();) sum += advance(f, next_char(utf8, i));
    return sum;
  }
  return w;
}

BitmapRef Fonts::render_line(const TextFormat& f, const std::string& utf8) {
  TTF_Font* font = font_for(f);
  if (!font || utf8.empty()) return nullptr;
  const SDL_Color col{static_cast<Uint8>((f.color >> 16) & 0xFF), static_cast<Uint8>((f.color >> 8) & 0xFF),
                      static_cast<Uint8>(f.color & 0xFF), 255};
  SDL_Surface* s = TTF_RenderUTF8_Blended(font, utf8.c_str(), col);
  if (!s) return nullptr;
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!c) return nullptr;
  auto bmp = std::make_shared<Bitmap>();
  bmp->width = c->w;
  bmp->height = c->h;
  bmp->rgba.resize(static_cast<std::size_t>(c->w) * c->h * 4);
  SDL_LockSurface(c);
  for (int y = 0; y < c->h; ++y)
    std::copy_n(static_cast<const std::uint8_t*>(c->pixels) + static_cast<std::size_t>(y) * c->pitch, c->w * 4,
                bmp->rgba.begin() + static_cast<std::ptrdiff_t>(y) * c->w * 4);
  SDL_UnlockSurface(c);
  SDL_FreeSurface(c);
  return bmp;
}

int Fonts::open_faces() {
  int n = 0;
  for (const auto& [k, face] : st().faces) n += face.font != nullptr;
  return n;
}

void Fonts::close_all() {
  State& s = st();
  drop_faces(s);
  if (s.ttf_ready) TTF_Quit();
  s.ttf_ready = false;
  s.ttf_failed = false;
}

}  // namespace plat
