// File writers of the asset tool: PNG, JPEG, GIF with a transparent index, and WAV.
#include "tools/assetgen/encode.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gif_lib.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <map>

namespace enc {

// Converts a float canvas into picture files and a list of samples into a sound file. The three
// picture writers start from to_rgba8, which undoes the premultiplied alpha and rounds through
// this clamping helper (0.5 becomes 127.5, then 128). From those bytes PNG keeps straight alpha,
// JPEG multiplies the colour by alpha again, and GIF cuts the opaque pixels down to 255 colours.
// The writers keep no state between calls and report failure through the return value and err.
static std::uint8_t to8(float v) {
  int i = int(std::lround(kit::clamp01(v) * 255.0f));
  return std::uint8_t(i);
}

// The canvas stores colour already multiplied by alpha, so it is divided out here: a stored red of
// 0.25 at alpha 0.5 gives 0.5, written as 128.
std::vector<std::uint8_t> to_rgba8(const kit::Canvas& c) {
  std::vector<std::uint8_t> out(std::size_t(c.w()) * c.h() * 4);
  const auto& p = c.data();
  for (std::size_t i = 0; i < out.size() / 4; ++i) {
    float a = p[i * 4 + 3];
    std::uint8_t a8 = to8(a);
    // Alpha that rounds to 0 blanks the whole pixel, which also keeps the division below from
    // meeting a zero alpha.
    if (a8 == 0) {
      out[i * 4 + 0] = out[i * 4 + 1] = out[i * 4 + 2] = out[i * 4 + 3] = 0;
      continue;
    }
    for (int k = 0; k < 3; ++k) out[i * 4 + k] = to8(p[i * 4 + k] / a);
    out[i * 4 + 3] = a8;
  }
  return out;
}

bool write_png(const kit::Canvas& c, const std::string& path, std::string& err) {
  std::vector<std::uint8_t> px = to_rgba8(c);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    err = "cannot open " + path;
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back to here, so this has to come before the calls that
  // write. The pointers and px are set earlier and not changed in between, so they still hold
  // their values after a jump.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    err = "png write failed: " + path;
    return false;
  }
  png_init_io(png, f);
  png_set_compression_level(png, 6);
  png_set_IHDR(png, info, c.w(), c.h(), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < c.h(); ++y) png_write_row(png, &px[std::size_t(y) * c.w() * 4]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
  return true;
}

bool write_jpg(const kit::Canvas& c, const std::string& path, std::string& err) {
  std::vector<std::uint8_t> px = to_rgba8(c);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, c.w(), c.h(), 24, SDL_PIXELFORMAT_RGB24);
  if (!s) {
    err = SDL_GetError();
    return false;
  }
  // JPEG is opaque: whatever is not covered shows as black.
  for (int y = 0; y < c.h(); ++y) {
    // SDL may pad its rows, so the row start comes from pitch and not from width times 3.
    auto* row = static_cast<std::uint8_t*>(s->pixels) + std::size_t(y) * s->pitch;
    for (int x = 0; x < c.w(); ++x) {
      const std::uint8_t* q = &px[(std::size_t(y) * c.w() + x) * 4];
      // Scaling by alpha equals blending over black: 200 at alpha 128 gives 100.4, stored as 100.
      float a = q[3] / 255.0f;
      for (int k = 0; k < 3; ++k) row[x * 3 + k] = std::uint8_t(std::lround(q[k] * a));
    }
  }
  int rc = IMG_SaveJPG(s, path.c_str(), 92);
  SDL_FreeSurface(s);
  if (rc != 0) {
    err = std::string("jpeg write failed: ") + IMG_GetError();
    return false;
  }
  return true;
}

namespace {

struct Box {
  std::vector<std::array<std::uint8_t, 3>> px;
};

// Median cut over the opaque colours, down to `n` palette entries.
std::vector<std::array<std::uint8_t, 3>> median_cut(std::vector<std::array<std::uint8_t, 3>> all, int n) {
  // Starts from one box with an entry per opaque pixel, repeats included, so frequent colours pull
  // the cuts and averages towards themselves. Each round halves the box with the widest range in
  // one channel. Empty input gives an empty palette.
  std::vector<std::vector<std::array<std::uint8_t, 3>>> boxes;
  boxes.push_back(std::move(all));
  while (int(boxes.size()) < n) {
    int best = -1, best_range = 0, best_ch = 0;
    for (int i = 0; i < int(boxes.size()); ++i) {
      if (boxes[i].size() < 2) continue;
      for (int ch = 0; ch < 3; ++ch) {
        int lo = 255, hi = 0;
        for (auto& p : boxes[i]) {
          lo = std::min<int>(lo, p[ch]);
          hi = std::max<int>(hi, p[ch]);
        }
        // Starting from 0 with a strict comparison means a box of one repeated colour is never
        // picked. When no box has two different colours left, the loop ends with fewer than n
        // entries.
        if (hi - lo > best_range) {
          best_range = hi - lo;
          best = i;
          best_ch = ch;
        }
      }
    }
    if (best < 0) break;
    auto& b = boxes[best];
    // The stable sort fixes the order of equal values, so the halves don't depend on the standard
    // library in use.
    std::stable_sort(b.begin(), b.end(), [best_ch](const auto& x, const auto& y) { return x[best_ch] < y[best_ch]; });
    std::vector<std::array<std::uint8_t, 3>> upper(b.begin() + b.size() / 2, b.end());
    b.resize(b.size() / 2);
    // push_back can move the boxes in memory, so b must not be used after it.
    boxes.push_back(std::move(upper));
  }
  std::vector<std::array<std::uint8_t, 3>> pal;
  for (auto& b : boxes) {
    if (b.empty()) continue;
    long s[3] = {0, 0, 0};
    for (auto& p : b)
      for (int k = 0; k < 3; ++k) s[k] += p[k];
    pal.push_back({std::uint8_t(s[0] / long(b.size())), std::uint8_t(s[1] / long(b.size())),
                   std::uint8_t(s[2] / long(b.size()))});
  }
  return pal;
}

}  // namespace

