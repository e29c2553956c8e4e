// The game's one clock: frame time, timers and the wall clock all read it,
// so that a test (or --fake-clock) can move time by frames.
#pragma once
#include <cstdint>

namespace plat {

class Clock {
public:
  // Milliseconds since start-up, never going back: frames and timers.
  static std::int64_t now_ms();
  // Milliseconds since the epoch: TP and anything else that follows real time.
  static std::int64_t wall_ms();

  // Readings and moves saturate at +-2^60 ms, so no amount overflows.

  // Fake mode: time moves only through advance(); the wall clock starts at
  // wall_start_ms. Used by the headless driver and tests.
  static void use_fake(std::int64_t wall_start_ms = 1798761600000);  // 2027-01-01
  static void use_real();
  static bool is_fake();
  // Moves both clocks forward (fake mode only).
  static void advance(std::int64_t ms);
  // Moves only the wall clock by ms (may be negative): a player changing the
  // device time, or time passing while the game is closed. Works in both modes.
  static void shift_wall(std::int64_t ms);
};

}  // namespace plat
