// The replaceable clock: real (steady clock plus system time) or fake.
#include "platform/clock.hpp"

#include <chrono>

namespace plat {
namespace {
bool g_fake = false;
std::int64_t g_fake_now = 0;
std::int64_t g_fake_wall_start = 0;
std::int64_t g_wall_shift = 0;

std::int64_t real_now() {
  using namespace std::chrono;
  static const auto start = steady_clock::now();
  return duration_cast<milliseconds>(steady_clock::now() - start).count();
}
}  // namespace

std::int64_t Clock::now_ms() { return g_fake ? g_fake_now : real_now(); }

std::int64_t Clock::wall_ms() {
  using namespace std::chrono;
  if (g_fake) return g_fake_wall_start + g_fake_now + g_wall_shift;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() + g_wall_shift;
}

void Clock::use_fake(std::int64_t wall_start_ms) {
  g_fake = true;
  g_fake_now = 0;
  g_fake_wall_start = wall_start_ms;
  g_wall_shift = 0;
}

void Clock::use_real() {
  g_fake = false;
  g_wall_shift = 0;
}

bool Clock::is_fake() { return g_fake; }

void Clock::advance(std::int64_t ms) {
  if (g_fake && ms > 0) g_fake_now += ms;
}

void Clock::shift_wall(std::int64_t ms) { g_wall_shift += ms; }

}  // namespace plat
