// The save's view of a masked number: its raw form, written and read as it is held.
#pragma once

#include "records/masked.hpp"

namespace save_detail {

struct MaskedAccess {
  static double raw(const Masked& m) { return m.form_; }
  static Masked from_raw(double form) { return Masked(form); }
};

}  // namespace save_detail
