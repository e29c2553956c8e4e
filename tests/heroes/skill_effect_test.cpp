// Skill effects on a hero: one field per kind, add then remove for every skill, the weapon gate, damaged input.
#include <cmath>
#include <limits>

#include "hero_fixture.hpp"

namespace {

using SkillEffect = HeroTest;

struct KindCase {
  int skill;
  int level;
  int weapon;  // serial worn (its category is the serial), 0 none
  std::vector<std::pair<std::string, double>> change;
};

// One skill per kind (two where sub-kinds pick different fields): the only
// fields that add mode changes on a reserve hero, and by how much.
const KindCase kKindCases[] = {
    {1, 1, 0, {}},
    {8, 1, 0, {}},
    {10, 2, 1, {{"atk_arr[2]", 2}}},
    {17, 1, 2, {{"atk_arr[2]", 2}}},
    {22, 1, 1, {{"atk_arr[3]", 10}}},
    {36, 4, 0, {{"def_arr[2]", 4}}},
    {28, 2, 0, {{"hp_arr[2]", 10}}},
    {44, 3, 0, {{"hp_arr[3]", 1.5}}},
    {51, 1, 0, {{"spd_arr[3]", 1.5}}},
    {100, 1, 0, {{"for_effect_arr[1][0].atk", 10}, {"for_effect_arr[1][0].def", -10}}},
    {106, 2, 0, {{"for_effect_arr[3][4].heal_rate", 1}}},
    {101, 1, 0, {{"for_effect_arr[2][1].heal_point", 5}}},
    {109, 2, 0, {{"att_arr[3]", 6}}},
    {135, 1, 0, {{"resi_att_arr[1]", 6}}},
    {153, 2, 0, {{"resi_stat_arr[5]", 6}}},
    {165, 2, 0, {{"self_heal_arr[2]", 10}}},
    {168, 1, 0, {{"self_heal_arr[3]", 0.4}}},
    {171, 2, 0, {{"heal_arr[2]", 12}}},
    {172, 3, 0, {{"heal_arr[3]", 0.3}}},
    {175, 2, 0, {{"hit_arr[2]", 0.6}}},
    {179, 1, 0, {{"dodge_arr[2]", 0.5}}},
    {180, 1, 0, {{"coin_chance", 1.5}}},
    {181, 2, 0, {{"arms_chance", 3}}},
    {183, 1, 0, {{"exp_bonus", 2}}},
    {185, 2, 0, {{"sexp_chance", 2}}},
    {190, 1, 0, {{"damage_bonus_arr[2]", 3}}},
    {192, 1, 0, {{"cri_hit_rate_arr[2]", 0.6}}},
    {196, 2, 0, {{"super_cri_hit_rate_arr[2]", 1.2}}},
    {203, 2, 0, {{"race_killer_arr[9]", 4}}},
    {207, 1, 0, {{"injure_debuff_arr[2]", 0.9}}},
    {210, 3, 0, {{"injure_none_arr[2]", 0.45}}},
    {211, 2, 0, {{"undead", 1}}},
    {212, 1, 0, {{"monster_info_yn", 1}}},
    {213, 1, 0, {}},  // kind 26 holds num 0: it gives no ability points
    {216, 2, 0, {{"multi_atk", 3}}},
    {218, 1, 0, {{"twice_active", 0.4}}},
    {220, 3, 0, {{"counter_atk", 0.6}}},
    {223, 1, 0, {{"devourer", 1}}},
    {224, 1, 0, {{"max_skill_num", 979}}},
    {229, 1, 0, {{"sigil_arr[7]", 15}}},
    {232, 2, 0, {{"time_power", 0.6}}},
};

TEST_F(SkillEffect, EachKindChangesItsOwnField) {
  for (const KindCase& c : kKindCases) {
    SCOPED_TRACE(c.skill);
    const int h = lone_reserve_hero(8);  // star 1: 20 slots
    Hero::temp_hero_arr[h].weapon = c.weapon;
    const c_hero before = Hero::temp_hero_arr[h];
    F().add_new_skill(h, c.skill, c.level);
    const auto got = changes(before, Hero::temp_hero_arr[h]);
    ASSERT_EQ(got.size(), c.change.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].first, c.change[i].first);
      EXPECT_NEAR(got[i].second, c.change[i].second, 1e-12);
    }
  }
}

