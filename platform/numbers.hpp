// Number helpers shared by every rule: rounding with halves upward, real
// division, and conversions to int that are defined for any value.
#pragma once
#include <climits>
#include <cmath>

namespace plat {

// floor(x + 0.5): 2.5 -> 3, -2.5 -> -2, -2.6 -> -3. Non-finite stays as is.
inline double round_half_up(double x) { return std::isfinite(x) ? std::floor(x + 0.5) : x; }

// Saturating conversion: NaN -> 0, beyond the int range -> INT_MIN / INT_MAX,
// otherwise truncation toward zero.
inline int to_int(double x) {
  if (std::isnan(x)) return 0;
  if (x >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (x <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(x);
}

// The same for 64-bit counts: NaN -> 0, beyond the range -> its ends.
inline long long to_long_long(double x) {
  if (std::isnan(x)) return 0;
  if (x >= 0x1p63) return LLONG_MAX;
  if (x <= -0x1p63) return LLONG_MIN;
  return static_cast<long long>(x);
}

// Rounded with halves upward, then converted as to_int.
inline int round_to_int(double x) { return to_int(round_half_up(x)); }

// Real division (never integer division); a zero divisor gives 0.
inline double div(double a, double b) { return b == 0.0 ? 0.0 : a / b; }

// A finite value, or fallback when x is NaN or infinite (damaged saves).
inline double finite_or(double x, double fallback) { return std::isfinite(x) ? x : fallback; }

}  // namespace plat
