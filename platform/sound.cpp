// Sound playback with SDL2_mixer: every sound a decoded chunk, the music on
// a reserved channel of its own, effects on the channels after it.
#include "platform/sound.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <system_error>

#include "platform/paths.hpp"

namespace plat {
namespace fs = std::filesystem;

namespace {

constexpr int kMusicChannel = 0;
constexpr int kEffectGroup = 1;  // channels 1 .. effect_channels

struct Entry {
  Mix_Chunk* chunk = nullptr;  // nullptr in silent mode
  bool music = false;
};

bool g_device = false;
bool g_muted = false;
std::map<std::string, Entry> g_sounds;
std::string g_music;  // started last and not stopped since
bool g_music_playing = false;

// A file of another format comes back converted in a buffer sized for the
// converter's widest step (several times the result); it is cut to the
// converted samples.
void fit(Mix_Chunk& c) {
  if (!c.allocated || !c.abuf || c.alen == 0) return;
  if (void* cut = SDL_realloc(c.abuf, c.alen)) c.abuf = static_cast<Uint8*>(cut);
}

int to_mix_volume(double v) {
  if (!(v > 0)) return 0;  // also NaN
  if (v >= 1) return MIX_MAX_VOLUME;
  return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

}  // namespace

bool Sound::open(bool with_device) {
  close();
  if (!with_device) return false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "sound: no audio (%s); running silent\n", SDL_GetError());
    return false;
  }
  Mix_Init(MIX_INIT_OGG);
  // No change of format allowed: the device converts as it plays (a few
  // milliseconds of samples at a time) instead of every sound being held a
  // second time at the device's rate. 512 samples are 23 ms at 22,050 Hz.
  if (Mix_OpenAudioDevice(sample_rate, AUDIO_S16SYS, channels, 512, nullptr, 0) != 0) {
    std::fprintf(stderr, "sound: no audio device (%s); running silent\n", Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(1 + effect_channels);
  Mix_ReserveChannels(1);  // the music channel is never picked for an effect
  Mix_GroupChannels(1, effect_channels, kEffectGroup);
  g_device = true;
  return true;
}

void Sound::close() {
  if (g_device) {
    Mix_HaltChannel(-1);
    for (auto& [name, e] : g_sounds)
      if (e.chunk) Mix_FreeChunk(e.chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  g_device = false;
  g_sounds.clear();
  g_music.clear();
  g_music_playing = false;
  g_muted = false;
}

bool Sound::silent() { return !g_device; }

bool Sound::load(const std::string& name, const std::string& rel_path, bool music) {
  fs::path full = resource_path(rel_path);
  std::error_code ec;
  if (full.empty() || !fs::is_regular_file(full, ec)) {
    std::fprintf(stderr, "sound: %s: no such file\n", rel_path.c_str());
    return false;
  }
  Entry e;
  e.music = music;
  if (g_device) {
    e.chunk = Mix_LoadWAV(full.c_str());
    if (!e.chunk) {
      std::fprintf(stderr, "sound: %s: %s\n", rel_path.c_str(), Mix_GetError());
      return false;
    }
    fit(*e.chunk);
  }
  auto it = g_sounds.find(name);
  if (it != g_sounds.end()) {
    if (g_device && it->second.chunk) {
      // Nothing may still be playing the chunk being replaced.
      for (int ch = 0; ch <= effect_channels; ++ch)
        if (Mix_GetChunk(ch) == it->second.chunk) Mix_HaltChannel(ch);
      Mix_FreeChunk(it->second.chunk);
    }
    it->second = e;
  } else {
    g_sounds.emplace(name, e);
  }
  return true;
}

bool Sound::has(const std::string& name) { return g_sounds.count(name) != 0; }

std::size_t Sound::held_bytes() {
  std::size_t n = 0;
  for (const auto& [name, e] : g_sounds)
    if (e.chunk) n += e.chunk->alen;
  return n;
}

void Sound::play_music(const std::string& name, double volume01) {
  stop_music();
  auto it = g_sounds.find(name);
  if (it == g_sounds.end()) {
    std::fprintf(stderr, "sound: no music named %s\n", name.c_str());
    return;
  }
  g_music = name;
  g_music_playing = true;
  if (!g_device) return;
  Mix_Volume(kMusicChannel, to_mix_volume(volume01));
  if (Mix_PlayChannel(kMusicChannel, it->second.chunk, -1) < 0) {
    std::fprintf(stderr, "sound: cannot play %s: %s\n", name.c_str(), Mix_GetError());
    g_music_playing = false;
  }
}

void Sound::stop_music() {
  if (g_device) Mix_HaltChannel(kMusicChannel);
  g_music.clear();
  g_music_playing = false;
}

void Sound::set_music_volume(double volume01) {
  if (g_device) Mix_Volume(kMusicChannel, to_mix_volume(volume01));
}

bool Sound::is_music_playing() {
  if (g_device && g_music_playing && !Mix_Playing(kMusicChannel)) g_music_playing = false;
  return g_music_playing;
}

std::string Sound::current_music() { return g_music; }

void Sound::play_effect(const std::string& name, double volume01) {
  if (!g_device || g_muted) return;
  auto it = g_sounds.find(name);
  if (it == g_sounds.end() || !it->second.chunk) {
    std::fprintf(stderr, "sound: no effect named %s\n", name.c_str());
    return;
  }
  int ch = Mix_GroupAvailable(kEffectGroup);
  if (ch < 0) {
    ch = Mix_GroupOldest(kEffectGroup);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
  }
  // The volume is set before the start, so not one sample plays at another.
  Mix_Volume(ch, to_mix_volume(volume01));
  Mix_PlayChannel(ch, it->second.chunk, 0);
}

void Sound::set_muted(bool muted) {
  g_muted = muted;
  if (g_device && muted)
    for (int ch = 1; ch <= effect_channels; ++ch) Mix_Volume(ch, 0);
}

bool Sound::muted() { return g_muted; }

}  // namespace plat
