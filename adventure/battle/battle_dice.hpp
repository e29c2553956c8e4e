// The battle's rolls, all drawn from the one random source: a roll of N, a
// percent roll and a fine percent roll. Tests may line up the next results
// and read back the draws made.
#pragma once

#include <deque>
#include <vector>

class Battle_dice {
public:
  // 1 to n; n below 1 gives 1.
  static int roll(int n);
  // 1 to 100.
  static int percent() { return roll(100); }
  // 0.1 to 100.0 in steps of 0.1.
  static double fine() { return roll(1000) / 10.0; }

  // Test hooks: results to hand out before drawing (each clamped to 1..n), and
  // a log of every roll made as (n, result) while logging is on.
  struct Draw {
    int n;
    int result;
  };
  inline static std::deque<int> forced;
  inline static bool log_on = false;
  inline static std::vector<Draw> log;
  static void reset_hooks() {
    forced.clear();
    log.clear();
    log_on = false;
  }
};
