// Masked numbers in plain numbers and back, through the one rule helper, for
// the tests of every folder.
#pragma once

#include "heroes/func.hpp"
#include "records/masked.hpp"

namespace test_support {

inline double plain(const Masked& m) { return Func::Loading_func.get_value(m); }
inline Masked masked(double v) { return Func::Loading_func.set_value(v); }

}  // namespace test_support
