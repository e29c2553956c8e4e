// Checks every generated picture and sound against the manifests, and that generation is reproducible.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "pictures/picture_manifest.hpp"
#include "platform/paths.hpp"
#include "platform/sound.hpp"
#include "ui/sound_manifest.hpp"

namespace fs = std::filesystem;

namespace {

// Tests join this root to a relative manifest path such as pic/hero_1.png with a "/" between, and
// the generation test looks for its tool beneath the same root.
const std::string k_root = TOLLENMARK_RUNTIME_DIR;

// A file that cannot be opened gives an empty vector and no error, so a caller must check for
// emptiness itself or pass the bytes to has_magic or read_wav, which reject input that short. The
// stream-buffer iterators copy raw bytes and skip no whitespace.
std::vector<unsigned char> bytes_of(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

bool has_magic(const std::vector<unsigned char>& b, Picture_format f) {
  auto starts = [&](std::initializer_list<unsigned char> m) {
    // The length test must come first: std::equal walks the whole signature and would read past
    // the end of a shorter file.
    if (b.size() < m.size()) return false;
    return std::equal(m.begin(), m.end(), b.begin());
  };
  switch (f) {
    case Picture_format::png:
      return starts({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A});
    case Picture_format::jpg:
      return starts({0xFF, 0xD8, 0xFF});
    case Picture_format::gif:
      // A file that begins GIF87a is refused. The 89a form is the one that can mark a palette
      // index as transparent, which the monster test depends on.
      return starts({'G', 'I', 'F', '8', '9', 'a'});
  }
  return false;
}

// Decoded RGBA of a picture file, empty on failure.
struct Decoded {
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
  // Packs a pixel with red in the top byte and alpha in the lowest, so opaque red is 0xFF0000FF
  // and two pixels can be compared as one integer. There is no range check: x must be below w and
  // y below h.
  std::uint32_t at(int x, int y) const {
    // Rows are stored without gaps, four bytes to a pixel: with w = 128, pixel (2, 1) starts at (1
    // * 128 + 2) * 4 = 520.
    const std::uint8_t* p = &rgba[(std::size_t(y) * w + x) * 4];
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
  }
  std::uint8_t alpha(int x, int y) const { return rgba[(std::size_t(y) * w + x) * 4 + 3]; }
};

// Both SDL surfaces are freed here and the result owns its own copy of the pixels. On failure w
// and h stay 0, which callers detect either by asserting on the width or because 0 does not match
// the expected size.
Decoded decode(const std::string& path) {
  Decoded d;
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) return d;
  // RGBA32 names a byte order in memory, not a bit layout, so the bytes come out as R, G, B, A on
  // any machine. Decoded::at and Decoded::alpha index them on that assumption.
  SDL_Surface* r = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!r) return d;
  d.w = r->w;
  d.h = r->h;
  d.rgba.resize(std::size_t(d.w) * d.h * 4);
  // A surface row may be padded, making its pitch larger than w * 4. Copying row by row drops the
  // padding; one large copy would shift every row after the first.
  for (int y = 0; y < d.h; ++y)
    std::memcpy(&d.rgba[std::size_t(y) * d.w * 4], static_cast<std::uint8_t*>(r->pixels) + std::size_t(y) * r->pitch,
                std::size_t(d.w) * 4);
  SDL_FreeSurface(r);
  return d;
}

// A picture must show something: some visible pixel, and more than one colour.
void expect_not_blank(const Decoded& d, const std::string& what) {
  std::set<std::uint32_t> colours;
  bool visible = false;
  // The outer loop stops after the row in which a third distinct value turns up, which keeps the
  // set small on large pictures. Two values already satisfy the colour check below.
  for (int y = 0; y < d.h && colours.size() < 3; ++y)
    for (int x = 0; x < d.w; ++x) {
      if (d.alpha(x, y) > 0) visible = true;
      // Alpha is part of the packed value, so the same red, green and blue at two different
      // opacities count as two colours.
      colours.insert(d.at(x, y));
    }
  EXPECT_TRUE(visible) << what << " is fully transparent";
  EXPECT_GE(colours.size(), 2u) << what << " is a single colour";
}

