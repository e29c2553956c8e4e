// Timers under the fake clock: order, cancelling, owners, repeats, and the
// frame loop's clock steps.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/app.hpp"
#include "platform/clock.hpp"
#include "platform/timers.hpp"

using namespace plat;

namespace {
// Timers live in one static list, so the fixture empties it on both sides of a test; a timer left
// behind would otherwise fire in the next one. The real clock comes back last.
struct FakeTime : ::testing::Test {
  void SetUp() override {
    Clock::use_fake();
    Timers::clear();
  }
  void TearDown() override {
    Timers::clear();
    Clock::use_real();
  }
  // Jumps the clock once and then makes a single pass, so a large ms stands for one late frame,
  // not for many small ones.
  void pass_ms(std::int64_t ms) {
    Clock::advance(ms);
    Timers::run_due();
  }
};
}  // namespace

TEST_F(FakeTime, TimersFireByDeadlineThenCreation) {
  std::vector<std::string> fired;
  Timers::once(100, [&] { fired.push_back("a100"); });
  Timers::once(50, [&] { fired.push_back("b50"); });
  Timers::once(100, [&] { fired.push_back("c100"); });
  Timers::once(0, [&] { fired.push_back("d0"); });
  Timers::once(101, [&] { fired.push_back("e101"); });
  // At 99 ms only the 0 and 50 ms timers are due, sorted by deadline although they were made
  // later. One more millisecond releases both 100 ms timers in creation order and still holds back
  // e101.
  pass_ms(99);
  EXPECT_EQ(fired, (std::vector<std::string>{"d0", "b50"}));
  pass_ms(1);
  EXPECT_EQ(fired, (std::vector<std::string>{"d0", "b50", "a100", "c100"}));
  pass_ms(1000);
  EXPECT_EQ(fired.back(), "e101");
  EXPECT_EQ(Timers::count(), 0u);
}

TEST_F(FakeTime, ACancelledTimerNeverFiresEvenInTheSamePass) {
  int fired = 0;
  TimerId second = 0;
  // second is captured by reference because its id exists only after the next statement. Both
  // timers are due in the one pass at 20 ms, and the earlier made one runs first.
  Timers::once(10, [&] { Timers::cancel(second); });
  second = Timers::once(10, [&] { ++fired; });
  pass_ms(20);
  EXPECT_EQ(fired, 0);
}

TEST_F(FakeTime, ATimerWhoseOwnerIsGoneNeverFires) {
  int fired = 0;
  auto owner = std::make_shared<int>(1);
  Timers::once(
      10, [&] { ++fired; }, owner);
  Timers::once(
      10, [&] { ++fired; }, std::make_shared<int>(2));  // owner gone at once
  // Adds 10 instead of 1, so the total also tells which timers ran: any fired by an owned one
  // would make it 11 or 12.
  Timers::once(10, [&] { fired += 10; });               // no owner: always fires
  owner.reset();
  pass_ms(10);
  EXPECT_EQ(fired, 10);
}

TEST_F(FakeTime, TimerSetCancelsItsTimersWhenItGoes) {
  int fired = 0;
  {
    TimerSet set;
    set.once(10, [&] { ++fired; });
    set.repeat(5, [&] { ++fired; });
    EXPECT_EQ(set.pending(), 2u);
  }
  pass_ms(100);
  EXPECT_EQ(fired, 0);
}

TEST_F(FakeTime, RepeatsKeepTheirBeatAndCount) {
  std::vector<std::int64_t> at;
  Timers::repeat(
      100, [&] { at.push_back(Clock::now_ms()); }, 3);
  // Passes fall on multiples of 42, so beat 100 is seen at 126, 200 at 210 and 300 at 336.
  // Counting each beat from the last firing would give 126, 252 and 378.
  for (int i = 0; i < 10; ++i) pass_ms(42);  // late passes: beats stay on 100, 200, 300
  ASSERT_EQ(at.size(), 3u);
  EXPECT_EQ(at[0], 126);
  EXPECT_EQ(at[1], 210);
  EXPECT_EQ(at[2], 336);
  // Catching up: a pass late by two beats fires both.
  int beats = 0;
  const TimerId id = Timers::repeat(10, [&] { ++beats; });
  // The clock stands at 420 here, so the beats are due at 430 and 440; the pass at 445 is too
  // early for 450.
  pass_ms(25);
  EXPECT_EQ(beats, 2);
  Timers::cancel(id);
  EXPECT_FALSE(Timers::pending(id));
}

TEST_F(FakeTime, ATimerMadeWhileFiringWaitsForTheNextPass) {
  std::vector<std::string> fired;
  Timers::once(10, [&] {
    fired.push_back("outer");
    Timers::once(0, [&] { fired.push_back("inner"); });
  });
  pass_ms(10);
  EXPECT_EQ(fired, (std::vector<std::string>{"outer"}));
  Timers::run_due();
  EXPECT_EQ(fired, (std::vector<std::string>{"outer", "inner"}));
}

TEST(FrameClock, TwentyFourFakeFramesAreOneSecond) {
  AppOptions o;
  o.headless = true;
  o.fake_clock = true;
  App app(o);
  ASSERT_TRUE(app.init());
  std::vector<std::int64_t> seen;
  Timers::once(1000, [&] { seen.push_back(app.frame_count()); });
  // A frame runs its timers before the clock reaches the next frame's time, so frame 1 runs at 0
  // and the 24th step only leaves the clock at 1000.
  for (int i = 0; i < 24; ++i) app.step_frame();
  EXPECT_EQ(Clock::now_ms(), 1000);
  EXPECT_TRUE(seen.empty()) << "the 1000 ms timer fires in frame 25, at time 1000";
  app.step_frame();
  EXPECT_EQ(seen, (std::vector<std::int64_t>{24}));
  for (int i = 0; i < 24 * 9 - 1; ++i) app.step_frame();  // 240 frames in all
  EXPECT_EQ(Clock::now_ms(), 10000);
  Clock::use_real();
}
