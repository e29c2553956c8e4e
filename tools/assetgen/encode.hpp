// File writers of the asset tool: PNG, JPEG, GIF with a transparent index, and WAV.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/kit.hpp"

namespace enc {

// 8-bit straight-alpha RGBA of a canvas (rounded, alpha 0 pixels black).
std::vector<std::uint8_t> to_rgba8(const kit::Canvas& c);

// Each returns false and fills `err` on failure. Fixed settings, no time
// stamps: the same canvas always gives the same bytes.
bool write_png(const kit::Canvas& c, const std::string& path, std::string& err);
bool write_jpg(const kit::Canvas& c, const std::string& path, std::string& err);
// Pixels under half alpha become palette index 0, the transparent colour.
bool write_gif(const kit::Canvas& c, const std::string& path, std::string& err);
// Mono 16-bit PCM; samples in [-1, 1].
bool write_wav(const std::vector<float>& samples, int rate, const std::string& path, std::string& err);

}  // namespace enc
