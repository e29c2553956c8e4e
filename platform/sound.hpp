// Named sounds decoded once, one looping music channel and effect channels.
// The mixer runs at the format the game's sounds are made in (mono, 16-bit,
// sample_rate), so each is held as its file holds it; a file in another
// format is converted once at load and kept at exactly its converted size.
#pragma once
#include <cstddef>
#include <string>

namespace plat {

class Sound {
public:
  // Starts the audio device (with_device false, or no device: silent mode,
  // which is no error). Returns true when a device is playing.
  static bool open(bool with_device);
  static void close();
  // True when no device plays (every call below is then a cheap no-op that
  // still keeps current_music and is_music_playing).
  static bool silent();

  // Decodes the WAV or OGG file at rel_path (relative to runtime_dir()) under
  // name, once; music marks a piece for the music channel. In silent mode
  // only checks that the file exists. False (and a line on stderr) when the
  // file is missing or cannot be decoded.
  static bool load(const std::string& name, const std::string& rel_path, bool music);
  static bool has(const std::string& name);

  // Stops any music playing, then loops name from its beginning on the music
  // channel at volume01 (0 silent .. 1 full); two plays never leave two loops.
  // An unknown name only stops the music.
  static void play_music(const std::string& name, double volume01);
  // Stops the music; nothing happens when none plays.
  static void stop_music();
  // The volume of the music playing now (the volume of later plays is their own).
  static void set_music_volume(double volume01);
  static bool is_music_playing();
  // The music started last and not stopped since; empty when none.
  static std::string current_music();

  // Plays name once on one of the 16 effect channels at volume01. Effects
  // overlap freely; with every channel busy the oldest effect gives way.
  static void play_effect(const std::string& name, double volume01);
  // While muted, effects make no sound (those sounding are silenced, new
  // ones not started); nothing is stopped or forgotten. Music is not touched.
  static void set_muted(bool muted);
  static bool muted();

  // The bytes of sound data held now (every loaded sound's samples).
  static std::size_t held_bytes();

  static constexpr int effect_channels = 16;
  // The format of the game's sounds, and so of the mixer.
  static constexpr int sample_rate = 22050;
  static constexpr int channels = 1;
};

}  // namespace plat
