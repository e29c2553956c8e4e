// Sound: music replacement and effect channels, silent and with a device.
#include <gtest/gtest.h>

#include <SDL_mixer.h>
#include <malloc.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/paths.hpp"
#include "platform/sound.hpp"

namespace fs = std::filesystem;
using plat::Sound;

namespace {

// Writes the value's bytes as they lie in memory. WAV fields are little-endian, so the files are
// right on a little-endian host.
void put32(std::ofstream& o, std::uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); }
void put16(std::ofstream& o, std::uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); }

// A 16-bit WAV holding a tone of the given length (mono at 22,050 Hz, the
// game's own format, unless told otherwise).
void write_wav(const fs::path& p, double seconds, double hz, int rate = 22050, int channels = 1) {
  // Counts sample frames, not single samples: one second at 22,050 Hz is 22,050 frames, or 44,100
  // bytes in mono and twice that in stereo.
  const int n = static_cast<int>(seconds * rate);
  const int bytes = n * 2 * channels;
  fs::create_directories(p.parent_path());
  std::ofstream o(p, std::ios::binary);
  o.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for the
  // data header make 36, then the samples.
  put32(o, 36 + bytes);
  o.write("WAVE", 4);
  o.write("fmt ", 4);
  put32(o, 16);
  put16(o, 1);
  put16(o, static_cast<std::uint16_t>(channels));
  put32(o, rate);
  put32(o, rate * 2 * channels);
  put16(o, static_cast<std::uint16_t>(2 * channels));
  put16(o, 16);
  o.write("data", 4);
  put32(o, bytes);
  // Channels are interleaved and carry the same tone. Negative samples wrap into uint16_t with the
  // bit pattern a signed 16-bit WAV holds.
  for (int i = 0; i < n; ++i)
    for (int c = 0; c < channels; ++c)
      put16(o, static_cast<std::uint16_t>(std::lround(8000 * std::sin(i * hz * 6.2832 / rate))));
}

// Sound keeps its state in static functions, shared by all tests of the process, so each test gets
// its own folder of files and TearDown closes Sound again.
class SoundTest : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp writes the final name into this array, so it must be a writable copy and not a
    // pointer to the literal.
    char tmpl[] = "/tmp/tm-sound-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    // Later load() calls give paths relative to this folder.
    plat::set_runtime_dir(dir_);
    write_wav(dir_ / "sud/sud_map.wav", 2.0, 220);
    write_wav(dir_ / "sud/sud_battle.wav", 2.0, 330);
    write_wav(dir_ / "sud/sud_ok.wav", 1.0, 880);
    std::ofstream(dir_ / "sud/broken.wav", std::ios::binary) << "RIFF but nothing else";
  }
  void TearDown() override {
    Sound::close();
    plat::set_runtime_dir({});
    fs::remove_all(dir_);
  }
  // The last argument is true for the two music loops and false for the effect. A failed ASSERT
  // here leaves only load_all(), not the test that called it.
  void load_all() {
    ASSERT_TRUE(Sound::load("map", "sud/sud_map.wav", true));
    ASSERT_TRUE(Sound::load("battle", "sud/sud_battle.wav", true));
    ASSERT_TRUE(Sound::load("ok", "sud/sud_ok.wav", false));
  }
  fs::path dir_;
};

