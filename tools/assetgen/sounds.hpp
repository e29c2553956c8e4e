// Synthesised music loops and sound effects of the game.
#pragma once
#include <string>
#include <vector>

#include "ui/sound_manifest.hpp"

namespace snd {

constexpr int rate = 22050;

// The samples of one sound in [-1, 1], mono at `rate`.
std::vector<float> render(const Sound_file& s);

}  // namespace snd
