// The black cover of the screen transition: one opaque rectangle of the stage size.
#pragma once
#include "platform/container.hpp"
#include "platform/shape.hpp"

class Trans_mc : public plat::Container {
public:
  Trans_mc();

  plat::ShapeRef cover_mc;  // black, full opacity, 640 x 360 at (0, 0)
};
