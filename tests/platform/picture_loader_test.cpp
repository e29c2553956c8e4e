// Background picture loading, decoding of each format, sheet cutting.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/paths.hpp"
#include "platform/picture_loader.hpp"
#include "support/sanitizer.hpp"

namespace fs = std::filesystem;
using plat::BitmapRef;

namespace {

// One pixel in the byte order of Bitmap::rgba, comparable as a whole so that a test can check four
// channels in one expectation.
struct Rgba {
  std::uint8_t r, g, b, a;
  bool operator==(const Rgba&) const = default;
};
// Lets a failed expectation print the colour. The casts to int matter: a uint8_t would be streamed
// as a character.
std::ostream& operator<<(std::ostream& o, const Rgba& c) {
  return o << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}

// Reads from rows of width * 4 bytes without a bounds check, so (8, 0) starts at byte 32. Use it
// on untrimmed bitmaps only: a trimmed frame keeps its full width but stores just the trimmed
// block.
Rgba pixel(const BitmapRef& b, int x, int y) {
  const std::uint8_t* p = b->rgba.data() + (static_cast<size_t>(y) * b->width + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

// Writes a PNG whose every pixel is given by f(x, y).
template <class F>
void write_png(const fs::path& p, int w, int h, F f) {
  // RGBA32 names a byte order, not a word layout, so bytes 0 to 3 are r, g, b, a on any machine.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Rgba c = f(x, y);
      // Rows are stepped by pitch, since SDL may pad them beyond w * 4 bytes.
      std::uint8_t* d = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      d[0] = c.r;
      d[1] = c.g;
      d[2] = c.b;
      d[3] = c.a;
    }
  fs::create_directories(p.parent_path());
  // A failed ASSERT returns from this helper only, which is why it has to return void; the calling
  // test goes on.
  ASSERT_EQ(IMG_SavePNG(s, p.c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(s);
}

// Writes a paletted GIF: indexes row by row, palette colours, one transparent index.
void write_gif(const fs::path& p, int w, int h, const std::vector<std::uint8_t>& idx,
               const std::vector<GifColorType>& colors, int transparent) {
  int err = 0;
  fs::create_directories(p.parent_path());
  GifFileType* g = EGifOpenFileName(p.c_str(), false, &err);
  ASSERT_NE(g, nullptr) << err;
  // giflib makes a colour map only for a power of two of colours; the callers pass 4 and 2.
  ColorMapObject* map = GifMakeMapObject(static_cast<int>(colors.size()), colors.data());
  // Selects GIF89a, the version that has graphic control extensions and with them transparency.
  EGifSetGifVersion(g, true);
  ASSERT_EQ(EGifPutScreenDesc(g, w, h, 8, 0, map), GIF_OK);
  GraphicsControlBlock gcb{};
  gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
  gcb.TransparentColor = transparent;
  GifByteType ext[4];
  size_t len = EGifGCBToExtension(&gcb, ext);
  // The extension applies to the image that follows it, so it must be written before the image
  // descriptor.
  ASSERT_EQ(EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(len), ext), GIF_OK);
  // No local colour map is given, so the indexes refer to the screen's map.
  ASSERT_EQ(EGifPutImageDesc(g, 0, 0, w, h, false, nullptr), GIF_OK);
  std::vector<GifByteType> row(w);
  for (int y = 0; y < h; ++y) {
    // EGifPutLine takes a writable buffer, so each row is copied out of the const indexes.
    for (int x = 0; x < w; ++x) row[x] = idx[y * w + x];
    ASSERT_EQ(EGifPutLine(g, row.data(), w), GIF_OK);
  }
  // Closing writes the end of the file; before this the GIF cannot be read back in full.
  EGifCloseFile(g, &err);
  GifFreeMapObject(map);
}

// Gives each test an empty folder of its own as the runtime folder, so relative picture paths
// resolve to files the test wrote itself.
class PictureTest : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp writes the final name into its argument, so this must be an array and not a pointer
    // to a literal.
    char tmpl[] = "/tmp/tm-pic-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    plat::set_runtime_dir(dir_);
  }
  void TearDown() override {
    // Waits for loads still running before the folder goes, and keeps their completions from
    // running in the next test.
    plat::deliver_picture_loads(true);
    plat::set_runtime_dir({});
    fs::remove_all(dir_);
  }
  // Delivers without waiting, as the real frame loop does, until nothing is pending.
  void deliver_until_idle() {
    // The deadline turns a load that never completes into a failure instead of a hang.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (plat::pending_picture_loads() > 0 && std::chrono::steady_clock::now() < until) {
      plat::deliver_picture_loads(false);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(plat::pending_picture_loads(), 0) << "loads never completed";
  }
  fs::path dir_;
};

// Sheet k is (k + 1) pixels wide with red = k, so each result shows its file.
// Some are large, so decoding ends out of order.
void write_numbered(const fs::path& dir, int n) {
  for (int k = 0; k < n; ++k) {
    // Every third sheet has 700 rows against 2, so with several workers a small sheet can overtake
    // one started before it.
    int h = (k % 3 == 0) ? 700 : 2;
    write_png(dir / ("pic/p_" + std::to_string(k) + ".png"), k + 1, h, [k](int, int) {
      return Rgba{std::uint8_t(k), 7, 9, 255};
    });
  }
}

// Each completion must get the picture of its own file. Width and red both depend on k, so a
// mix-up shows: file 5 must arrive 6 pixels wide with red 5.
TEST_F(PictureTest, EveryLoadCompletesOnceWithItsOwnPictureWhateverTheOrder) {
  const int n = 40;
  write_numbered(dir_, n);
  std::map<int, int> calls;
  std::vector<int> order;
  for (int k = 0; k < n; ++k)
    plat::load_picture("pic/p_" + std::to_string(k) + ".png", [&, k](BitmapRef b, bool ok) {
      ++calls[k];
      order.push_back(k);
      EXPECT_TRUE(ok);
      ASSERT_TRUE(b);
      EXPECT_EQ(b->width, k + 1);
      EXPECT_EQ(pixel(b, 0, 0), (Rgba{std::uint8_t(k), 7, 9, 255}));
    });
  // A load counts as pending until its completion has been delivered, so this is n even if some
  // files are decoded already.
  EXPECT_EQ(plat::pending_picture_loads(), n);
  EXPECT_TRUE(calls.empty());  // completions wait for the game thread
  deliver_until_idle();
  ASSERT_EQ(calls.size(), static_cast<size_t>(n));
  for (auto& [k, c] : calls) EXPECT_EQ(c, 1) << k;
  // Both forms of delivery must find nothing left to run.
  plat::deliver_picture_loads(true);
  plat::deliver_picture_loads(false);
  EXPECT_EQ(order.size(), static_cast<size_t>(n));  // nothing delivered twice
}

TEST_F(PictureTest, WaitingDeliveryRunsEverythingStartedInStartOrder) {
  const int n = 24;
  write_numbered(dir_, n);
  // Repeated so that a later batch is seen to start from a clean state.
  for (int round = 0; round < 3; ++round) {
    std::vector<int> order;
    // Starts from the highest number down, so start order differs from the order of names and
    // sizes: order[0] must be 23 and order[23] must be 0.
    for (int k = n - 1; k >= 0; --k)
      plat::load_picture("pic/p_" + std::to_string(k) + ".png", [&, k](BitmapRef, bool) { order.push_back(k); });
    plat::deliver_picture_loads(true);
    ASSERT_EQ(order.size(), static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) EXPECT_EQ(order[i], n - 1 - i);
    EXPECT_EQ(plat::pending_picture_loads(), 0);
  }
}

TEST_F(PictureTest, CompletionsMayStartLoadsThatTheNextDeliveryBrings) {
  write_numbered(dir_, 3);
  std::vector<std::string> seen;
  // Each completion starts the next load from inside a delivery, so the loader must accept new
  // loads while it runs completions.
  plat::load_picture("pic/p_0.png", [&](BitmapRef, bool) {
    seen.push_back("first");
    plat::load_picture("pic/p_1.png", [&](BitmapRef, bool) {
      seen.push_back("second");
      plat::load_picture("pic/p_2.png", [&](BitmapRef, bool) { seen.push_back("third"); });
    });
  });
  // Even a waiting delivery covers only the loads started before it. The one started by "first"
  // stays pending, which keeps a chain of loads from holding up one frame.
  plat::deliver_picture_loads(true);
  EXPECT_EQ(seen, (std::vector<std::string>{"first"}));
  EXPECT_EQ(plat::pending_picture_loads(), 1);
  plat::deliver_picture_loads(true);
  plat::deliver_picture_loads(true);
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_EQ(plat::pending_picture_loads(), 0);
}

TEST_F(PictureTest, MissingOrBrokenFilesCompleteWithThePlaceholderAndOneLine) {
  std::ofstream(dir_ / "garbage.png", std::ios::binary) << "this is not a picture at all";
  write_png(dir_ / "pic/good.png", 4, 4, [](int, int) { return Rgba{1, 2, 3, 255}; });
  // This stream closes at the end of the statement, so the copy is complete on disk before it is
  // cut.
  std::ofstream(dir_ / "truncated.png", std::ios::binary)
      << std::ifstream(dir_ / "pic/good.png", std::ios::binary).rdbuf();
  // 40 bytes keep the 8-byte signature, the 25 bytes of the IHDR chunk and 7 bytes more: the
  // header is sound and the picture data is missing.
  fs::resize_file(dir_ / "truncated.png", 40);
  fs::create_directories(dir_ / "folder.png");
  const char* bad[] = {"pic/none.png", "garbage.png", "truncated.png", "folder.png", "pic/none.gif", "../outside.png"};
  ::testing::internal::CaptureStderr();
  std::map<std::string, int> calls;
  for (const char* p : bad)
    plat::load_picture(p, [&, p](BitmapRef b, bool ok) {
      ++calls[p];
      EXPECT_FALSE(ok) << p;
      ASSERT_TRUE(b) << p;
      EXPECT_GT(b->width, 0);
      // A magenta pixel and a black one 8 pixels to its right identify the placeholder's checker.
      EXPECT_EQ(pixel(b, 0, 0), (Rgba{255, 0, 255, 255})) << p;
      EXPECT_EQ(pixel(b, 8, 0), (Rgba{0, 0, 0, 255})) << p;
    });
  // Delivery has to happen while stderr is captured, or the messages checked below could be
  // missed.
  deliver_until_idle();
  std::string err = ::testing::internal::GetCapturedStderr();
  for (const char* p : bad) {
    EXPECT_EQ(calls[p], 1) << p;
    EXPECT_NE(err.find(p), std::string::npos) << p << " not named in: " << err;
  }
  // Decoding directly reports failure as null; the placeholder comes from load_picture.
  EXPECT_EQ(plat::decode_picture("pic/none.png"), nullptr);
  std::string why;
  EXPECT_EQ(plat::decode_picture("garbage.png", &why), nullptr);
  EXPECT_FALSE(why.empty());
}

TEST_F(PictureTest, GifTransparencyDecodesToAlphaZero) {
  std::vector<GifColorType> colors(4);
  colors[0] = {0, 255, 0};  // the transparent index: its colour must not show
  colors[1] = {200, 10, 20};
  colors[2] = {5, 6, 7};
  colors[3] = {255, 255, 255};
  // The indexes fill the rows 0 1 2 and 3 0 1, so (0, 0) and (1, 1) are the transparent pixels.
  write_gif(dir_ / "pic/monster_004.gif", 3, 2, {0, 1, 2, 3, 0, 1}, colors, 0);
  std::string why;
  BitmapRef b = plat::decode_picture("pic/monster_004.gif", &why);
  ASSERT_TRUE(b) << why;
  ASSERT_EQ(b->width, 3);
  ASSERT_EQ(b->height, 2);
  // Only alpha is compared, so the colour kept under a clear pixel is left open.
  EXPECT_EQ(pixel(b, 0, 0).a, 0);
  EXPECT_EQ(pixel(b, 1, 1).a, 0);
  EXPECT_EQ(pixel(b, 1, 0), (Rgba{200, 10, 20, 255}));
  EXPECT_EQ(pixel(b, 2, 0), (Rgba{5, 6, 7, 255}));
  EXPECT_EQ(pixel(b, 0, 1), (Rgba{255, 255, 255, 255}));
  EXPECT_EQ(pixel(b, 2, 1), (Rgba{200, 10, 20, 255}));
}

TEST_F(PictureTest, ManyGifsDecodeCorrectlyInParallel) {
  std::vector<GifColorType> colors(2);
  colors[0] = {0, 0, 0};
  const int n = 20;
  for (int k = 0; k < n; ++k) {
    // k stops at 19, so red reaches 190 and still fits a byte.
    colors[1] = {std::uint8_t(k * 10), 1, 2};
    std::vector<std::uint8_t> idx(64 * 64);
    // Odd and even files have opposite patterns: in file 0 the first pixel is clear, in file 1 it
    // is opaque. Output swapped between neighbouring decodes would show.
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = (i + k) % 2;
    write_gif(dir_ / ("m" + std::to_string(k) + ".gif"), 64, 64, idx, colors, 0);
  }
  int good = 0;
  for (int k = 0; k < n; ++k)
    plat::load_picture("m" + std::to_string(k) + ".gif", [&, k](BitmapRef b, bool ok) {
      ASSERT_TRUE(ok);
      for (int i = 0; i < 64 * 64; ++i) {
        Rgba c = pixel(b, i % 64, i / 64);
        bool opaque = (i + k) % 2 == 1;
        ASSERT_EQ(c.a, opaque ? 255 : 0) << k << " " << i;
        if (opaque) { ASSERT_EQ(c.r, k * 10); }
      }
      // A failed ASSERT above leaves the lambda, so this counts only pictures whose 4096 pixels
      // were all right.
      ++good;
    });
  plat::deliver_picture_loads(true);
  EXPECT_EQ(good, n);
}

TEST_F(PictureTest, PngKeepsStraightAlphaAndJpegIsOpaque) {
  write_png(dir_ / "a.png", 2, 1, [](int x, int) { return x == 0 ? Rgba{10, 20, 30, 128} : Rgba{255, 0, 0, 0}; });
  BitmapRef png = plat::decode_picture("a.png");
  ASSERT_TRUE(png);
  // Premultiplied, red would be 10 * 128 / 255, about 5.
  EXPECT_EQ(pixel(png, 0, 0), (Rgba{10, 20, 30, 128}));  // not premultiplied
  EXPECT_EQ(pixel(png, 1, 0).a, 0);

  // JPEG has no alpha channel, so the source has none either; the decoder has to supply 255.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 24, SDL_PIXELFORMAT_RGB24);
  ASSERT_NE(s, nullptr);
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 40, 160, 220));
  ASSERT_EQ(IMG_SaveJPG(s, (dir_ / "location_1.jpg").c_str(), 95), 0) << IMG_GetError();
  SDL_FreeSurface(s);
  BitmapRef jpg = plat::decode_picture("location_1.jpg");
  ASSERT_TRUE(jpg);
  EXPECT_EQ(jpg->width, 16);
  EXPECT_EQ(jpg->height, 8);
  Rgba c = pixel(jpg, 5, 5);
  EXPECT_EQ(c.a, 255);
  // JPEG is lossy even for one flat colour, hence the tolerance of 6 on each channel.
  EXPECT_NEAR(c.r, 40, 6);
  EXPECT_NEAR(c.g, 160, 6);
  EXPECT_NEAR(c.b, 220, 6);
}

