// One monster of the monster catalogue; the row index is the monster id.
#pragma once

struct c_base_monster {
  // 2: each action strikes every living hero with a 60 % chance; any other
  // value (1 mostly, 4 and 5 once each): its attacks strike one hero.
  int atk_type = 0;
  // Status its attacks can inflict: 1 blind, 2 poison, 3 paralysis,
  // 4 weakness, 5 silence; 0 none.
  int stat_atk = 0;
  int att = 0;   // attribute 1 to 7
  int race = 0;  // race 1 to 13

  bool operator==(const c_base_monster&) const = default;
};
