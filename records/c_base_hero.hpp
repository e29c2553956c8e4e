// One row of the hero catalogue (Hero::base_hero_arr, rows 1 to 49).
#pragma once
#include <string>
#include <vector>

struct c_base_hero {
  int idd = 0;                 // catalogue id 1 to 49, equal to the row
  int sortt = 0;               // 1 main character offered at a new game, 2 drawable
  int star = 0;                // rarity 1 to 3
  int gender = 0;              // 1 male, 2 female
  std::string namee;           // name in the language now loaded
  int att = 0;                 // attribute 1 to 7 (shown as an icon only)
  std::vector<int> skill_arr;  // starting passive skills; [0] placeholder 0
  int sp_atk = 0;              // special attack 1 to 16

  bool operator==(const c_base_hero&) const = default;
};
