// The hero catalogue as constants, hero creation and the new-game heroes.
#include "heroes/hero.hpp"

#include <climits>
#include <initializer_list>

#include "heroes/func.hpp"
#include "heroes/skill.hpp"
#include "localisation/lang.hpp"

namespace {
// Keeps the fixed data of 49 heroes and makes from it both the catalogue and the heroes a player
// owns. set_base_hero joins the table with the names of the loaded language, and the lookups and
// create_hero read the result, so the catalogue has to be built before a hero can be made.
// create_hero starts a hero with neutral values and lets Func add the starting skills, which
// happens on the shared working copy temp_hero_arr. init_vars runs these steps in order for a new
// game.
struct Row {
  int idd, sortt, star, gender, att;
  std::initializer_list<int> skills;
  int sp_atk;
};
// idd, sortt, star, gender, att, starting skills, sp_atk
const Row kRows[] = {
    {1, 1, 3, 1, 5, {1, 7, 224}, 1},  {2, 1, 3, 1, 1, {2, 9, 224}, 7}, {3, 1, 3, 2, 2, {2, 9, 224}, 8},
    {4, 1, 3, 2, 6, {2, 9, 224}, 13}, {5, 1, 3, 1, 3, {5, 7, 224}, 3}, {6, 1, 3, 1, 7, {6, 8, 224}, 5},
    {7, 1, 3, 2, 4, {2, 9, 224}, 14}, {8, 2, 1, 1, 3, {3, 7}, 2},      {9, 2, 1, 1, 2, {2, 9}, 8},
    {10, 2, 1, 2, 6, {2, 9}, 12},     {11, 2, 1, 1, 7, {6, 8}, 5},     {12, 2, 1, 1, 3, {4, 8}, 6},
    {13, 2, 1, 1, 1, {1, 7}, 1},      {14, 2, 1, 2, 2, {5, 7}, 3},     {15, 2, 1, 2, 5, {2, 9}, 9},
    {16, 2, 1, 2, 1, {2, 8}, 13},     {17, 2, 1, 1, 1, {4, 8}, 11},    {18, 2, 1, 1, 6, {3, 7}, 2},
    {19, 2, 1, 2, 4, {2, 9}, 15},     {20, 2, 1, 1, 1, {5, 8}, 3},     {21, 2, 1, 2, 2, {6, 8}, 12},
    {22, 2, 1, 1, 7, {3, 8}, 4},      {23, 2, 1, 2, 7, {2, 9}, 10},    {24, 2, 1, 1, 3, {1, 8}, 2},
    {25, 2, 1, 2, 6, {2, 9}, 12},     {26, 2, 1, 1, 6, {5, 7}, 3},     {27, 2, 1, 2, 4, {6, 8}, 6},
    {28, 2, 2, 1, 5, {1, 7}, 3},      {29, 2, 2, 2, 6, {2, 9}, 12},    {30, 2, 2, 1, 7, {4, 8}, 4},
    {31, 2, 2, 2, 4, {6, 8}, 15},     {32, 2, 2, 1, 5, {3, 7}, 9},     {33, 2, 2, 2, 3, {6, 8}, 6},
    {34, 2, 2, 1, 4, {2, 9}, 10},     {35, 2, 2, 2, 1, {2, 8}, 11},    {36, 2, 2, 1, 3, {1, 8}, 1},
    {37, 2, 2, 2, 2, {2, 9}, 8},      {38, 2, 2, 1, 3, {3, 7}, 2},     {39, 2, 2, 2, 4, {1, 7}, 4},
    {40, 2, 2, 1, 6, {4, 8}, 13},     {41, 2, 2, 2, 6, {4, 8}, 16},    {42, 2, 2, 1, 2, {1, 8}, 3},
    {43, 2, 3, 2, 2, {5, 7}, 4},      {44, 2, 3, 1, 1, {3, 8}, 1},     {45, 2, 3, 2, 1, {6, 9}, 13},
    {46, 2, 3, 1, 4, {5, 7}, 6},      {47, 2, 3, 2, 4, {1, 7}, 10},    {48, 2, 3, 1, 6, {5, 7}, 3},
    {49, 2, 3, 2, 6, {4, 7}, 12},
};

// A list of n masked zeros after a plain placeholder at entry 0.
std::vector<Masked> masked_zeros(std::size_t n) {
  const Func& f = Func::Loading_func;
  // One more entry than asked for, so that indices 1 to n can be used directly: masked_zeros(4)
  // has a valid entry 4.
  std::vector<Masked> v(n + 1);
  for (std::size_t i = 1; i <= n; ++i) v[i] = f.set_value(0);
  return v;
}
}  // namespace

