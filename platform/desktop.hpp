// How the game meets the desktop before its window opens: which video
// drivers it may use (never an invisible one unless asked), the window's
// class, the largest window scale the screen holds, and the sound library's
// own error lines.
#pragma once
#include <string>

namespace plat::desktop {

// Limits SDL to video drivers that show a window, unless SDL_VIDEODRIVER
// names one: without a display SDL would otherwise fall back to its
// offscreen driver and run unseen. Call before SDL_Init.
void choose_video_drivers();
// Whether the video driver in use shows nothing (offscreen, dummy).
bool invisible_video_driver();
// The line telling that no window could be opened, naming the display
// variables as they are set.
std::string no_display_line();

// The class the window manager and the task bar know the window by (X11
// WM_CLASS, Wayland app id), unless the environment sets SDL's own. Call
// before SDL_Init.
void set_window_class(const std::string& window_class);

// The largest scale up to wanted whose window of width x height stage
// pixels fits the usable area of the first screen; wanted when the driver
// has no real screen. 1 at the least.
int fitting_scale(int width, int height, int wanted, int& screen_w, int& screen_h);

// Keeps libasound from printing its own lines when it finds no device: the
// game tells once that it runs silent. Does nothing where libasound is not
// installed.
void quiet_alsa();

}  // namespace plat::desktop
