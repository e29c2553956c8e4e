// The hero catalogue and the player's heroes: team, reserve, working copy, serials, collection.
#pragma once
#include <vector>

#include "records/c_base_hero.hpp"
#include "records/c_hero.hpp"

// Every list of heroes is 1-based: entry 0 is a placeholder record (no 0,
// idd 0) that nothing reads. Hero rules work on temp_hero_arr: take
// Func::clone(team_arr) or Func::clone(hero_arr), call the rules with an
// index into it, copy it back whole, save.
class Hero {
public:
  // Catalogue id (1 to 7) of the chosen main character; 0 before the choice.
  inline static int main_char_idd = 0;
  // The reserve: owned heroes outside the team, in order of arrival.
  inline static std::vector<c_hero> hero_arr;
  // The working copy the hero rules act on (not saved).
  inline static std::vector<c_hero> temp_hero_arr;
  // The team: slots 1 to 4, fixed; a slot whose record has no 0 is empty.
  inline static std::vector<c_hero> team_arr;
  // Serial of the last hero created; serials are never reused.
  inline static int hero_no = 0;
  // Entry k true once a hero of catalogue id k was ever owned; entries 0 to 49.
  inline static std::vector<bool> hero_collection_arr;
  // Some owned hero carries a new mark (the TEAM badge).
  inline static bool hero_new_yn = false;
  // The catalogue, rows 1 to 49 by id; entry 0 is an empty row (not saved).
  inline static std::vector<c_base_hero> base_hero_arr;

  // Builds the catalogue and the new-game state: heroes 1 to 10 in the
  // reserve with serials 1 to 10, no team slots, none marked new.
  void init_vars();
  // Builds the catalogue anew with the names of the language now loaded.
  void set_base_hero();
  // Appends a new level-1 hero of catalogue row idd to the reserve and
  // teaches it the row's starting skills. An id outside the catalogue makes
  // nothing. Leaves temp_hero_arr as a copy of the reserve.
  void create_hero(int idd);

  // The catalogue row of a hero id, or nullptr for an id not in the catalogue.
  static const c_base_hero* row(int idd);
  // The catalogue star of a hero id (1 to 3), 0 for an id not in the catalogue.
  static int star_of(int idd);
};
