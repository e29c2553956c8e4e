// The build constants: stage size, frame rate, version and target store.
// Defined here only (the version's numbers come from the project's version);
// plat::App and Main name the same values.
#pragma once

struct Build {
  // The stage in pixels.
  static constexpr int s_width = 640;
  static constexpr int s_height = 360;
  // Frames a second.
  static constexpr int fps = 24;
  // The version written into the saved game and shown on the title: the
  // project's version in CMakeLists.txt (1.1.38 is 1, 1, 38).
  static constexpr int version_num_1 = TOLLENMARK_VERSION_1;
  static constexpr int version_num_2 = TOLLENMARK_VERSION_2;
  static constexpr int version_num_3 = TOLLENMARK_VERSION_3;
  // Which store the build is made for: 1 none, 2 Android, 3 iOS.
  static constexpr int platform = 2;
};