// SDL and SDL_image are started once for the whole suite, through static hooks because no test
// object exists at that point. SDL_Init(0) starts no subsystem, so the sound test brings up audio
// for itself. GIF has no start-up flag in SDL_image, which is why just PNG and JPG are named.
class Assets : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    SDL_Init(0);
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  }
  static void TearDownTestSuite() {
    IMG_Quit();
    SDL_Quit();
  }
};

}  // namespace

TEST(PictureManifest, LoadersInStartUpOrderWithTheirCounts) {
  const std::vector<std::pair<std::string, std::size_t>> expected = {
      {"Hero_pic", 49},   {"Open_pic", 8},       {"Game_prepare_pic", 36}, {"Att_pic", 7},     {"Att_resi_pic", 7},
      {"Stat_pic", 5},    {"Stat_resi_pic", 5},  {"Buff_pic", 1},          {"Item_pic", 8},    {"Stage_item_pic", 10},
      {"Weapon_pic", 24}, {"Armor_pic", 9},      {"Battle_pic", 29},       {"Sp_atk_pic", 16}, {"Sp_atk_icon_pic", 16},
      {"Stage_pic", 10},  {"Shop_item_pic", 18}, {"Animate_pic", 1},       {"Other_pic", 38}};
  const auto& l = Picture_manifest::loaders();
  // This has to be an ASSERT, since the loop below uses the manifest's index on the expected list
  // as well.
  ASSERT_EQ(l.size(), expected.size());
  std::size_t loads = 0, jpg_loads = 0;
  for (std::size_t i = 0; i < l.size(); ++i) {
    EXPECT_EQ(l[i].name, expected[i].first);
    EXPECT_EQ(l[i].files.size(), expected[i].second) << l[i].name;
    loads += l[i].files.size();
    // The comparison yields 0 or 1, so adding it counts the JPG entries.
    for (const auto& f : l[i].files) jpg_loads += f.format == Picture_format::jpg;
  }
  // The nineteen counts above add up to 297. Three of those loads repeat a file, which leaves the
  // 294 distinct files checked below; a changed loader count must be carried into these totals
  // too.
  EXPECT_EQ(loads, 297u);
  EXPECT_EQ(jpg_loads, 22u);
  EXPECT_EQ(Picture_manifest::distinct_files().size(), 294u);
}

TEST(PictureManifest, PathsAndFieldsAsTheLoadersKeepThem) {
  auto hero = Picture_manifest::paths_of("Hero_pic");
  // The path list counts from 1 and keeps an empty string at index 0, so 49 pictures make 50
  // entries. The size is asserted because index 49 is read next.
  ASSERT_EQ(hero.size(), 50u);
  EXPECT_EQ(hero[0], "");
  EXPECT_EQ(hero[1], "pic/hero_1.png");
  EXPECT_EQ(hero[49], "pic/hero_49.png");
  const auto* open = Picture_manifest::loader("Open_pic");
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->word, "open");
  // Unlike the list from paths_of, files counts from 0: index 7 is the last of this loader's eight
  // entries.
  EXPECT_EQ(open->files[7].path, "pic/world_map.jpg");
  EXPECT_EQ(open->files[7].field, "open_bg_pic");
  const auto& other = Picture_manifest::loader("Other_pic")->files;
  EXPECT_EQ(other[16].field, "world_map_pic");
  EXPECT_EQ(other[30].path, "pic/magic_circle.png");
  EXPECT_EQ(Picture_manifest::loader("Battle_pic")->files[0].field, "stage_bg_pic");
  EXPECT_EQ(Picture_manifest::paths_of("Stat_pic")[4], "pic/stat_weak.png");
  EXPECT_EQ(Picture_manifest::paths_of("Shop_item_pic")[16], "pic/shop_item_skill_book_pur_10.png");
  EXPECT_EQ(Picture_manifest::loader("Stage_item_pic")->word, "stage item");
}

