// Battle values, levels, skill order and formation: the worked examples and damaged input.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "hero_fixture.hpp"

namespace {

using Rules = HeroTest;

std::vector<Masked> layers(double l1, double l2, double l3, double l4) {
  return {Masked{}, F().set_value(l1), F().set_value(l2), F().set_value(l3), F().set_value(l4)};
}

TEST_F(Rules, BattleValues) {
  struct Case {
    double l[4];
    int value;
    const char* text;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {{200, 0, 0.5, 0}, 201, "200+(1)"},
      {{10, 0, 0, 20}, 12, "10+(2)"},
      {{10, 0, 0, -20}, 8, "10-(2)"},
      {{10, 0, -15, 0}, 9, "10-(1)"},  // product term -1.5 rounds to -1
      {{10, 0, 25, 0}, 13, "10+(3)"},  // 2.5 rounds to 3
      {{10, 0, -26, 0}, 7, "10-(3)"},  // -2.6 rounds to -3
      {{200, 35, 0, 0}, 235, "200+(35)"},
      {{1e300, 0, 100, 0}, INT_MAX, "2147483647+(2147483647)"},  // saturates
      {{inf, 0, 0, 0}, INT_MAX, "2147483647+(0)"},               // defined, never undefined behaviour
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto v = layers(c.l[0], c.l[1], c.l[2], c.l[3]);
    EXPECT_EQ(F().stat_value(v), c.value);
    EXPECT_EQ(F().stat_text(v), c.text);
  }
  EXPECT_EQ(F().stat_value({}), 0);
  const c_hero& fresh = Hero::hero_arr[8];
  EXPECT_EQ(F().stat_text(fresh.hp_arr), "200+(0)");
  EXPECT_EQ(F().stat_text(fresh.atk_arr), "10+(0)");
  EXPECT_EQ(F().stat_text(fresh.def_arr), "10+(0)");
  EXPECT_EQ(F().stat_text(fresh.spd_arr), "10+(0)");
}

TEST_F(Rules, LevelThresholds) {
  const double t[] = {5, 20, 45, 80, 125, 180, 245, 320, 405, 500};
  for (int l = 1; l <= 10; ++l) EXPECT_EQ(Func::level_threshold(l), t[l - 1]) << l;
}

TEST_F(Rules, LevelUps) {
  struct Case {
    int idd;
    double ap_plus;
    double exp;
    double lv;
    double left;
    double ap;
  };
  const Case cases[] = {
      {8, 0, 4, 1, 4, 0},     // below the first threshold
      {8, 0, 5, 2, 0, 4},     // star 1: 4 points
      {28, 0, 5, 2, 0, 5},    // star 2: 5
      {43, 0, 5, 2, 0, 6},    // star 3: 6
      {28, 0, 25, 3, 0, 10},  // thresholds 5 and 20
      {8, 0, 150, 5, 0, 16}, {8, 0, 274, 5, 124, 16},
      {8, 0, 275, 6, 0, 20}, {43, 2, 5, 2, 0, 8},  // ap_plus adds on top of the star
      {43, -3, 5, 2, 0, 6},                        // only when above 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exp);
    const int h = lone_reserve_hero(c.idd);
    c_hero& hero = Hero::temp_hero_arr[h];
    hero.ap_plus = F().set_value(c.ap_plus);
    hero.expp = F().set_value(c.exp);
    F().judge_lv_up(h);
    EXPECT_EQ(V(hero.lv), c.lv);
    EXPECT_EQ(V(hero.expp), c.left);
    EXPECT_EQ(V(hero.ap), c.ap);
  }
}

// A damaged save cannot make the level rule hang or poison the hero.
TEST_F(Rules, LevelUpStopsOnDamagedNumbers) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double lv, exp;
  };
  for (const Case& c : {Case{1, inf}, Case{1, nan}, Case{inf, 10}, Case{nan, 10}}) {
    const int h = lone_reserve_hero(8);
    Hero::temp_hero_arr[h].lv = F().set_value(c.lv);
    Hero::temp_hero_arr[h].expp = F().set_value(c.exp);
    const c_hero before = Hero::temp_hero_arr[h];
    F().judge_lv_up(h);
    EXPECT_TRUE(changes(before, Hero::temp_hero_arr[h]).empty());
  }
  // Finite but absurd experience: one call ends quickly and the next goes on.
  const int h = lone_reserve_hero(8);
  Hero::temp_hero_arr[h].expp = F().set_value(1e300);
  const auto t0 = std::chrono::steady_clock::now();
  F().judge_lv_up(h);
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));
  const double lv = V(Hero::temp_hero_arr[h].lv);
  EXPECT_GT(lv, 1);
  F().judge_lv_up(h);
  EXPECT_GT(V(Hero::temp_hero_arr[h].lv), lv);
  // Level 0 (damaged) has threshold 0 and still ends.
  const int z = lone_reserve_hero(8);
  Hero::temp_hero_arr[z].lv = F().set_value(0);
  Hero::temp_hero_arr[z].expp = F().set_value(3);
  F().judge_lv_up(z);
  EXPECT_EQ(V(Hero::temp_hero_arr[z].lv), 1);
  EXPECT_EQ(V(Hero::temp_hero_arr[z].expp), 3);
}

