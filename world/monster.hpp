// The monster catalogue: 341 kinds of monster, four codes each, and the race count.
#pragma once

#include <vector>

#include "records/c_base_monster.hpp"

class Monster {
public:
  // Number of monster races, 13 once init_vars has run (0 before). A new
  // hero's race-killer table has entries 0 to monster_race_num.
  inline static int monster_race_num = 0;
  // [1..341] by monster id; index 0 is an empty row that nothing reads.
  inline static std::vector<c_base_monster> base_monster_arr;

  // The largest monster id (341).
  static constexpr int monster_num = 341;

  // Sets the race count and builds the catalogue. Run once at start-up; a
  // change of language does not run it again (the rows hold no texts).
  static void init_vars();
  // Replaces base_monster_arr with a newly built table.
  static void set_base_monster();

  // True for an id 1..341 that has a row.
  static bool valid_id(int idd) { return idd >= 1 && idd < static_cast<int>(base_monster_arr.size()); }
};
