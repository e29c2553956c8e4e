// Drawing only every Nth frame: the frame handlers and the clock run every frame, the picture follows the
// display tree only on the frames drawn, and never when drawing is off.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/app.hpp"
#include "platform/clock.hpp"
#include "platform/container.hpp"
#include "platform/shape.hpp"

namespace {

struct Case {
  int draw_every;
  // For frames 1 to 6: whether the picture shows the colour set just before
  // that frame.
  std::vector<bool> drawn;
};

class AppDrawEvery : public ::testing::TestWithParam<Case> {};

TEST_P(AppDrawEvery, HandlersRunEveryFrameThePictureOnlyOnDrawnFrames) {
  const Case c = GetParam();
  plat::AppOptions o;
  o.headless = true;
  o.fake_clock = true;
  o.draw_every = c.draw_every;
  plat::App app(o);
  ASSERT_TRUE(app.init());
  auto root = std::make_shared<plat::Container>();
  auto box = root->add_child(std::make_shared<plat::Shape>(0, 0, 640, 360, 0x000000));
  int ticks = 0;
  root->on_frame([&] { ++ticks; });
  app.set_root(root);
  const std::int64_t start = plat::Clock::now_ms();
  for (std::size_t f = 0; f < c.drawn.size(); ++f) {
    // A red of its own before each frame.
    const std::uint32_t red = 40 * static_cast<std::uint32_t>(f + 1);
    const std::uint32_t colour = red << 16;
    box->clear();
    box->fill_rect(0, 0, 640, 360, colour);
    app.step_frame();
    const auto px = app.renderer()->read_pixels();
    ASSERT_GE(px.size(), 4u);
    const bool shows = px[0] == red;
    EXPECT_EQ(shows, c.drawn[f]) << "frame " << f + 1 << " drawing every " << c.draw_every;
  }
  EXPECT_EQ(ticks, static_cast<int>(c.drawn.size()));
  EXPECT_EQ(plat::Clock::now_ms() - start, static_cast<std::int64_t>(c.drawn.size()) * 1000 / plat::App::fps);
  app.set_root(nullptr);
  plat::Clock::use_real();
}

INSTANTIATE_TEST_SUITE_P(Modes, AppDrawEvery,
                         ::testing::Values(Case{1, {true, true, true, true, true, true}},
                                           Case{3, {true, false, false, true, false, false}},
                                           Case{0, {false, false, false, false, false, false}}));

}  // namespace
