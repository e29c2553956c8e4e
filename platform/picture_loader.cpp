// Background decoding of picture files on a small pool of worker threads.
#include "platform/picture_loader.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gif_lib.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <exception>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <thread>

#include "platform/paths.hpp"

namespace plat {
namespace fs = std::filesystem;

namespace {

// ---- decoding ----

std::once_flag g_img_init;

// An 8-bit palette picture: each index looked up, the colour key (GIF
// transparency) becoming alpha 0.
void palette_to_rgba(SDL_Surface* s, Bitmap& out) {
  const SDL_Palette* pal = s->format->palette;
  Uint32 key = 0;
  bool has_key = SDL_GetColorKey(s, &key) == 0;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
    std::uint8_t* dst = out.rgba.data() + static_cast<size_t>(y) * s->w * 4;
    for (int x = 0; x < s->w; ++x) {
      std::uint8_t idx = row[x];
      SDL_Color c = idx < pal->ncolors ? pal->colors[idx] : SDL_Color{0, 0, 0, 255};
      dst[4 * x + 0] = c.r;
      dst[4 * x + 1] = c.g;
      dst[4 * x + 2] = c.b;
      dst[4 * x + 3] = (has_key && idx == key) ? 0 : c.a;
    }
  }
}

// Big-endian and little-endian 16- and 32-bit reads.
std::uint32_t be32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
int be16(const std::uint8_t* p) { return (p[0] << 8) | p[1]; }
int le16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }

bool png_size(const std::uint8_t* d, std::size_t n, int& w, int& h) {
  static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (n < 24 || std::memcmp(d, sig, 8) != 0 || std::memcmp(d + 12, "IHDR", 4) != 0) return false;
  const std::uint32_t pw = be32(d + 16), ph = be32(d + 20);
  // The format allows 2^31 - 1; anything larger is no PNG.
  if (pw > 0x7FFFFFFFu || ph > 0x7FFFFFFFu) return false;
  w = static_cast<int>(pw);
  h = static_cast<int>(ph);
  return true;
}

// Whether every chunk of a PNG lies inside the file, up to IEND. A chunk that
// claims to run past the end would have the decoder wait for bytes that never
// come, a long while for each row.
bool png_chunks_fit(const std::uint8_t* d, std::size_t n) {
  std::size_t i = 8;
  while (i + 12 <= n) {
    const std::uint32_t len = be32(d + i);
    if (len > 0x7FFFFFFFu || len > n - i - 12) return false;
    if (std::memcmp(d + i + 4, "IEND", 4) == 0) return true;
    i += 12 + len;
  }
  return false;
}

