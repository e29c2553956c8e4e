// The TP display: points missing by the clock, the countdown text, and TP coming back while shown or closed.
#include "adventure/tp_mc.hpp"

#include <limits>

#include "records/run_state.hpp"
#include "screen_fixture.hpp"

namespace road_test {
namespace {

// The tests steer TP through two static values of Stagee: now_tp, the masked stored count, and
// tp_full_time, the wall-clock millisecond at which TP is full, or 0 once it is. One point takes a
// minute, and the count shown is the larger of the stored one and the ceiling less the points
// still missing.
struct Tp_test : Screen_fixture {
  static double now() { return static_cast<double>(plat::Clock::wall_ms()); }
  // TP low enough that the clock alone decides what is missing.
  static void regenerating(double left_ms) {
    Stagee::now_tp = masked(0);
    Stagee::tp_full_time = now() + left_ms;
  }
};

TEST_F(Tp_test, MissingPointsAndCountdownByTimeLeft) {
  struct Case {
    double left;
    int tp;
    const char* countdown;
  };
  // Points and text round differently. 60001 ms is a little over one minute, so two points are
  // missing and TP is 98, yet the text goes to the nearest second and reads 1:00.
  const Case cases[] = {
      {90500, 98, "1:31  until full"},  // 90.5 s rounds up
      {59500, 99, "1:00  until full"}, {60000, 99, "1:00  until full"},        {60001, 98, "1:00  until full"},
      {9000, 99, "0:09  until full"},  {95 * 60000.0, 5, "95:00  until full"},  // no hours field
  };
  for (const auto& c : cases) {
    regenerating(c.left);
    root->remove_children();
    auto tp = show<Tp_mc>();
    EXPECT_EQ(Stagee::tp_now(), c.tp) << c.left;
    ASSERT_NE(tp->time_text, nullptr) << c.left;
    EXPECT_EQ(tp->time_text->text(), c.countdown) << c.left;
    EXPECT_EQ(tp->tp_text->text(), Tp_mc::tp_line(c.tp, 100));
    EXPECT_EQ(tp->time_text->y, 23);
  }
}

// The time left is held between 0 and 1e15 ms: 1e15 ms is 16666666666 minutes and 40 seconds, and
// larger values up to infinity give that same text.
TEST_F(Tp_test, ACountdownOfAnyLengthIsMinutesAndSeconds) {
  struct Case {
    double left;
    const char* line;
  };
  const Case cases[] = {{-5, "0:00"},
                        {0, "0:00"},
                        {1e15, "16666666666:40"},
                        {1e308, "16666666666:40"},
                        {std::numeric_limits<double>::infinity(), "16666666666:40"}};
  for (const auto& c : cases) EXPECT_EQ(Tp_mc::time_line(c.left), std::string(c.line) + "  until full") << c.left;
}

TEST_F(Tp_test, FullTpShowsNoCountdown) {
  auto tp = show<Tp_mc>();
  EXPECT_EQ(tp->tp_text->text(), "TP 100 / 100");
  EXPECT_EQ(tp->time_text, nullptr);
  EXPECT_FALSE(tp->counting());
  EXPECT_EQ(Stagee::tp_full_time, 0);
}

TEST_F(Tp_test, TpComesBackWhileShownAndTheCountdownEnds) {
  Stagee::now_tp = masked(97);
  // Just under three minutes means three points missing, which agrees with the stored 97. The odd
  // half second lets the first recount already change the text.
  Stagee::tp_full_time = now() + 3 * 60000.0 - 500;
  auto tp = show<Tp_mc>();
  EXPECT_EQ(tp->tp_text->text(), "TP 97 / 100");
  EXPECT_EQ(tp->time_text->text(), "3:00  until full") << "179.5 s rounds up";
  EXPECT_EQ(tp->min_num, 3);
  EXPECT_EQ(tp->sec_num, 0);
  // The text follows every 12th tick, half a second at a time.
  frames(11);
  EXPECT_EQ(tp->time_text->text(), "3:00  until full");
  frames(1);
  EXPECT_EQ(tp->time_text->text(), "2:59  until full") << "recounted on the 12th tick";
  // At 24 ticks a second this is a whole minute: 179 s left become 119 s, so two points are
  // missing.
  frames(24 * 60);
  EXPECT_EQ(Stagee::tp_now(), 98);
  // The rest of the time passes at once (the device clock moved on).
  plat::Clock::shift_wall(5 * 60000);
  frames(12);
  EXPECT_EQ(Stagee::tp_now(), 100);
  EXPECT_EQ(tp->tp_text->text(), "TP 100 / 100");
  EXPECT_EQ(tp->time_text, nullptr) << "the countdown line goes";
  EXPECT_EQ(Stagee::tp_full_time, 0);
  EXPECT_FALSE(tp->counting()) << "and the counting stops for good";
}

TEST_F(Tp_test, TimeWithTheGameClosedCountsInFull) {
  Stagee::now_tp = masked(80);
  Stagee::tp_full_time = now() + 20 * 60000.0;
  plat::Clock::shift_wall(7 * 60000);
  // Seven of the twenty minutes passed before the display existed, so showing it must do the
  // count: 13 points are missing, and 100 - 13 = 87.
  show<Tp_mc>();
  EXPECT_EQ(Stagee::tp_now(), 87);
  root->remove_children();
  plat::Clock::shift_wall(60 * 60000);
  show<Tp_mc>();
  EXPECT_EQ(Stagee::tp_now(), 100);
  EXPECT_EQ(Stagee::tp_full_time, 0);
}

TEST_F(Tp_test, AClockSetBackNeverTakesTpAway) {
  Stagee::now_tp = masked(90);
  Stagee::tp_full_time = now() + 10 * 60000.0;
  plat::Clock::shift_wall(-24 * 3600 * 1000LL);
  auto tp = show<Tp_mc>();
  // With the clock a day back, 1450 minutes seem to remain, and 100 - 1450 would be far below
  // zero; the stored 90 holds instead.
  EXPECT_EQ(Stagee::tp_now(), 90);
  EXPECT_GE(Stagee::tp_now(), 0);
  EXPECT_LE(Stagee::tp_full_time, now() + 10 * 60000.0) << "the full time is pulled back to match";
  EXPECT_EQ(tp->min_num, 10);
}

TEST_F(Tp_test, ARaisedCeilingRaisesTpAtTheNextCount) {
  Stagee::now_tp = masked(95);
  Stagee::tp_full_time = now() + 5 * 60000.0;
  Stagee::max_tp = masked(115);
  show<Tp_mc>();
  // The full time is still five minutes away, so five points are missing from the new ceiling: 115
  // - 5 = 110.
  EXPECT_EQ(Stagee::tp_now(), 110);
  root->remove_children();
  // At full TP the ceiling fills at once.
  Stagee::now_tp = masked(115);
  Stagee::tp_full_time = 0;
  Stagee::max_tp = masked(130);
  auto tp = show<Tp_mc>();
  EXPECT_EQ(Stagee::tp_now(), 130);
  EXPECT_EQ(tp->tp_text->text(), "TP 130 / 130");
}

TEST_F(Tp_test, TakenOffTheDisplayItStops) {
  regenerating(10 * 60000.0);
  auto tp = show<Tp_mc>();
  EXPECT_EQ(tp->fun_on, Run::running);
  root->remove_child(tp);
  EXPECT_EQ(tp->fun_on, Run::finished);
  EXPECT_FALSE(tp->counting());
}

}  // namespace
}  // namespace road_test
