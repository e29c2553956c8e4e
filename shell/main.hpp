// The root of the application: build constants, the process-wide instances
// and the state that every part of the game reaches through Main.
#pragma once

#include <array>

#include "heroes/func.hpp"

class Main {
public:
  // Build constants.
  static constexpr int s_width = 640;
  static constexpr int s_height = 360;
  static constexpr int fps = 24;
  static constexpr int version_num_1 = 1;
  static constexpr int version_num_2 = 1;
  static constexpr int version_num_3 = 38;
  // Which store the build is made for: 1 none, 2 Android, 3 iOS.
  static constexpr int platform = 2;

  // Rate-prompt state: 0 never asked, 1 asked once, 2 asked twice, 9 accepted.
  inline static int rank_yn = 0;
  // First-time hints: entry n is 1 once tutorial series n was shown; [0] unused.
  inline static std::array<int, 10> new_event_arr{};
  // The version that wrote the saved game last loaded.
  inline static int last_version_num_1 = 1;
  inline static int last_version_num_2 = 0;
  inline static int last_version_num_3 = 0;
  // Start-up phase 0 to 3.
  inline static int judge_on = 0;

  // The one rule helper; masks and unmasks every stored number.
  inline static Func Loading_func;
};
