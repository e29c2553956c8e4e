// Rounding, conversion and the random source: the helpers every rule uses.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "platform/clock.hpp"
#include "platform/numbers.hpp"
#include "platform/random.hpp"

// Checks the rounding and conversion helpers, the seeded random source and the switchable clock at
// the edges of their ranges. The random source and the clock are reached through static calls, so
// their state outlives a test: both random tests seed before they roll, and the clock test ends by
// going back to real time.
TEST(Numbers, RoundsHalvesUpward) {
  struct Case {
    double in, out;
  };
  // -2.5 gives -2, not the -3 of std::round: a half goes towards plus infinity, not away from
  // zero.
  for (auto c : {Case{2.5, 3}, Case{-2.5, -2}, Case{-2.6, -3}, Case{0.49999, 0}, Case{-0.5, 0}, Case{201.0, 201}})
    EXPECT_EQ(plat::round_half_up(c.in), c.out) << c.in;
}

TEST(Numbers, ConversionToIntIsDefinedForAnyValue) {
  EXPECT_EQ(plat::to_int(std::nan("")), 0);
  // A plain cast of a double outside int's range is undefined behaviour, so the helper clamps.
  EXPECT_EQ(plat::to_int(1e300), INT_MAX);
  EXPECT_EQ(plat::to_int(-1e300), INT_MIN);
  EXPECT_EQ(plat::to_int(std::numeric_limits<double>::infinity()), INT_MAX);
  EXPECT_EQ(plat::to_int(-7.9), -7);
  // The 64-bit form: the ends of its range, exactly at the edge too
  // (2^63 itself is one past LLONG_MAX).
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(plat::to_long_long(std::nan("")), 0);
  EXPECT_EQ(plat::to_long_long(inf), LLONG_MAX);
  EXPECT_EQ(plat::to_long_long(-inf), LLONG_MIN);
  EXPECT_EQ(plat::to_long_long(0x1p63), LLONG_MAX);
  EXPECT_EQ(plat::to_long_long(-0x1p63), LLONG_MIN);
  EXPECT_EQ(plat::to_long_long(0x1p62), 1LL << 62);
  EXPECT_EQ(plat::to_long_long(-1e308), LLONG_MIN);
  EXPECT_EQ(plat::to_long_long(-7.9), -7);
  EXPECT_EQ(plat::div(5, 2), 2.5);
  EXPECT_EQ(plat::div(5, 0), 0.0);
}

TEST(Random, RollStaysWithinOneToN) {
  plat::Random::seed(42);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int r = plat::Random::roll(6);
    ASSERT_GE(r, 1);
    ASSERT_LE(r, 6);
    seen.insert(r);
  }
  // With the seed fixed, seeing all six faces does not depend on luck.
  EXPECT_EQ(seen.size(), 6u);
  EXPECT_EQ(plat::Random::roll(0), 1);
  EXPECT_EQ(plat::Random::roll(1), 1);
  for (int i = 0; i < 1000; ++i) {
    double u = plat::Random::unit();
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
  }
}

TEST(Random, SameSeedReplaysTheSameRolls) {
  plat::Random::seed(7);
  std::vector<int> a, b;
  for (int i = 0; i < 50; ++i) a.push_back(plat::Random::roll(100));
  plat::Random::seed(7);
  for (int i = 0; i < 50; ++i) b.push_back(plat::Random::roll(100));
  EXPECT_EQ(a, b);
}

TEST(Clock, FakeClockMovesOnlyWhenAdvanced) {
  plat::Clock::use_fake(1000);
  EXPECT_EQ(plat::Clock::now_ms(), 0);
  EXPECT_EQ(plat::Clock::wall_ms(), 1000);
  plat::Clock::advance(42);
  plat::Clock::advance(-5);  // time never goes back
  EXPECT_EQ(plat::Clock::now_ms(), 42);
  plat::Clock::shift_wall(-500);
  // 1000 + 42 - 500 = 542: advance moves both clocks, shift_wall the wall clock alone.
  EXPECT_EQ(plat::Clock::wall_ms(), 542);
  EXPECT_EQ(plat::Clock::now_ms(), 42);
  plat::Clock::use_real();
}
