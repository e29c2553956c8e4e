// The passive skill catalogue, the number of skill kinds and the collection flags.
#pragma once
#include <span>
#include <vector>

#include "records/c_base_skill.hpp"

class Skill {
public:
  // Number of skill kinds (sortt_1 runs 1 to skill_sort_num); 33 once built.
  inline static int skill_sort_num = 0;
  // The catalogue: row i is skill i for i = 1 to 233; entry 0 is an empty row.
  inline static std::vector<c_base_skill> base_skill_arr;
  // Entry i is true once skill i was ever obtained; entries 0 to 233, [0] false.
  inline static std::vector<bool> skill_collection_arr;

  // Sets skill_sort_num, builds the catalogue, clears the collection flags.
  void init_vars();
  // Builds the catalogue anew with the names of the language now loaded.
  void set_base_skill();

  // The catalogue row of a skill id, or nullptr for an id the catalogue
  // does not hold (0, above 233, or before the catalogue is built).
  static const c_base_skill* row(int idd);

  // One row of the constant table, every column but the name.
  struct Row {
    int idd, star, draw_yn, effect_yn, formation, target_for, sort_own;
    int sortt_1, sortt_2, sortt_3, app_plus_yn, app_count;
    double num;
  };
  // The 233 constant rows in id order (skill_table.cpp).
  static std::span<const Row> table();
};
