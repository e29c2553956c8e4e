// The frame figures of --stats: the whole run and each named part apart.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/app.hpp"
#include "platform/clock.hpp"
#include "platform/container.hpp"

using namespace plat;

// Frames 1-2 start up, 3-7 are a battle, 8 a map, 9-10 the battle again: each
// frame counts for the part named when its update ends, and the report lists
// the parts in the order they first ran, each with its name in front.
TEST(AppStats, EachPartOfTheRunHasItsOwnFigures) {
  AppOptions o;
  o.headless = true;
  o.fake_clock = true;
  o.stats = true;
  o.frames_limit = 10;
  auto app = std::make_unique<App>(o);
  ASSERT_TRUE(app->init());
  auto root = std::make_shared<Container>();
  int frame = 0;
  root->on_frame([&frame] {
    ++frame;
    if (frame == 3 || frame == 9) App::set_phase("battle");
    if (frame == 8) App::set_phase("map");
  });
  app->set_root(root);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(app->run(), 0);
  const std::string out = ::testing::internal::GetCapturedStdout();

  EXPECT_EQ(app->phases(), (std::vector<std::string>{"start-up", "battle", "map"}));
  EXPECT_EQ(app->stats("start-up").frames, 2);
  EXPECT_EQ(app->stats("battle").frames, 7);
  EXPECT_EQ(app->stats("map").frames, 1);
  EXPECT_EQ(app->stats("title").frames, 0);
  EXPECT_EQ(app->stats().frames, 10);
  EXPECT_GT(app->stats("battle").peak_kib, 0);
  EXPECT_LE(app->stats("map").update_max, app->stats().update_max);

  std::size_t at = out.find("frames: 10\n");
  EXPECT_NE(at, std::string::npos) << out;
  for (const char* line : {"update ms: median ", "render ms: median ", "resident MiB: max ", "start-up frames: 2\n",
                           "start-up update ms: median ", "start-up render ms: median ", "battle frames: 7\n",
                           "battle update ms: median ", "battle render ms: median ", "battle resident MiB: max ",
                           "map frames: 1\n", "map update ms: median ", "map render ms: median "}) {
    const std::size_t next = out.find(line, at);
    EXPECT_NE(next, std::string::npos) << "no \"" << line << "\" in order in\n" << out;
    if (next != std::string::npos) at = next;
  }
  app.reset();
  Clock::use_real();
}