bool jpeg_size(const std::uint8_t* d, std::size_t n, int& w, int& h) {
  if (n < 4 || d[0] != 0xFF || d[1] != 0xD8) return false;
  std::size_t i = 2;
  while (i + 1 < n) {
    if (d[i] != 0xFF) return false;
    const std::uint8_t m = d[i + 1];
    if (m == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    i += 2;
    if (m == 0x01 || (m >= 0xD0 && m <= 0xD7)) continue;    // markers without a length
    if (m == 0xD9 || m == 0xDA || i + 2 > n) return false;  // the image data before any frame header
    const int len = be16(d + i);
    if (len < 2) return false;
    const bool sof = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
    if (sof) {
      if (len < 7 || i + 7 > n) return false;
      h = be16(d + i + 3);
      w = be16(d + i + 5);
      return true;
    }
    i += static_cast<std::size_t>(len);
  }
  return false;
}

// The scans (start-of-scan markers) of a JPEG up to its end marker, counted
// the way the decoder finds them: a marker's segment passed over by its
// length, a scan's coded data up to the next marker that is no restart, stray
// bytes between markers skipped. Counting stops past limit.
int jpeg_scans(const std::uint8_t* d, std::size_t n, int limit) {
  // From `from`, the index of the next marker's code byte (after 0xFF and its
  // fill bytes), passing over stuffed zeros and restart markers.
  auto next_marker = [d, n](std::size_t from) {
    for (std::size_t k = from; k + 1 < n; ++k) {
      if (d[k] != 0xFF) continue;
      std::size_t m = k + 1;
      while (m < n && d[m] == 0xFF) ++m;
      if (m >= n) return n;
      if (d[m] != 0x00 && !(d[m] >= 0xD0 && d[m] <= 0xD7)) return m;
      k = m;
    }
    return n;
  };
  int scans = 0;
  std::size_t i = 2;
  while (scans <= limit) {
    const std::size_t m = next_marker(i);
    if (m >= n || d[m] == 0xD9) break;
    i = m + 1;
    if (d[m] == 0x01 || d[m] == 0xD8) continue;  // markers without a length
    if (i + 2 > n) break;
    const auto len = static_cast<std::size_t>(be16(d + i));
    if (len < 2) break;
    i += len;
    if (d[m] == 0xDA) ++scans;
  }
  return scans;
}

bool gif_size(const std::uint8_t* d, std::size_t n, int& w, int& h) {
  if (n < 13 || std::memcmp(d, "GIF8", 4) != 0) return false;
  w = le16(d + 6);
  h = le16(d + 8);
  std::size_t i = 13;
  if (d[10] & 0x80) i += 3u * (2u << (d[10] & 7));
  // The decoder makes its picture the size of the first image, which may
  // be larger than the screen the header names: both count.
  while (i < n) {
    if (d[i] == 0x2C) {
      if (i + 9 > n) return false;
      w = std::max(w, le16(d + i + 5));
      h = std::max(h, le16(d + i + 7));
      return true;
    }
    if (d[i] != 0x21 || i + 2 > n) return false;
    i += 2;
    while (i < n && d[i] != 0) i += 1u + d[i];
    ++i;
  }
  return false;
}

// Files above this size are no picture of the game (its largest is well
// under a megabyte); they are not read.
constexpr std::uintmax_t max_file_bytes = 32u << 20;

// GIF through giflib, whose state lives in its handle: the first image
// only, each palette index looked up, the transparent index of the graphic
// control block before it becoming alpha 0 (its colour kept), an index
// beyond the palette opaque black.
struct Gif_bytes {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at;
};

int gif_read(GifFileType* g, GifByteType* buf, int len) {
  auto* in = static_cast<Gif_bytes*>(g->UserData);
  const std::size_t n = std::min(static_cast<std::size_t>(std::max(len, 0)), in->size - in->at);
  std::memcpy(buf, in->data + in->at, n);
  in->at += n;
  return static_cast<int>(n);
}

BitmapRef decode_gif(const std::uint8_t* data, std::size_t size, std::string& error) {
  Gif_bytes in{data, size, 0};
  int err = 0;
  GifFileType* g = DGifOpen(&in, gif_read, &err);
  if (!g) {
    error = GifErrorString(err) ? GifErrorString(err) : "cannot be decoded";
    return nullptr;
  }
  struct Closer {
    GifFileType* g;
    ~Closer() {
      int e = 0;
      DGifCloseFile(g, &e);
    }
  } closer{g};
  auto fail = [&](const char* why) -> BitmapRef {
    const char* lib = GifErrorString(g->Error);
    error = lib && g->Error ? lib : why;
    return nullptr;
  };
  int transparent = -1;
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(g, &type) != GIF_OK) return fail("cannot be decoded");
    if (type == TERMINATE_RECORD_TYPE) return fail("the picture holds no image");
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* ext = nullptr;
      if (DGifGetExtension(g, &code, &ext) != GIF_OK) return fail("cannot be decoded");
      if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4) {
        GraphicsControlBlock gcb{};
        if (DGifExtensionToGCB(ext[0], ext + 1, &gcb) == GIF_OK) transparent = gcb.TransparentColor;
      }
      while (ext) {
        if (DGifGetExtensionNext(g, &ext) != GIF_OK) return fail("cannot be decoded");
      }
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) return fail("cannot be decoded");
    if (DGifGetImageDesc(g) != GIF_OK) return fail("cannot be decoded");
    break;
  }
  const int w = g->Image.Width, h = g->Image.Height;
  if (w <= 0 || h <= 0 || w > max_picture_side || h > max_picture_side ||
      static_cast<long long>(w) * h > max_picture_pixels)
    return fail("the image's size is not one the game uses");
  const ColorMapObject* map = g->Image.ColorMap ? g->Image.ColorMap : g->SColorMap;
  std::vector<GifPixelType> idx(static_cast<std::size_t>(w) * h);
  if (g->Image.Interlace) {
    static const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
      for (int y = start[pass]; y < h; y += step[pass])
        if (DGifGetLine(g, idx.data() + static_cast<std::size_t>(y) * w, w) != GIF_OK) return fail("cannot be decoded");
  } else {
    for (int y = 0; y < h; ++y)
      if (DGifGetLine(g, idx.data() + static_cast<std::size_t>(y) * w, w) != GIF_OK) return fail("cannot be decoded");
  }
  auto bmp = std::make_shared<Bitmap>();
  bmp->width = w;
  bmp->height = h;
  bmp->rgba.resize(idx.size() * 4);
  const int colors = map ? map->ColorCount : 0;
  for (std::size_t i = 0; i < idx.size(); ++i) {
    const int k = idx[i];
    std::uint8_t* p = bmp->rgba.data() + i * 4;
    if (k < colors) {
      p[0] = map->Colors[k].Red;
      p[1] = map->Colors[k].Green;
      p[2] = map->Colors[k].Blue;
    } else {
      p[0] = p[1] = p[2] = 0;
    }
    p[3] = k == transparent ? 0 : 255;
  }
  return bmp;
}

