// Masking: the low 52 bits (the mantissa) of the real are XORed with the
// build's key. Sign and exponent stay, so every finite value masks to a
// finite value (the save stores it as a JSON number) and unmasks exactly.
#include "records/masked.hpp"

#include <bit>
#include <cstdint>

namespace {
constexpr std::uint64_t kMantissa = (std::uint64_t{1} << 52) - 1;
constexpr std::uint64_t kKey = static_cast<std::uint64_t>(TOLLENMARK_MASK_KEY) & kMantissa;

double flip(double x) { return std::bit_cast<double>(std::bit_cast<std::uint64_t>(x) ^ kKey); }
}  // namespace

Masked mask_value(double x) { return Masked(flip(x)); }
double unmask_value(const Masked& m) { return flip(m.form_); }
