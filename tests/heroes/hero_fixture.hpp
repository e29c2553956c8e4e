// Shared set-up of the hero tests: names, the catalogues, a new game, a team and weapons.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "heroes/hero.hpp"
#include "heroes/hero_skill.hpp"
#include "heroes/skill.hpp"
#include "localisation/lang.hpp"
#include "shell/main.hpp"
#include "support/masked_values.hpp"
#include "world/monster.hpp"
#include "world/weapon.hpp"

inline const Func& F() { return Main::Loading_func; }
inline double V(const Masked& m) { return test_support::plain(m); }

// A name table of n entries "<prefix><i>", entry 0 empty.
inline Lang::Table names(const std::string& prefix, int n) {
  Lang::Table t(1);
  for (int i = 1; i <= n; ++i) t.push_back(prefix + std::to_string(i));
  return t;
}

// Every numeric and Boolean field of a hero except its skill list, by name.
inline std::vector<std::pair<std::string, double>> flatten(const c_hero& h) {
  std::vector<std::pair<std::string, double>> out;
  auto one = [&](const std::string& n, double x) { out.emplace_back(n, x); };
  auto list = [&](const std::string& n, const std::vector<Masked>& v, std::size_t from) {
    for (std::size_t i = from; i < v.size(); ++i) one(n + "[" + std::to_string(i) + "]", V(v[i]));
  };
  one("idd", h.idd);
  one("no", h.no);
  list("hp_arr", h.hp_arr, 1);
  list("atk_arr", h.atk_arr, 1);
  list("def_arr", h.def_arr, 1);
  list("spd_arr", h.spd_arr, 1);
  list("hit_arr", h.hit_arr, 1);
  list("dodge_arr", h.dodge_arr, 1);
  list("self_heal_arr", h.self_heal_arr, 1);
  list("heal_arr", h.heal_arr, 1);
  one("formation", h.formation);
  for (std::size_t r = 0; r < h.for_effect_arr.size(); ++r)
    for (std::size_t t = 0; t < h.for_effect_arr[r].size(); ++t) {
      const c_battle_buff& c = h.for_effect_arr[r][t];
      const std::string p = "for_effect_arr[" + std::to_string(r) + "][" + std::to_string(t) + "].";
      one(p + "atk", V(c.atk));
      one(p + "def", V(c.def));
      one(p + "hit", V(c.hit));
      one(p + "dodge", V(c.dodge));
      one(p + "heal_point", V(c.heal_point));
      one(p + "heal_rate", V(c.heal_rate));
    }
  list("att_arr", h.att_arr, 1);
  list("resi_att_arr", h.resi_att_arr, 1);
  list("resi_stat_arr", h.resi_stat_arr, 1);
  one("weapon", h.weapon);
  one("armor", h.armor);
  one("max_skill_num", V(h.max_skill_num));
  one("atk_skill", h.atk_skill);
  one("lv", V(h.lv));
  one("expp", V(h.expp));
  one("sexp", V(h.sexp));
  one("ap", V(h.ap));
  one("coin_chance", V(h.coin_chance));
  one("arms_chance", V(h.arms_chance));
  one("exp_bonus", V(h.exp_bonus));
  one("sexp_chance", V(h.sexp_chance));
  list("damage_bonus_arr", h.damage_bonus_arr, 1);
  list("injure_debuff_arr", h.injure_debuff_arr, 1);
  list("injure_none_arr", h.injure_none_arr, 1);
  list("cri_hit_rate_arr", h.cri_hit_rate_arr, 1);
  list("super_cri_hit_rate_arr", h.super_cri_hit_rate_arr, 1);
  list("race_killer_arr", h.race_killer_arr, 0);
  one("undead", V(h.undead));
  one("monster_info_yn", h.monster_info_yn);
  one("ap_plus", V(h.ap_plus));
  one("multi_atk", V(h.multi_atk));
  one("twice_active", V(h.twice_active));
  one("counter_atk", V(h.counter_atk));
  one("devourer", h.devourer);
  list("sigil_arr", h.sigil_arr, 1);
  one("time_power", V(h.time_power));
  one("new_yn", h.new_yn);
  return out;
}

// Fields whose values differ between two heroes: name and after - before.
inline std::vector<std::pair<std::string, double>> changes(const c_hero& before, const c_hero& after) {
  auto a = flatten(before), b = flatten(after);
  std::vector<std::pair<std::string, double>> out;
  EXPECT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i].second != b[i].second && !(std::isnan(a[i].second) && std::isnan(b[i].second)))
      out.emplace_back(a[i].first, b[i].second - a[i].second);
  return out;
}

// Catalogues built with test names, a new game, and weapon serials 1 to 6
// of categories 1 to 6 (serial 7 names a catalogue row that does not exist).
class HeroTest : public ::testing::Test {
protected:
  void SetUp() override {
    Lang::skill_name_arr = names("skill ", 233);
    Lang::hero_name_arr = names("hero ", 49);
    Lang::hero_skill_name_arr = names("attack ", 16);
    Monster::monster_race_num = 13;
    Weapon::base_weapon_arr.assign(1, c_base_weapon{});
    for (int i = 1; i <= 24; ++i) Weapon::base_weapon_arr.push_back({i, (i - 1) / 4 + 1, 0});
    Weapon::weapon_arr.assign(1, c_weapon{});
    for (int c = 1; c <= 6; ++c) Weapon::weapon_arr.push_back({4 * c - 3, c, 3, 1, false, false, false});
    Weapon::weapon_arr.push_back({99, 7, 3, 1, false, false, false});
    Skill().init_vars();
    Hero_skill().init_vars();
    Hero().init_vars();
  }

  // The team the new-game choice makes from main character m: m, 8, 9, 10.
  static void make_team(int m = 1) {
    Hero::team_arr = {c_hero{}, Hero::hero_arr[m], Hero::hero_arr[8], Hero::hero_arr[9], Hero::hero_arr[10]};
  }
  // Sets the rows of the four team slots and recounts, through the working copy.
  static void set_rows(int r1, int r2, int r3, int r4) {
    Hero::temp_hero_arr = Func::clone(Hero::team_arr);
    const int rows[] = {r1, r2, r3, r4};
    for (int s = 1; s <= 4; ++s) Hero::temp_hero_arr[s].formation = rows[s - 1];
    F().re_count_formation();
    Hero::team_arr = Func::clone(Hero::temp_hero_arr);
  }
  // A working copy of the reserve holding one fresh hero of catalogue id idd
  // at index 1; returns that index.
  static int lone_reserve_hero(int idd) {
    Hero::hero_arr.assign(1, c_hero{});
    Hero().create_hero(idd);
    Hero::temp_hero_arr = Func::clone(Hero::hero_arr);
    return 1;
  }
};