// The decoded surface written into the bitmap's own buffer in one pass: no
// zeroed buffer first, no converted copy of the surface between them.
BitmapRef surface_to_bitmap(SDL_Surface* s, std::string& error) {
  auto bmp = std::make_shared<Bitmap>();
  bmp->width = s->w;
  bmp->height = s->h;
  bmp->rgba.resize(static_cast<size_t>(s->w) * s->h * 4);
  if (s->format->palette && s->format->BitsPerPixel == 8) {
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    palette_to_rgba(s, *bmp);
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return bmp;
  }
  Uint32 key = 0;
  if (SDL_GetColorKey(s, &key) != 0) {
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    const int r = SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_RGBA32,
                                    bmp->rgba.data(), s->w * 4);
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    if (r == 0) return bmp;
  }
  // A colour key (or a format the direct conversion refuses) through SDL,
  // which also turns the key into alpha 0.
  SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  if (!conv) {
    error = SDL_GetError();
    return nullptr;
  }
  if (SDL_MUSTLOCK(conv)) SDL_LockSurface(conv);
  for (int y = 0; y < conv->h; ++y)
    std::copy_n(static_cast<const std::uint8_t*>(conv->pixels) + static_cast<size_t>(y) * conv->pitch,
                static_cast<size_t>(conv->w) * 4, bmp->rgba.data() + static_cast<size_t>(y) * conv->w * 4);
  if (SDL_MUSTLOCK(conv)) SDL_UnlockSurface(conv);
  SDL_FreeSurface(conv);
  return bmp;
}

