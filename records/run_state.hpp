// The run state fun_on of every screen, board, box and loader, by name.
#pragma once

namespace Run {
constexpr int idle = 0;      // made, not started
constexpr int running = 1;   // on the stage and answering
constexpr int finished = 2;  // done: the parent takes it away and reads its results
constexpr int consumed = 3;  // its results have been taken
}  // namespace Run
