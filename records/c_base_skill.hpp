// One row of the passive skill catalogue (Skill::base_skill_arr, rows 1 to 233).
#pragma once
#include <string>

struct c_base_skill {
  int idd = 0;          // skill id 1 to 233, equal to the row
  int star = 0;         // rarity 1 to 5; also a skill book's coin price
  std::string namee;    // name in the language now loaded
  int draw_yn = 0;      // 1 skill-book draws may give it
  int effect_yn = 0;    // kept with the row; nothing reads it
  int formation = 0;    // kind 8: the row 1 to 3 the holder must stand in
  int target_for = 0;   // kind 8: cell 0 to 5 of for_effect_arr that receives it
  int sort_own = 0;     // 0 levelled (level x num), 1 fixed (num)
  int sortt_1 = 0;      // kind 1 to 33
  int sortt_2 = 0;      // tier inside its family (same sortt_1 and sortt_3)
  int sortt_3 = 0;      // sub-kind 1 to 10
  int app_plus_yn = 0;  // sign in an effect line: 0 none, 1 "+", 2 "-"
  int app_count = 0;    // 2: value shown with "%"; 0 or 1: bare
  double num = 0;       // amount per level (levelled) or amount (fixed)

  bool operator==(const c_base_skill&) const = default;
};
