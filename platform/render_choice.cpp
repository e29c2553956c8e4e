// The window's renderer: the software one where no graphics device is there
// to accelerate OpenGL.
#include "platform/render_choice.hpp"

#include <SDL.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace plat::render_choice {

namespace {

bool starts_with(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// /dev/nvidia0 and so on, not /dev/nvidiactl or /dev/nvidia-uvm, which every
// NVIDIA install has whether a card is there or not.
bool nvidia_card(const std::string& path) {
  const std::size_t n = std::strlen("/dev/nvidia");
  return starts_with(path, "/dev/nvidia") && path.size() > n && std::isdigit(static_cast<unsigned char>(path[n]));
}

bool render_device(const std::string& path) { return starts_with(path, "/dev/dri/renderD") || nvidia_card(path); }

}  // namespace

Choice choose(const char* user_driver, const char* video_driver, const std::vector<std::string>& devices) {
  if (user_driver && *user_driver) return Choice::users;
  if (!video_driver || (std::strcmp(video_driver, "x11") != 0 && std::strcmp(video_driver, "wayland") != 0))
    return Choice::accelerated;
  for (const std::string& d : devices)
    if (render_device(d)) return Choice::accelerated;
  return Choice::software;
}

std::vector<std::string> render_devices() {
  std::vector<std::string> found;
#if defined(__linux__)
  for (const char* dir : {"/dev/dri", "/dev"}) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string path = it->path().string();
      if (render_device(path) && access(path.c_str(), R_OK | W_OK) == 0) found.push_back(path);
    }
  }
#endif
  return found;
}

Choice apply() {
  const Choice c = choose(std::getenv("SDL_RENDER_DRIVER"), SDL_GetCurrentVideoDriver(), render_devices());
  if (c == Choice::software) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    // The window's surface is X11's or Wayland's own shared memory, not a
    // texture of another renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  return c;
}

const char* name(Choice c) {
  switch (c) {
    case Choice::users:
      return "as SDL_RENDER_DRIVER says";
    case Choice::accelerated:
      return "accelerated";
    case Choice::software:
      return "software (no graphics device)";
  }
  return "";
}

}  // namespace plat::render_choice
