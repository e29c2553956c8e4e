// The game's data folder, searched once, and the paths of installed files in it.
#include "platform/paths.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <mutex>
#include <string>
#include <system_error>

namespace plat {
namespace fs = std::filesystem;

namespace {
std::mutex g_mutex;  // picture workers resolve paths too
fs::path g_override;
fs::path g_data_dir;
bool g_data_dir_known = false;
bool g_data_dir_found = false;

fs::path exe_dir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return (!ec && exe.has_parent_path()) ? exe.parent_path() : fs::current_path(ec);
}

// Called with g_mutex held.
void search_once() {
  if (g_data_dir_known) return;
  g_data_dir_known = true;
  for (const fs::path& dir : data_dir_candidates())
    if (has_game_data(dir)) {
      g_data_dir = dir;
      g_data_dir_found = true;
      return;
    }
  g_data_dir = exe_dir();
}
}  // namespace

std::vector<fs::path> data_dir_candidates() {
  const fs::path exe = exe_dir();
  std::vector<fs::path> dirs{exe, (exe / ".." / "share" / "tollenmark").lexically_normal()};
  const char* env = std::getenv("XDG_DATA_DIRS");
  const std::string list = (env && *env) ? env : "/usr/local/share:/usr/share";
  for (std::size_t at = 0; at <= list.size();) {
    std::size_t colon = list.find(':', at);
    if (colon == std::string::npos) colon = list.size();
    const fs::path base = list.substr(at, colon - at);
    // Relative entries are not meant to be there and would depend on the working folder.
    if (base.is_absolute()) dirs.push_back((base / "tollenmark").lexically_normal());
    at = colon + 1;
  }
  return dirs;
}

bool has_game_data(const fs::path& dir) {
  std::error_code ec;
  for (const char* sub : {"lang", "pic", "sound"})
    if (!fs::is_directory(dir / sub, ec)) return false;
  return true;
}

fs::path runtime_dir() {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!g_override.empty()) return g_override;
  search_once();
  return g_data_dir;
}

bool data_dir_found() {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!g_override.empty()) return true;
  search_once();
  return g_data_dir_found;
}

void set_runtime_dir(const fs::path& dir) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_override = dir;
}

fs::path home_dir() {
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return home;
  // HOME unset, empty or relative (a relative one would move with the working
  // folder): the password database's entry of the user.
  std::vector<char> buf(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir &&
      found->pw_dir[0] == '/')
    return found->pw_dir;
  return {};
}

fs::path user_data_home() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return xdg;
  const fs::path home = home_dir();
  return home.empty() ? home : home / ".local" / "share";
}

fs::path resource_path(std::string_view rel) {
  fs::path r(rel);
  bool leaves = r.empty() || r.is_absolute();
  for (const auto& part : r)
    if (part == "..") leaves = true;
  if (leaves) {
    // Only the game's own relative paths are resolved; anything that could
    // point outside the installed files gives an empty path, which no open succeeds on.
    std::cerr << "paths: refusing \"" << rel << "\": not a relative path inside the game's folder\n";
    return {};
  }
  return runtime_dir() / r;
}

}  // namespace plat
