// The stand-in screens of the road: Game_run's screens made as Stand_in_mc, for tests of the screen flow.
#pragma once

#include "shell/game_run.hpp"

namespace test_support {

// The stand-in of a kind: a Stand_in_mc named after the screen, with a
// "choice_" button for each way on: the map's 0 (home) and its open
// locations (recorded in Stagee::now_location), the stage list's 0 (exit)
// and its open stages (its answer), one button for the others.
Game_run::Road_screen stand_in_screen(Game_run::Road kind, int stage_num = 0);

}  // namespace test_support