BitmapRef decode_bytes(const std::uint8_t* data, std::size_t size, std::string& error) {
  int w = 0, h = 0;
  if (!read_picture_size(data, size, w, h)) {
    error = "not a PNG, JPEG or GIF picture";
    return nullptr;
  }
  if (w <= 0 || h <= 0) {
    error = "the picture has no pixels";
    return nullptr;
  }
  if (w > max_picture_side || h > max_picture_side || static_cast<long long>(w) * h > max_picture_pixels) {
    error = "the picture is " + std::to_string(w) + " x " + std::to_string(h) + ", larger than any the game uses";
    return nullptr;
  }
  if (gif_size(data, size, w, h)) return decode_gif(data, size, error);
  // Loads the PNG and JPEG libraries once, before any worker needs them.
  std::call_once(g_img_init, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (!rw) {
    error = SDL_GetError();
    return nullptr;
  }
  // Decoded as the format its header names, never as a guess.
  const bool png = png_size(data, size, w, h);
  if (png && !png_chunks_fit(data, size)) {
    SDL_RWclose(rw);
    error = "a chunk of the PNG runs past the end of the file";
    return nullptr;
  }
  if (!png && jpeg_scans(data, size, max_jpeg_scans) > max_jpeg_scans) {
    SDL_RWclose(rw);
    error = "the JPEG has more than " + std::to_string(max_jpeg_scans) + " scans, more than any picture of the game";
    return nullptr;
  }
  SDL_Surface* s = png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
  SDL_RWclose(rw);
  if (!s) {
    error = IMG_GetError();
    if (error.empty()) error = "cannot be decoded";
    return nullptr;
  }
  if (s->w <= 0 || s->h <= 0 || s->w > w || s->h > h) {
    SDL_FreeSurface(s);
    error = "the picture's size is not the one its header gives";
    return nullptr;
  }
  BitmapRef bmp;
  try {
    bmp = surface_to_bitmap(s, error);
  } catch (...) {
    SDL_FreeSurface(s);
    throw;
  }
  SDL_FreeSurface(s);
  return bmp;
}

BitmapRef decode_file(const fs::path& p, std::string& error) {
  std::error_code ec;
  if (p.empty() || !fs::is_regular_file(p, ec)) {
    error = "no such file";
    return nullptr;
  }
  const std::uintmax_t size = fs::file_size(p, ec);
  if (ec || size > max_file_bytes) {
    error = ec ? "cannot be read" : "the file is larger than any picture of the game";
    return nullptr;
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  FILE* f = std::fopen(p.c_str(), "rb");
  if (!f) {
    error = "cannot be opened";
    return nullptr;
  }
  const std::size_t got = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  if (got != bytes.size()) {
    error = "cannot be read";
    return nullptr;
  }
  return decode_bytes(bytes.data(), bytes.size(), error);
}

// The opaque pieces of the w x h rectangle at (x0, y0) of a frame whose top
// left pixel is at px (`pitch` bytes a row): the rectangle cut into bands of
// band_rows rows, each band split where a run of at least gap_cols clear
// columns crosses it, and every piece kept to its own opaque rectangle. The
// pieces hold every pixel of the rectangle that is not fully transparent.
std::vector<Bitmap_part> opaque_pieces(const std::uint8_t* px, std::size_t pitch, int x0, int y0, int w, int h) {
  // Finer bands and gaps hold a little less but cost more draws: 24 rows and
  // 32 columns keep the special attacks' frames at about 40 % of their
  // rectangles, in at most some 50 pieces a frame.
  constexpr int band_rows = 24;
  constexpr int gap_cols = 32;
  std::vector<Bitmap_part> parts;
  std::vector<char> used(static_cast<size_t>(w));
  const auto opaque = [&](int x, int y) {
    return px[static_cast<size_t>(y) * pitch + static_cast<size_t>(x) * 4 + 3] != 0;
  };
  for (int by = y0; by < y0 + h; by += band_rows) {
    const int bh = std::min(band_rows, y0 + h - by);
    for (int x = 0; x < w; ++x) {
      used[static_cast<size_t>(x)] = 0;
      for (int y = by; y < by + bh; ++y)
        if (opaque(x0 + x, y)) {
          used[static_cast<size_t>(x)] = 1;
          break;
        }
    }
    int x = 0;
    while (x < w) {
      while (x < w && !used[static_cast<size_t>(x)]) ++x;
      if (x >= w) break;
      // A piece runs to the last used column before a gap of gap_cols.
      const int from = x;
      int last = x, clear = 0;
      for (++x; x < w && clear < gap_cols; ++x) {
        if (used[static_cast<size_t>(x)]) {
          last = x;
          clear = 0;
        } else {
          ++clear;
        }
      }
      x = last + 1;
      int top = by + bh, bottom = by - 1;
      for (int y = by; y < by + bh; ++y)
        for (int c = from; c <= last; ++c)
          if (opaque(x0 + c, y)) {
            top = std::min(top, y);
            bottom = y;
            break;
          }
      auto piece = std::make_shared<Bitmap>();
      piece->width = last - from + 1;
      piece->height = bottom - top + 1;
      piece->rgba.resize(static_cast<size_t>(piece->width) * piece->height * 4);
      for (int y = 0; y < piece->height; ++y)
        std::copy_n(px + static_cast<size_t>(top + y) * pitch + static_cast<size_t>(x0 + from) * 4,
                    static_cast<size_t>(piece->width) * 4,
                    piece->rgba.data() + static_cast<size_t>(y) * piece->width * 4);
      parts.push_back(Bitmap_part{std::move(piece), x0 + from, top});
    }
  }
  return parts;
}

// Frames cut from the pixels of a sheet (straight RGBA, `pitch` bytes a row).
std::vector<BitmapRef> cut_pixels(const std::uint8_t* px, int sw, int sh, std::size_t pitch, int frame_w, int frame_h,
                                  int rows, int cols, bool trim) {
  std::vector<BitmapRef> frames;
  const int n_rows = rows >= 0 ? rows : std::max(1, sh / frame_h);
  const int n_cols = cols >= 0 ? cols : std::max(1, sw / frame_w);
  frames.reserve(static_cast<size_t>(n_rows) * n_cols);
  for (int r = 0; r < n_rows; ++r) {
    for (int c = 0; c < n_cols; ++c) {
      const int x0 = c * frame_w, y0 = r * frame_h;
      const int copy_w = std::clamp(sw - x0, 0, frame_w);
      const int copy_h = std::clamp(sh - y0, 0, frame_h);
      auto f = std::make_shared<Bitmap>();
      f->width = frame_w;
      f->height = frame_h;
      if (trim) {
        // The rectangle of the frame's pixels that are not fully transparent;
        // what lies beyond the sheet is transparent and so outside it.
        int bx0 = copy_w, by0 = copy_h, bx1 = -1, by1 = -1;
        for (int y = 0; y < copy_h; ++y) {
          const std::uint8_t* row = px + static_cast<size_t>(y0 + y) * pitch + static_cast<size_t>(x0) * 4;
          for (int x = 0; x < copy_w; ++x)
            if (row[4 * x + 3] != 0) {
              bx0 = std::min(bx0, x);
              bx1 = std::max(bx1, x);
              by0 = std::min(by0, y);
              by1 = y;
            }
        }
        f->trimmed = true;
        if (bx1 >= 0) {
          f->trim_x = bx0;
          f->trim_y = by0;
          f->trim_w = bx1 - bx0 + 1;
          f->trim_h = by1 - by0 + 1;
          // Pieces when they hold clearly less than the rectangle: each is
          // one more draw, worth it only for a frame that is mostly clear.
          auto pieces = opaque_pieces(px + static_cast<size_t>(y0) * pitch + static_cast<size_t>(x0) * 4, pitch,
                                      f->trim_x, f->trim_y, f->trim_w, f->trim_h);
          std::size_t piece_bytes = 0;
          for (const auto& p : pieces) piece_bytes += p.pic->rgba.size();
          const std::size_t rect_bytes = static_cast<size_t>(f->trim_w) * f->trim_h * 4;
          if (pieces.size() > 1 && piece_bytes * 4 <= rect_bytes * 3) {
            f->parts = std::move(pieces);
            frames.push_back(std::move(f));
            continue;
          }
          f->rgba.resize(static_cast<size_t>(f->trim_w) * f->trim_h * 4);
          for (int y = 0; y < f->trim_h; ++y)
            std::copy_n(px + static_cast<size_t>(y0 + by0 + y) * pitch + static_cast<size_t>(x0 + bx0) * 4,
                        static_cast<size_t>(f->trim_w) * 4, f->rgba.data() + static_cast<size_t>(y) * f->trim_w * 4);
        }
        frames.push_back(std::move(f));
        continue;
      }
      f->rgba.resize(static_cast<size_t>(frame_w) * frame_h * 4);
      // Transparent white where the frame reaches past the sheet.
      if (copy_w < frame_w || copy_h < frame_h)
        for (size_t i = 0; i < f->rgba.size(); i += 4) {
          f->rgba[i] = f->rgba[i + 1] = f->rgba[i + 2] = 255;
          f->rgba[i + 3] = 0;
        }
      for (int y = 0; y < copy_h; ++y)
        std::copy_n(px + static_cast<size_t>(y0 + y) * pitch + static_cast<size_t>(x0) * 4,
                    static_cast<size_t>(copy_w) * 4, f->rgba.data() + static_cast<size_t>(y) * frame_w * 4);
      frames.push_back(std::move(f));
    }
  }
  return frames;
}

// The whole sheet as its trimmed frames laid side by side, when they tile it
// exactly (the same pixels, without a second copy of them); the sheet as it
// is otherwise.
BitmapRef made_of_frames(BitmapRef sheet, const std::vector<BitmapRef>& frames, int frame_w, int frame_h) {
  if (!sheet || sheet->trimmed || !sheet->parts.empty() || frame_w <= 0 || frame_h <= 0 ||
      sheet->width % frame_w != 0 || sheet->height % frame_h != 0)
    return sheet;
  const int cols = sheet->width / frame_w;
  if (frames.size() != static_cast<size_t>(cols) * static_cast<size_t>(sheet->height / frame_h)) return sheet;
  auto whole = std::make_shared<Bitmap>();
  whole->width = sheet->width;
  whole->height = sheet->height;
  for (size_t k = 0; k < frames.size(); ++k)
    whole->parts.push_back(
        Bitmap_part{frames[k], static_cast<int>(k % cols) * frame_w, static_cast<int>(k / cols) * frame_h});
  return whole;
}

// One worker job of a request: decode, cut, and let the whole picture go
// unless it is wanted. Any failure gives the placeholder, cut the same way.
Picture_result run_request(const Picture_request& rq) {
  Picture_result out;
  std::string error;
  try {
    BitmapRef bmp = decode_file(resource_path(rq.path), error);
    if (bmp) {
      if (rq.frame_w > 0 && rq.frame_h > 0)
        out.frames = cut_sheet(bmp, rq.frame_w, rq.frame_h, rq.rows, rq.cols, rq.trim);
      if (rq.keep_whole)
        out.picture = rq.trim ? made_of_frames(std::move(bmp), out.frames, rq.frame_w, rq.frame_h) : std::move(bmp);
      out.ok = true;
      return out;
    }
  } catch (const std::exception& e) { error = std::string("failed while decoding (") + e.what() + ")"; } catch (...) {
    error = "failed while decoding";
  }
  std::fprintf(stderr, "picture: %s: %s; showing a placeholder\n", rq.path.c_str(), error.c_str());
  out = Picture_result{};
  try {
    BitmapRef ph = placeholder_bitmap(rq.placeholder_w, rq.placeholder_h);
    if (rq.frame_w > 0 && rq.frame_h > 0) out.frames = cut_sheet(ph, rq.frame_w, rq.frame_h, rq.rows, rq.cols, rq.trim);
    out.picture = std::move(ph);
  } catch (...) {
    // Even the placeholder of that size does not fit: the smallest one, uncut.
    out.frames.clear();
    out.picture = placeholder_bitmap();
  }
  return out;
}

// ---- the worker pool ----

struct Job {
  std::uint64_t seq;
  std::function<std::function<void()>()> work;
};
struct Finished {
  std::uint64_t seq;
  std::function<void()> finish;
};

class Pool {
public:
  ~Pool() { stop(); }

  void post(std::function<std::function<void()>()> work) {
    std::lock_guard<std::mutex> lock(m_);
    if (workers_.empty()) start_locked();
    queue_.push_back(Job{next_seq_++, std::move(work)});
    ++unfinished_;
    ++undelivered_;
    work_cv_.notify_one();
  }

  void post_finished(std::function<void()> finish) {
    std::lock_guard<std::mutex> lock(m_);
    finished_.push_back(Finished{next_seq_++, std::move(finish)});
    ++undelivered_;
    done_cv_.notify_all();
  }

  void deliver(bool wait_all) {
    if (delivering_) return;  // a completion asking for delivery: the next frame does it
    std::vector<Finished> batch;
    {
      std::unique_lock<std::mutex> lock(m_);
      if (wait_all) done_cv_.wait(lock, [&] { return unfinished_ == 0; });
      batch.swap(finished_);
    }
    if (wait_all)
      std::sort(batch.begin(), batch.end(), [](const Finished& a, const Finished& b) { return a.seq < b.seq; });
    delivering_ = true;
    for (auto& f : batch) {
      {
        std::lock_guard<std::mutex> lock(m_);
        --undelivered_;
      }
      if (f.finish) f.finish();
    }
    delivering_ = false;
  }

  int pending() {
    std::lock_guard<std::mutex> lock(m_);
    return undelivered_;
  }

  void stop() {
    std::vector<std::thread> workers;
    {
      std::lock_guard<std::mutex> lock(m_);
      stopping_ = true;
      workers.swap(workers_);
      work_cv_.notify_all();
    }
    for (auto& t : workers) t.join();
    std::lock_guard<std::mutex> lock(m_);
    stopping_ = false;
    queue_.clear();
    finished_.clear();
    unfinished_ = 0;
    undelivered_ = 0;
  }

private:
  void start_locked() {
    unsigned hw = std::thread::hardware_concurrency();
    int n = static_cast<int>(std::clamp(hw == 0 ? 2u : hw, 2u, 4u));
    for (int i = 0; i < n; ++i) workers_.emplace_back([this] { run(); });
  }

  void run() {
    for (;;) {
      Job job;
      {
        std::unique_lock<std::mutex> lock(m_);
        work_cv_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_) {
          // SDL keeps per-thread error texts that only its own threads free.
          SDL_TLSCleanup();
          return;
        }
        job = std::move(queue_.front());
        queue_.pop_front();
      }
      std::function<void()> finish = job.work();
      std::lock_guard<std::mutex> lock(m_);
      finished_.push_back(Finished{job.seq, std::move(finish)});
      --unfinished_;
      done_cv_.notify_all();
    }
  }

  std::mutex m_;
  std::condition_variable work_cv_, done_cv_;
  std::deque<Job> queue_;
  std::vector<Finished> finished_;
  std::vector<std::thread> workers_;
  std::uint64_t next_seq_ = 0;
  int unfinished_ = 0;   // posted, not yet finished by a worker
  int undelivered_ = 0;  // posted, completion not yet run
  bool stopping_ = false;
  bool delivering_ = false;  // game thread only
};

Pool& pool() {
  static Pool p;
  return p;
}

}  // namespace

