// New-game stage progress, treasure degrees and bonuses, TP by the clock.
#include <cstdint>

#include "world_fixture.hpp"

using StageTest = WorldTest;

TEST_F(StageTest, NewGameOpensOnlyTheFirstStage) {
  int open = 0;
  for (int L = 1; L <= 10; ++L)
    for (int s = 1; s <= Stagee::stage_count_arr[L]; ++s) {
      const c_stage_stat& st = Stagee::stage_stat_arr[L][s];
      open += st.app_yn;
      EXPECT_FALSE(st.pass_yn);
      EXPECT_EQ(st.get_item_type, 0);
    }
  EXPECT_EQ(open, 1);
  EXPECT_TRUE(Stagee::stage_stat_arr[1][1].app_yn);
  EXPECT_EQ(Stagee::tp_now(), 100);
  EXPECT_EQ(Stagee::tp_max(), 100);
  EXPECT_EQ(Stagee::tp_full_time, 0);
  for (int L = 1; L <= 10; ++L) EXPECT_EQ(plain(*Stagee::stage_item_effect(L)), 0) << L;
  EXPECT_EQ(Stagee::stage_item_effect(0), nullptr);
  EXPECT_EQ(Stagee::stage_item_effect(11), nullptr);
}

struct TreasureCase {
  int location;
  std::vector<int> stars;  // per stage from 1
  int degree;
  double bonus;
};

class TreasureTest : public WorldTest, public ::testing::WithParamInterface<TreasureCase> {};

TEST_P(TreasureTest, DegreeAndBonusFollowTheStars) {
  const TreasureCase& c = GetParam();
  for (size_t s = 0; s < c.stars.size(); ++s) Stagee::stage_stat_arr[c.location][s + 1].get_item_type = c.stars[s];
  EXPECT_EQ(Stagee::perfect_degree(c.location), c.degree);
  EXPECT_EQ(Stagee::treasure_bonus(c.location), c.bonus);
  Stagee::count_stage_item_effect(c.location);
  EXPECT_EQ(plain(*Stagee::stage_item_effect(c.location)), c.bonus);
}

INSTANTIATE_TEST_SUITE_P(WorkedExamples, TreasureTest,
                         ::testing::Values(TreasureCase{1, {1}, 7, 7},                    // one star in location 1
                                           TreasureCase{7, {1}, 4, 0},                    // num 10, 8 stages
                                           TreasureCase{3, {3, 3, 3}, 50, 8},             // 7.5 rounds up
                                           TreasureCase{5, {3, 3}, 29, 14},               // just below 14.5
                                           TreasureCase{5, {3, 3, 3, 3}, 57, 28},         // just below 28.5
                                           TreasureCase{2, {3, 3, 3, 3, 3, 3}, 100, 20},  // every star: full num
                                           TreasureCase{10, {3, 3, 3, 3, 3, 3, 3, 3}, 100, 100},
                                           TreasureCase{4, {}, 0, 0}));

class TpTest : public WorldTest {
protected:
  static constexpr std::int64_t kMin = 60000;
  static double now() { return static_cast<double>(plat::Clock::wall_ms()); }
};

TEST_F(TpTest, PayingAtFullTpStartsTheCountdown) {
  ASSERT_TRUE(Stagee::pay_tp(5));
  EXPECT_EQ(Stagee::tp_now(), 95);
  EXPECT_EQ(Stagee::tp_full_time, now() + 5 * kMin);
  EXPECT_EQ(Stagee::recount_tp(), 5 * kMin);
  EXPECT_EQ(Stagee::tp_now(), 95);
  plat::Clock::advance(kMin);  // one point back a minute
  Stagee::recount_tp();
  EXPECT_EQ(Stagee::tp_now(), 96);
  plat::Clock::advance(kMin / 2);
  Stagee::recount_tp();
  EXPECT_EQ(Stagee::tp_now(), 96);  // a started minute still counts as missing
  ASSERT_TRUE(Stagee::pay_tp(6));   // paying while it regenerates moves the full time on
  EXPECT_EQ(Stagee::tp_now(), 90);
  Stagee::recount_tp();
  EXPECT_EQ(Stagee::tp_now(), 90);
  plat::Clock::advance(10 * kMin);
  EXPECT_EQ(Stagee::recount_tp(), 0);
  EXPECT_EQ(Stagee::tp_now(), 100);
  EXPECT_EQ(Stagee::tp_full_time, 0);
}

