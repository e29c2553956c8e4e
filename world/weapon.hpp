// Weapons: the catalogue of 24 kinds, the player's weapons and their maker.
#pragma once

#include <vector>

#include "records/c_base_weapon.hpp"
#include "records/c_weapon.hpp"

class Weapon {
public:
  static constexpr int weapon_kind_num = 24;

  // [1..24] the catalogue; index 0 is an empty row.
  inline static std::vector<c_base_weapon> base_weapon_arr;
  // [0] placeholder, then the owned weapons in the order they were made.
  inline static std::vector<c_weapon> weapon_arr{c_weapon{}};
  // Serial of the last weapon made; serials are never reused.
  inline static int weapon_no = 0;
  // Some weapon is new and unseen (badge of ARMS).
  inline static bool weapon_new_yn = false;

  // Catalogue, an empty list, and the new-game kit: rows 1, 9, 6, 7 at level 1.
  static void init_vars();
  // Builds base_weapon_arr anew: categories 1 to 6, four rows each.
  static void set_base_weapon();
  // Makes one weapon of catalogue row `row` and level `lv` (its whole part,
  // at least 1): the next serial, attack lv + 1..5 at random, unworn,
  // unlocked, marked new; sets weapon_new_yn. A row outside the catalogue
  // makes nothing and returns false.
  static bool get_weapon(int row, double lv);
  // The two halves of get_weapon, for a maker that rolls now and adds later
  // (the battle's settlement): the attack of a new weapon of level lv, and
  // the weapon itself with that attack.
  static int roll_atk(double lv);
  static bool add_weapon(int row, double lv, int atk);

  static bool valid_row(int row) { return row >= 1 && row < static_cast<int>(base_weapon_arr.size()); }
  // Index in weapon_arr of the weapon with serial no, 0 when none.
  static int find_no(int no);
};
