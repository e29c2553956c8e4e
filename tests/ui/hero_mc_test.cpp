// The walking hero figure: its steps, its teardown and its handlers.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "pictures/hero_pic.hpp"
#include "platform/app.hpp"
#include "platform/clock.hpp"
#include "platform/display_object.hpp"
#include "platform/stage.hpp"
#include "records/run_state.hpp"
#include "ui/hero_mc.hpp"

namespace {

// Swaps the shared static frame table for a small artificial one, so the tests need no picture
// files, and puts the old table back afterwards. Skipping the restore would leave later tests in
// the same process with these frames.
class HeroMcTest : public ::testing::Test {
protected:
  void SetUp() override {
    saved_ = Hero_pic::hero_pic_arr;
    // Hero 1 with a distinct frame for every row and step.
    Hero_pic::hero_pic_arr.assign(3, {});
    // Rows and steps count from 1 with index 0 left empty, hence sizes of 3 and 5 for two rows and
    // four steps. Of the three hero slots, just slot 1 is filled.
    Hero_pic::hero_pic_arr[1].assign(3, std::vector<plat::BitmapRef>(5));
    for (int r = 1; r <= 2; ++r)
      for (int c = 1; c <= 4; ++c) {
        auto b = std::make_shared<plat::Bitmap>();
        b->width = 32;
        b->height = 48;
        // Row 1, step 3 is filled with the byte 13. The tests compare bitmap pointers, so each
        // step needs its own object as well.
        b->rgba.assign(32 * 48 * 4, static_cast<std::uint8_t>(r * 10 + c));
        Hero_pic::hero_pic_arr[1][r][c] = b;
      }
  }
  void TearDown() override { Hero_pic::hero_pic_arr = saved_; }
  // The row is fixed at 1, so this gives the expected frames for figures built as Hero_mc(1, 1).
  const plat::BitmapRef& frame(int step) { return Hero_pic::hero_pic_arr[1][1][step]; }
  std::vector<std::vector<std::vector<plat::BitmapRef>>> saved_;
};

}  // namespace

TEST_F(HeroMcTest, EachStepStaysEightTicksAndTheWalkRepeats) {
  auto stage = std::make_shared<plat::Stage>();
  auto fig = stage->add_child(std::make_shared<Hero_mc>(1, 1));
  EXPECT_EQ(fig->fun_on, Run::running);
  EXPECT_EQ(fig->width(), 32);
  EXPECT_EQ(fig->height(), 48);
  EXPECT_EQ(fig->hero_mc->bitmap(), frame(1));
  // Pairs of tick and expected step, following tick / 8 % 4 + 1: tick 31 gives 4, tick 32 wraps to
  // 1 and tick 40 gives 2. Ticks must ascend, because the loop below can advance but not go back.
  const std::vector<std::pair<int, int>> at = {{1, 1},  {7, 1},  {8, 2},  {15, 2}, {16, 3},
                                               {24, 4}, {31, 4}, {32, 1}, {40, 2}};
  int tick = 0;
  for (const auto& [t, step] : at) {
    while (tick < t) {
      stage->tick_frame();
      ++tick;
    }
    EXPECT_EQ(fig->walk_i, step) << "tick " << t;
    EXPECT_EQ(fig->hero_mc->bitmap(), frame(step)) << "tick " << t;
  }
}

TEST_F(HeroMcTest, TakingABoardDownStopsEveryFigureOnIt) {
  auto stage = std::make_shared<plat::Stage>();
  auto board = stage->add_child(std::make_shared<plat::Container>());
  auto a = board->add_child(std::make_shared<Hero_mc>(1, 1));
  auto b = board->add_child(std::make_shared<Hero_mc>(1, 2));
  // The board is removed, not the figures, so the teardown has to reach its children. The local
  // pointers a and b keep both figures alive for the checks.
  stage->remove_child(board);
  for (const auto& f : {a, b}) {
    EXPECT_EQ(f->fun_on, Run::finished);
    EXPECT_EQ(f->num_children(), 0);
    EXPECT_FALSE(f->has_frame_handlers());
  }
  // Put back, it shows nothing and walks no more.
  stage->add_child(a);
  stage->tick_frame();
  EXPECT_EQ(a->num_children(), 0);
}

TEST_F(HeroMcTest, AFigureDroppedUnshownLeavesNoHandler) {
  auto stage = std::make_shared<plat::Stage>();
  // The handler count is shared by all display objects, so the test compares against this starting
  // value instead of 0.
  const std::size_t before = plat::DisplayObject::frame_handler_count();
  {
    // Its walk is registered from construction, before it is ever shown.
    auto fig = std::make_shared<Hero_mc>(1, 1);
    EXPECT_TRUE(fig->has_frame_handlers());
    EXPECT_EQ(plat::DisplayObject::frame_handler_count(), before + 1);
  }
  // Dropped unshown, it leaves nothing that a later frame would run on the
  // freed figure (checked before that frame).
  ASSERT_EQ(plat::DisplayObject::frame_handler_count(), before);
  // A figure shown afterwards walks alone.
  auto shown = stage->add_child(std::make_shared<Hero_mc>(1, 1));
  EXPECT_EQ(plat::DisplayObject::frame_handler_count(), before + 1);
  // One full step's worth of ticks moves the walk from step 1 to step 2.
  for (int n = 0; n < Hero_mc::step_ticks; ++n) stage->tick_frame();
  EXPECT_EQ(shown->walk_i, 2);
}

TEST_F(HeroMcTest, AFigureMadeBeforeItIsShownHasWalkedMeanwhile) {
  plat::AppOptions o;
  o.headless = true;
  // With the fake clock, frames advance through step_frame and not through real time, so the
  // result does not depend on the machine's speed.
  o.fake_clock = true;
  plat::App app(o);
  ASSERT_TRUE(app.init());
  auto root = std::make_shared<plat::Container>();
  app.set_root(root);
  auto fig = std::make_shared<Hero_mc>(1, 1);
  for (int n = 0; n < 20; ++n) app.step_frame();
  root->add_child(fig);
  // The 20 frames ran before the figure was added: 20 / 8 is 2 whole steps past the first, which
  // makes 3.
  EXPECT_EQ(fig->walk_i, 3);
  EXPECT_EQ(fig->hero_mc->bitmap(), frame(3));
  // The clock setting is global, so real time is restored for the tests that follow.
  plat::Clock::use_real();
}

TEST_F(HeroMcTest, AnIdWithoutFramesShowsNothingAndDoesNotCrash) {
  auto stage = std::make_shared<plat::Stage>();
  auto fig = stage->add_child(std::make_shared<Hero_mc>(99, 1));
  // Id 99 lies outside the three-slot table. Ten ticks pass the step change at tick 8, so the
  // lookup is exercised while walking as well as at construction.
  for (int n = 0; n < 10; ++n) stage->tick_frame();
  EXPECT_EQ(fig->hero_mc->bitmap(), nullptr);
}