TEST(PictureManifest, MonsterNamesAndBounds) {
  // The number is padded to three digits, so 4 becomes 004 while 341 stays as it is.
  EXPECT_EQ(Picture_manifest::monster_path(4), "pic/monster_004.gif");
  EXPECT_EQ(Picture_manifest::monster_path(15), "pic/monster_015.gif");
  EXPECT_EQ(Picture_manifest::monster_path(341), "pic/monster_341.gif");
  ASSERT_EQ(Picture_manifest::monsters().size(), 341u);
  // Valid ids run from 1 to 341. The ids just outside both ends must give null, not a neighbouring
  // entry.
  EXPECT_EQ(Picture_manifest::monster(0), nullptr);
  EXPECT_EQ(Picture_manifest::monster(342), nullptr);
  // a lone boss may be large; a boss fought in pairs keeps the normal bound
  EXPECT_TRUE(Picture_manifest::monster(6)->single_boss);
  EXPECT_GT(Picture_manifest::monster(6)->max_w, 150);
  // The two flags are separate: monster 292 is a boss without being a single boss, and its width
  // bound stays at 150 or less because of the second flag.
  EXPECT_TRUE(Picture_manifest::monster(292)->boss);
  EXPECT_FALSE(Picture_manifest::monster(292)->single_boss);
  EXPECT_LE(Picture_manifest::monster(292)->max_w, 150);
  EXPECT_FALSE(Picture_manifest::monster(1)->boss);
}

TEST(SoundManifest, SevenMusicsAndThirtyEffects) {
  const auto& s = Sound_manifest::sounds();
  ASSERT_EQ(s.size(), 37u);
  for (int id = 1; id <= 7; ++id) {
    // The null check is fatal so that the two lines below can dereference the pointer.
    ASSERT_NE(Sound_manifest::music(id), nullptr);
    EXPECT_EQ(Sound_manifest::music(id)->music_id, id);
    EXPECT_EQ(Sound_manifest::music(id)->kind, Sound_kind::music);
  }
  EXPECT_EQ(Sound_manifest::music(1)->field, "op_sound");
  EXPECT_EQ(Sound_manifest::music(7)->path, "sound/sud_draw.wav");
  std::set<std::string> fields;
  for (const auto& f : s) fields.insert(f.field);
  // A set drops duplicates, so a size of 37 proves that no two sounds share a field. The field is
  // also the first argument given to plat::Sound::load further down.
  EXPECT_EQ(fields.size(), 37u);
  ASSERT_NE(Sound_manifest::find("system_sound"), nullptr);
  EXPECT_LE(Sound_manifest::find("system_sound")->max_seconds, 0.3);
  ASSERT_NE(Sound_manifest::find("normal_atk_sound"), nullptr);
  EXPECT_EQ(Sound_manifest::find("nothing"), nullptr);
}

TEST_F(Assets, EveryStartUpPictureDecodesWithItsFormatAndSize) {
  // Each file goes through two stages: the raw bytes prove that it exists and has the right
  // format, then the decoded pixels prove its size and content. A missing or undecodable file ends
  // the test at once, while other mismatches are collected across the files.
  for (const auto& f : Picture_manifest::distinct_files()) {
    std::string full = k_root + "/" + f.path;
    auto b = bytes_of(full);
    ASSERT_FALSE(b.empty()) << f.path << " missing";
    // IMG_Load recognises these formats by content, so a PNG saved under a .jpg name would still
    // decode. This comparison is what exposes it.
    EXPECT_TRUE(has_magic(b, f.format)) << f.path << " is not a " << Picture_manifest::extension(f.format);
    Decoded d = decode(full);
    ASSERT_GT(d.w, 0) << f.path << " does not decode: " << IMG_GetError();
    EXPECT_EQ(d.w, f.width) << f.path;
    EXPECT_EQ(d.h, f.height) << f.path;
    if (f.is_sheet()) {
      EXPECT_GE(d.w / f.frame_w, 1) << f.path << " holds no whole frame";
      // Frames stand side by side in one row, so the width is an exact product: four frames of 360
      // need 1440 pixels.
      EXPECT_EQ(d.w, f.frame_w * f.cols) << f.path;
      // every frame of a sheet shows something
      for (int c = 0; c < f.cols; ++c) {
        // Frame c covers x from c * frame_w up to, but not including, (c + 1) * frame_w. The flag
        // ends both loops at the first visible pixel. The message counts frames from 1.
        bool any = false;
        for (int y = 0; y < f.frame_h && !any; ++y)
          for (int x = c * f.frame_w; x < (c + 1) * f.frame_w && !any; ++x) any = d.alpha(x, y) > 0;
        EXPECT_TRUE(any) << f.path << " frame " << c + 1 << " is empty";
      }
    }
    // JPEG carries no alpha, so conversion to RGBA has to fill in 255; one corner pixel is enough
    // to show that.
    if (f.format == Picture_format::jpg) { EXPECT_EQ(d.alpha(0, 0), 255) << f.path; }
    expect_not_blank(d, f.path);
  }
}