TEST_F(PictureTest, ShutdownJoinsAndALaterLoadStartsAgain) {
  write_numbered(dir_, 2);
  plat::load_picture("pic/p_0.png", [](BitmapRef, bool) {});
  // Called with a load just started, so shutdown has to deal with work in flight and leave nothing
  // pending.
  plat::shutdown_picture_loads();
  EXPECT_EQ(plat::pending_picture_loads(), 0);
  bool called = false;
  // Sheet 1 is 2 pixels wide and sheet 0 is 1, so the width proves that this is the later load's
  // picture.
  plat::load_picture("pic/p_1.png", [&](BitmapRef b, bool ok) { called = ok && b->width == 2; });
  plat::deliver_picture_loads(true);
  EXPECT_TRUE(called);
}

// A sheet whose pixel (x, y) encodes its own position.
BitmapRef position_sheet(int w, int h) {
  auto b = std::make_shared<plat::Bitmap>();
  b->width = w;
  b->height = h;
  // Widened before multiplying, so the byte count is not computed in int.
  b->rgba.resize(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = b->rgba.data() + (static_cast<size_t>(y) * w + x) * 4;
      // Coordinates above 255 need the third channel: (300, 100) becomes 44, 100, 16, where 16 is
      // 300 / 256 times 16. The constant alpha of 200 tells sheet pixels from the clear ones
      // outside.
      p[0] = x % 256;
      p[1] = y % 256;
      p[2] = (x / 256) * 16 + y / 256;
      p[3] = 200;
    }
  return b;
}

