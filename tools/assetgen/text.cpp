// Labels drawn with real fonts (a bold Latin face and a bold CJK face found through fontconfig).
#include "tools/assetgen/text.hpp"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <map>
#include <mutex>
#include <vector>

namespace txt {
namespace {

// Draws one line of text onto a canvas as shadow, outline and fill. init looks up a font file per
// face and must succeed before the first draw; draw_centered then opens fonts through a cache
// keyed by face and size, which shutdown empties. Glyphs are rendered and copied into a coverage
// mask while g_mu is held. The slower dilating and blending work on that local copy after the lock
// is released, so other threads can render meanwhile.
struct Found {
  std::string file;
  int index = 0;
};

std::mutex g_mu;  // FreeType is not safe across threads
Found g_files[2];
// A font that failed to open is stored as null, so the attempt isn't repeated for that size.
std::map<std::pair<int, int>, TTF_Font*> g_fonts;

// The first of the families that fontconfig really has (not a fallback).
bool find_font(const std::vector<std::string>& families, Found& out) {
  for (const auto& fam : families) {
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>((fam + ":bold").c_str()));
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    FcPattern* m = FcFontMatch(nullptr, pat, &res);
    FcPatternDestroy(pat);
    if (!m) continue;
    FcChar8* family = nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    int weight = 0;
    bool good = FcPatternGetString(m, FC_FAMILY, 0, &family) == FcResultMatch &&
                FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch;
    // A missing value leaves 0: the first face of the file, or a weight that fails the bold test
    // below.
    FcPatternGetInteger(m, FC_INDEX, 0, &index);
    FcPatternGetInteger(m, FC_WEIGHT, 0, &weight);
    if (good) {
      // accept only the family asked for, in any of its names
      bool same = false;
      for (int i = 0; FcPatternGetString(m, FC_FAMILY, i, &family) == FcResultMatch; ++i)
        if (fam == reinterpret_cast<const char*>(family)) same = true;
      if (same && weight >= FC_WEIGHT_BOLD) {
        // The strings belong to m and must be copied before it is destroyed.
        out.file = reinterpret_cast<const char*>(file);
        out.index = index;
        FcPatternDestroy(m);
        return true;
      }
    }
    FcPatternDestroy(m);
  }
  return false;
}

// The caller must hold g_mu. The cache keeps ownership of the returned font, so don't close it.
TTF_Font* font(Face f, int size) {
  auto key = std::make_pair(int(f), size);
  auto it = g_fonts.find(key);
  if (it != g_fonts.end()) return it->second;
  const Found& fd = g_files[int(f)];
  TTF_Font* ft = TTF_OpenFontIndex(fd.file.c_str(), size, fd.index);
  if (ft) TTF_SetFontHinting(ft, TTF_HINTING_LIGHT);
  g_fonts[key] = ft;
  return ft;
}

}  // namespace

bool init(std::string& err) {
  if (TTF_Init() != 0) {
    err = TTF_GetError();
    return false;
  }
  FcInit();
  if (!find_font({"DejaVu Sans", "Liberation Sans", "Noto Sans"}, g_files[0])) {
    err = "no bold Latin font found";
    return false;
  }
  if (!find_font({"Microsoft JhengHei", "Noto Sans CJK TC", "Noto Serif CJK TC"}, g_files[1])) {
    err = "no bold CJK font found (install fonts-noto-cjk)";
    return false;
  }
  return true;
}

void shutdown() {
  std::lock_guard<std::mutex> lk(g_mu);
  for (auto& [k, f] : g_fonts)
    if (f) TTF_CloseFont(f);
  g_fonts.clear();
  TTF_Quit();
}

void draw_centered(kit::Canvas& c, const std::string& s, float cx, float cy, Style st, float max_w) {
  // Render the coverage mask under the lock, draw it outside.
  std::vector<float> mask;
  int mw = 0, mh = 0;
  {
    std::lock_guard<std::mutex> lk(g_mu);
    int size = st.size;
    TTF_Font* f = nullptr;
    for (;;) {
      f = font(st.face, size);
      if (!f) return;
      int tw = 0, th = 0;
      TTF_SizeUTF8(f, s.c_str(), &tw, &th);
      // The outline counts on both sides, so a 100 px text with a 2 px outline needs a max_w of
      // 104; the shadow isn't counted. At size 6 the shrinking ends even if the text is still too
      // wide.
      if (tw + 2 * st.outline_px <= max_w || size <= 6) break;
      --size;
    }
    SDL_Surface* surf = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surf) return;
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surf);
    if (!conv) return;
    mw = conv->w;
    mh = conv->h;
    mask.resize(std::size_t(mw) * mh);
    for (int y = 0; y < mh; ++y) {
      // Rows can be padded, so step by pitch, not by width * 4. RGBA32 puts alpha in the fourth
      // byte on either byte order.
      auto* row = static_cast<std::uint8_t*>(conv->pixels) + std::size_t(y) * conv->pitch;
      for (int x = 0; x < mw; ++x) mask[std::size_t(y) * mw + x] = row[x * 4 + 3] / 255.0f;
    }
    SDL_FreeSurface(conv);
  }
  int ox = int(std::lround(cx - mw / 2.0f)), oy = int(std::lround(cy - mh / 2.0f));
  auto at = [&](int x, int y) -> float {
    if (x < 0 || y < 0 || x >= mw || y >= mh) return 0.0f;
    return mask[std::size_t(y) * mw + x];
  };
  int pad = int(std::ceil(st.outline_px + st.shadow_px)) + 1;
  // dilated mask for outline and shadow
  auto dilate = [&](int x, int y, float r) {
    float best = at(x, y);
    int ir = int(std::ceil(r));
    for (int dy = -ir; dy <= ir; ++dy)
      for (int dx = -ir; dx <= ir; ++dx) {
        // Full strength up to r - 0.5, fading to nothing at r + 0.5: with r = 2 a pixel 2 away
        // counts half. This softens the rim.
        float d = std::hypot(float(dx), float(dy));
        if (d > r + 0.5f) continue;
        float w = kit::clamp01(r + 0.5f - d);
        best = std::max(best, at(x + dx, y + dy) * w);
      }
    return best;
  };
  if (st.shadow.a > 0) {
    int sh = int(std::lround(st.shadow_px));
    for (int y = -pad; y < mh + pad; ++y)
      for (int x = -pad; x < mw + pad; ++x) {
        // Sampling at x - sh moves the shadow right and down. With an outline it takes the
        // outlined shape, so it still shows beyond the outline.
        float m = st.outline.a > 0 ? dilate(x - sh, y - sh, st.outline_px) : at(x - sh, y - sh);
        if (m > 0) c.blend(ox + x, oy + y, st.shadow, m);
      }
  }
  if (st.outline.a > 0 && st.outline_px > 0)
    for (int y = -pad; y < mh + pad; ++y)
      for (int x = -pad; x < mw + pad; ++x) {
        float m = dilate(x, y, st.outline_px);
        if (m > 0) c.blend(ox + x, oy + y, st.outline, m);
      }
  // The fill comes last because the outline pass also covers the glyphs themselves.
  for (int y = 0; y < mh; ++y)
    for (int x = 0; x < mw; ++x) {
      float m = at(x, y);
      if (m > 0) c.blend(ox + x, oy + y, st.fill(float(ox + x) + 0.5f, float(oy + y) + 0.5f), m);
    }
}

}  // namespace txt