std::vector<int> ids(const c_hero& h) {
  std::vector<int> out;
  for (std::size_t i = 1; i < h.skill_arr.size(); ++i) out.push_back(h.skill_arr[i].idd);
  return out;
}

TEST_F(Rules, SkillOrder) {
  const int h = lone_reserve_hero(8);
  c_hero& hero = Hero::temp_hero_arr[h];
  hero.skill_arr = {c_skill{}};
  for (int id : {212, 1, 30, 7}) hero.skill_arr.push_back({id, F().set_value(2), F().set_value(id)});
  F().add_new_skill(h, 224, 1);
  EXPECT_EQ(ids(hero), (std::vector<int>{1, 7, 30, 212, 224}));
  for (std::size_t i = 1; i < hero.skill_arr.size(); ++i) {  // levels and amounts travel with the entry
    const c_skill& s = hero.skill_arr[i];
    EXPECT_EQ(V(s.lv), s.idd == 224 ? 1 : 2);
    EXPECT_EQ(V(s.num), s.idd == 224 ? 0 : s.idd);
  }
  // Kind, then star, then sub-kind, whatever the learning order.
  std::vector<int> learn = {29, 33, 32, 44, 45};
  std::sort(learn.begin(), learn.end());
  do {
    const int g = lone_reserve_hero(8);
    Hero::temp_hero_arr[g].skill_arr = {c_skill{}};
    for (int id : learn) F().add_new_skill(g, id, 1);
    EXPECT_EQ(ids(Hero::temp_hero_arr[g]), (std::vector<int>{32, 29, 33, 44, 45}));
  } while (std::next_permutation(learn.begin(), learn.end()));
  // One skill on an empty list; a duplicate is kept twice.
  const int e = lone_reserve_hero(8);
  Hero::temp_hero_arr[e].skill_arr = {c_skill{}};
  F().add_new_skill(e, 36, 3);
  F().add_new_skill(e, 36, 1);
  EXPECT_EQ(ids(Hero::temp_hero_arr[e]), (std::vector<int>{36, 36}));
  EXPECT_EQ(V(Hero::temp_hero_arr[e].skill_arr[1].lv), 3);  // first learned stays first
}

TEST_F(Rules, SkillAmountKeepsTheWholePart) {
  struct Case {
    int skill, level;
    double num;
  };
  for (const Case& c : {Case{44, 3, 1}, Case{44, 1, 0}, Case{36, 3, 3}, Case{210, 10, 1}, Case{22, 1, 10}}) {
    const int h = lone_reserve_hero(8);
    F().add_new_skill(h, c.skill, c.level);
    for (const c_skill& s : Hero::temp_hero_arr[h].skill_arr)
      if (s.idd == c.skill) { EXPECT_EQ(V(s.num), c.num) << c.skill; }
  }
}

// An entry the catalogue cannot file (damaged save) is kept, after the others.
TEST_F(Rules, SkillOrderKeepsUnknownEntries) {
  const int h = lone_reserve_hero(8);
  c_hero& hero = Hero::temp_hero_arr[h];
  hero.skill_arr = {c_skill{}, {500, F().set_value(1), F().set_value(0)}, {36, F().set_value(1), F().set_value(1)}};
  F().add_new_skill(h, 7, 1);
  EXPECT_EQ(ids(hero), (std::vector<int>{7, 36, 500}));
}

class Formation : public HeroTest {
protected:
  void SetUp() override {
    HeroTest::SetUp();
    make_team(1);
  }
  // Teaches the hero of a team slot a skill through the working copy.
  static void teach(int slot, int skill, int level) {
    Hero::temp_hero_arr = Func::clone(Hero::team_arr);
    F().add_new_skill(slot, skill, level);
    Hero::team_arr = Func::clone(Hero::temp_hero_arr);
  }
  static double atk4(int s) { return V(Hero::team_arr[s].atk_arr[4]); }
  static double def4(int s) { return V(Hero::team_arr[s].def_arr[4]); }
};

TEST_F(Formation, RowBonus) {
  set_rows(2, 2, 2, 2);
  for (int s = 1; s <= 4; ++s) {
    EXPECT_EQ(atk4(s), 0);
    EXPECT_EQ(def4(s), 0);
    EXPECT_EQ(V(Hero::team_arr[s].hit_arr[4]), 0);
    EXPECT_EQ(V(Hero::team_arr[s].dodge_arr[4]), 0);
  }
  set_rows(1, 3, 2, 1);
  EXPECT_EQ(atk4(1), 20);
  EXPECT_EQ(def4(1), -20);
  EXPECT_EQ(atk4(2), -20);
  EXPECT_EQ(def4(2), 20);
  EXPECT_EQ(atk4(3), 0);
}

