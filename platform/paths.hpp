// Where the game's installed files are: the folder of the executable.
#pragma once
#include <filesystem>
#include <string_view>

namespace plat {

// The folder holding the running executable (from /proc/self/exe), where
// lang/, pic/ and the sounds lie; or the folder given to set_runtime_dir.
std::filesystem::path runtime_dir();
// Tests and tools: use dir instead of the executable's folder (empty: back
// to the executable's folder).
void set_runtime_dir(const std::filesystem::path& dir);

// runtime_dir() / rel, for a fixed relative path of the game's own files
// ("pic/hero_1.png"). Never pass text read from a save or a language file.
// An empty, absolute or ".."-holding path gives an empty path (and a line on
// stderr), so nothing outside the game's folder is ever opened through it.
std::filesystem::path resource_path(std::string_view rel);

}  // namespace plat
