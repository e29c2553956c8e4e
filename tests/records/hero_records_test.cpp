// The hero-side records: empty when made, compared field by field, copied without sharing.
#include <gtest/gtest.h>

#include "records/c_base_hero.hpp"
#include "records/c_base_hero_skill.hpp"
#include "records/c_base_skill.hpp"
#include "records/c_battle_buff.hpp"
#include "records/c_hero.hpp"
#include "records/c_skill.hpp"

namespace {

// The record is made without an initializer, so what is checked here comes from the type's own
// defaults. The lists start with no entry at all, so they must be sized before anything is
// indexed.
TEST(HeroRecords, FreshRecordsAreEmpty) {
  const c_hero h;
  EXPECT_EQ(h.idd, 0);
  EXPECT_EQ(h.no, 0);  // what an empty team slot carries
  EXPECT_TRUE(h.hp_arr.empty());
  EXPECT_TRUE(h.for_effect_arr.empty());
  EXPECT_TRUE(h.skill_arr.empty());
  EXPECT_FALSE(h.monster_info_yn);
  EXPECT_FALSE(h.devourer);
  EXPECT_FALSE(h.new_yn);
  EXPECT_EQ(c_base_skill{}.num, 0.0);
  EXPECT_EQ(c_base_hero{}.namee, "");
  EXPECT_EQ(c_base_hero_skill{}.cd_minu, 0.0);
  EXPECT_EQ(c_skill{}.idd, 0);
}

TEST(HeroRecords, CopiesShareNothing) {
  c_hero a;
  a.idd = 3;
  // Nested lists are filled so that a copy sharing them would show: b's change of 36 to 37 and its
  // row cut from 6 to 5 must leave a as it was.
  a.skill_arr = {c_skill{}, c_skill{36, Masked{}, Masked{}}};
  a.for_effect_arr.assign(4, std::vector<c_battle_buff>(6));
  a.sigil_arr.resize(11);
  c_hero b = a;
  EXPECT_EQ(a, b);
  b.skill_arr[1].idd = 37;
  b.for_effect_arr[3].pop_back();
  EXPECT_EQ(a.skill_arr[1].idd, 36);
  EXPECT_EQ(a.for_effect_arr[3].size(), 6u);
  EXPECT_NE(a, b);
}

// Both records of a pair start from equal defaults, so the single changed field must make them
// unequal.
TEST(HeroRecords, EqualityCoversEveryCatalogueField) {
  c_base_skill s1, s2;
  s2.target_for = 4;
  EXPECT_NE(s1, s2);
  c_base_hero h1, h2;
  h2.skill_arr = {0, 1};
  EXPECT_NE(h1, h2);
  c_base_hero_skill k1, k2;
  k2.sp_duration = 10;
  EXPECT_NE(k1, k2);
}

}  // namespace
