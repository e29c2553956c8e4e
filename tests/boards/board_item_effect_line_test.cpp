// The effect line of a passive skill: rounding of the value and the forms of the skill, item, collection and draw
// boards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boards/effect_line.hpp"
#include "localisation/lang.hpp"
#include "records/c_base_skill.hpp"

namespace {

// Checks the exact strings Effect_line builds from a c_base_skill. skill() fills the four fields
// the cases vary, and each test feeds such records to the builder of one board form. In the forms
// that follow the sign, app_plus_yn 1 gives "+", 2 gives "-" and 0 gives none; app_count 2 appends
// "%". sort_own 0 yields a per-level text and 1 a fixed value. The expected strings contain the
// Lang labels, so SetUp assigns those before each test.
c_base_skill skill(int sort_own, int plus, int count, double num) {
  c_base_skill s;
  s.sort_own = sort_own;
  s.app_plus_yn = plus;
  s.app_count = count;
  s.num = num;
  return s;
}

struct Effect_line_test : ::testing::Test {
  void SetUp() override {
    Lang::text_effect = "Effect";
    Lang::text_skill_lv = "Lv";
  }
};

TEST_F(Effect_line_test, ValuesRoundToOneDecimalHalvesUpInShortestForm) {
  // 3 * 0.3 comes out just under 0.9 in a double, and 0.15 is stored slightly below its decimal
  // value, yet both must read as if exact. Whole results drop the ".0", so 0.04 gives "0".
  const std::pair<double, const char*> cases[] = {
      {0.05, "0.1"}, {0.15, "0.2"},    {0.3, "0.3"}, {1.5, "1.5"}, {2, "2"},
      {0.9, "0.9"},  {3 * 0.3, "0.9"}, {0.04, "0"},  {10, "10"},   {0.25, "0.3"},
  };
  for (auto [v, want] : cases) EXPECT_EQ(Effect_line::value_text(v), want) << v;
}

TEST_F(Effect_line_test, ItemBoardFormAlwaysPlusAndOnlyForLevelledSkills) {
  // Sign 0 here, and 2 in the next case, still print "+": this form ignores app_plus_yn.
  EXPECT_EQ(Effect_line::item_board_line(skill(0, 0, 2, 0.05)), "Effect: +(Lv x 0.1)%");
  EXPECT_EQ(Effect_line::item_board_line(skill(0, 2, 2, 0.15)), "Effect: +(Lv x 0.2)%");
  EXPECT_EQ(Effect_line::item_board_line(skill(0, 1, 1, 5)), "Effect: +(Lv x 5)");
  EXPECT_EQ(Effect_line::item_board_line(skill(1, 1, 2, 10)), "");
}

TEST_F(Effect_line_test, CollectionFormFollowsSignAndKind) {
  EXPECT_EQ(Effect_line::collection_line(skill(0, 1, 2, 0.3)), "Effect: +(Lv x 0.3)%");
  EXPECT_EQ(Effect_line::collection_line(skill(0, 0, 2, 0.05)), "Effect: (Lv x 0.1)%");
  EXPECT_EQ(Effect_line::collection_line(skill(0, 2, 1, 1)), "Effect: -(Lv x 1)");
  // A fixed skill shows its bare value, without Lv or brackets; with a value of 0 it has no line.
  EXPECT_EQ(Effect_line::collection_line(skill(1, 1, 2, 10)), "Effect: +10%");
  EXPECT_EQ(Effect_line::collection_line(skill(1, 0, 0, 0)), "");
}

TEST_F(Effect_line_test, SkillBoardFormShowsTheLevelsValueAndTheNextLevel) {
  const c_base_skill s = skill(0, 1, 2, 0.3);
  // Level 3 gives 3 x 0.3 = 0.9, and the next line uses level 4: 4 x 0.3 = 1.2. At level 10 the
  // next line is empty, as it is for a fixed skill at any level tried here.
  EXPECT_EQ(Effect_line::skill_board_line(s, 3), "Effect: +0.9%");
  EXPECT_EQ(Effect_line::next_level_line(s, 3), "Next: +1.2%");
  EXPECT_EQ(Effect_line::next_level_line(s, 10), "");
  EXPECT_EQ(Effect_line::skill_board_line(skill(1, 1, 2, 10), 1), "Effect: +10%");
  EXPECT_EQ(Effect_line::next_level_line(skill(1, 1, 2, 10), 1), "");
  EXPECT_EQ(Effect_line::skill_board_line(skill(1, 0, 0, 0), 1), "");
  EXPECT_EQ(Effect_line::skill_board_line(skill(0, 2, 1, 1), 4), "Effect: -4");
}

TEST_F(Effect_line_test, DrawOverlayFormHasNoBracketsAndTheValueUnrounded) {
  struct Case {
    int sort_own, app_plus_yn, app_count;
    double num;
    std::string line;
  };
  const std::vector<Case> cases{
      {1, 1, 2, 10, "Effect: +10%"},
      {0, 1, 2, 0.5, "Effect: +Lv x 0.5%"},
      {0, 2, 1, 0.05, "Effect: -Lv x 0.05"},
      {0, 0, 1, 1.5, "Effect: Lv x 1.5"},
      {1, 2, 1, 3, "Effect: -3"},
      {1, 0, 2, 0.25, "Effect: 0.25%"},
      {1, 1, 2, 0, ""},  // a fixed skill of 0 has no line
      {0, 1, 2, 0, "Effect: +Lv x 0%"},
  };
  // The failure message prints only num, which is 0 in two rows; the compared strings tell those
  // apart.
  for (const Case& c : cases)
    EXPECT_EQ(Effect_line::draw_line(skill(c.sort_own, c.app_plus_yn, c.app_count, c.num)), c.line) << c.num;
  EXPECT_EQ(Effect_line::exact_text(0.05), "0.05");
  EXPECT_EQ(Effect_line::exact_text(10), "10");
  EXPECT_EQ(Effect_line::exact_text(0.125), "0.125");  // never rounded
  // 0.125 is 1.25 tenths, which rounds down to 1.
  EXPECT_EQ(Effect_line::value_text(0.125), "0.1");    // where the other boards round
}

}  // namespace
