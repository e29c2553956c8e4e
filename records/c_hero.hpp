// One owned hero: a team slot, a reserve entry or an entry of the working copy.
#pragma once
#include <vector>

#include "records/c_battle_buff.hpp"
#include "records/c_skill.hpp"
#include "records/masked.hpp"

// Lists are 1-based with entry 0 a plain placeholder (a default Masked, raw 0)
// unless noted. Every Masked holds a real, so fractions written by skills
// (1.5 steps of coin_chance, 0.05 steps of injure_none_arr, ...) survive a
// copy and a save. A team slot without a hero is a record whose no is 0.
struct c_hero {
  int idd = 0;                        // catalogue id 1 to 49
  int no = 0;                         // serial from 1; 0 marks an empty team slot
  std::vector<Masked> hp_arr;         // [1] base [2] flat [3] skill % [4] formation %
  std::vector<Masked> atk_arr;        // same four layers
  std::vector<Masked> def_arr;        // same four layers
  std::vector<Masked> spd_arr;        // same four layers
  std::vector<Masked> hit_arr;        // percent points; the battle adds [1]+[2]+[4]
  std::vector<Masked> dodge_arr;      // percent points, as hit_arr
  std::vector<Masked> self_heal_arr;  // [1..3]: [1]+[2]+max HP x [3]/100 per action
  std::vector<Masked> heal_arr;       // [1..3]: same, on every living team member
  int formation = 0;                  // row: 1 front, 2 middle, 3 back
  // [row 0..3][target 0..5], 0-based: effects given while standing in that
  // row; target 0 self, 1-3 a row, 4 neighbouring slots, 5 whole team.
  std::vector<std::vector<c_battle_buff>> for_effect_arr;
  std::vector<Masked> att_arr;                 // [1..7] attack bonus % by attribute
  std::vector<Masked> resi_att_arr;            // [1..7] resistance % by attribute
  std::vector<Masked> resi_stat_arr;           // [1..5] resistance % by status
  int weapon = 0;                              // no of the worn c_weapon, 0 none
  int armor = 0;                               // no of the worn c_armor, 0 none
  std::vector<c_skill> skill_arr;              // learned skills in their fixed order; [0] placeholder
  Masked max_skill_num;                        // skill slots
  int atk_skill = 0;                           // always 0; nothing reads it
  Masked lv;                                   // level from 1, no cap
  Masked expp;                                 // experience toward the next level
  Masked sexp;                                 // skill experience
  Masked ap;                                   // ability points not yet spent
  Masked coin_chance;                          // percent points added to a kill's coin chance
  Masked arms_chance;                          // percent points added to a kill's arms chance
  Masked exp_bonus;                            // extra experience per kill, percent
  Masked sexp_chance;                          // chance % of one extra skill experience per kill
  std::vector<Masked> damage_bonus_arr;        // [1..4]; [1]+[2]+[4] count
  std::vector<Masked> injure_debuff_arr;       // [1..4] chance % of 25 % less damage
  std::vector<Masked> injure_none_arr;         // [1..4] chance % of no damage
  std::vector<Masked> cri_hit_rate_arr;        // [1..4] critical-hit chance %
  std::vector<Masked> super_cri_hit_rate_arr;  // [1..4] super-critical chance %
  std::vector<Masked> race_killer_arr;         // [0..13], 0-based, every entry masked
  Masked undead;                               // chance % to come back at half HP
  bool monster_info_yn = false;                // offers the monster information in battle
  Masked ap_plus;                              // extra ability points per level-up
  Masked multi_atk;                            // chance % an attack strikes every monster
  Masked twice_active;                         // chance % to act twice
  Masked counter_atk;                          // chance % to strike back
  bool devourer = false;                       // removing a skill refunds one and a half times
  std::vector<Masked> sigil_arr;               // [1..10]; entry 0 holds nothing
  Masked time_power;                           // chance % the bar restarts half full
  bool new_yn = false;                         // new mark

  bool operator==(const c_hero&) const = default;
};
