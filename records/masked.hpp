// A stored game number held in masked form, so that plain values of the game
// state cannot be found in memory. Only Func can make or read one.
#pragma once

class Func;
namespace save_detail { struct MaskedAccess; }

class Masked {
public:
  Masked() = default;  // the masked form of 0 is not all-zero bits; a
                       // default Masked is only a place to assign into
  bool operator==(const Masked&) const = default;

private:
  friend class Func;
  friend struct save_detail::MaskedAccess;  // the save writes the raw form
  explicit Masked(double form) : form_(form) {}
  double form_ = 0.0;
};
