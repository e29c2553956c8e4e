// Everything the battle rules read of the game, as plain numbers: the team's
// heroes, the stage row, the monster, special-attack and skill rows it needs
// and the treasure bonuses. Built once when a battle starts (from_game) or by
// hand in tests.
#pragma once

#include <array>
#include <vector>

class Battle_data {
public:
  // One cell of a hero's formation effects; the battle reads only the heals.
  struct Heal_cell {
    double heal_point = 0;  // HP given
    double heal_rate = 0;   // percent of the receiver's maximum HP given
  };

  // A learned skill as the battle needs it: its id and its catalogue kind.
  struct Skill_ref {
    int idd = 0;
    int sortt_1 = 0;  // effect kind
    int sortt_3 = 0;  // sub-kind
  };

  // One team slot, with every masked number already read.
  struct Hero {
    bool present = false;  // the slot's record has a serial above 0
    int idd = 0;           // hero catalogue id
    int star = 1;          // catalogue star 1 to 3
    int sp_atk = 1;        // special attack id 1 to 16
    // Stat layers [1] base, [2] flat, [3] skill percent, [4] formation percent.
    std::array<double, 5> hp_arr{}, atk_arr{}, def_arr{}, spd_arr{};
    double hit = 0;                                            // hit bonus: layers 1 + 2 + 4
    double dodge = 0;                                          // dodge bonus: layers 1 + 2 + 4
    std::array<double, 4> self_heal_arr{}, heal_arr{};         // [1..3]
    int formation = 2;                                         // 1 front, 2 middle, 3 back
    std::array<std::array<Heal_cell, 6>, 4> for_effect_arr{};  // [row 0..3][cell 0..5]
    std::array<double, 8> att_arr{}, resi_att_arr{};           // [1..7] by attribute
    std::array<double, 6> resi_stat_arr{};                     // [1..5] by status
    std::vector<Skill_ref> skill_arr;                          // learned skills in order
    int lv = 1;
    double coin_chance = 0, arms_chance = 0, exp_bonus = 0, sexp_chance = 0;
    // Layers 1 + 2 + 4 of the percent tables.
    double damage_bonus = 0, injure_debuff = 0, injure_none = 0, cri_hit_rate = 0, super_cri_hit_rate = 0;
    std::array<double, 14> race_killer_arr{};  // [1..13] by race
    double undead = 0, multi_atk = 0, twice_active = 0, counter_atk = 0, time_power = 0;
    bool monster_info_yn = false;
    std::array<double, 11> sigil_arr{};  // [1..10]
  };

  struct Monster_row {
    int atk_type = 1;  // 2: may strike every hero
    int stat_atk = 0;  // status its hits may inflict, 0 none
    int att = 1;       // attribute 1 to 7
    int race = 1;      // race 1 to 13
  };

  struct Special_row {
    int typee = 1;  // 1 damage to all monsters, 2 support
    double num = 100, num_add = 25;
    int sp = 0;  // 0 none, 1 cleanse, 2 haste
    double sp_num = 0, sp_num_add = 0;
    int sp_duration = 0;          // seconds
    double cd = 45, cd_minu = 2;  // seconds
  };

  struct Stage_row {
    int lv = 1;
    int wave_num = 3;
    std::vector<int> monster_arr{0};  // [0] = 0, then candidate ids
    std::vector<int> boss_arr{0};     // [0] = 0, then boss ids
  };

  // The ten treasure bonuses, by their use.
  struct Bonuses {
    double coin = 0, exp = 0, suffered_damage = 0, action_bar = 0, eq = 0;
    double damage = 0, att_resi = 0, stat_resi = 0, sexp = 0, mhp = 0;
  };

  int location = 1;              // the location being fought in
  int stage_num = 1;             // the stage of that location
  std::array<Hero, 5> heroes{};  // team slots 1 to 4; [0] unused
  Stage_row stage;
  std::vector<Monster_row> monster_rows;   // by monster id; [0] unused
  std::array<Special_row, 17> specials{};  // by special id 1 to 16
  // Pictures of each special's animation (two frames each): sets its length.
  // 8 each unless the animations' pictures are loaded (from_game).
  std::array<int, 17> sp_atk_pic_num{};
  Bonuses bonus;
  int race_num = 13;
  // The first-battle hint is still to be shown (saved flag new_event_arr[8]
  // at 0): the battle asks for it once; the screen notes it as shown.
  bool first_battle_yn = true;

  Battle_data();

  // The row of monster id, or a plain row for an id outside the catalogue.
  const Monster_row& monster_row(int id) const;

  // The state of the game for stage stage_num of the current location.
  // sp_atk_pictures(id), when given, counts the loaded pictures of special
  // id's animation (0 while none are loaded: it then plays 8).
  static Battle_data from_game(int stage_num, int (*sp_atk_pictures)(int id) = nullptr);
};
