// The monster catalogue's set-up; the rows themselves are in monster_table.cpp.
#include "world/monster.hpp"

void Monster::init_vars() {
  monster_race_num = 13;
  set_base_monster();
}
