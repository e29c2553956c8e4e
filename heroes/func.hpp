// The rule helpers of the game: deep copy, masked numbers, and the hero rules
// (skills, levels, formation). One instance, Func::Loading_func (Main names it
// too).
#pragma once

#include <string>
#include <vector>

#include "records/masked.hpp"

struct c_hero;

class Func {
public:
  // Deep copy. Records are plain values (vectors of records, no shared
  // pointers), so a copy shares nothing with its source.
  template <class T>
  static T clone(const T& value) {
    return value;
  }

  // The one instance; every rule and every stored number go through it.
  static Func Loading_func;

  // The masked form of x, and back (mask_value and unmask_value).
  // get_value(set_value(x)) == x exactly, fractions and negative numbers included.
  Masked set_value(double x) const;
  double get_value(const Masked& m) const;

  // ---- hero rules; all act on Hero::temp_hero_arr by index ----
  // Every rule ignores an index outside the working copy, a skill id outside
  // the catalogue and a non-finite amount (damaged save): it then changes
  // nothing.

  // Folds one learned skill's effect into hero (mode 1) or takes it out
  // (any other mode). The amount is the level of the hero's first entry of
  // the skill times the catalogue num; level is ignored. Without an entry of
  // the skill nothing changes. Formation skills of a team hero recount the
  // formation of the working copy, which must then be a copy of the team.
  void count_skill_abi(int mode, int hero, int skill, int level) const;
  // Raises levels while the experience reaches the threshold, adding the
  // ability points of the hero's star (4, 5, 6) plus ap_plus when above 0.
  void judge_lv_up(int hero) const;
  // Rebuilds layer [4] of atk, def, hit and dodge of slots 1 to 4 from the
  // rows and the formation cells; the working copy must be a copy of the team.
  void re_count_formation() const;
  // Appends the skill at the level, applies its effect, reorders the list.
  // Checks neither free slots nor duplicates (the callers do).
  void add_new_skill(int hero, int skill, int level) const;
  // Orders the hero's skills by kind, then star, then sub-kind.
  void adj_skill_order(int hero) const;

  // Experience a hero of level lv needs for the next level: 10 x lv x (lv / 2).
  static double level_threshold(double lv);

  // Battle value of a stat with four layers [1] base [2] flat [3] skill %
  // [4] formation %: the bonus L2 + R((L1 + L2) x (L3 + L4) / 100), R rounding
  // halves upward, truncated to int; the value L1 + bonus. Missing layers
  // count as 0.
  int stat_bonus(const std::vector<Masked>& layers) const;
  int stat_value(const std::vector<Masked>& layers) const;
  // The hero details' form of a stat: "200+(35)" or "10-(2)".
  std::string stat_text(const std::vector<Masked>& layers) const;

  // Category (1 to 6) of the weapon the hero wears; 0 when it wears none or
  // its serial or catalogue row is unknown.
  static int worn_weapon_category(const c_hero& h);
  // Number of monster races (entries 1 to n of a new hero's race_killer_arr).
  static int monster_race_num();
};

inline Func Func::Loading_func;
