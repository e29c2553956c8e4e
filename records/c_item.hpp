// A stack of one item kind in the player's bag.
#pragma once

#include "records/masked.hpp"

struct c_item {
  int idd = 0;          // item id 1 to 8
  Masked num;           // count; a stack that reaches 0 is dropped
  bool new_yn = false;  // new mark: added and not yet looked at

  bool operator==(const c_item&) const = default;
};