TEST_F(Assets, FixedGeometryOfSheetsAndIcons) {
  struct Case {
    const char* path;
    int w, h;
  };
  // These sizes are written out instead of being read from the manifest, so a picture and its
  // manifest entry changing together still fails here.
  const Case cases[] = {
      {"pic/hero_1.png", 128, 96},           {"pic/hero_49.png", 128, 96},      {"pic/stat_blind.png", 64, 32},
      {"pic/stat_silence_resi.png", 64, 32}, {"pic/buff_acc.png", 64, 32},      {"pic/battle_coin.png", 20, 20},
      {"pic/battle_arms.png", 20, 20},       {"pic/location_10.jpg", 640, 360}, {"pic/world_map.jpg", 640, 360},
      {"pic/stage_bg.jpg", 640, 360},        {"pic/map_effect_8.png", 640, 360}};
  for (const auto& c : cases) {
    // No separate decode check is needed: a failure gives 0 by 0, which matches none of the cases.
    Decoded d = decode(k_root + "/" + c.path);
    EXPECT_EQ(d.w, c.w) << c.path;
    EXPECT_EQ(d.h, c.h) << c.path;
  }
  // special-attack sheets: whole frames of their own size, the summon circle in screens
  const int frame[17][2] = {{0, 0},     {640, 360}, {640, 360}, {640, 360}, {640, 360}, {640, 360},
                            {640, 360}, {360, 360}, {640, 360}, {360, 360}, {640, 240}, {640, 240},
                            {240, 240}, {240, 240}, {640, 240}, {360, 360}, {640, 360}};
  // The table's first row is a filler that lets the id serve directly as the index.
  for (int id = 1; id <= 16; ++id) {
    Decoded d = decode(k_root + "/pic/sp_attack_" + std::to_string(id) + ".png");
    EXPECT_EQ(d.h, frame[id][1]) << id;
    // A failed decode would pass this line, because 0 % n is 0. The height check above and the
    // frame count below catch it.
    EXPECT_EQ(d.w % frame[id][0], 0) << id;
    EXPECT_GE(d.w / frame[id][0], 4) << id;  // the slash sound starts 300 ms in
  }
  Decoded circle = decode(k_root + "/pic/magic_circle.png");
  EXPECT_EQ(circle.h, 360);
  EXPECT_EQ(circle.w % 640, 0);
}

TEST_F(Assets, HeroFramesDifferSoTheFiguresMove) {
  Decoded d = decode(k_root + "/pic/hero_1.png");
  // The sheet is four columns of 32 by two rows of 48. A failed decode has width 0 and stops here,
  // before frame_equal indexes into an empty pixel array.
  ASSERT_EQ(d.w, 128);
  // Frame (r, c) starts at x = c * 32, y = r * 48, so (1, 2) starts at (64, 48). A single
  // differing pixel makes two frames unequal.
  auto frame_equal = [&](int r0, int c0, int r1, int c1) {
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 32; ++x)
        if (d.at(c0 * 32 + x, r0 * 48 + y) != d.at(c1 * 32 + x, r1 * 48 + y)) return false;
    return true;
  };
  for (int c = 0; c < 3; ++c) EXPECT_FALSE(frame_equal(0, c, 0, c + 1)) << "walk frames " << c + 1 << " and " << c + 2;
  EXPECT_FALSE(frame_equal(1, 0, 1, 2)) << "rest and lunge";
  EXPECT_FALSE(frame_equal(0, 0, 1, 0)) << "walk and battle pose";
}

