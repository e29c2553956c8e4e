// Synthesised music loops and sound effects of the game.
#pragma once
#include <string>
#include <vector>

#include "platform/sound.hpp"
#include "ui/sound_manifest.hpp"

namespace snd {

// The mixer's own rate: the game holds every sound as it is written.
constexpr int rate = plat::Sound::sample_rate;

// The samples of one sound in [-1, 1], mono at `rate`.
std::vector<float> render(const Sound_file& s);

}  // namespace snd
