// What the campaign player checks along the way: the whole saved state across
// a restart, and each victory's settlement against the rules of rewards.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "adventure/battle/battle_engine.hpp"
#include "heroes/func.hpp"
#include "heroes/hero.hpp"
#include "platform/numbers.hpp"
#include "platform/store.hpp"
#include "save/masked_access.hpp"
#include "save/save_keys.hpp"
#include "support/masked_values.hpp"
#include "world/armor.hpp"
#include "world/shop.hpp"
#include "world/stagee.hpp"
#include "world/weapon.hpp"

namespace campaign {

using test_support::plain;

// ---- the whole saved state ----

// Every key of the save table as Save_game would write it now.
inline plat::Json saved_state() {
  plat::Json v = plat::Json::object();
  for (const Saved_key& k : saved_keys()) v[k.name] = k.write();
  return v;
}

// A saved number as the reader sees it: a masked number (a real in the
// file) with its plain value beside its stored form.
inline std::string shown_value(const plat::Json& v) {
  if (!v.is_number_float()) return v.dump();
  const double raw = v.get<double>();
  char s[96];
  std::snprintf(s, sizeof s, "%.17g (stored %.17g)", unmask_value(save_detail::MaskedAccess::from_raw(raw)), raw);
  return s;
}

// The path of the first value that differs between two saved states, with
// both values; empty when they are the same.
inline std::string first_difference(const plat::Json& a, const plat::Json& b, const std::string& at = "") {
  if (a == b) return "";
  if (a.is_object() && b.is_object()) {
    for (auto it = a.begin(); it != a.end(); ++it) {
      const std::string path = at.empty() ? it.key() : at + "." + it.key();
      if (!b.contains(it.key())) return path + ": missing after the restart";
      const std::string d = first_difference(it.value(), b[it.key()], path);
      if (!d.empty()) return d;
    }
    for (auto it = b.begin(); it != b.end(); ++it)
      if (!a.contains(it.key())) return (at.empty() ? "" : at + ".") + it.key() + ": new after the restart";
  }
  if (a.is_array() && b.is_array()) {
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
      const std::string d = first_difference(a[i], b[i], at + "[" + std::to_string(i) + "]");
      if (!d.empty()) return d;
    }
    return at + ": " + std::to_string(a.size()) + " entries before, " + std::to_string(b.size()) + " after";
  }
  return at + ": before " + shown_value(a) + ", after " + shown_value(b);
}

// ---- the settlement of a battle ----

// A team hero's experience all told: every level's threshold below its
// level, and what it holds toward the next.
inline double total_experience(const c_hero& h) {
  const long lv = std::lround(plain(h.lv));
  double sum = plain(h.expp);
  for (long l = 1; l < lv; ++l) sum += Func::level_threshold(static_cast<double>(l));
  return sum;
}

// What a battle may change, taken when it starts; the rewards it had
// collected before the settlement, taken frame by frame.
struct Battle_before {
  int location = 0, stage = 0;
  long coins = 0, gems = 0;
  std::vector<c_hero> team;
  std::vector<c_weapon> weapons;
  std::vector<c_armor> armors;
  std::vector<std::vector<c_stage_stat>> stages;
  int max_tp = 0;
  std::array<double, 11> bonus{};                // the treasure bonuses of locations 1 to 10
  double exp = 0, sexp = 0, coin = 0, arms = 0;  // rewards collected

  static Battle_before take(int location, int stage) {
    Battle_before b;
    b.location = location;
    b.stage = stage;
    b.coins = Shop::coins();
    b.gems = Shop::gems();
    b.team = Hero::team_arr;
    b.weapons = Weapon::weapon_arr;
    b.armors = Armor::armor_arr;
    b.stages = Stagee::stage_stat_arr;
    b.max_tp = Stagee::tp_max();
    for (int l = 1; l <= 10; ++l)
      if (const Masked* m = Stagee::stage_item_effect(l)) b.bonus[static_cast<std::size_t>(l)] = plain(*m);
    return b;
  }
  // Called before every frame of the battle: the counts as they stand
  // until the settlement has run.
  void collect(const Battle_engine& e) {
    if (e.settlement.done) return;
    exp = plain(e.exp_reward);
    sexp = plain(e.sexp_reward);
    coin = plain(e.coin_reward);
    arms = plain(e.arms_reward);
  }
};

template <class Piece>
std::vector<const Piece*> new_pieces(const std::vector<Piece>& now, const std::vector<Piece>& before) {
  std::vector<const Piece*> out;
  for (std::size_t i = 1; i < now.size(); ++i) {
    bool old = false;
    for (std::size_t j = 1; j < before.size() && !old; ++j) old = before[j].no == now[i].no;
    if (!old) out.push_back(&now[i]);
  }
  return out;
}