TEST_F(Formation, SelfSkillCountsOnlyInItsRow) {
  teach(3, 80, 2);  // row 1, target 0, attack 0.5 per level
  set_rows(2, 2, 1, 2);
  EXPECT_EQ(atk4(3), 21);
  EXPECT_EQ(atk4(1), 0);
  EXPECT_EQ(atk4(2), 0);
  EXPECT_EQ(atk4(4), 0);
  for (int row : {2, 3}) {
    set_rows(2, 2, row, 2);
    EXPECT_EQ(atk4(3), row == 3 ? -20 : 0);
    EXPECT_EQ(atk4(1), 0);
  }
}

TEST_F(Formation, NeighbourSkill) {
  teach(2, 74, 2);  // row 3, target 4
  set_rows(2, 3, 2, 2);
  EXPECT_EQ(atk4(1), 1);
  EXPECT_EQ(atk4(3), 1);
  EXPECT_EQ(atk4(2), -20);
  EXPECT_EQ(atk4(4), 0);
  Hero::team_arr[1].no = 0;  // an empty slot receives nothing
  set_rows(2, 3, 2, 2);
  EXPECT_EQ(atk4(1), 0);
  EXPECT_EQ(atk4(3), 1);
}

TEST_F(Formation, RowTargetSkill) {
  teach(2, 63, 2);  // row 2, target row 1
  set_rows(1, 2, 1, 3);
  EXPECT_EQ(atk4(1), 21);
  EXPECT_EQ(atk4(3), 21);
  EXPECT_EQ(atk4(2), 0);
  EXPECT_EQ(atk4(4), -20);
}

TEST_F(Formation, WholeTeamSkillAndEmptySlot) {
  Hero::team_arr[4].no = 0;
  teach(1, 52, 1);  // row 1, target 5, attack and defence 0.3
  set_rows(1, 2, 3, 1);
  EXPECT_NEAR(atk4(1), 20.3, 1e-12);
  EXPECT_NEAR(def4(1), -19.7, 1e-12);
  EXPECT_NEAR(atk4(2), 0.3, 1e-12);
  EXPECT_NEAR(def4(3), 20.3, 1e-12);
  EXPECT_EQ(atk4(4), 20);  // the empty slot: its row bonus, no cells
  EXPECT_EQ(def4(4), -20);
}

TEST_F(Formation, TeachingATeamHeroRecountsAtOnce) {
  set_rows(1, 2, 2, 2);
  teach(2, 63, 2);  // no explicit recount: the skill rule runs it
  EXPECT_EQ(atk4(1), 21);
  const auto team = Hero::team_arr;
  Hero::temp_hero_arr = Func::clone(Hero::team_arr);
  F().re_count_formation();
  F().re_count_formation();
  EXPECT_EQ(Hero::temp_hero_arr, team);  // two runs give what one gives
}

TEST_F(Formation, ReserveHeroSkillChangesOnlyItsCell) {
  set_rows(1, 2, 2, 2);
  const auto team = Hero::team_arr;
  Hero::temp_hero_arr = Func::clone(Hero::hero_arr);
  const c_hero before = Hero::temp_hero_arr[5];
  F().add_new_skill(5, 63, 2);
  const auto got = changes(before, Hero::temp_hero_arr[5]);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].first, "for_effect_arr[2][1].atk");
  EXPECT_EQ(Hero::team_arr, team);
}

// Odd working copies and damaged cells never crash or spread.
TEST_F(Formation, DamagedInput) {
  Hero::temp_hero_arr = {c_hero{}, Hero::team_arr[1]};  // a single slot
  F().re_count_formation();
  EXPECT_EQ(V(Hero::temp_hero_arr[1].atk_arr[4]), 0);
  Hero::temp_hero_arr.clear();
  F().re_count_formation();
  Hero::temp_hero_arr = Func::clone(Hero::team_arr);
  Hero::temp_hero_arr[1].formation = 9;
  Hero::temp_hero_arr[2].for_effect_arr[2][5].atk = F().set_value(std::numeric_limits<double>::infinity());
  Hero::temp_hero_arr[3].for_effect_arr.clear();
  F().re_count_formation();
  for (int s = 1; s <= 4; ++s) EXPECT_TRUE(std::isfinite(V(Hero::temp_hero_arr[s].atk_arr[4]))) << s;
  EXPECT_EQ(V(Hero::temp_hero_arr[1].atk_arr[4]), 0);
}

}  // namespace
