// The desktop side of start-up: video drivers, window class, window scale
// and the sound library's chatter.
#include "platform/desktop.hpp"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace plat::desktop {

namespace {

bool set(const char* var) {
  const char* v = std::getenv(var);
  return v && *v;
}

bool invisible(const char* driver) {
  return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// libwayland finds its server through $XDG_RUNTIME_DIR unless WAYLAND_DISPLAY
// is a path; without either it cannot connect and prints a line of its own.
bool wayland_reachable() {
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (w && w[0] == '/') || set("XDG_RUNTIME_DIR");
}

extern "C" void alsa_says_nothing(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void choose_video_drivers() {
  if (set("SDL_VIDEODRIVER")) return;
  std::string list;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* d = SDL_GetVideoDriver(i);
    if (!d || invisible(d) || (std::strcmp(d, "wayland") == 0 && !wayland_reachable())) continue;
    if (!list.empty()) list += ',';
    list += d;
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, list.empty() ? "none" : list.c_str());
}

bool invisible_video_driver() { return invisible(SDL_GetCurrentVideoDriver()); }

std::string no_display_line() {
  std::string named;
  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    if (!set(var)) continue;
    named += named.empty() ? "" : " nor ";
    named += std::string(var) + "=" + std::getenv(var);
  }
  const std::string why =
      named.empty() ? "no display: DISPLAY and WAYLAND_DISPLAY are not set" : "cannot open the display " + named;
  return "tollenmark: " + why + " (--headless plays without a window)";
}

void set_window_class(const std::string& window_class) {
  if (window_class.empty()) return;
  setenv("SDL_VIDEO_X11_WMCLASS", window_class.c_str(), 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", window_class.c_str(), 0);
}

int fitting_scale(int width, int height, int wanted, int& screen_w, int& screen_h) {
  SDL_Rect r{};
  if (invisible_video_driver() || SDL_GetDisplayUsableBounds(0, &r) != 0 || r.w <= 0 || r.h <= 0) return wanted;
  screen_w = r.w;
  screen_h = r.h;
  return std::max(1, std::min({wanted, r.w / width, r.h / height}));
}

void quiet_alsa() {
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  // Kept open for the whole run: SDL opens the same library later and the
  // handler is the library's own global.
  void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!lib) return;
  auto set_handler = reinterpret_cast<int (*)(Handler)>(dlsym(lib, "snd_lib_error_set_handler"));
  if (set_handler) set_handler(alsa_says_nothing);
}

}  // namespace plat::desktop