TEST_F(TpTest, CostEqualToTpIsAllowedAndShortTpIsRefused) {
  Stagee::now_tp = masked(7);
  Stagee::tp_full_time = now() + 93 * kMin;
  EXPECT_FALSE(Stagee::pay_tp(8));
  EXPECT_EQ(Stagee::tp_now(), 7);
  EXPECT_TRUE(Stagee::pay_tp(7));
  EXPECT_EQ(Stagee::tp_now(), 0);
  EXPECT_EQ(Stagee::tp_full_time, now() + 100 * kMin);
  EXPECT_FALSE(Stagee::pay_tp(-1));
}

TEST_F(TpTest, MissingPointsAreStartedMinutes) {
  struct {
    double left;
    int tp;
  } cases[] = {{90500, 98}, {59500, 99}, {60000, 99}, {60001, 98}, {1, 99}, {100 * 60000.0, 0}};
  for (auto c : cases) {
    Stagee::now_tp = masked(0);
    Stagee::tp_full_time = now() + c.left;
    EXPECT_EQ(Stagee::recount_tp(), c.left);
    EXPECT_EQ(Stagee::tp_now(), c.tp) << c.left;
  }
}

TEST_F(TpTest, RaisedCeilingRaisesTpAtTheNextCount) {
  Stagee::pay_tp(20);
  Stagee::max_tp = masked(115);
  Stagee::recount_tp();
  EXPECT_EQ(Stagee::tp_now(), 95);
  // At full TP the next count fills to the new ceiling.
  plat::Clock::advance(20 * kMin);
  Stagee::recount_tp();
  Stagee::max_tp = masked(130);
  Stagee::recount_tp();
  EXPECT_EQ(Stagee::tp_now(), 130);  // no countdown running: TP fills to the new ceiling
}

TEST_F(TpTest, ClockSetBackNeverTakesTpAwayOrBelowZero) {
  Stagee::pay_tp(30);
  plat::Clock::advance(10 * kMin);
  Stagee::recount_tp();
  ASSERT_EQ(Stagee::tp_now(), 80);
  plat::Clock::shift_wall(-5LL * 365 * 24 * 60 * kMin);  // five years back
  double left = Stagee::recount_tp();
  EXPECT_EQ(Stagee::tp_now(), 80);
  EXPECT_EQ(left, 20 * kMin);  // the countdown is pulled back to what was missing
  plat::Clock::advance(20 * kMin);
  Stagee::recount_tp();
  EXPECT_EQ(Stagee::tp_now(), 100);

  // From empty TP, a clock far back cannot wrap or go negative either.
  Stagee::now_tp = masked(0);
  Stagee::tp_full_time = now() + 100 * kMin;
  plat::Clock::shift_wall(-(INT64_C(1) << 50));
  Stagee::recount_tp();
  EXPECT_EQ(Stagee::tp_now(), 0);
  EXPECT_LE(Stagee::tp_full_time - now(), 100.0 * kMin);
  // A clock set forward fills TP.
  plat::Clock::shift_wall(INT64_C(1) << 52);
  Stagee::recount_tp();
  EXPECT_EQ(Stagee::tp_now(), 100);
}

TEST_F(TpTest, FullTimeAlreadyPastCountsAsFullWhenPaying) {
  Stagee::now_tp = masked(50);
  Stagee::tp_full_time = now() - 1000;  // passed, not yet counted
  ASSERT_TRUE(Stagee::pay_tp(10));
  Stagee::recount_tp();
  EXPECT_EQ(Stagee::tp_now(), 90);
}