bool write_gif(const kit::Canvas& c, const std::string& path, std::string& err) {
  std::vector<std::uint8_t> px = to_rgba8(c);
  const int w = c.w(), h = c.h();
  std::vector<std::array<std::uint8_t, 3>> opaque;
  for (std::size_t i = 0; i < px.size() / 4; ++i)
    if (px[i * 4 + 3] >= 128) opaque.push_back({px[i * 4], px[i * 4 + 1], px[i * 4 + 2]});
  // 255 and not 256, because slot 0 is taken by transparency.
  auto pal = median_cut(opaque, 255);
  if (pal.empty()) pal.push_back({0, 0, 0});

  ColorMapObject* cmap = GifMakeMapObject(256, nullptr);
  // Index 0: the transparent background (magenta, never used by the art).
  cmap->Colors[0] = {255, 0, 255};
  for (int i = 1; i < 256; ++i) {
    auto& q = pal[std::min<std::size_t>(std::size_t(i - 1), pal.size() - 1)];
    cmap->Colors[i] = {q[0], q[1], q[2]};
  }
  std::vector<GifByteType> idx(std::size_t(w) * h, 0);
  // Remembers the slot for each colour, so the palette search runs once per distinct colour and
  // not once per pixel.
  std::map<std::uint32_t, int> cache;
  for (std::size_t i = 0; i < idx.size(); ++i) {
    if (px[i * 4 + 3] < 128) continue;
    std::uint32_t key = (std::uint32_t(px[i * 4]) << 16) | (std::uint32_t(px[i * 4 + 1]) << 8) | px[i * 4 + 2];
    auto it = cache.find(key);
    if (it == cache.end()) {
      int best = 0;
      long bd = 1L << 40;
      for (int k = 0; k < int(pal.size()); ++k) {
        long dr = long(pal[k][0]) - px[i * 4], dg = long(pal[k][1]) - px[i * 4 + 1],
             db = long(pal[k][2]) - px[i * 4 + 2];
        // An error in green costs the most: being off by 10 counts 400 in green, 300 in red and
        // 200 in blue.
        long d = dr * dr * 3 + dg * dg * 4 + db * db * 2;
        if (d < bd) {
          bd = d;
          best = k;
        }
      }
      // Palette entry k sits in colour map slot k + 1.
      it = cache.emplace(key, best + 1).first;
    }
    idx[i] = GifByteType(it->second);
  }

  int e = 0;
  GifFileType* g = EGifOpenFileName(path.c_str(), false, &e);
  if (!g) {
    GifFreeMapObject(cmap);
    err = "cannot open " + path;
    return false;
  }
  // Must come before the screen descriptor, which writes the version header; the transparency
  // extension belongs to GIF89a.
  EGifSetGifVersion(g, true);
  bool ok = EGifPutScreenDesc(g, w, h, 8, 0, cmap) == GIF_OK;
  GraphicsControlBlock gcb{};
  gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
  gcb.UserInputFlag = false;
  gcb.DelayTime = 0;
  gcb.TransparentColor = 0;
  GifByteType ext[4];
  EGifGCBToExtension(&gcb, ext);
  // The control block applies to the image after it, so it goes out before the image descriptor.
  // Once a step fails, ok skips the remaining ones, but the file is still closed and the map
  // freed.
  ok = ok && EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, 4, ext) == GIF_OK;
  ok = ok && EGifPutImageDesc(g, 0, 0, w, h, false, nullptr) == GIF_OK;
  for (int y = 0; ok && y < h; ++y) ok = EGifPutLine(g, &idx[std::size_t(y) * w], w) == GIF_OK;
  EGifCloseFile(g, &e);
  GifFreeMapObject(cmap);
  if (!ok) err = "gif write failed: " + path;
  return ok;
}

// Low byte first whatever the host's byte order: 0x12345678 goes out as 78 56 34 12.
static void put_u32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}
static void put_u16(std::vector<std::uint8_t>& b, std::uint16_t v) {
  b.push_back(std::uint8_t(v));
  b.push_back(std::uint8_t(v >> 8));
}

bool write_wav(const std::vector<float>& s, int rate, const std::string& path, std::string& err) {
  std::vector<std::uint8_t> b;
  std::uint32_t data = std::uint32_t(s.size() * 2);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  // Counts the bytes after this field: 4 for WAVE, 24 for the fmt chunk, 8 for the data header,
  // then the samples.
  put_u32(b, 36 + data);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put_u32(b, 16);
  put_u16(b, 1);
  put_u16(b, 1);
  put_u32(b, std::uint32_t(rate));
  put_u32(b, std::uint32_t(rate * 2));
  put_u16(b, 2);
  put_u16(b, 16);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  put_u32(b, data);
  for (float v : s) {
    // Input outside the range is clipped and cannot wrap round: 1 gives 32767, -1 gives -32767,
    // and 0.5 gives 16383.5, rounded to 16384.
    long i = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
    put_u16(b, std::uint16_t(std::int16_t(i)));
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    err = "cannot open " + path;
    return false;
  }
  bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
  std::fclose(f);
  if (!ok) err = "short write: " + path;
  return ok;
}

}  // namespace enc
