// One stage of a location: level, TP price, waves and the monsters they draw.
#pragma once

#include <vector>

struct c_base_stage {
  int lv = 0;                       // stage level: monster levels, kill experience, drop levels
  int tp = 0;                       // TP paid to enter
  int wave_num = 0;                 // number of waves; the last is the boss wave
  std::vector<int> monster_arr{0};  // [1..] monster ids of the ordinary waves
  std::vector<int> boss_arr{0};     // [1..] monster ids of the boss wave

  bool operator==(const c_base_stage&) const = default;
};