// ---- hostile files: the header is read before anything is decoded ----

void put_be32(std::vector<std::uint8_t>& v, std::uint32_t x) {
  // PNG stores its numbers with the high byte first: 13 becomes 0, 0, 0, 13.
  for (int s = 24; s >= 0; s -= 8) v.push_back(static_cast<std::uint8_t>(x >> s));
}

// A PNG signature and IHDR of that size (RGBA, 8 bits), then `rest`.
std::vector<std::uint8_t> png_header(std::uint32_t w, std::uint32_t h, int depth = 8, int color = 6) {
  std::vector<std::uint8_t> v = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The length counts the data alone: 4 bytes each for width and height and 5 single bytes,
  // without the chunk's name or CRC.
  put_be32(v, 13);
  // Going through std::string leaves out the literal's closing zero, which a loop over the literal
  // itself would append.
  for (char c : std::string("IHDR")) v.push_back(static_cast<std::uint8_t>(c));
  put_be32(v, w);
  put_be32(v, h);
  // After depth and colour type come compression, filter and interlace, all zero.
  v.insert(v.end(), {static_cast<std::uint8_t>(depth), static_cast<std::uint8_t>(color), 0, 0, 0});
  put_be32(v, 0);  // the CRC is not what is tested
  return v;
}

// A 60000 x 60000 one-bit grey PNG as a real file would carry it: IHDR,
// then a long zlib stream of zero rows, then IEND.
std::vector<std::uint8_t> huge_png() {
  // Depth 1 and colour type 0 mean one-bit grey. As RGBA the picture would take 60000 * 60000 * 4
  // bytes, 14.4 GB, so it must be refused on its header.
  std::vector<std::uint8_t> v = png_header(60000, 60000, 1, 0);
  const std::size_t idat = 437 * 1024;
  put_be32(v, static_cast<std::uint32_t>(idat));
  for (char c : std::string("IDAT")) v.push_back(static_cast<std::uint8_t>(c));
  v.push_back(0x78);
  v.push_back(0xDA);
  // The two zlib header bytes above belong to the chunk's length, hence the minus 2.
  v.resize(v.size() + idat - 2, 0);
  // The first zero is the CRC of IDAT, the second the length of the empty IEND chunk.
  put_be32(v, 0);
  put_be32(v, 0);
  for (char c : std::string("IEND")) v.push_back(static_cast<std::uint8_t>(c));
  put_be32(v, 0);
  return v;
}