// For every skill of the catalogue, on a team hero wearing a weapon of the
// skill's category: add mode changes the hero (unless the kind only grants a
// permission or the amount is 0) and remove mode restores the whole team
// exactly, the formation layer included.
TEST_F(SkillEffect, AddThenRemoveRestoresTheTeamForEverySkill) {
  make_team(1);
  set_rows(1, 2, 3, 1);
  const int slot = 2;  // hero 8, a star-1 recruit with 20 slots
  for (int id = 1; id <= 233; ++id) {
    SCOPED_TRACE(id);
    const c_base_skill& row = *Skill::row(id);
    Hero::team_arr[slot].weapon = (row.sortt_1 >= 3 && row.sortt_1 <= 5) ? row.sortt_3 : 4;
    const auto team = Hero::team_arr;
    const int level = row.sort_own == 0 ? 3 : 1;

    Hero::temp_hero_arr = Func::clone(Hero::team_arr);
    F().add_new_skill(slot, id, level);
    const bool inert = row.sortt_1 <= 2 || row.sortt_1 == 26;  // permissions; 213 holds 0
    if (!inert) { EXPECT_FALSE(changes(team[slot], Hero::temp_hero_arr[slot]).empty()); }
    F().count_skill_abi(2, slot, id, level);
    auto& list = Hero::temp_hero_arr[slot].skill_arr;
    for (std::size_t i = 1; i < list.size(); ++i)
      if (list[i].idd == id) {
        list.erase(list.begin() + static_cast<long>(i));
        break;
      }
    for (int s = 1; s <= 4; ++s) EXPECT_EQ(Hero::temp_hero_arr[s], team[s]) << "slot " << s;
    Hero::team_arr = team;
  }
}

TEST_F(SkillEffect, LevelChangeIsRemoveThenAdd) {
  const int h = lone_reserve_hero(8);
  F().add_new_skill(h, 36, 4);
  EXPECT_EQ(V(Hero::temp_hero_arr[h].def_arr[2]), 4);
  F().count_skill_abi(2, h, 36, 4);
  for (auto& s : Hero::temp_hero_arr[h].skill_arr)
    if (s.idd == 36) {
      s.lv = F().set_value(5);
      s.num = F().set_value(5);
    }
  F().count_skill_abi(1, h, 36, 5);
  EXPECT_EQ(V(Hero::temp_hero_arr[h].def_arr[2]), 5);
}

TEST_F(SkillEffect, LevelArgumentIsIgnored) {
  for (int level : {0, 1, 10}) {
    const int h = lone_reserve_hero(8);
    F().add_new_skill(h, 220, 3);
    const double before = V(Hero::temp_hero_arr[h].counter_atk);
    F().count_skill_abi(1, h, 220, level);
    EXPECT_NEAR(V(Hero::temp_hero_arr[h].counter_atk) - before, 0.6, 1e-12) << level;
  }
}

TEST_F(SkillEffect, WeaponGate) {
  struct Case {
    int weapon;
    double gain;
  };
  // none; category 2; category 1; a serial nobody owns; a weapon whose
  // catalogue row does not exist.
  const Case cases[] = {{0, 0}, {2, 0}, {1, 2}, {42, 0}, {7, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weapon);
    const int h = lone_reserve_hero(8);
    Hero::temp_hero_arr[h].weapon = c.weapon;
    F().add_new_skill(h, 10, 2);
    EXPECT_EQ(V(Hero::temp_hero_arr[h].atk_arr[2]), c.gain);
  }
}

