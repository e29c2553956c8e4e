// splitmix64-seeded xoshiro256**: the same numbers on every platform and
// library, unlike the standard distributions.
#include "platform/random.hpp"

namespace plat {
namespace {
// One state serves every draw in the program. The starting words are not all zero, because this
// generator would return 0 forever from an all-zero state.
std::uint64_t g_state[4] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull, 1ull};

std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

std::uint64_t next() {
  const std::uint64_t result = rotl(g_state[1] * 5, 7) * 9;
  const std::uint64_t t = g_state[1] << 17;
  g_state[2] ^= g_state[0];
  g_state[3] ^= g_state[1];
  g_state[1] ^= g_state[2];
  g_state[0] ^= g_state[3];
  g_state[2] ^= t;
  g_state[3] = rotl(g_state[3], 45);
  return result;
}

// Unbiased value in [0, n) by rejection.
std::uint64_t below(std::uint64_t n) {
  // Draws at or above the largest multiple of n are thrown away, since the remainder would favour
  // small results. For n = 10 the last six 64-bit values are redrawn. n must not be 0.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % n;
  std::uint64_t v;
  do { v = next(); } while (v >= limit);
  return v % n;
}
}  // namespace

void Random::seed(std::uint64_t s) {
  for (auto& word : g_state) {
    s += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = s;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    word = z ^ (z >> 31);
  }
}

int Random::roll(int n) {
  if (n < 1) return 1;
  return static_cast<int>(below(static_cast<std::uint64_t>(n))) + 1;
}

int Random::uniform_int(int lo, int hi) {
  if (hi <= lo) return lo;
  // Widening before the subtraction keeps INT_MIN to INT_MAX from overflowing. From -2 to 3 the
  // span is 6.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
  return static_cast<int>(static_cast<std::int64_t>(lo) + static_cast<std::int64_t>(below(span)));
}

// The top 53 bits fill a double exactly, so 1.0 is never reached.
double Random::unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

}  // namespace plat
