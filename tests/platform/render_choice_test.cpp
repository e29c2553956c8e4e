// The window's renderer: SDL's software renderer only where the video
// driver gives windows a plain surface and no graphics device is there;
// SDL_RENDER_DRIVER always wins.
#include "platform/render_choice.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using plat::render_choice::Choice;

// One row of the table: user holds the value of SDL_RENDER_DRIVER and video the video driver's
// name, and either may be null. The device paths are passed in as plain strings, so the outcome
// does not hang on what the test machine has under /dev.
struct Case {
  const char* what;
  const char* user;
  const char* video;
  std::vector<std::string> devices;
  Choice want;
};

TEST(RenderChoice, FollowsTheUserThenTheDevices) {
  // What counts is a render node or a numbered NVIDIA card, not just any path: /dev/dri/card0
  // alone gives software, with /dev/dri/renderD129 beside it accelerated.
  const std::vector<Case> cases = {
      {"no device on X11", nullptr, "x11", {}, Choice::software},
      {"no device on Wayland", nullptr, "wayland", {}, Choice::software},
      {"an empty SDL_RENDER_DRIVER counts as unset", "", "x11", {}, Choice::software},
      {"a DRM render node", nullptr, "x11", {"/dev/dri/renderD128"}, Choice::accelerated},
      {"a render node beside a display-only card",
       nullptr,
       "wayland",
       {"/dev/dri/card0", "/dev/dri/renderD129"},
       Choice::accelerated},
      {"an NVIDIA card", nullptr, "x11", {"/dev/nvidiactl", "/dev/nvidia0"}, Choice::accelerated},
      {"a display-only card (no render node)", nullptr, "x11", {"/dev/dri/card0"}, Choice::software},
      {"NVIDIA's control devices without a card",
       nullptr,
       "x11",
       {"/dev/nvidiactl", "/dev/nvidia-uvm"},
       Choice::software},
      {"the user's software renderer", "software", "x11", {"/dev/dri/renderD128"}, Choice::users},
      {"the user's OpenGL without a device", "opengl", "x11", {}, Choice::users},
      {"a video driver that needs OpenGL (KMS)", nullptr, "KMSDRM", {}, Choice::accelerated},
      {"no video driver known", nullptr, nullptr, {}, Choice::accelerated},
  };
  // EXPECT rather than ASSERT lets the later rows run after a mismatch, and c.what names the row.
  for (const Case& c : cases) EXPECT_EQ(plat::render_choice::choose(c.user, c.video, c.devices), c.want) << c.what;
}

}  // namespace