TEST_F(SoundTest, SilentModeTracksTheMusicAndDoesNothingElse) {
  // False means no device was opened, yet loading and the music's state still work, as the rest of
  // the test shows.
  EXPECT_FALSE(Sound::open(false));
  EXPECT_TRUE(Sound::silent());
  load_all();
  EXPECT_FALSE(Sound::load("none", "sud/none.wav", false));
  // A path that climbs out of the runtime folder fails just as a missing file does.
  EXPECT_FALSE(Sound::load("escape", "../sud_map.wav", false));
  EXPECT_FALSE(Sound::is_music_playing());
  EXPECT_EQ(Sound::current_music(), "");
  Sound::stop_music();  // before any music: nothing happens
  EXPECT_FALSE(Sound::is_music_playing());

  Sound::play_music("map", 0.5);
  EXPECT_TRUE(Sound::is_music_playing());
  EXPECT_EQ(Sound::current_music(), "map");
  Sound::play_music("battle", 0.0);  // volume 0 still counts as playing
  EXPECT_EQ(Sound::current_music(), "battle");
  Sound::play_effect("ok", 0.5);
  Sound::set_muted(true);
  EXPECT_TRUE(Sound::muted());
  EXPECT_TRUE(Sound::is_music_playing());  // muting never touches the music
  Sound::set_muted(false);
  Sound::stop_music();
  EXPECT_FALSE(Sound::is_music_playing());
  EXPECT_EQ(Sound::current_music(), "");
  Sound::play_music("map", 0.5);
  Sound::play_music("unknown", 0.5);  // stops what played, starts nothing
  EXPECT_FALSE(Sound::is_music_playing());
  EXPECT_EQ(Sound::current_music(), "");
}

class SoundDeviceTest : public SoundTest {
protected:
  // The base runs first because load_all() needs its files. A skip returns before load_all(), and
  // TearDown still runs.
  void SetUp() override {
    SoundTest::SetUp();
    // Set before open(), since SDL reads it when audio starts. A driver chosen by the caller is
    // kept.
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!Sound::open(true)) GTEST_SKIP() << "no audio device, not even the dummy driver";
    load_all();
  }
};

TEST_F(SoundDeviceTest, ReplacingTheMusicNeverLeavesTwoLoops) {
  EXPECT_FALSE(Sound::silent());
  // Channel -1 asks for the number of all playing channels, so one loop left behind would raise
  // it.
  EXPECT_EQ(Mix_Playing(-1), 0);
  Sound::play_music("map", 0.5);
  EXPECT_EQ(Mix_Playing(0), 1);
  // Volume -1 only reads the setting. SDL_mixer's range ends at 128, so 0.5 gives 64, and 0.3
  // below gives 38.4, cut to 38.
  EXPECT_EQ(Mix_Volume(0, -1), 64);
  for (int i = 0; i < 3; ++i) Sound::play_music("battle", 1.0);  // e.g. two activations in a row
  Sound::play_music("map", 0.3);
  EXPECT_EQ(Mix_Playing(-1), 1);
  EXPECT_EQ(Mix_Volume(0, -1), 38);
  EXPECT_TRUE(Sound::is_music_playing());
  EXPECT_EQ(Sound::current_music(), "map");
  Sound::set_music_volume(1.0);
  EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME);
  Sound::stop_music();
  EXPECT_EQ(Mix_Playing(0), 0);
  EXPECT_FALSE(Sound::is_music_playing());
}

TEST_F(SoundDeviceTest, EffectsOverlapOnTheirOwnChannelsAndNeverTakeTheMusicChannel) {
  Sound::play_music("map", 0.5);
  Sound::play_effect("ok", 0.5);
  Sound::play_effect("ok", 0.2);
  EXPECT_EQ(Mix_Playing(-1), 3);
  // The effect lasts a second, so the early ones still play when the loop ends. Once the effect
  // channels are full the count stays at their number plus one for the music.
  for (int i = 0; i < 40; ++i) Sound::play_effect("ok", 1.0);  // more than the channels
  EXPECT_EQ(Mix_Playing(-1), 1 + Sound::effect_channels);
  EXPECT_EQ(Mix_Playing(0), 1);
  EXPECT_EQ(Sound::current_music(), "map");
  EXPECT_EQ(Mix_Volume(0, -1), 64);  // effect volumes never reach the music
}

TEST_F(SoundDeviceTest, MutingSilencesEffectsButStopsNothing) {
  Sound::play_music("battle", 0.5);
  Sound::play_effect("ok", 1.0);
  Sound::set_muted(true);
  EXPECT_EQ(Mix_Playing(-1), 2);  // nothing stopped
  // Effects live on channels 1 to effect_channels; channel 0 is the music's and keeps its 64.
  for (int ch = 1; ch <= Sound::effect_channels; ++ch) EXPECT_EQ(Mix_Volume(ch, -1), 0) << ch;
  Sound::play_effect("ok", 1.0);  // while inactive: no sound
  EXPECT_EQ(Mix_Playing(-1), 2);
  EXPECT_EQ(Mix_Volume(0, -1), 64);
  Sound::set_muted(false);
  // The effect muted above was never stopped, so it still counts: music, old effect and new effect
  // make 3.
  Sound::play_effect("ok", 0.5);
  EXPECT_EQ(Mix_Playing(-1), 3);
}

