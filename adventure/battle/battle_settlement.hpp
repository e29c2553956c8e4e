// What a won battle gives the game: the victory settlement as a value. The
// battle rules work it out without touching the game; the battle screen
// applies it (apply) and saves.
#pragma once

#include <array>
#include <vector>

#include "records/c_hero.hpp"
#include "records/masked.hpp"

struct Battle_settlement {
  bool done = false;     // worked out (a victory); it is worked out once
  bool applied = false;  // written into the game by apply()
  double coins = 0;      // coins added to the balance, when above 0
  int coin_gain = 0;     // the same, as shown
  // One arms piece: kind 1 weapon, 2 armor; its catalogue row, level and the
  // attack or defence rolled for it (valid false: a row outside the catalogue
  // makes nothing, and nothing was rolled).
  struct Piece {
    int kind;
    int row;
    int lv;
    int power = 0;
    bool valid = true;
  };
  std::vector<Piece> pieces;
  int exp_gain = 0;   // experience given to every team hero
  int sexp_gain = 0;  // skill experience given to every team hero
  std::array<int, 5> lv_before{}, lv_after{};
  std::vector<c_hero> team;     // the team records after experience and level-ups
  int location = 0, stage = 0;  // the stage won; 0 when outside the stage table
  bool first_clear = false;
  int opened_location = 0, opened_stage = 0;  // stage opened, 0 none
  bool tp_raised = false;                     // the first clear of a location's last stage
  Masked max_tp;                              // the TP maximum then (when tp_raised)
  int max_tp_before = 0, max_tp_after = 0;
  int treasure_type = 0;      // the stage's new star count, 0 none found
  double treasure_bonus = 0;  // the location's bonus after the settlement

  // Writes the settlement into the game's state: coins, pieces, the team,
  // the stage's clear, the unlock, the TP maximum and the treasure star with
  // the location's bonus. Does nothing unless done, and only once.
  void apply();
};
