// Armor: the catalogue of 9 kinds, the player's armor pieces and their maker.
#pragma once

#include <vector>

#include "records/c_armor.hpp"
#include "records/c_base_armor.hpp"

class Armor {
public:
  static constexpr int armor_kind_num = 9;

  // [1..9] the catalogue; index 0 is an empty row.
  inline static std::vector<c_base_armor> base_armor_arr;
  // [0] placeholder, then the owned pieces in the order they were made.
  inline static std::vector<c_armor> armor_arr{c_armor{}};
  // Serial of the last piece made, counted apart from weapons.
  inline static int armor_no = 0;
  // Some piece is new and unseen (badge of ARMS).
  inline static bool armor_new_yn = false;

  // Catalogue, an empty list, and the new-game kit: rows 1, 3, 7, 9 at level 1.
  static void init_vars();
  // Builds base_armor_arr anew: categories 1 to 3, three rows each.
  static void set_base_armor();
  // As Weapon::get_weapon, with defence lv + 1..5.
  static bool get_armor(int row, double lv);
  // Its two halves, as Weapon::roll_atk and Weapon::add_weapon.
  static int roll_def(double lv);
  static bool add_armor(int row, double lv, int def);

  static bool valid_row(int row) { return row >= 1 && row < static_cast<int>(base_armor_arr.size()); }
  // Index in armor_arr of the piece with serial no, 0 when none.
  static int find_no(int no);
};