// After a battle: a defeat leaves coins, heroes, arms and stages as they
// were; a victory pays as the rules of rewards say, from the counts the
// battle collected. Each fault is one failure naming the stage.
inline void check_settlement(const Battle_before& b, const Battle_engine& e, bool won) {
  const std::string where = "stage " + std::to_string(b.location) + "-" + std::to_string(b.stage) + ": ";
  if (!won) {
    EXPECT_EQ(Shop::coins(), b.coins) << where << "a defeat changed the coins";
    EXPECT_TRUE(Hero::team_arr == b.team) << where << "a defeat changed the team";
    EXPECT_TRUE(Weapon::weapon_arr == b.weapons && Armor::armor_arr == b.armors) << where << "a defeat made arms";
    EXPECT_TRUE(Stagee::stage_stat_arr == b.stages) << where << "a defeat changed the stages";
    return;
  }
  const c_base_stage& row =
      Stagee::base_stage_arr[static_cast<std::size_t>(b.location)][static_cast<std::size_t>(b.stage)];
  const auto bonus = [&](int l) { return b.bonus[static_cast<std::size_t>(l)]; };
  // Experience with the location-2 bonus, skill experience with the
  // location-9 chance of a third more, coins and arms with one extra each.
  const double exp = plain(e.exp_reward), sexp = plain(e.sexp_reward);
  const double coin = plain(e.coin_reward), arms = plain(e.arms_reward);
  EXPECT_EQ(exp, plat::round_half_up(b.exp * (100 + bonus(2)) / 100)) << where << "experience from " << b.exp;
  EXPECT_TRUE(sexp == b.sexp || (bonus(9) > 0 && sexp == plat::round_half_up(b.sexp * 1.3)))
      << where << "skill experience " << sexp << " from " << b.sexp;
  EXPECT_TRUE(coin == b.coin || (bonus(1) > 0 && coin == b.coin + 1))
      << where << "coins " << coin << " from " << b.coin;
  EXPECT_TRUE(arms == b.arms || (bonus(5) > 0 && arms == b.arms + 1)) << where << "arms " << arms << " from " << b.arms;
  EXPECT_EQ(Shop::coins() - b.coins, std::lround(coin)) << where << "the balance";
  EXPECT_EQ(Shop::gems(), b.gems) << where << "gems";
  const auto weapons = new_pieces(Weapon::weapon_arr, b.weapons);
  const auto armors = new_pieces(Armor::armor_arr, b.armors);
  EXPECT_EQ(static_cast<double>(weapons.size() + armors.size()), arms) << where << "pieces made";
  const int lo = std::max(1, row.lv - 4), hi = std::max(1, row.lv + 5);
  for (const c_weapon* w : weapons) EXPECT_TRUE(w->lv >= lo && w->lv <= hi) << where << "weapon level " << w->lv;
  for (const c_armor* a : armors) EXPECT_TRUE(a->lv >= lo && a->lv <= hi) << where << "armor level " << a->lv;
  // Every hero of the team the whole counts, its levels with their points.
  for (std::size_t i = 1; i <= 4 && i < b.team.size() && i < Hero::team_arr.size(); ++i) {
    const c_hero &was = b.team[i], &now = Hero::team_arr[i];
    if (!was.no) continue;
    EXPECT_EQ(total_experience(now) - total_experience(was), exp) << where << "experience of slot " << i;
    EXPECT_EQ(plain(now.sexp) - plain(was.sexp), sexp) << where << "skill experience of slot " << i;
    const int star = Hero::star_of(now.idd);
    const double per_level = (star == 1 ? 4 : star == 2 ? 5 : 6) + std::max(0.0, plain(now.ap_plus));
    EXPECT_EQ(plain(now.ap) - plain(was.ap), (plain(now.lv) - plain(was.lv)) * per_level)
        << where << "ability points of slot " << i;
  }
  // The stage cleared, the next one opened and the TP ceiling raised at
  // the first clear of a location's last stage.
  const auto& st = Stagee::stage_stat_arr;
  const std::size_t L = static_cast<std::size_t>(b.location), s = static_cast<std::size_t>(b.stage);
  const int n = Stagee::stage_count_arr[L];
  const bool first = !b.stages[L][s].pass_yn;
  EXPECT_TRUE(st[L][s].pass_yn) << where << "not marked cleared";
  if (first && b.stage < n) { EXPECT_TRUE(st[L][s + 1].app_yn) << where << "the next stage stays shut"; }
  if (first && b.stage == n && b.location < Stagee::location_num) {
    EXPECT_TRUE(st[L + 1][1].app_yn) << where << "the next location stays shut";
  }
  EXPECT_EQ(Stagee::tp_max(), b.max_tp + (first && b.stage == n ? 15 : 0)) << where << "the TP ceiling";
  // Treasure stars only rise, to 3 at most, and the location's bonus is
  // its share of the full bonus; the other locations' bonuses stay.
  const int stars_before = b.stages[L][s].get_item_type, stars = st[L][s].get_item_type;
  EXPECT_TRUE(stars >= stars_before && stars <= 3) << where << "stars " << stars_before << " to " << stars;
  int all = 0;
  for (int k = 1; k <= n; ++k) all += st[L][static_cast<std::size_t>(k)].get_item_type;
  const double degree = plat::round_half_up(static_cast<double>(all) / (n * 3) * 100);
  const double want = stars == stars_before ? bonus(b.location)
                                            : plat::round_half_up(Stagee::base_stage_item_arr[L].num * (degree / 100));
  EXPECT_EQ(plain(*Stagee::stage_item_effect(b.location)), want) << where << "the treasure bonus";
  for (int l = 1; l <= 10; ++l)
    if (l != b.location) {
      EXPECT_EQ(plain(*Stagee::stage_item_effect(l)), bonus(l)) << where << "bonus of location " << l;
    }
}

}  // namespace campaign
