// Items and skill books: the catalogue of 8 items, the player's stacks and their makers.
#pragma once

#include <vector>

#include "records/c_base_item.hpp"
#include "records/c_item.hpp"
#include "records/c_item_skill.hpp"

class Item {
public:
  static constexpr int item_kind_num = 8;

  // [1..8] the catalogue; index 0 is an empty row.
  inline static std::vector<c_base_item> base_item_arr;
  // [0] placeholder, then one stack per item id, in order of first gain.
  inline static std::vector<c_item> item_arr{c_item{}};
  // [0] placeholder, then one stack per skill id, in order of first gain.
  inline static std::vector<c_item_skill> item_skill_arr{c_item_skill{}};
  // Some item stack / skill-book stack is new and unseen (badge of ITEM).
  inline static bool item_new_yn = false;
  inline static bool item_skill_new_yn = false;

  // Catalogue, empty lists, cleared flags, then the new-game books:
  // one of skill 81 and one of skill 32, in that order.
  static void init_vars();
  // Builds base_item_arr anew.
  static void set_base_item();
  // Adds n items of id idd (1..8) to its stack, or appends a new stack
  // marked new and sets item_new_yn. Counts saturate at the int range; an
  // unknown id or a count that is not a positive number changes nothing.
  static void get_item(int idd, double n);
  // The same for skill books of skill idd (1..233) on item_skill_arr with
  // item_skill_new_yn; in every case marks the skill as obtained in
  // Skill::skill_collection_arr.
  static void get_skill_item(int idd, double n);
  // The skill catalogue's two answers for skill books: whether idd is one of
  // its skills, and marking skill idd as obtained. The catalogue (heroes/)
  // sets them when it is built; until then no id is a skill.
  inline static bool (*skill_known)(int idd) = nullptr;
  inline static void (*skill_obtained)(int idd) = nullptr;

  static bool valid_id(int idd) { return idd >= 1 && idd < static_cast<int>(base_item_arr.size()); }
};