std::vector<std::uint8_t> jpeg_header(int w, int h) {
  // SOI, an APP0 segment, then a baseline frame header.
  std::vector<std::uint8_t> v = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 'J', 'F', 0xFF, 0xC0, 0x00, 0x11, 8};
  // JPEG puts height before width, high byte first: 360 is written as 1, 104. The 3 is the number
  // of components.
  v.insert(v.end(), {static_cast<std::uint8_t>(h >> 8), static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(w >> 8),
                     static_cast<std::uint8_t>(w), 3});
  // Three bytes for each of the three components. They complete the segment length of 17 given
  // above: 2 + 1 + 2 + 2 + 1 + 9.
  v.resize(v.size() + 9, 0x11);
  return v;
}

// A GIF whose screen is small but whose first image is w x h.
std::vector<std::uint8_t> gif_header(int w, int h) {
  std::vector<std::uint8_t> v = {'G', 'I', 'F', '8', '9', 'a', 16, 0, 16, 0, 0, 0, 0};
  v.insert(v.end(), {0x21, 0xF9, 4, 1, 0, 0, 0, 0});  // a graphic control extension
  // GIF stores sizes with the low byte first: 30000 is 0x7530 and goes in as 0x30, 0x75. A tiny
  // data block and the trailer byte 0x3B follow.
  v.insert(v.end(), {0x2C, 0, 0, 0, 0, static_cast<std::uint8_t>(w), static_cast<std::uint8_t>(w >> 8),
                     static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(h >> 8), 0, 2, 2, 0x4C, 0x01, 0, 0x3B});
  return v;
}