TEST_F(Assets, MonsterGifsAreTransparentAroundAndWithinTheirBounds) {
  for (const auto& m : Picture_manifest::monsters()) {
    std::string full = k_root + "/" + m.path;
    auto b = bytes_of(full);
    // Fatal, so the first missing or wrongly formatted monster ends the test; an empty byte vector
    // fails the signature test as well.
    ASSERT_TRUE(has_magic(b, Picture_format::gif)) << m.path;
    Decoded d = decode(full);
    ASSERT_GT(d.w, 0) << m.path << ": " << IMG_GetError();
    EXPECT_LE(d.w, m.max_w) << m.path;
    EXPECT_LE(d.h, m.max_h) << m.path;
    EXPECT_GE(d.w, 40) << m.path;
    // the transparent palette index decodes to alpha 0
    EXPECT_EQ(d.alpha(0, 0), 0) << m.path;
    // Together with the first pixel this samples two opposite corners. The width assertion above
    // keeps the coordinates from going negative.
    EXPECT_EQ(d.alpha(d.w - 1, d.h - 1), 0) << m.path;
    expect_not_blank(d, m.path);
  }
  // bosses fought alone stand larger than the monsters of their location
  Decoded boss = decode(k_root + "/" + Picture_manifest::monster_path(6));
  Decoded small = decode(k_root + "/" + Picture_manifest::monster_path(1));
  // Areas are compared, not widths: against a 100 by 100 monster the boss needs more than 20000
  // pixels. If both failed to decode, 0 > 0 would fail too.
  EXPECT_GT(boss.w * boss.h, 2 * small.w * small.h);
}

namespace {

// Samples are signed 16-bit values in file order. They are filled in when read_wav reaches a
// usable data chunk, so they must not be relied on unless it returned true.
struct Wav {
  int rate = 0, channels = 0, bits = 0;
  std::vector<std::int16_t> samples;
};

// Reads a PCM WAV file by its chunks.
bool read_wav(const std::vector<unsigned char>& b, Wav& w) {
  // WAV numbers are little-endian and are put together byte by byte, so the host's byte order does
  // not matter. Each byte is widened before its shift, because a high byte shifted by 24 would
  // overflow a signed int.
  auto u32 = [&](std::size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
  };
  // Example: the bytes 0x22 0x56 give 0x5622, which is 22050.
  auto u16 = [&](std::size_t at) { return std::uint16_t(b[at] | b[at + 1] << 8); };
  if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
      std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
    return false;
  // Chunks start after the 12-byte RIFF header. Each has a 4-byte id, a 4-byte length and then its
  // body at at + 8.
  std::size_t at = 12;
  bool fmt = false;
  while (at + 8 <= b.size()) {
    std::string id(b.begin() + at, b.begin() + at + 4);
    std::uint32_t len = u32(at + 4);
    // A length that runs past the end means a truncated file. Refusing it here keeps the reads of
    // the data body inside the buffer.
    if (at + 8 + len > b.size()) return false;
    if (id == "fmt ") {
      // Format tag 1 is plain PCM; anything else is refused because the samples could not be read
      // as bare integers.
      if (u16(at + 8) != 1) return false;
      w.channels = u16(at + 10);
      w.rate = int(u32(at + 12));
      w.bits = u16(at + 22);
      fmt = true;
    } else if (id == "data" && fmt && w.bits == 16) {
      // Reached when the format chunk came earlier and declared 16 bits; other data chunks are
      // skipped and the function ends up returning false. Two bytes make one sample, so 44100
      // bytes give 22050 samples.
      w.samples.resize(len / 2);
      for (std::size_t i = 0; i < w.samples.size(); ++i) w.samples[i] = std::int16_t(u16(at + 8 + i * 2));
      return true;
    }
    // Chunk bodies are padded to an even length, and the pad byte is not counted in len: a body of
    // 5 advances by 8 + 5 + 1 = 14. Without it the next id would be read one byte early.
    at += 8 + len + (len & 1);
  }
  return false;
}

}  // namespace

