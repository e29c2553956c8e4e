// The special-attack catalogue and the values an attack has on a hero of a given star.
#pragma once
#include <vector>

#include "records/c_base_hero_skill.hpp"

class Hero_skill {
public:
  // Rows 1 to 16 by special-attack id; entry 0 is an empty row.
  inline static std::vector<c_base_hero_skill> base_hero_skill_arr;

  // Builds the catalogue (set_base_skill).
  void init_vars();
  // Builds the catalogue anew with the names of the language now loaded.
  void set_base_skill();

  // The row of a special-attack id, or nullptr for an id not in the catalogue.
  static const c_base_hero_skill* row(int idd);
  // Strength in percent on a hero of catalogue star s: num + s x num_add.
  static double strength(const c_base_hero_skill& r, int star);
  // Cool-down in seconds: cd - s x cd_minu.
  static double cool_down(const c_base_hero_skill& r, int star);
  // Haste in percent: sp_num + s x sp_num_add (lasting sp_duration seconds).
  static double haste(const c_base_hero_skill& r, int star);
};
