// The new-game heroes after init_vars, hero creation, and the masked numbers and deep copy they rely on.
#include <set>

#include "hero_fixture.hpp"

namespace {

using NewGame = HeroTest;

std::set<int> true_entries(const std::vector<bool>& v) {
  std::set<int> s;
  for (std::size_t i = 0; i < v.size(); ++i)
    if (v[i]) s.insert(static_cast<int>(i));
  return s;
}

TEST_F(NewGame, StateAfterInitVars) {
  EXPECT_EQ(Hero::hero_no, 10);
  EXPECT_EQ(Hero::main_char_idd, 0);
  EXPECT_FALSE(Hero::hero_new_yn);
  ASSERT_EQ(Hero::team_arr.size(), 1u);
  EXPECT_EQ(Hero::team_arr[0].no, 0);
  ASSERT_EQ(Hero::hero_arr.size(), 11u);
  ASSERT_EQ(Hero::hero_collection_arr.size(), 50u);
  EXPECT_EQ(true_entries(Hero::hero_collection_arr), (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  ASSERT_EQ(Skill::skill_collection_arr.size(), 234u);
  EXPECT_EQ(true_entries(Skill::skill_collection_arr), (std::set<int>{1, 2, 3, 5, 6, 7, 8, 9, 224}));
  EXPECT_EQ(Hero::temp_hero_arr, Hero::hero_arr);  // the copy of the last starting skill
}

// Each starting hero: its catalogue skills at level 1 in their order, its
// slots, and every field as a new hero holds it.
TEST_F(NewGame, TheTenStartingHeroes) {
  struct Expect {
    std::vector<int> skills;
    double slots;
  };
  const Expect expect[] = {
      {},
      {{1, 7, 224}, 999},
      {{2, 9, 224}, 999},
      {{2, 9, 224}, 999},
      {{2, 9, 224}, 999},
      {{5, 7, 224}, 999},
      {{6, 8, 224}, 999},
      {{2, 9, 224}, 999},
      {{3, 7}, 20},
      {{2, 9}, 20},
      {{2, 9}, 20},
  };
  for (int k = 1; k <= 10; ++k) {
    SCOPED_TRACE(k);
    const c_hero& h = Hero::hero_arr[k];
    EXPECT_EQ(h.idd, k);
    EXPECT_EQ(h.no, k);
    EXPECT_FALSE(h.new_yn);
    EXPECT_EQ(h.formation, 2);
    EXPECT_EQ(V(h.max_skill_num), expect[k].slots);
    ASSERT_EQ(h.skill_arr.size(), expect[k].skills.size() + 1);
    for (std::size_t i = 0; i < expect[k].skills.size(); ++i) {
      EXPECT_EQ(h.skill_arr[i + 1].idd, expect[k].skills[i]);
      EXPECT_EQ(V(h.skill_arr[i + 1].lv), 1);
      EXPECT_EQ(V(h.skill_arr[i + 1].num), 0);
    }
    // Every number of a new hero: 200 HP, 10 attack, defence and speed in
    // layer 1, level 1, the slots; all else 0.
    for (const auto& [name, value] : flatten(h)) {
      double want = 0;
      if (name == "hp_arr[1]")
        want = 200;
      else if (name == "atk_arr[1]" || name == "def_arr[1]" || name == "spd_arr[1]")
        want = 10;
      else if (name == "lv")
        want = 1;
      else if (name == "idd" || name == "no")
        want = k;
      else if (name == "formation")
        want = 2;
      else if (name == "max_skill_num")
        want = expect[k].slots;
      EXPECT_EQ(value, want) << name;
    }
    EXPECT_EQ(h.hp_arr.size(), 5u);
    EXPECT_EQ(h.self_heal_arr.size(), 4u);
    EXPECT_EQ(h.att_arr.size(), 8u);
    EXPECT_EQ(h.resi_stat_arr.size(), 6u);
    EXPECT_EQ(h.damage_bonus_arr.size(), 5u);
    EXPECT_EQ(h.race_killer_arr.size(), 14u);
    EXPECT_EQ(h.sigil_arr.size(), 11u);
    ASSERT_EQ(h.for_effect_arr.size(), 4u);
    for (const auto& row : h.for_effect_arr) EXPECT_EQ(row.size(), 6u);
    // Entry 0 of race_killer_arr is a masked 0; the placeholders are plain.
    EXPECT_EQ(h.race_killer_arr[0], F().set_value(0));
    EXPECT_EQ(h.hp_arr[0], Masked{});
  }
}

TEST_F(NewGame, CreateHeroBySlotsAndSerials) {
  struct Case {
    int idd;
    double slots;
    std::size_t skills;
  };
  for (const Case& c : {Case{8, 20, 2}, Case{28, 30, 2}, Case{43, 40, 2}, Case{3, 999, 3}}) {
    const int before = Hero::hero_no;
    Hero().create_hero(c.idd);
    const c_hero& h = Hero::hero_arr.back();
    EXPECT_EQ(h.no, before + 1);
    EXPECT_EQ(h.idd, c.idd);
    EXPECT_EQ(V(h.max_skill_num), c.slots) << c.idd;
    EXPECT_EQ(h.skill_arr.size(), c.skills + 1);
    EXPECT_TRUE(h.new_yn);
  }
  EXPECT_TRUE(Hero::hero_new_yn);
  EXPECT_TRUE(Hero::hero_collection_arr[43]);
  // Twice the same id: two heroes, consecutive serials.
  Hero().create_hero(28);
  EXPECT_EQ(Hero::hero_arr.back().no, Hero::hero_arr[Hero::hero_arr.size() - 2].no + 1);
  EXPECT_EQ(Hero::temp_hero_arr.size(), Hero::hero_arr.size());  // a copy of the reserve
}

TEST_F(NewGame, CreateHeroWithAnUnknownIdMakesNothing) {
  const auto reserve = Hero::hero_arr;
  const int no = Hero::hero_no;
  const auto flags = Hero::hero_collection_arr;
  for (int id : {0, -1, 50, 1000}) Hero().create_hero(id);
  EXPECT_EQ(Hero::hero_arr, reserve);
  EXPECT_EQ(Hero::hero_no, no);
  EXPECT_EQ(Hero::hero_collection_arr, flags);
}

TEST_F(NewGame, TheChosenTeam) {
  // What the hero choice does with main character 4.
  Hero::main_char_idd = 4;
  make_team(4);
  Hero::hero_arr.erase(Hero::hero_arr.begin() + 1, Hero::hero_arr.begin() + 11);
  Hero::temp_hero_arr = Func::clone(Hero::team_arr);
  F().re_count_formation();
  Hero::team_arr = Func::clone(Hero::temp_hero_arr);
  ASSERT_EQ(Hero::team_arr.size(), 5u);
  EXPECT_EQ(Hero::team_arr[1].idd, 4);
  EXPECT_EQ(Hero::team_arr[4].idd, 10);
  EXPECT_EQ(Hero::hero_arr.size(), 1u);
  for (int s = 1; s <= 4; ++s) EXPECT_EQ(V(Hero::team_arr[s].atk_arr[4]), 0);  // all in row 2
  EXPECT_TRUE(Hero::hero_collection_arr[6]);  // unchosen main characters keep their flags
}

TEST(Masked, RoundTrip) {
  for (double x : {0.0, -20.0, 999.0, 0.5, 4.5, -0.05, 1e15, 2147483647.0}) EXPECT_EQ(V(F().set_value(x)), x) << x;
  // The masked form of 0 is not the all-zero placeholder.
  EXPECT_NE(F().set_value(0), Masked{});
  EXPECT_NE(F().set_value(1), F().set_value(2));
}

TEST_F(NewGame, CloneIsIndependent) {
  auto copy = Func::clone(Hero::hero_arr);
  EXPECT_EQ(copy, Hero::hero_arr);
  copy[3].for_effect_arr[1][2].atk = F().set_value(7);
  copy[3].skill_arr[1].lv = F().set_value(9);
  copy[3].hp_arr[2] = F().set_value(1.5);
  EXPECT_EQ(V(Hero::hero_arr[3].for_effect_arr[1][2].atk), 0);
  EXPECT_EQ(V(Hero::hero_arr[3].skill_arr[1].lv), 1);
  EXPECT_EQ(V(Hero::hero_arr[3].hp_arr[2]), 0);
  Hero::hero_arr[5].lv = F().set_value(3);
  EXPECT_EQ(V(copy[5].lv), 1);
  // Copied there and back, every field is kept, fractions included.
  const auto back = Func::clone(copy);
  EXPECT_EQ(back, copy);
  EXPECT_EQ(V(back[3].hp_arr[2]), 1.5);
}

}  // namespace
