// The click guard of a tap handler: refused while busy, open again on every way out, shut on request.
#include <gtest/gtest.h>

#include "ui/tap_guard.hpp"

namespace {

// A handler in the usual form: it may leave early, and may leave the guard shut.
struct Handler {
  bool check_open_yn = true;
  bool open_inside = true;  // the flag as the handler's body saw it
  int runs = 0;

  void tap(bool leave_early, bool keep_shut) {
    Tap_guard guard(check_open_yn);
    if (!guard) return;
    ++runs;
    open_inside = check_open_yn;
    if (leave_early) return;
    if (keep_shut) guard.keep_closed();
  }
};

TEST(Tap_guard, ShutWhileTheHandlerRunsAndOpenAfterEveryWayOut) {
  for (bool early : {false, true}) {
    Handler h;
    h.tap(early, false);
    EXPECT_EQ(h.runs, 1);
    EXPECT_FALSE(h.open_inside);
    EXPECT_TRUE(h.check_open_yn) << "early " << early;
  }
}

TEST(Tap_guard, BusyHandlerRefusesAndLeavesTheFlagAlone) {
  Handler h;
  h.check_open_yn = false;
  h.tap(false, false);
  EXPECT_EQ(h.runs, 0);
  EXPECT_FALSE(h.check_open_yn) << "a refused tap must not open a guard that other work holds shut";
}

TEST(Tap_guard, KeptShutUntilTheLongerWorkOpensItAgain) {
  Handler h;
  h.tap(false, true);
  EXPECT_FALSE(h.check_open_yn);
  h.tap(false, false);
  EXPECT_EQ(h.runs, 1) << "a tap while the work goes on is ignored";
  h.check_open_yn = true;  // the work ends
  h.tap(false, false);
  EXPECT_EQ(h.runs, 2);
  EXPECT_TRUE(h.check_open_yn);
}

}  // namespace
