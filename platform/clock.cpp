// The replaceable clock: real (steady clock plus system time) or fake.
#include "platform/clock.hpp"

#include <algorithm>
#include <chrono>

namespace plat {
namespace {
bool g_fake = false;
std::int64_t g_fake_now = 0;
std::int64_t g_fake_wall_start = 0;
std::int64_t g_wall_shift = 0;

// Every reading and every offset stays within +-2^60 ms (some 36 million
// years): a script or a test may move time by any amount, and a deadline of
// now + delay still fits in 64 bits.
constexpr std::int64_t k_limit = std::int64_t{1} << 60;

// a + b held within +-k_limit; a and b are each within it, so the sum fits.
std::int64_t held(std::int64_t a, std::int64_t b) { return std::clamp(a + b, -k_limit, k_limit); }
std::int64_t held(std::int64_t ms) { return std::clamp(ms, -k_limit, k_limit); }

std::int64_t real_now() {
  using namespace std::chrono;
  static const auto start = steady_clock::now();
  return duration_cast<milliseconds>(steady_clock::now() - start).count();
}
}  // namespace

std::int64_t Clock::now_ms() { return g_fake ? g_fake_now : real_now(); }

std::int64_t Clock::wall_ms() {
  using namespace std::chrono;
  if (g_fake) return held(held(g_fake_wall_start, g_fake_now), g_wall_shift);
  return held(held(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count()), g_wall_shift);
}

void Clock::use_fake(std::int64_t wall_start_ms) {
  g_fake = true;
  g_fake_now = 0;
  g_fake_wall_start = held(wall_start_ms);
  g_wall_shift = 0;
}

void Clock::use_real() {
  g_fake = false;
  g_wall_shift = 0;
}

bool Clock::is_fake() { return g_fake; }

void Clock::advance(std::int64_t ms) {
  if (g_fake && ms > 0) g_fake_now = held(g_fake_now, held(ms));
}

void Clock::shift_wall(std::int64_t ms) { g_wall_shift = held(g_wall_shift, held(ms)); }

}  // namespace plat
