// A stored game number held in masked form, so that plain values of the game
// state cannot be found in memory. Only mask_value and unmask_value make or
// read one.
#pragma once

namespace save_detail {
struct MaskedAccess;
}

class Masked {
public:
  Masked() = default;  // the masked form of 0 is not all-zero bits; a
                       // default Masked is only a place to assign into
  bool operator==(const Masked&) const = default;

private:
  friend Masked mask_value(double x);
  friend double unmask_value(const Masked& m);
  friend struct save_detail::MaskedAccess;  // the save writes the raw form
  explicit Masked(double form) : form_(form) {}
  double form_ = 0.0;
};

// The masked form of x, and back. unmask_value(mask_value(x)) == x exactly,
// fractions and negative numbers included.
Masked mask_value(double x);
double unmask_value(const Masked& m);
