// A one-line caption centred on a button plate, set smaller when it would run past the plate's edges.
#pragma once
#include <string>

#include "platform/container.hpp"
#include "platform/text_field.hpp"
#include "platform/text_format.hpp"

class Board_caption {
public:
  Board_caption() = delete;

  // Adds the caption to plate at y, centred across width w. A text wider
  // than the plate is set 2 pixels smaller at a time down to 12 pixels, and
  // scaled down to the plate's width when even that is too wide. The field
  // takes no taps.
  static plat::TextFieldRef at(plat::Container& plate, const plat::TextFormat& f, const std::string& s, double w,
                               double y, const char* name);
};
