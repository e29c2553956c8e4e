// The rule helpers of the game: deep copy, masked numbers, and the hero rules
// (skills, levels, formation). One instance, Main::Loading_func.
#pragma once

#include "records/masked.hpp"

class Func {
public:
  // Deep copy. Records are plain values (vectors of records, no shared
  // pointers), so a copy shares nothing with its source.
  template <class T>
  static T clone(const T& value) { return value; }

  // The masked form of x, and back. get_value(set_value(x)) == x exactly,
  // fractions and negative numbers included.
  Masked set_value(double x) const;
  double get_value(const Masked& m) const;
};