void run_in_background(std::function<std::function<void()>()> work) { pool().post(std::move(work)); }

void load_picture(const std::string& rel_path, std::function<void(BitmapRef, bool)> done) {
  Picture_request rq;
  rq.path = rel_path;
  load_picture(std::move(rq), [done = std::move(done)](Picture_result r) {
    if (done) done(r.picture, r.ok);
  });
}

void load_picture(Picture_request request, std::function<void(Picture_result)> done) {
  pool().post([rq = std::move(request), done = std::move(done)]() mutable -> std::function<void()> {
    auto result = std::make_shared<Picture_result>(run_request(rq));
    return [done = std::move(done), result] {
      if (done) done(std::move(*result));
    };
  });
}

void deliver_later(std::function<void()> fn) { pool().post_finished(std::move(fn)); }

bool read_picture_size(const std::uint8_t* data, std::size_t size, int& width, int& height) {
  if (!data) return false;
  return png_size(data, size, width, height) || jpeg_size(data, size, width, height) ||
         gif_size(data, size, width, height);
}

BitmapRef decode_picture_bytes(const std::uint8_t* data, std::size_t size, std::string* error) {
  std::string why;
  BitmapRef bmp;
  try {
    bmp = decode_bytes(data, size, why);
  } catch (const std::exception& e) { why = e.what(); }
  if (!bmp && error) *error = why;
  return bmp;
}