void Hero::set_base_hero() {
  // The table lists idd 1 to 49 without gaps, so appending in order makes the index equal to the
  // idd. row() depends on that.
  std::vector<c_base_hero> arr(1);  // entry 0 stays an empty row
  for (const Row& r : kRows) {
    c_base_hero h;
    h.idd = r.idd;
    h.sortt = r.sortt;
    h.star = r.star;
    h.gender = r.gender;
    h.namee = Lang::entry(Lang::hero_name_arr, r.idd);
    h.att = r.att;
    // The leading 0 moves the starting skills to index 1 and up: hero 1 gets {0, 1, 7, 224}.
    h.skill_arr = {0};
    h.skill_arr.insert(h.skill_arr.end(), r.skills.begin(), r.skills.end());
    h.sp_atk = r.sp_atk;
    arr.push_back(std::move(h));
  }
  // The new list replaces the old one in a single step at the end. Pointers obtained from row()
  // before this are no longer valid.
  base_hero_arr = std::move(arr);
}

const c_base_hero* Hero::row(int idd) {
  if (idd < 1 || static_cast<std::size_t>(idd) >= base_hero_arr.size()) return nullptr;
  const c_base_hero& r = base_hero_arr[static_cast<std::size_t>(idd)];
  // A row whose idd differs from its index is treated as unknown, so callers do not get another
  // hero's data.
  return r.idd == idd ? &r : nullptr;
}

int Hero::star_of(int idd) {
  const c_base_hero* r = row(idd);
  return r ? r->star : 0;
}

void Hero::init_vars() {
  // The catalogue comes first: the collection list takes its size from it, and create_hero makes
  // nothing without a row.
  set_base_hero();
  hero_collection_arr.assign(base_hero_arr.size(), false);
  main_char_idd = 0;
  // Counting starts again from 0, so the ten heroes created below get the serials 1 to 10.
  hero_no = 0;
  team_arr.assign(1, c_hero{});
  hero_arr.assign(1, c_hero{});
  for (int k = 1; k <= 10; ++k) {
    create_hero(k);
    // create_hero marks its hero as new, but the heroes a game begins with should not show as new.
    // The size test covers a call that added no hero.
    if (static_cast<std::size_t>(k) < hero_arr.size()) hero_arr[static_cast<std::size_t>(k)].new_yn = false;
  }
  hero_new_yn = false;
}

