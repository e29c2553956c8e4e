// The catalogue owners of a new game and the team the hero choice makes, for test fixtures.
#pragma once
#include <cstddef>

#include "heroes/func.hpp"
#include "heroes/hero.hpp"
#include "heroes/hero_skill.hpp"
#include "heroes/skill.hpp"
#include "world/armor.hpp"
#include "world/item.hpp"
#include "world/monster.hpp"
#include "world/shop.hpp"
#include "world/stagee.hpp"
#include "world/weapon.hpp"

namespace test_support {

// Every catalogue owner at its new-game value, in start-up's order.
inline void init_catalogues() {
  Skill().init_vars();
  Hero_skill().init_vars();
  Monster::init_vars();
  Hero().init_vars();
  Item::init_vars();
  Stagee::init_vars();
  Weapon::init_vars();
  Armor::init_vars();
  Shop::init_vars();
}

// The team the hero choice makes with main hero k (k, 8, 9, 10 of the new
// game's list) and an empty reserve.
inline void choose_team(int k = 1) {
  Hero::team_arr = {c_hero{}, Hero::hero_arr[static_cast<std::size_t>(k)], Hero::hero_arr[8], Hero::hero_arr[9],
                    Hero::hero_arr[10]};
  Hero::hero_arr = {c_hero{}};
}

// Counts the team's formation through the working copy, as the team board does.
inline void count_formation() {
  Hero::temp_hero_arr = Func::clone(Hero::team_arr);
  Func::Loading_func.re_count_formation();
  Hero::team_arr = Func::clone(Hero::temp_hero_arr);
}

}  // namespace test_support
