// The flow names each screen it shows on the app, so that --stats gives the
// frame figures of every screen apart.
#include <string>

#include "game_run_fixture.hpp"

namespace {

using Game_run_phase = Game_run_fixture;

TEST_F(Game_run_phase, EachScreenOfTheRoadNamesItsPartOfTheRun) {
  save_a_game();
  open_stage(2, 1);
  start();
  frames();
  EXPECT_EQ(app->phase(), "map");
  choose(0);  // home
  EXPECT_EQ(screen(), "Game_prepare_mc");
  EXPECT_EQ(app->phase(), "home");
  choose(0);
  EXPECT_EQ(app->phase(), "map");
  choose(2);  // location 2
  EXPECT_EQ(app->phase(), "stage list");
  choose(1);  // stage 1
  EXPECT_EQ(app->phase(), "loading card");
  choose(0);
  EXPECT_EQ(screen(), "Game_battle_mc");
  EXPECT_EQ(app->phase(), "battle");
  choose(0);
  EXPECT_EQ(app->phase(), "stage list");
}

}  // namespace
