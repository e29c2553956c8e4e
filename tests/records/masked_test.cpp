// Masking on the records floor alone: the world data masks its numbers without the hero rules.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "records/masked.hpp"

namespace {

TEST(MaskedNumbers, EveryFiniteValueComesBackExactly) {
  for (double x : {0.0, -0.0, -20.0, 999.0, 0.5, 4.5, -0.05, 1e15, 2147483647.0, -2147483648.0,
                   std::numeric_limits<double>::min(), std::numeric_limits<double>::max()}) {
    const double back = unmask_value(mask_value(x));
    EXPECT_EQ(back, x) << x;
    EXPECT_EQ(std::signbit(back), std::signbit(x)) << x;
  }
}

TEST(MaskedNumbers, DifferentValuesHaveDifferentForms) {
  EXPECT_NE(mask_value(0), Masked{}) << "the masked 0 is not the all-zero placeholder";
  EXPECT_NE(mask_value(1), mask_value(2));
  EXPECT_EQ(mask_value(7.25), mask_value(7.25));
  EXPECT_TRUE(std::isfinite(unmask_value(Masked{}))) << "a default Masked reads as some finite number";
}

}  // namespace