TEST_F(Assets, EverySoundDecodesWithItsLengthAndNoClipping) {
  // If no audio device can be opened, the file checks below still run and just the Mix_LoadWAV
  // part is left out.
  bool mixer = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(22050, AUDIO_S16SYS, 1, 1024) == 0;
  for (const auto& s : Sound_manifest::sounds()) {
    std::string full = k_root + "/" + s.path;
    auto b = bytes_of(full);
    Wav w;
    ASSERT_TRUE(read_wav(b, w)) << s.path << " is not a PCM WAV";
    // The mixer's own format: the game holds the sound as the file does.
    ASSERT_EQ(w.channels, plat::Sound::channels) << s.path;
    ASSERT_EQ(w.rate, plat::Sound::sample_rate) << s.path;
    // For one channel, samples over rate is the length in seconds: 11025 samples at 22050 last
    // 0.5.
    double secs = double(w.samples.size()) / w.rate;
    EXPECT_GE(secs, s.min_seconds) << s.path;
    EXPECT_LE(secs, s.max_seconds) << s.path;
    int peak = 0;
    // Widening to int before abs matters for -32768, whose positive value does not fit in 16 bits.
    // It counts as 32768 and so fails the clipping limit as well.
    for (auto v : w.samples) peak = std::max(peak, std::abs(int(v)));
    EXPECT_LT(peak, 32767) << s.path << " clips";
    EXPECT_GT(peak, 3000) << s.path << " is near silent";
    if (s.kind == Sound_kind::music) {
      // the loop joins: the last sample runs on into the first
      EXPECT_LT(std::abs(int(w.samples.back()) - int(w.samples.front())), 8000) << s.path;
    }
    if (mixer) {
      Mix_Chunk* c = Mix_LoadWAV(full.c_str());
      EXPECT_NE(c, nullptr) << s.path << ": " << Mix_GetError();
      if (c) Mix_FreeChunk(c);
    }
  }
  if (mixer) Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// With a sound device open, the game's sounds are held as their files hold
// them: not one byte more than their samples.
TEST(GameSounds, HeldAtExactlyTheirFilesSamples) {
  // SDL reads this variable when audio starts, so it has to be set before open. A driver already
  // chosen in the environment is kept.
  if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
  plat::set_runtime_dir(k_root);
  if (!plat::Sound::open(true)) GTEST_SKIP() << "no audio device, not even the dummy driver";
  std::size_t samples = 0;
  for (const auto& s : Sound_manifest::sounds()) {
    Wav w;
    ASSERT_TRUE(read_wav(bytes_of(k_root + "/" + s.path), w)) << s.path;
    samples += w.samples.size();
    EXPECT_TRUE(plat::Sound::load(s.field, s.path, s.kind == Sound_kind::music)) << s.path;
  }
  // Each 16-bit sample takes two bytes. Resampling a sound to a higher rate or widening it to
  // stereo while loading would push the held size above this sum.
  EXPECT_EQ(plat::Sound::held_bytes(), samples * 2);
  plat::Sound::close();
  plat::set_runtime_dir({});
}

TEST(Generation, SameBytesEveryTime) {
  const std::string tool = k_root + "/tools/tollenmark_assetgen";
  if (!fs::exists(tool)) GTEST_SKIP() << "asset tool not built";
  const std::string subset =
      "hero_3.png,monster_007,monster_107,location_2,sud_ok,sud_battle_win,sp_attack_12,title_zh_tw,world_map";
  // The process id keeps test runs in parallel apart, and the removal below clears a folder left
  // by an earlier process with the same id.
  fs::path base = fs::temp_directory_path() / ("tm_assetgen_" + std::to_string(::getpid()));
  fs::remove_all(base);
  for (const char* run : {"a", "b"}) {
    // The dummy drivers let the tool run without a display or sound card. The quotes keep paths
    // with spaces whole, and error output still reaches the log because just standard output is
    // discarded.
    std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + tool + "' --out '" + (base / run).string() +
                      "' --filter '" + subset + "' > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  }
  int compared = 0;
  for (const auto& e : fs::recursive_directory_iterator(base / "a")) {
    if (!e.is_regular_file()) continue;
    fs::path rel = fs::relative(e.path(), base / "a");
    auto a = bytes_of(e.path().string());
    // The relative path finds the counterpart in the other run. If it is missing there, bytes_of
    // returns nothing and a file with content compares unequal.
    EXPECT_EQ(a, bytes_of((base / "b" / rel).string())) << rel;
    // and the same as the build made
    EXPECT_EQ(a, bytes_of(k_root + "/" + rel.string())) << rel;
    ++compared;
  }
  // The filter names nine assets. Without this floor, a tool that wrote nothing would pass with no
  // comparisons made.
  EXPECT_GE(compared, 9);
  fs::remove_all(base);
}
