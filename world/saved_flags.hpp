// The flags the saved game carries beside the records: the rate prompt, the
// first-time hints, the two volume settings and the version that wrote the
// save last loaded.
#pragma once

#include <array>

struct Saved_flags {
  // Rate-prompt state: 0 never asked, 1 asked once, 2 asked twice, 9 accepted.
  inline static int rank_yn = 0;
  // First-time hints: entry n is 1 once tutorial series n was shown; [0] unused.
  inline static std::array<int, 10> new_event_arr{};
  // Effect and music volume settings, 0 to 10; 5 by default. Sud plays by
  // them (Sud::vocontrol_sound and Sud::vocontrol_music name these two).
  inline static int vocontrol_sound = 5;
  inline static int vocontrol_music = 5;
  // The version that wrote the saved game last loaded.
  inline static int last_version_num_1 = 1;
  inline static int last_version_num_2 = 0;
  inline static int last_version_num_3 = 0;
};
