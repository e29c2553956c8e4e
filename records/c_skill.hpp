// One passive skill learned by a hero (an entry of c_hero::skill_arr).
#pragma once
#include "records/masked.hpp"

// skill_arr[0] is a placeholder record with idd 0 that nothing reads.
struct c_skill {
  int idd = 0;  // skill id 1 to 233 (row of Skill::base_skill_arr)
  Masked lv;    // level 1 to 10
  Masked num;   // level x catalogue num, whole part (kept by the maker)

  bool operator==(const c_skill&) const = default;
};
