// One row of the special-attack catalogue (Hero_skill::base_hero_skill_arr, rows 1 to 16).
#pragma once
#include <string>

// Values given "per star" are multiplied by the catalogue star of the hero
// that owns the attack.
struct c_base_hero_skill {
  int idd = 0;          // id 1 to 16
  std::string namee;    // name in the language now loaded
  int typee = 0;        // 1 damage to every monster, 2 support of the team
  double num = 0;       // strength in percent before stars
  double num_add = 0;   // percent added per star
  int sp = 0;           // side effect: 0 none, 1 cleanse, 2 haste
  int sp_num = 0;       // haste percent before stars
  int sp_num_add = 0;   // haste percent added per star
  int sp_duration = 0;  // haste seconds
  int cd = 0;           // cool-down seconds before stars
  double cd_minu = 0;   // seconds taken off the cool-down per star

  bool operator==(const c_base_hero_skill&) const = default;
};