TEST_F(SkillEffect, SlotSkillSetsAndResetsByStar) {
  const int h = lone_reserve_hero(28);  // star 2
  Hero::temp_hero_arr[h].max_skill_num = F().set_value(35);
  F().add_new_skill(h, 224, 1);
  EXPECT_EQ(V(Hero::temp_hero_arr[h].max_skill_num), 999);
  F().count_skill_abi(2, h, 224, 1);
  EXPECT_EQ(V(Hero::temp_hero_arr[h].max_skill_num), 30);
  // Removal leaves every skill even if they no longer fit: free slots may go
  // below zero and the boards cope with it.
  EXPECT_EQ(Hero::temp_hero_arr[h].skill_arr.size(), 4u);
}

TEST_F(SkillEffect, FlagsFollowAddAndRemove) {
  const int h = lone_reserve_hero(8);
  F().add_new_skill(h, 212, 1);
  F().add_new_skill(h, 223, 1);
  EXPECT_TRUE(Hero::temp_hero_arr[h].monster_info_yn);
  EXPECT_TRUE(Hero::temp_hero_arr[h].devourer);
  F().count_skill_abi(2, h, 212, 1);
  F().count_skill_abi(2, h, 223, 1);
  EXPECT_FALSE(Hero::temp_hero_arr[h].monster_info_yn);
  EXPECT_FALSE(Hero::temp_hero_arr[h].devourer);
}

TEST_F(SkillEffect, FractionsSurviveInMaskedIntFields) {
  const int h = lone_reserve_hero(8);
  for (int i = 0; i < 3; ++i) F().add_new_skill(h, 180, 1);
  const auto copy = Func::clone(Hero::temp_hero_arr);
  EXPECT_EQ(V(copy[h].coin_chance), 4.5);
  const int g = lone_reserve_hero(8);
  F().add_new_skill(g, 44, 3);
  EXPECT_EQ(V(Hero::temp_hero_arr[g].hp_arr[3]), 1.5);
}

// Damaged or impossible calls change nothing and never crash.
TEST_F(SkillEffect, UnknownInputsChangeNothing) {
  const int h = lone_reserve_hero(8);
  Hero::temp_hero_arr[h].weapon = 1;
  const auto before = Hero::temp_hero_arr;
  for (int id : {0, -3, 234, 9999}) {
    F().count_skill_abi(1, h, id, 1);
    F().add_new_skill(h, id, 1);
  }
  for (int idx : {0, -1, 2, 500}) {
    F().count_skill_abi(1, idx, 36, 1);
    F().add_new_skill(idx, 36, 1);
    F().judge_lv_up(idx);
    F().adj_skill_order(idx);
  }
  F().count_skill_abi(1, h, 36, 1);  // the hero holds no entry of skill 36
  EXPECT_EQ(Hero::temp_hero_arr, before);

  // An entry whose level is not a number (damaged save): no field changes.
  c_skill bad;
  bad.idd = 10;
  bad.lv = F().set_value(std::numeric_limits<double>::quiet_NaN());
  bad.num = F().set_value(0);
  Hero::temp_hero_arr[h].skill_arr.push_back(bad);
  const c_hero with_bad = Hero::temp_hero_arr[h];
  F().count_skill_abi(1, h, 10, 1);
  F().count_skill_abi(2, h, 10, 1);
  EXPECT_TRUE(changes(with_bad, Hero::temp_hero_arr[h]).empty());

  // A hero record with short lists (damaged save) is left alone.
  c_hero thin;
  thin.no = 77;
  thin.skill_arr = {c_skill{}, c_skill{36, F().set_value(1), F().set_value(1)}};
  Hero::temp_hero_arr.push_back(thin);
  const int t = static_cast<int>(Hero::temp_hero_arr.size()) - 1;
  F().count_skill_abi(1, t, 36, 1);
  F().add_new_skill(t, 100, 1);
  F().judge_lv_up(t);
  EXPECT_EQ(Hero::temp_hero_arr[t].def_arr.size(), 0u);
}

}  // namespace
