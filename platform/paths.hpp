// Where the game's installed files are: beside the executable (the build
// tree), else ../share/tollenmark relative to it, else under $XDG_DATA_DIRS.
#pragma once
#include <filesystem>
#include <string_view>
#include <vector>

namespace plat {

// The folder holding lang/, pic/ and sound/: the first of data_dir_candidates()
// that has all three, or the folder given to set_runtime_dir. When no
// candidate has them, the executable's folder (data_dir_found() is false).
std::filesystem::path runtime_dir();
// Tests and tools: use dir instead of the searched folder (empty: back to
// the search).
void set_runtime_dir(const std::filesystem::path& dir);

// The folders searched, in order: the executable's folder (from
// /proc/self/exe), its ../share/tollenmark, then tollenmark/ under each
// absolute entry of $XDG_DATA_DIRS (by default /usr/local/share:/usr/share).
std::vector<std::filesystem::path> data_dir_candidates();
// Whether dir holds the game's lang/, pic/ and sound/ folders.
bool has_game_data(const std::filesystem::path& dir);
// Whether runtime_dir() is a folder with the game's files (always true
// under set_runtime_dir).
bool data_dir_found();

// The user's home folder: $HOME when it is an absolute path, else the one the
// password database gives the user; empty when neither is absolute.
std::filesystem::path home_dir();
// Where the user's data goes: $XDG_DATA_HOME when it is an absolute path (a
// relative one is ignored, as the XDG rules say), else home_dir()/.local/share;
// empty without a home folder.
std::filesystem::path user_data_home();

// runtime_dir() / rel, for a fixed relative path of the game's own files
// ("pic/hero_1.png"). Never pass text read from a save or a language file.
// An empty, absolute or ".."-holding path gives an empty path (and a line on
// stderr), so nothing outside the game's folder is ever opened through it.
std::filesystem::path resource_path(std::string_view rel);

}  // namespace plat