void deliver_picture_loads(bool wait_all) { pool().deliver(wait_all); }

int pending_picture_loads() { return pool().pending(); }

void shutdown_picture_loads() { pool().stop(); }

BitmapRef decode_picture(const std::string& rel_path, std::string* error) {
  std::string why;
  BitmapRef bmp;
  try {
    bmp = decode_file(resource_path(rel_path), why);
  } catch (const std::exception& e) { why = e.what(); }
  if (!bmp && error) *error = why;
  return bmp;
}

std::vector<BitmapRef> cut_sheet(const BitmapRef& sheet, int frame_w, int frame_h, int rows, int cols, bool trim) {
  if (!sheet || frame_w <= 0 || frame_h <= 0 || sheet->width < 0 || sheet->height < 0 || !sheet->complete()) return {};
  const BitmapRef whole = untrimmed(sheet);
  return cut_pixels(whole->rgba.data(), whole->width, whole->height, static_cast<size_t>(whole->width) * 4, frame_w,
                    frame_h, rows, cols, trim);
}

namespace {

// Copies the pixels b stores onto out (a whole picture), b's top left corner
// at (ox, oy) of out; what falls outside out is left out.
void put_stored(const Bitmap& b, int ox, int oy, Bitmap& out) {
  if (!b.parts.empty()) {
    for (const auto& p : b.parts)
      if (p.pic) put_stored(*p.pic, ox + p.x, oy + p.y, out);
    return;
  }
  if (!b.complete()) return;
  const int w = b.stored_w(), h = b.stored_h();
  for (int y = 0; y < h; ++y) {
    const int ty = oy + b.stored_y() + y;
    if (ty < 0 || ty >= out.height) continue;
    for (int x = 0; x < w; ++x) {
      const int tx = ox + b.stored_x() + x;
      if (tx < 0 || tx >= out.width) continue;
      std::copy_n(b.rgba.data() + (static_cast<size_t>(y) * w + x) * 4, 4,
                  out.rgba.data() + (static_cast<size_t>(ty) * out.width + tx) * 4);
    }
  }
}

}  // namespace

