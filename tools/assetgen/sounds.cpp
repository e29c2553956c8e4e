// Synthesised music loops and sound effects of the game.
#include "tools/assetgen/sounds.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/assetgen/kit.hpp"

namespace snd {
namespace {

// Turns the name of a sound into mono float samples by adding up simple oscillator notes. render
// seeds the generator from the asset name, then passes effects to effect and songs, as a table row
// of settings, to music. Both write through note, which mixes one enveloped voice into a shared
// buffer, and both scale the finished mix with normalise. One random generator runs through a
// whole sound and feeds noise samples as well as melody choices, so adding, dropping or moving a
// noisy note changes whatever is drawn after it.
constexpr float tau = 6.28318530718f;

enum class Wave { square, pulse25, triangle, saw, sine, noise };

// ph counts cycles, not radians, and just its fractional part matters. Square, pulse and saw stop
// at 0.6 while triangle and sine reach 1. Noise ignores the phase and takes one random draw per
// sample.
float osc(Wave w, float ph, kit::Rng& rng) {
  float f = ph - std::floor(ph);
  switch (w) {
    case Wave::square:
      return f < 0.5f ? 0.6f : -0.6f;
    case Wave::pulse25:
      return f < 0.25f ? 0.6f : -0.6f;
    case Wave::triangle:
      return 4 * std::fabs(f - 0.5f) - 1;
    case Wave::saw:
      return (2 * f - 1) * 0.6f;
    case Wave::sine:
      return std::sin(tau * f);
    default:
      return rng.unit() * 2 - 1;
  }
}

float midi_hz(float n) { return 440.0f * std::pow(2.0f, (n - 69) / 12.0f); }

// Adds one note into the buffer; positions past the end wrap around so the
// loop joins without a gap or click.
void note(std::vector<float>& buf, bool wrap, double start_s, double dur_s, float hz0, float hz1, Wave w, float vol,
          float attack, float release, kit::Rng& rng, float vibrato = 0) {
  // The release comes on top of dur_s: a note of 0.05 s with a release of 0.03 s fills 0.08 s of
  // the buffer.
  int n0 = int(start_s * rate), len = int((dur_s + release) * rate);
  double ph = 0;
  float lp = 0;
  for (int i = 0; i < len; ++i) {
    float t = float(i) / rate;
    // The level climbs from 0 to 1 over the attack, sinks by 0.25 until dur_s, then falls from
    // 0.75 to 0 in the release. The 0.25 and the 0.75 must add up to 1, or the level jumps where
    // the release begins.
    float env;
    if (t < attack)
      env = t / attack;
    else if (t < dur_s)
      env = 1.0f - 0.25f * float((t - attack) / std::max(1e-3, dur_s - attack));
    else
      env = 0.75f * std::max(0.0f, 1.0f - float((t - dur_s) / release));
    // The pitch slides in a straight line from hz0 to hz1, arrives at dur_s and stays there
    // through the release. The 1e-3 keeps a zero duration from dividing by zero.
    float hz = hz0 + (hz1 - hz0) * std::min(1.0f, float(t / std::max(1e-3, dur_s)));
    if (vibrato > 0) hz *= 1 + vibrato * std::sin(tau * 5.5f * t);
    // Adding up the phase step by step keeps the wave continuous while hz changes; taking it as hz
    // * t would bend the slide and the vibrato.
    ph += hz / rate;
    float v = osc(w, float(ph), rng);
    if (w == Wave::noise) {
      // For noise, hz sets a one-pole low-pass instead of a pitch: 4000 moves halfway to the new
      // value, 8000 and above passes it unchanged, and a sliding hz opens or closes the filter.
      lp += (v - lp) * std::min(1.0f, hz / 8000.0f);
      v = lp * 1.6f;
    }
    int at = n0 + i;
    if (at >= int(buf.size())) {
      if (!wrap) break;
      at %= int(buf.size());
    }
    buf[at] += v * env * vol;
  }
}

void normalise(std::vector<float>& b, float peak) {
  float m = 1e-6f;
  for (float v : b) m = std::max(m, std::fabs(v));
  for (float& v : b) v *= peak / m;
}

// The ramp lasts 5 ms, or a quarter of a very short buffer so that the two ends can't overlap.
// Used for effects alone: on a music loop it would put a dip at the joint.
void fade_edges(std::vector<float>& b) {
  int n = std::min<int>(int(b.size()) / 4, rate / 200);
  for (int i = 0; i < n; ++i) {
    b[i] *= float(i) / n;
    b[b.size() - 1 - i] *= float(i) / n;
  }
}

struct Song {
  float bpm;
  int bars;
  int root;                 // midi note of the key
  std::vector<int> scale;   // semitone steps of the mode
  std::vector<int> chords;  // scale degree of each bar's chord, cycled
  Wave lead, bass;
  int drums;  // 0 none, 1 soft, 2 driving, 3 heavy
  // Delay of the off-beat eighths as a share of an eighth: 0.15 at 90 bpm holds them back 0.05 s.
  float swing;
  int arp;  // arpeggio voice: 0 none, 1 eighths, 2 sixteenths
};

std::vector<float> music(const Song& s, std::uint64_t seed) {
  double beat = 60.0 / s.bpm;
  int beats = s.bars * 4;
  // The length is a whole number of bars, which lets the loop repeat in time: 16 bars at 100 bpm
  // give 64 * 0.6 = 38.4 s.
  std::vector<float> buf(std::size_t(beats * beat * rate), 0.0f);
  kit::Rng rng(seed);
  // Maps a scale degree to a midi note and carries on past the octave at both ends. The division
  // rounds down, so with seven steps d = 9 is octave 1, step 2, and d = -1 is octave -1, step 6.
  auto deg = [&](int d) {
    int n = int(s.scale.size());
    int oct = (d >= 0) ? d / n : -((-d + n - 1) / n);
    int i = d - oct * n;
    return s.root + oct * 12 + s.scale[std::size_t(i)];
  };
  // a motif of 8 eighth-notes, reused with variation so the tune is memorable
  std::vector<int> motif(8);
  for (auto& m : motif) m = rng.below(5);
  for (int bar = 0; bar < s.bars; ++bar) {
    int ch = s.chords[std::size_t(bar) % s.chords.size()];
    double t0 = bar * 4 * beat;
    // bass: root and fifth
    for (int b = 0; b < 4; ++b) {
      // The fifth is a fixed 7 semitones, whatever the mode. From drum level 2 up, the odd beats
      // take the root an octave higher instead.
      int n = deg(ch) - 24 + ((b % 2) ? 7 : 0);
      if (s.drums >= 2 && b % 2 == 1) n = deg(ch) - 12;
      note(buf, true, t0 + b * beat, beat * 0.8, midi_hz(float(n)), midi_hz(float(n)), s.bass, 0.28f, 0.005f, 0.05f,
           rng);
    }
    // chord pad on triangle
    for (int k = 0; k < 3; ++k) {
      // Taking every second scale degree stacks a triad that stays in the mode: chord 0 of a major
      // scale gives 0, 4 and 7 semitones.
      int n = deg(ch + 2 * k) - 12;
      note(buf, true, t0, 4 * beat * 0.95, midi_hz(float(n)), midi_hz(float(n)), Wave::triangle, 0.07f, 0.08f, 0.2f,
           rng);
    }
    // arpeggio
    if (s.arp) {
      int steps = s.arp == 1 ? 8 : 16;
      for (int i = 0; i < steps; ++i) {
        int n = deg(ch + (i % 4 == 3 ? 4 : 2 * (i % 4))) + 12;
        note(buf, true, t0 + i * 4 * beat / steps, 4 * beat / steps * 0.6, midi_hz(float(n)), midi_hz(float(n)),
             Wave::pulse25, 0.05f, 0.002f, 0.03f, rng);
      }
    }
    // lead: the motif over the chord, varied on every second pass
    bool rest_bar = (bar % 4 == 3) && s.bars > 4;
    for (int i = 0; i < 8 && !rest_bar; ++i) {
      if (rng.unit() < 0.15f) continue;
      // Counting from 0, bar 2 of each four raises steps 0, 3 and 6 by one degree; bar 3 meets the
      // same test but rests when the song has more than four bars.
      int d = ch + motif[std::size_t(i)] + ((bar / 2) % 2 ? (i % 3 == 0 ? 1 : 0) : 0);
      double st = t0 + i * beat / 2 + ((i % 2) ? s.swing * beat / 2 : 0);
      double du = (i == 7 || rng.unit() < 0.2f) ? beat * 0.9 : beat / 2 * 0.85;
      int n = deg(d) + 12;
      note(buf, true, st, du, midi_hz(float(n)), midi_hz(float(n)), s.lead, 0.16f, 0.01f, 0.08f, rng, 0.004f);
    }
    if (rest_bar) {  // a long held note closes every fourth bar
      int n = deg(ch + 4) + 12;
      note(buf, true, t0, beat * 3.5, midi_hz(float(n)), midi_hz(float(n)), s.lead, 0.15f, 0.02f, 0.15f, rng, 0.006f);
    }
    // drums
    for (int b = 0; b < 8 && s.drums; ++b) {
      double st = t0 + b * beat / 2;
      // Kicks fall on beats 1 and 3; from level 2 up, odd bars add one on the eighth just before
      // each of those beats.
      bool kick = b % 4 == 0 || (s.drums >= 2 && b % 4 == 3 && bar % 2);
      bool snare = b % 4 == 2;
      if (kick) note(buf, true, st, 0.09, 140, 45, Wave::sine, s.drums >= 3 ? 0.5f : 0.38f, 0.002f, 0.05f, rng);
      if (snare && s.drums >= 2) note(buf, true, st, 0.08, 5000, 3000, Wave::noise, 0.22f, 0.001f, 0.06f, rng);
      if (s.drums >= 1)
        note(buf, true, st, 0.02, 9000, 9000, Wave::noise, s.drums == 1 ? 0.05f : 0.08f, 0.001f, 0.02f, rng);
    }
  }
  // The voices were summed without a limit and may exceed 1, so scaling waits until the last one
  // is in.
  normalise(buf, 0.8f);
  return buf;
}

std::vector<float> effect(const std::string& a, std::uint64_t seed) {
  kit::Rng rng(seed);
  auto make = [](double s) { return std::vector<float>(std::size_t(s * rate), 0.0f); };
  std::vector<float> b;
  // Nothing wraps here: a note running past the end is cut. b must be sized by make first, since
  // in an empty buffer note stops at its first sample and leaves no sound.
  auto N = [&](double st, double du, float h0, float h1, Wave w, float v, float att = 0.003f, float rel = 0.03f) {
    note(b, false, st, du, h0, h1, w, v, att, rel, rng);
  };
  if (a == "sud_system") {
    b = make(0.09);
    N(0, 0.05, 1320, 1320, Wave::square, 0.4f, 0.001f, 0.03f);
  } else if (a == "sud_ok") {
    b = make(0.17);
    N(0, 0.06, 880, 880, Wave::square, 0.35f);
    N(0.07, 0.06, 1320, 1320, Wave::square, 0.35f);
  } else if (a == "sud_cancel") {
    b = make(0.17);
    N(0, 0.06, 660, 660, Wave::square, 0.35f);
    N(0.07, 0.06, 440, 440, Wave::square, 0.35f);
  } else if (a == "sud_manyhappen") {
    b = make(0.9);
    const float ns[] = {72, 76, 79, 84, 88, 91};
    for (int i = 0; i < 6; ++i) N(i * 0.09, 0.2, midi_hz(ns[i]), midi_hz(ns[i]), Wave::pulse25, 0.3f, 0.002f, 0.25f);
  } else if (a == "sud_happen") {
    b = make(0.45);
    N(0, 0.1, midi_hz(79), midi_hz(79), Wave::triangle, 0.5f);
    N(0.08, 0.2, midi_hz(84), midi_hz(84), Wave::triangle, 0.5f, 0.003f, 0.15f);
  } else if (a == "sud_forbid") {
    b = make(0.32);
    N(0, 0.1, 150, 140, Wave::square, 0.45f);
    N(0.14, 0.12, 150, 120, Wave::square, 0.45f);
  } else if (a == "sud_money") {
    b = make(0.45);
    N(0, 0.06, 1975, 1975, Wave::square, 0.3f);
    N(0.07, 0.25, 2637, 2637, Wave::square, 0.3f, 0.002f, 0.1f);
  } else if (a == "sud_hint") {
    b = make(0.5);
    N(0, 0.12, 988, 988, Wave::triangle, 0.5f);
    N(0.2, 0.12, 988, 988, Wave::triangle, 0.5f, 0.003f, 0.1f);
  } else if (a == "sud_punch_atk_1") {
    b = make(0.22);
    N(0, 0.05, 3000, 800, Wave::noise, 0.7f);
    N(0, 0.1, 180, 60, Wave::sine, 0.7f);
  } else if (a == "sud_punch_atk_2") {
    b = make(0.26);
    N(0, 0.06, 1800, 500, Wave::noise, 0.7f);
    N(0, 0.14, 120, 40, Wave::sine, 0.8f);
  } else if (a == "sud_normal_atk") {
    b = make(0.16);
    N(0, 0.05, 2500, 900, Wave::noise, 0.6f);
    N(0, 0.08, 160, 70, Wave::sine, 0.5f);
  } else if (a == "sud_battle_miss") {
    b = make(0.3);
    N(0, 0.22, 1500, 5000, Wave::noise, 0.35f, 0.05f, 0.05f);
  } else if (a == "sud_monster_dead") {
    b = make(0.75);
    N(0, 0.5, 600, 80, Wave::square, 0.35f);
    N(0, 0.6, 3000, 300, Wave::noise, 0.3f);
  } else if (a == "sud_escape") {
    b = make(0.85);
    const float ns[] = {67, 63, 60, 55};
    for (int i = 0; i < 4; ++i) N(i * 0.16, 0.14, midi_hz(ns[i]), midi_hz(ns[i]), Wave::square, 0.3f, 0.003f, 0.1f);
  } else if (a == "sud_skill_effect") {
    b = make(0.45);
    for (int i = 0; i < 4; ++i)
      N(i * 0.05, 0.12, midi_hz(88.0f + i * 2), midi_hz(88.0f + i * 2), Wave::sine, 0.3f, 0.002f, 0.15f);
  } else if (a == "sud_sp") {
    b = make(0.65);
    N(0, 0.55, 200, 1600, Wave::saw, 0.35f, 0.01f, 0.05f);
    N(0, 0.55, 800, 6000, Wave::noise, 0.15f, 0.1f, 0.05f);
  } else if (a == "sud_sp_atk") {
    b = make(0.55);
    N(0, 0.1, 6000, 1000, Wave::noise, 0.8f);
    N(0, 0.35, 140, 35, Wave::sine, 0.9f, 0.002f, 0.1f);
  } else if (a == "sud_sp_slash") {
    b = make(0.42);
    N(0, 0.3, 800, 7000, Wave::noise, 0.6f, 0.02f, 0.08f);
  } else if (a == "sud_sp_many_slash") {
    b = make(1.2);
    for (int i = 0; i < 6; ++i) N(i * 0.16, 0.14, 900, 7000, Wave::noise, 0.55f, 0.01f, 0.05f);
  } else if (a == "sud_sp_double_slash") {
    b = make(0.7);
    N(0, 0.25, 800, 7000, Wave::noise, 0.6f, 0.01f, 0.06f);
    N(0.3, 0.25, 900, 7500, Wave::noise, 0.6f, 0.01f, 0.06f);
  } else if (a == "sud_sp_ice") {
    b = make(0.95);
    for (int i = 0; i < 8; ++i) {
      // The random pitches are drawn before the noise below takes values from the same generator;
      // the triangle notes take none, so these draws follow one another.
      float n = 84.0f + rng.below(12);
      N(i * 0.08, 0.15, midi_hz(n), midi_hz(n), Wave::triangle, 0.3f, 0.001f, 0.2f);
    }
    N(0, 0.6, 6000, 9000, Wave::noise, 0.12f, 0.05f, 0.2f);
  } else if (a == "sud_sp_fire") {
    b = make(1.25);
    N(0, 1.0, 600, 2500, Wave::noise, 0.7f, 0.1f, 0.2f);
    N(0, 0.9, 90, 60, Wave::saw, 0.25f, 0.05f, 0.2f);
  } else if (a == "sud_sp_thunder") {
    b = make(1.3);
    N(0, 0.06, 8000, 4000, Wave::noise, 0.9f, 0.001f, 0.05f);
    N(0.04, 1.0, 400, 120, Wave::noise, 0.6f, 0.02f, 0.2f);
  } else if (a == "sud_sp_wind") {
    b = make(1.25);
    N(0, 1.0, 500, 3000, Wave::noise, 0.55f, 0.3f, 0.2f);
  } else if (a == "sud_sp_tsunami") {
    b = make(1.45);
    N(0, 1.1, 200, 900, Wave::noise, 0.7f, 0.4f, 0.3f);
    N(0, 1.1, 55, 45, Wave::sine, 0.4f, 0.3f, 0.3f);
  } else if (a == "sud_sp_healing") {
    b = make(1.1);
    const float ns[] = {72, 76, 79, 83, 84};
    // The buffer ends at 1.1 s, within the release of the fifth note, and fade_edges brings that
    // end down to zero.
    for (int i = 0; i < 5; ++i) N(i * 0.12, 0.4, midi_hz(ns[i]), midi_hz(ns[i]), Wave::sine, 0.3f, 0.02f, 0.3f);
  } else if (a == "sud_sp_blessing_light") {
    b = make(1.3);
    for (float n : {84.0f, 88.0f, 91.0f, 96.0f}) N(0, 0.8, midi_hz(n), midi_hz(n), Wave::sine, 0.22f, 0.01f, 0.4f);
  } else if (a == "sud_sp_blessing_wind") {
    b = make(1.3);
    N(0, 1.0, 600, 2500, Wave::noise, 0.35f, 0.3f, 0.2f);
    for (float n : {79.0f, 83.0f, 86.0f}) N(0.2, 0.6, midi_hz(n), midi_hz(n), Wave::sine, 0.2f, 0.02f, 0.3f);
  } else if (a == "sud_sp_wind_acc") {
    b = make(0.85);
    N(0, 0.7, 300, 5000, Wave::noise, 0.55f, 0.05f, 0.1f);
    N(0, 0.6, 300, 1200, Wave::triangle, 0.2f, 0.02f, 0.1f);
  } else {  // sud_sp_holy_light
    // Every name not matched above ends here too, so a new effect needs its own branch before this
    // one.
    b = make(1.45);
    for (float n : {60.0f, 64.0f, 67.0f, 72.0f, 76.0f})
      N(0, 1.0, midi_hz(n), midi_hz(n), Wave::saw, 0.12f, 0.15f, 0.35f);
    N(0.1, 0.9, 4000, 8000, Wave::noise, 0.08f, 0.2f, 0.3f);
  }
  // The volumes above just balance the notes of one effect against each other; this puts the
  // loudest sample at 0.85 whatever they are.
  normalise(b, 0.85f);
  fade_edges(b);
  return b;
}

}  // namespace

std::vector<float> render(const Sound_file& s) {
  std::uint64_t seed = kit::hash_str(s.asset);
  if (s.kind == Sound_kind::effect) return effect(s.asset, seed);
  const std::vector<int> major = {0, 2, 4, 5, 7, 9, 11}, minor = {0, 2, 3, 5, 7, 8, 10}, harm = {0, 2, 3, 5, 7, 8, 11},
                         lydian = {0, 2, 4, 6, 7, 9, 11};
  Song g{};
  // The values follow the field order of Song: bpm, bars, root, scale, chords, lead, bass, drums,
  // swing, arp. An id outside 1 to 6 takes the default song.
  switch (s.music_id) {
    case 1:
      g = {100, 16, 62, major, {0, 4, 5, 3, 0, 4, 3, 4}, Wave::square, Wave::triangle, 1, 0.0f, 1};
      break;
    case 2:
      g = {90, 12, 65, major, {0, 3, 4, 0, 5, 3, 4, 4}, Wave::pulse25, Wave::triangle, 1, 0.15f, 1};
      break;
    case 3:
      g = {150, 16, 57, minor, {0, 5, 6, 4, 0, 5, 3, 4}, Wave::square, Wave::saw, 2, 0.0f, 2};
      break;
    case 4:
      g = {165, 16, 52, harm, {0, 0, 5, 4, 0, 1, 5, 4}, Wave::saw, Wave::saw, 3, 0.0f, 2};
      break;
    case 5:
      g = {120, 8, 67, major, {0, 3, 4, 0, 3, 4, 0, 0}, Wave::square, Wave::triangle, 2, 0.0f, 1};
      break;
    case 6:
      g = {70, 8, 57, minor, {0, 5, 3, 4, 0, 5, 3, 4}, Wave::triangle, Wave::triangle, 0, 0.0f, 0};
      break;
    default:
      g = {130, 12, 64, lydian, {0, 1, 0, 1, 5, 4, 0, 1}, Wave::pulse25, Wave::triangle, 1, 0.0f, 2};
      break;
  }
  return music(g, seed);
}

}  // namespace snd
