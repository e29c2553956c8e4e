// The game's one random source. Every roll of every rule draws from it, so a
// seed replays a whole game.
#pragma once
#include <cstdint>

namespace plat {

class Random {
public:
  static void seed(std::uint64_t s);
  // A whole number from 1 to n (n >= 1); n < 1 gives 1. Never 0, so a roll
  // used as a 1-based index never picks a placeholder.
  static int roll(int n);
  // A whole number from lo to hi inclusive (lo > hi gives lo).
  static int uniform_int(int lo, int hi);
  // A real in [0, 1).
  static double unit();
};

}  // namespace plat
