// One formation cell of a hero (an entry of c_hero::for_effect_arr); every field masked.
#pragma once
#include "records/masked.hpp"

struct c_battle_buff {
  Masked atk;         // attack percent given to the cell's targets
  Masked def;         // defence percent
  Masked hit;         // hit percent points
  Masked dodge;       // dodge percent points
  Masked heal_point;  // hit points healed on each target when the giver acts
  Masked heal_rate;   // percent of each target's maximum HP healed when the giver acts

  bool operator==(const c_battle_buff&) const = default;
};
