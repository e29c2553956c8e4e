// The executable's folder and the paths of installed files beside it.
#include "platform/paths.hpp"

#include <iostream>
#include <mutex>
#include <system_error>

namespace plat {
namespace fs = std::filesystem;

namespace {
std::mutex g_mutex;  // picture workers resolve paths too
fs::path g_override;
fs::path g_exe_dir;
bool g_exe_dir_known = false;
}  // namespace

fs::path runtime_dir() {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!g_override.empty()) return g_override;
  if (!g_exe_dir_known) {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    g_exe_dir = (!ec && exe.has_parent_path()) ? exe.parent_path() : fs::current_path(ec);
    g_exe_dir_known = true;
  }
  return g_exe_dir;
}

void set_runtime_dir(const fs::path& dir) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_override = dir;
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