void write_bytes(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
  fs::create_directories(p.parent_path());
  // The temporary stream is flushed and closed at the end of the statement, so the file can be
  // loaded as soon as this returns.
  std::ofstream(p, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(PictureHeader, SizesReadFromEachFormat) {
  // Takes the bytes by value, so shortening them leaves the caller's data alone. Cut to 20, a PNG
  // still holds its signature, the chunk's length and name and the width, but no height.
  auto cut = [](std::vector<std::uint8_t> v, std::size_t n) {
    v.resize(n);
    return v;
  };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool ok;
    int w, h;
  };
  // Reading a size does not judge it: 20000 x 20000 is reported here and refused only when
  // decoding. PNG allows sizes up to 2^31 - 1, so 0x80000000 fails. For the GIF each side is the
  // larger of screen and image: 30000 against 16, and 16 against 2.
  const Case cases[] = {
      {"PNG", png_header(5120, 360), true, 5120, 360},
      {"PNG 20000 x 20000", png_header(20000, 20000), true, 20000, 20000},
      {"PNG cut inside IHDR", cut(png_header(5, 5), 20), false, 0, 0},
      {"PNG beyond its format's range", png_header(0x80000000u, 1), false, 0, 0},
      {"JPEG after an APP segment", jpeg_header(640, 360), true, 640, 360},
      {"JPEG without a frame header", {0xFF, 0xD8, 0xFF, 0xDA, 0, 2}, false, 0, 0},
      {"GIF: the first image counts beside the screen", gif_header(30000, 2), true, 30000, 16},
      {"neither", {'B', 'M', 0, 0, 0, 0, 0, 0}, false, 0, 0},
      {"empty", {}, false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int w = 0, h = 0;
    ASSERT_EQ(plat::read_picture_size(c.bytes.data(), c.bytes.size(), w, h), c.ok);
    // On failure only the return value is checked; w and h carry no promise then.
    if (!c.ok) continue;
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
  }
}

TEST_F(PictureTest, OversizedPicturesAreRefusedBeforeDecodingAndArriveAsThePlaceholder) {
  // The JPEG has just 90,000 pixels but is 9000 wide, so a long side alone is enough to be
  // refused. The GIF's 16 x 16 screen must not hide its 40000 x 40000 image.
  const std::map<std::string, std::vector<std::uint8_t>> files = {
      {"pic/header_20000.png", png_header(20000, 20000)}, {"pic/huge_60000.png", huge_png()},
      {"pic/too_many_pixels.png", png_header(5120, 720)}, {"pic/wide.jpg", jpeg_header(9000, 10)},
      {"pic/big_image.gif", gif_header(40000, 40000)},
  };
  for (const auto& [path, bytes] : files) write_bytes(dir_ / path, bytes);
  std::map<std::string, std::pair<int, bool>> seen;
  for (const auto& [path, bytes] : files) {
    std::string error;
    EXPECT_EQ(plat::decode_picture_bytes(bytes.data(), bytes.size(), &error), nullptr) << path;
    // The wording shows that the size check refused the file, not a decoder that choked on the
    // made-up data.
    EXPECT_NE(error.find("larger than any"), std::string::npos) << path << ": " << error;
    plat::Picture_request rq;
    rq.path = path;
    rq.placeholder_w = 20;
    rq.placeholder_h = 10;
    // The lambda captures a copy by name: a structured binding cannot be captured before clang 16.
    plat::load_picture(rq, [&seen, at = path](plat::Picture_result r) {
      // Packs the size into one number, so 20 x 10 becomes 20010; -1 stands for no picture at all.
      seen[at] = {r.picture ? r.picture->width * 1000 + r.picture->height : -1, r.ok};
    });
  }
  deliver_until_idle();
  for (const auto& [path, bytes] : files) EXPECT_EQ(seen[path], std::make_pair(20 * 1000 + 10, false)) << path;
}

// A small PNG whose data chunk claims far more bytes than the file holds (the
// decoder would wait on them row after row), and one whose chunks end before
// IEND: both refused before decoding.
TEST(PictureHeader, PngChunksThatRunPastTheEndAreRefused) {
  std::vector<std::uint8_t> past_end = png_header(24, 24);
  // The chunk claims 1,476,460,544 bytes and 300 follow.
  put_be32(past_end, 0x58010000u);
  for (char c : std::string("IDAT")) past_end.push_back(static_cast<std::uint8_t>(c));
  past_end.resize(past_end.size() + 300, 0x5A);
  // Ends right after IHDR. At 24 x 24 both files are small, so it is the walk over the chunks that
  // must refuse them.
  std::vector<std::uint8_t> no_end = png_header(24, 24);
  for (const auto& bytes : {past_end, no_end}) {
    std::string error;
    EXPECT_EQ(plat::decode_picture_bytes(bytes.data(), bytes.size(), &error), nullptr);
    EXPECT_NE(error.find("runs past the end"), std::string::npos) << error;
  }
}

// The kept progressive JPEG (10 scans) with its last scan repeated until the
// file has `scans`: up to the bound it decodes; past it, each scan another
// pass over the picture, it is refused before decoding.
std::vector<std::uint8_t> progressive_jpeg(int scans) {
  std::ifstream in(fs::path(TOLLENMARK_SOURCE_DIR) / "tests/fuzz/picture_corpus/progressive.jpg", std::ios::binary);
  std::vector<std::uint8_t> v((std::istreambuf_iterator<char>(in)), {});
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i + 1 < v.size(); ++i)
    if (v[i] == 0xFF && v[i + 1] == 0xDA) starts.push_back(i);
  // An empty result tells the caller that the kept file has changed; the repeat count below relies
  // on exactly 10 scans.
  if (starts.size() != 10 || v.size() < 2) return {};
  const std::vector<std::uint8_t> last(v.begin() + static_cast<long>(starts.back()), v.end() - 2);  // before EOI
  // Takes off the end marker so that scans can be appended; it is put back last. Asked for 12
  // scans, the loop adds two copies, and for 10 it adds none.
  v.resize(v.size() - 2);
  for (int n = 10; n < scans; ++n) v.insert(v.end(), last.begin(), last.end());
  v.insert(v.end(), {0xFF, 0xD9});
  return v;
}

TEST_F(PictureTest, AJpegOfManyScansIsRefusedBeforeDecoding) {
  struct Case {
    int scans;
    bool decodes;
  };
  // The bound and the bound plus one pin the exact place where decoding gives way to refusal.
  for (const Case c :
       {Case{10, true}, Case{plat::max_jpeg_scans, true}, Case{plat::max_jpeg_scans + 1, false}, Case{10000, false}}) {
    SCOPED_TRACE(std::to_string(c.scans) + " scans");
    const std::vector<std::uint8_t> bytes = progressive_jpeg(c.scans);
    ASSERT_FALSE(bytes.empty()) << "the kept progressive JPEG is not the one this test knows";
    std::string error;
    const plat::BitmapRef bmp = plat::decode_picture_bytes(bytes.data(), bytes.size(), &error);
    if (c.decodes) {
      ASSERT_NE(bmp, nullptr) << error;
      EXPECT_EQ(bmp->width * 1000 + bmp->height, 48 * 1000 + 24);
    } else {
      EXPECT_EQ(bmp, nullptr);
      EXPECT_NE(error.find("scans"), std::string::npos) << error;
    }
  }
  // In the game's folder it arrives as the placeholder.
  write_bytes(dir_ / "pic/many_scans.jpg", progressive_jpeg(10000));
  plat::Picture_request rq;
  rq.path = "pic/many_scans.jpg";
  rq.placeholder_w = 20;
  rq.placeholder_h = 10;
  // Starts with values the placeholder result cannot have, so the check also fails if the
  // completion never runs.
  std::pair<int, bool> seen{0, true};
  plat::load_picture(rq, [&seen](plat::Picture_result r) {
    seen = {r.picture ? r.picture->width * 1000 + r.picture->height : -1, r.ok};
  });
  deliver_until_idle();
  EXPECT_EQ(seen, std::make_pair(20 * 1000 + 10, false));
}

TEST_F(PictureTest, AFailureInsideTheWorkerGivesThePlaceholder) {
  if (test_support::address_sanitizer_on) GTEST_SKIP() << "AddressSanitizer ends the process on the failed allocation";
  write_png(dir_ / "pic/small.png", 4, 4, [](int, int) { return Rgba{1, 2, 3, 255}; });
  // Frames that cannot be allocated: the job's failure is caught there.
  plat::Picture_request rq;
  rq.path = "pic/small.png";
  // One frame would need 2^30 * 2^30 * 4 = 2^62 bytes. Each side still fits an int, so the request
  // is well formed and fails only when memory is asked for.
  rq.frame_w = 1 << 30;
  rq.frame_h = 1 << 30;
  rq.rows = 1;
  rq.cols = 1;
  bool called = false;
  plat::load_picture(rq, [&](plat::Picture_result r) {
    called = true;
    EXPECT_FALSE(r.ok);
    ASSERT_TRUE(r.picture);
    EXPECT_EQ(pixel(r.picture, 0, 0), (Rgba{255, 0, 255, 255}));
  });
  deliver_until_idle();
  // The checks inside the completion prove nothing unless it ran.
  EXPECT_TRUE(called);
}

TEST_F(PictureTest, ASheetIsCutInItsJobAndOnlyItsFramesComeBack) {
  // Three 10 x 8 frames; in each, one opaque block at its own place.
  write_png(dir_ / "pic/sheet.png", 30, 8, [](int x, int y) {
    const int f = x / 10, fx = x % 10;
    // Frame f has a block of 3 x 2 at (2f, f): in frame 1 it covers x 2 to 4 and y 1 to 2.
    const bool in = fx >= f * 2 && fx < f * 2 + 3 && y >= f && y < f + 2;
    return in ? Rgba{std::uint8_t(40 * f + 10), 2, 3, 255} : Rgba{9, 9, 9, 0};
  });
  plat::Picture_request rq;
  rq.path = "pic/sheet.png";
  rq.frame_w = 10;
  rq.frame_h = 8;
  // cols keeps its default, and the number of frames follows from the sheet: 30 / 10 = 3.
  rq.rows = 1;
  rq.trim = true;
  rq.keep_whole = false;
  plat::Picture_result got;
  plat::load_picture(rq, [&](plat::Picture_result r) { got = std::move(r); });
  deliver_until_idle();
  ASSERT_TRUE(got.ok);
  // With keep_whole off a null picture is no failure; ok is what tells the two apart.
  EXPECT_FALSE(got.picture) << "the sheet is let go in the job";
  ASSERT_EQ(got.frames.size(), 3u);
  for (int f = 0; f < 3; ++f) {
    const BitmapRef& b = got.frames[static_cast<size_t>(f)];
    // Width and height stay those of the full frame, so callers can lay it out as before; the trim
    // fields say where the stored block belongs.
    EXPECT_EQ(b->width, 10);
    EXPECT_EQ(b->height, 8);
    ASSERT_TRUE(b->trimmed);
    EXPECT_EQ(b->trim_x, f * 2);
    EXPECT_EQ(b->trim_y, f);
    EXPECT_EQ(b->trim_w, 3);
    EXPECT_EQ(b->trim_h, 2);
    // 24 bytes are stored instead of the 320 of a whole frame.
    EXPECT_EQ(b->rgba.size(), 3u * 2 * 4);
    EXPECT_EQ(b->rgba[0], 40 * f + 10);
  }
}

TEST(CutSheet, FrameCountsAndGeometry) {
  struct Case {
    const char* what;
    int sheet_w, sheet_h, fw, fh, rows, cols;
    size_t frames;
  };
  // A negative count means as many whole frames as fit: 1500 / 640 gives 2 and drops 220 columns,
  // and 100 x 70 in frames of 30 x 20 gives 3 * 3 = 9. A given count is kept even where the sheet
  // is too small.
  const Case cases[] = {
      {"hero sheet", 128, 96, 32, 48, 2, 4, 8},
      {"hero sheet larger than its frames", 200, 130, 32, 48, 2, 4, 8},
      {"hero sheet smaller than 128 x 96", 100, 60, 32, 48, 2, 4, 8},
      {"two-frame icon", 64, 32, 32, 32, 1, 2, 2},
      {"1500 wide, 640 frames: remainder dropped", 1500, 360, 640, 360, 1, -1, 2},
      {"exactly three frames", 1080, 360, 360, 360, 1, -1, 3},
      {"taller than its frames", 1280, 500, 640, 240, 1, -1, 2},
      {"counted in both directions", 100, 70, 30, 20, -1, -1, 9},
      {"narrower than one frame", 300, 360, 640, 360, 1, -1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BitmapRef sheet = position_sheet(c.sheet_w, c.sheet_h);
    auto frames = plat::cut_sheet(sheet, c.fw, c.fh, c.rows, c.cols);
    ASSERT_EQ(frames.size(), c.frames);
    // At least one column: 300 / 640 is 0, yet the sheet still gives one frame.
    int n_cols = c.cols >= 0 ? c.cols : std::max(1, c.sheet_w / c.fw);
    for (size_t i = 0; i < frames.size(); ++i) {
      const BitmapRef& f = frames[i];
      ASSERT_EQ(f->width, c.fw);
      ASSERT_EQ(f->height, c.fh);
      ASSERT_EQ(f->rgba.size(), static_cast<size_t>(c.fw) * c.fh * 4);
      // Frames are numbered row by row: with 4 columns of 32 x 48, frame 5 starts at (32, 48).
      int x0 = static_cast<int>(i % n_cols) * c.fw, y0 = static_cast<int>(i / n_cols) * c.fh;
      // The corners, edge middles and centre are enough to show a wrong offset or row length.
      for (int y : {0, c.fh / 2, c.fh - 1})
        for (int x : {0, c.fw / 2, c.fw - 1}) {
          int sx = x0 + x, sy = y0 + y;
          // What lies beyond the sheet must be clear white. In the 100 x 60 sheet frame 3 starts
          // at x = 96, so only its first 4 columns come from the sheet.
          if (sx < c.sheet_w && sy < c.sheet_h)
            ASSERT_EQ(pixel(f, x, y), pixel(sheet, sx, sy)) << "frame " << i << " at " << x << "," << y;
          else
            ASSERT_EQ(pixel(f, x, y), (Rgba{255, 255, 255, 0})) << "frame " << i << " at " << x << "," << y;
        }
    }
  }
}

TEST(CutSheet, FramesShareNoPixelsWithTheSheetOrEachOther) {
  // BitmapRef gives read-only access. The cast is allowed because position_sheet created the
  // object as non-const.
  auto sheet = std::const_pointer_cast<plat::Bitmap>(position_sheet(64, 32));
  auto frames = plat::cut_sheet(sheet, 32, 32, 1, 2);
  ASSERT_EQ(frames.size(), 2u);
  Rgba before = pixel(frames[0], 3, 3);
  // Wiping the sheet would change the frame if it still pointed into the sheet's pixels.
  std::fill(sheet->rgba.begin(), sheet->rgba.end(), 0);
  EXPECT_EQ(pixel(frames[0], 3, 3), before);
  EXPECT_NE(frames[0].get(), frames[1].get());
  EXPECT_NE(frames[0]->rgba.data(), frames[1]->rgba.data());
}

TEST(CutSheet, TrimmedFramesHoldTheSamePicture) {
  // Opaque pixels in a block of each frame, the rest clear; one frame all clear.
  auto sheet = std::make_shared<plat::Bitmap>();
  sheet->width = 60;
  sheet->height = 20;
  sheet->rgba.assign(60 * 20 * 4, 0);
  // The block spans x 5 to 16 and y 3 to 8, so it lies wholly in frame 0 and trims to 12 x 6 at
  // (5, 3). Frames 1 and 2 stay clear.
  for (int y = 3; y < 9; ++y)
    for (int x = 5; x < 17; ++x) {
      std::uint8_t* p = sheet->rgba.data() + (static_cast<size_t>(y) * 60 + x) * 4;
      p[0] = static_cast<std::uint8_t>(x * 7);
      p[1] = static_cast<std::uint8_t>(y * 9);
      // The left column has alpha 1: even the faintest pixel must count as visible, or trim_x
      // would be 6.
      p[3] = static_cast<std::uint8_t>(x == 5 ? 1 : 255);
    }
  const auto whole = plat::cut_sheet(sheet, 20, 20, 1, -1);
  const auto trimmed = plat::cut_sheet(sheet, 20, 20, 1, -1, true);
  ASSERT_EQ(trimmed.size(), 3u);
  EXPECT_EQ(trimmed[0]->trim_x, 5);
  EXPECT_EQ(trimmed[0]->trim_y, 3);
  EXPECT_EQ(trimmed[0]->trim_w, 12);
  EXPECT_EQ(trimmed[0]->trim_h, 6);
  EXPECT_EQ(trimmed[2]->trim_w, 0) << "a clear frame stores nothing";
  EXPECT_TRUE(trimmed[2]->rgba.empty());
  for (size_t f = 0; f < 3; ++f) {
    // untrimmed puts the block back into a full frame; for the clear frames it must do so from no
    // pixels at all.
    const BitmapRef back = plat::untrimmed(trimmed[f]);
    ASSERT_EQ(back->width, 20);
    ASSERT_EQ(back->height, 20);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) {
        const Rgba a = pixel(whole[f], x, y), b = pixel(back, x, y);
        // Clear pixels may differ in colour; every other is the same.
        if (a.a == 0)
          EXPECT_EQ(b.a, 0);
        else
          ASSERT_EQ(a, b) << "frame " << f << " at " << x << "," << y;
      }
  }
}

TEST(CutSheet, InvalidInputGivesNoFrames) {
  EXPECT_TRUE(plat::cut_sheet(nullptr, 32, 32).empty());
  EXPECT_TRUE(plat::cut_sheet(position_sheet(64, 64), 0, 32).empty());
  EXPECT_TRUE(plat::cut_sheet(position_sheet(64, 64), 32, -1).empty());
  // Claims 100 x 100, which would need 40,000 bytes, and holds none. The cut must compare the
  // buffer with the stated size before it copies, or it would read past the end.
  auto lying = std::make_shared<plat::Bitmap>();
  lying->width = 100;
  lying->height = 100;  // but no pixels
  EXPECT_TRUE(plat::cut_sheet(lying, 10, 10).empty());
}

TEST(Placeholder, IsAMagentaAndBlackChecker) {
  BitmapRef p = plat::placeholder_bitmap(32, 16);
  ASSERT_EQ(p->width, 32);
  ASSERT_EQ(p->height, 16);
  EXPECT_EQ(pixel(p, 0, 0), (Rgba{255, 0, 255, 255}));
  // (7, 7) is the last pixel of the first 8 x 8 square. The colour follows from x / 8 + y / 8,
  // magenta when even: (8, 0) gives 1 and is black, (8, 8) gives 2 and is magenta.
  EXPECT_EQ(pixel(p, 7, 7), (Rgba{255, 0, 255, 255}));
  EXPECT_EQ(pixel(p, 8, 0), (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(pixel(p, 0, 8), (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(pixel(p, 8, 8), (Rgba{255, 0, 255, 255}));
}

}  // namespace
