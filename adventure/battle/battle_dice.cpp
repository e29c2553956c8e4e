// Rolls of the battle over plat::Random.
#include "adventure/battle/battle_dice.hpp"

#include <algorithm>

#include "platform/random.hpp"

// Uses up a forced result before drawing at random, and logs n after its correction, so roll(0) is
// logged as (1, 1).
int Battle_dice::roll(int n) {
  if (n < 1) n = 1;
  int r;
  if (!forced.empty()) {
    r = std::clamp(forced.front(), 1, n);
    forced.pop_front();
  } else {
    r = plat::Random::roll(n);
  }
  if (log_on) log.push_back({n, r});
  return r;
}