void Hero::create_hero(int idd) {
  const c_base_hero* base = row(idd);
  if (!base) return;  // nothing to make a hero from
  // Working on a copy keeps the rest of the method independent of the pointer into base_hero_arr.
  const c_base_hero catalogue_row = *base;
  const Func& f = Func::Loading_func;

  if (hero_no < INT_MAX) hero_no += 1;            // a damaged save's counter stays at the top
  if (hero_arr.empty()) hero_arr.emplace_back();  // the placeholder
  c_hero h;
  h.idd = idd;
  h.no = hero_no;
  h.hp_arr = masked_zeros(4);
  // Index 1 is the base layer of a stat; flat, percentage and formation layers start at 0 and are
  // filled by skills and by the formation.
  h.hp_arr[1] = f.set_value(200);
  h.atk_arr = masked_zeros(4);
  h.atk_arr[1] = f.set_value(10);
  h.def_arr = masked_zeros(4);
  h.def_arr[1] = f.set_value(10);
  h.spd_arr = masked_zeros(4);
  h.spd_arr[1] = f.set_value(10);
  h.hit_arr = masked_zeros(4);
  h.dodge_arr = masked_zeros(4);
  h.self_heal_arr = masked_zeros(3);
  h.heal_arr = masked_zeros(3);
  h.weapon = 0;
  h.armor = 0;
  // Row 2 is the neutral one: re_count_formation gives it neither the +20 nor the -20.
  h.formation = 2;
  h.att_arr = masked_zeros(7);
  h.resi_att_arr = masked_zeros(7);
  h.resi_stat_arr = masked_zeros(5);
  const int star = catalogue_row.star;
  // These limits must match 10 + 10 x star in Func::count_skill_abi, which restores them when a
  // skill_slots skill is taken out.
  h.max_skill_num = f.set_value(star == 1 ? 20 : star == 2 ? 30 : 40);
  h.atk_skill = 0;
  h.lv = f.set_value(1);
  h.expp = f.set_value(0);
  h.sexp = f.set_value(0);
  h.ap = f.set_value(0);

  c_battle_buff zero_cell;
  zero_cell.atk = zero_cell.def = zero_cell.hit = zero_cell.dodge = f.set_value(0);
  zero_cell.heal_point = zero_cell.heal_rate = f.set_value(0);
  // Four rows by six targets: rows 1 to 3 are the places a hero can stand in, and targets 0 to 5
  // are the groups re_count_formation serves.
  h.for_effect_arr.assign(4, std::vector<c_battle_buff>(6, zero_cell));

  if (static_cast<std::size_t>(idd) < hero_collection_arr.size())
    hero_collection_arr[static_cast<std::size_t>(idd)] = true;

  h.coin_chance = f.set_value(0);
  h.arms_chance = f.set_value(0);
  h.exp_bonus = f.set_value(0);
  h.sexp_chance = f.set_value(0);
  h.damage_bonus_arr = masked_zeros(4);
  h.injure_debuff_arr = masked_zeros(4);
  h.injure_none_arr = masked_zeros(4);
  h.cri_hit_rate_arr = masked_zeros(4);
  h.super_cri_hit_rate_arr = masked_zeros(4);
  const int races = Func::monster_race_num();
  h.race_killer_arr = masked_zeros(static_cast<std::size_t>(races > 0 ? races : 0));
  h.race_killer_arr[0] = f.set_value(0);  // entry 0 is masked too
  h.undead = f.set_value(0);
  h.monster_info_yn = false;
  h.ap_plus = f.set_value(0);
  h.multi_atk = f.set_value(0);
  h.twice_active = f.set_value(0);
  h.counter_atk = f.set_value(0);
  h.devourer = false;
  h.sigil_arr = masked_zeros(10);  // entry 0 holds nothing
  h.time_power = f.set_value(0);
  h.skill_arr.assign(1, c_skill{});
  h.new_yn = false;  // marked new once its skills are in
  hero_arr.push_back(std::move(h));

  // The new hero is the last entry, and it has the same index in the working copy because the
  // whole list is cloned.
  const int n = static_cast<int>(hero_arr.size()) - 1;
  for (std::size_t i = 1; i < catalogue_row.skill_arr.size(); ++i) {
    const int s = catalogue_row.skill_arr[i];
    // The hero rules change only temp_hero_arr, so the list is copied in, given one skill at level
    // 1 and copied back before the next round. Whatever the working copy held before is lost.
    temp_hero_arr = Func::clone(hero_arr);
    f.add_new_skill(n, s, 1);
    hero_arr = Func::clone(temp_hero_arr);
    // The skill also counts as collected from now on; an id beyond the collection list is passed
    // over.
    if (s >= 0 && static_cast<std::size_t>(s) < Skill::skill_collection_arr.size())
      Skill::skill_collection_arr[static_cast<std::size_t>(s)] = true;
  }
  hero_arr.back().new_yn = true;
  // This general mark goes with the hero's own new_yn; init_vars clears both again for the
  // starting heroes.
  hero_new_yn = true;
}
