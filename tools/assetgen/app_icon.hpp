// The game's icon for desktops and menus, drawn at any size.
#pragma once
#include "tools/assetgen/kit.hpp"

namespace art {

// A square icon of size x size pixels: the seven attribute badges in a ring
// on the boards' blue panel with its gold rim, and the first sword across
// the middle. Drawn at the size asked for, not scaled from another.
kit::Canvas app_icon(int size);

}  // namespace art
