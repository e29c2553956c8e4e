// Which of SDL's renderers draws the window. On a machine without a
// graphics device SDL's first choice, OpenGL, is a software OpenGL (Mesa's
// llvmpipe) that costs about 85 MiB resident and twice the CPU of SDL's own
// software renderer drawing straight into the window; with a device the
// accelerated renderer is kept.
#pragma once
#include <string>
#include <vector>

namespace plat::render_choice {

enum class Choice {
  users,        // SDL_RENDER_DRIVER is set: SDL does as it says
  accelerated,  // SDL's default order, OpenGL first
  software,     // SDL's software renderer into the window's own surface
};

// The choice from what the machine shows. user_driver: SDL_RENDER_DRIVER
// (null or empty when unset); video_driver: the video driver in use (the
// software renderer is only chosen for x11 and wayland, which give a window
// a plain surface); devices: the graphics devices the game may open, as
// paths (/dev/dri/renderD128, /dev/nvidia0, ...).
Choice choose(const char* user_driver, const char* video_driver, const std::vector<std::string>& devices);

// The render devices of this machine the process may read and write: the
// DRM render nodes (/dev/dri/renderD*) and NVIDIA's own devices (/dev/nvidia
// and a number). Empty on a system other than Linux.
std::vector<std::string> render_devices();

// Chooses for the video driver in use and, for the software renderer, sets
// SDL's hints so that no OpenGL library is loaded. Call after SDL_Init and
// before the window's renderer is made.
Choice apply();

const char* name(Choice c);

}  // namespace plat::render_choice