BitmapRef untrimmed(const BitmapRef& b) {
  if (!b || (!b->trimmed && b->parts.empty())) return b;
  auto out = std::make_shared<Bitmap>();
  out->width = std::max(0, b->width);
  out->height = std::max(0, b->height);
  out->rgba.resize(static_cast<size_t>(out->width) * out->height * 4);
  for (size_t i = 0; i < out->rgba.size(); i += 4) {
    out->rgba[i] = out->rgba[i + 1] = out->rgba[i + 2] = 255;
    out->rgba[i + 3] = 0;
  }
  if (!b->complete()) return out;
  put_stored(*b, 0, 0, *out);
  return out;
}

BitmapRef placeholder_bitmap(int w, int h) {
  auto bmp = std::make_shared<Bitmap>();
  bmp->width = std::max(1, w);
  bmp->height = std::max(1, h);
  bmp->rgba.resize(static_cast<size_t>(bmp->width) * bmp->height * 4);
  for (int y = 0; y < bmp->height; ++y)
    for (int x = 0; x < bmp->width; ++x) {
      bool magenta = ((x / 8) + (y / 8)) % 2 == 0;
      std::uint8_t* p = bmp->rgba.data() + (static_cast<size_t>(y) * bmp->width + x) * 4;
      p[0] = magenta ? 255 : 0;
      p[1] = 0;
      p[2] = magenta ? 255 : 0;
      p[3] = 255;
    }
  return bmp;
}

}  // namespace plat