// A sound is held at the mixer's format, in a buffer of its samples' size:
// a file of the game's own format as it is, any other converted once.
struct Held_case {
  const char* name;
  int rate, channels;
  // GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
  friend void PrintTo(const Held_case& c, std::ostream* os) { *os << c.name; }
};

class SoundHeldTest : public SoundDeviceTest, public ::testing::WithParamInterface<Held_case> {};

TEST_P(SoundHeldTest, AtTheMixersFormatInABufferOfItsSamplesSize) {
  const Held_case c = GetParam();
  const double seconds = 1.5;
  write_wav(dir_ / "sud/held.wav", seconds, 440, c.rate, c.channels);
  // load_all() has already filled some memory, so the new sound is measured as a difference.
  const std::size_t before = Sound::held_bytes();
  ASSERT_TRUE(Sound::load("held", "sud/held.wav", true));
  const std::size_t held = Sound::held_bytes() - before;
  // At 22,050 Hz mono, 1.5 seconds are 33,075 samples of 2 bytes, or 66,150 bytes.
  const auto want = static_cast<std::size_t>(seconds * Sound::sample_rate) * 2 * Sound::channels;
  // Without conversion the size must match to the byte. Resampling may round the length, so 1
  // percent is allowed there.
  if (c.rate == Sound::sample_rate && c.channels == Sound::channels)
    EXPECT_EQ(held, want);
  else
    EXPECT_NEAR(static_cast<double>(held), static_cast<double>(want), want * 0.01);
  int freq = 0, channels = 0;
  Uint16 format = 0;
  // The return value counts how often the device was opened, so 1 also rules out a second open.
  ASSERT_EQ(Mix_QuerySpec(&freq, &format, &channels), 1);
  EXPECT_EQ(freq, Sound::sample_rate);
  EXPECT_EQ(channels, Sound::channels);
  // The buffer itself: no converter's room for its widest step left over.
  Sound::play_music("held", 0.5);
  // Playing on channel 0 is the way to reach the chunk, as that is where the music goes.
  Mix_Chunk* chunk = Mix_GetChunk(0);
  ASSERT_NE(chunk, nullptr);
  EXPECT_EQ(chunk->alen, held);
  // malloc_usable_size() reports the real heap block, so room left over behind the samples shows
  // even though alen hides it; 4096 bytes are allowed for the allocator's rounding.
  EXPECT_LT(malloc_usable_size(chunk->abuf), chunk->alen + 4096);
}

// The cases take the mixer's own rate, a double, a half and an uneven ratio. The names become part
// of the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Formats, SoundHeldTest,
                         ::testing::Values(Held_case{"own_22050_mono", 22050, 1},
                                           Held_case{"cd_44100_stereo", 44100, 2},
                                           Held_case{"low_11025_mono", 11025, 1},
                                           Held_case{"odd_32000_stereo", 32000, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundDeviceTest, BrokenFilesAreRefusedAndReopeningStartsClean) {
  EXPECT_FALSE(Sound::load("broken", "sud/broken.wav", false));
  EXPECT_FALSE(Sound::has("broken"));
  Sound::play_effect("broken", 1.0);
  Sound::play_music("map", 0.5);
  // Closing while music plays must clear both the music's state and the loaded sounds, so after
  // the reopening "map" is unknown until it is loaded again.
  Sound::close();
  EXPECT_TRUE(Sound::silent());
  EXPECT_FALSE(Sound::is_music_playing());
  ASSERT_TRUE(Sound::open(true));
  EXPECT_FALSE(Sound::has("map"));
  EXPECT_EQ(Mix_Playing(-1), 0);
}

}  // namespace
