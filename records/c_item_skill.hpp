// A stack of skill books teaching one passive skill.
#pragma once

#include "records/masked.hpp"

struct c_item_skill {
  int idd = 0;          // id of the skill the book teaches, 1 to 233
  Masked num;           // count; a stack that reaches 0 is dropped
  bool new_yn = false;  // new mark: added and not yet looked at

  bool operator==(const c_item_skill&) const = default;
};
