// Transitions under the fake clock: the half-second dissolve and the
// second-and-a-half fade end on their frames and report once.
#include <gtest/gtest.h>

#include <memory>

#include "platform/app.hpp"
#include "platform/clock.hpp"
#include "platform/shape.hpp"
#include "platform/transition.hpp"

using namespace plat;

namespace {
// Each test gets its own headless app on the fake clock, where 24 frames make one second. The app
// is destroyed before the real clock returns.
struct Frames : ::testing::Test {
  std::unique_ptr<App> app;
  void SetUp() override {
    AppOptions o;
    o.headless = true;
    o.fake_clock = true;
    app = std::make_unique<App>(o);
    ASSERT_TRUE(app->init());
  }
  void TearDown() override {
    app.reset();
    Clock::use_real();
  }
  // Adds up the flags of the cover's blocks. It dereferences block_cover, so a transition must
  // have set one first.
  std::size_t shown_blocks(const DisplayObject& o) {
    std::size_t n = 0;
    for (auto b : o.block_cover->shown) n += b;
    return n;
  }
};
}  // namespace

TEST_F(Frames, DissolveEndsOnTheTwelfthFrame) {
  auto cover = app->stage().add_child(std::make_shared<Shape>(0, 0, 640, 360, 0x000000));
  int done = 0;
  std::shared_ptr<Transition> t;
  // Started by a frame handler, as screens do: it ends 12 frames later.
  cover->on_frame([&] {
    // The handler runs every frame; the check on t keeps it from starting a new dissolve each
    // time.
    if (!t) t = Transition::pixel_dissolve_out(cover, 0.5, [&] { ++done; });
  });
  app->step_frame();
  ASSERT_TRUE(cover->block_cover);
  EXPECT_EQ(shown_blocks(*cover), 100u);
  // Eleven frames are about 458 ms, just short of the half second; the twelfth reaches 500.
  for (int i = 0; i < 11; ++i) app->step_frame();
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(t->finished());
  EXPECT_GT(shown_blocks(*cover), 0u);
  app->step_frame();
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(t->finished());
  EXPECT_EQ(shown_blocks(*cover), 0u);
  for (int i = 0; i < 5; ++i) app->step_frame();
  EXPECT_EQ(done, 1);
  EXPECT_EQ(Transition::running(), 0u);
}

TEST_F(Frames, FadeOutReportsOnceWhenDone) {
  auto body = app->stage().add_child(std::make_shared<Shape>(0, 0, 32, 48, 0xFFFFFF));
  int done = 0;
  bool started = false;
  body->on_frame([&] {
    // The returned handle is dropped, so this also shows that a fade runs on without its caller
    // holding it.
    if (!started) Transition::fade_out(body, 1.5, [&] { ++done; });
    started = true;
  });
  app->step_frame();
  // Eighteen frames are 750 ms, half of the fade, and alpha falls evenly to 0.5. Seventeen more
  // reach only about 1458 ms, so nothing is reported yet.
  for (int i = 0; i < 18; ++i) app->step_frame();
  EXPECT_NEAR(body->alpha, 0.5, 0.01);
  for (int i = 0; i < 17; ++i) app->step_frame();
  EXPECT_EQ(done, 0);
  app->step_frame();  // frame 36: 1500 ms
  EXPECT_EQ(done, 1);
  EXPECT_DOUBLE_EQ(body->alpha, 0);
}

TEST_F(Frames, ATransitionOfAGoneOrCancelledElementNeverReports) {
  int done = 0;
  {
    // The only owner of body ends with this block, and the fade must not keep it alive or report
    // for it.
    auto body = std::make_shared<Shape>(0, 0, 10, 10, 0);
    Transition::fade_out(body, 0.1, [&] { ++done; });
  }
  auto kept = std::make_shared<Shape>(0, 0, 10, 10, 0);
  auto t = Transition::fade_out(kept, 0.1, [&] { ++done; });
  // kept outlives the loop, so here the cancel alone must silence the report. Ten frames are about
  // 417 ms, well past the 100 ms fade.
  t->cancel();
  for (int i = 0; i < 10; ++i) app->step_frame();
  EXPECT_EQ(done, 0);
}

TEST(Transition, BounceEaseOutRunsFromZeroToOne) {
  EXPECT_DOUBLE_EQ(Transition::bounce_ease_out(0), 0);
  EXPECT_DOUBLE_EQ(Transition::bounce_ease_out(1), 1);
  // The tolerance is for rounding, since 1 / 2.75 has no exact binary value.
  EXPECT_NEAR(Transition::bounce_ease_out(1 / 2.75), 1, 1e-12) << "the first arc reaches the top";
  EXPECT_LT(Transition::bounce_ease_out(0.55), 1) << "then bounces back";
  for (double t = 0; t <= 1; t += 0.01) {
    EXPECT_GE(Transition::bounce_ease_out(t), 0);
    EXPECT_LE(Transition::bounce_ease_out(t), 1 + 1e-12);
  }
}
