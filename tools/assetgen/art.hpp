// The pictures of the game, one drawing function per family.
#pragma once
#include <string>

#include "pictures/picture_manifest.hpp"
#include "tools/assetgen/kit.hpp"

namespace art {

using kit::Canvas;
using kit::Col;

// Colours of the seven attributes: 1 water, 2 fire, 3 earth, 4 wind,
// 5 thunder, 6 light, 7 darkness.
Col att_col(int att);
Col att_dark(int att);
extern const Col ink;  // outline colour

// Element symbols (drop, flame, rock, swirl, bolt, sun, moon) centred at (cx, cy), size r.
void element_symbol(Canvas& c, int att, float cx, float cy, float r);

// Heroes (art_heroes.cpp)
Canvas hero_sheet(int id);
Canvas hero_unknown();

// Monsters (art_monsters.cpp)
Canvas monster(const Monster_picture& m);

// Icons (art_icons.cpp): attributes, statuses, items, arms, specials, shop.
bool icon(const Picture_file& f, const std::string& stem, Canvas& out);

// Panels, buttons, marks and titles (art_ui.cpp).
bool ui(const Picture_file& f, const std::string& stem, Canvas& out);

// Landscapes, the world map and overlays (art_scenes.cpp).
bool scene(const Picture_file& f, const std::string& stem, Canvas& out);

// Animated full-screen sheets: special attacks and the summon circle (art_sheets.cpp).
bool sheet(const Picture_file& f, const std::string& stem, Canvas& out);

// Bevelled panel used by buttons and boards.
void panel(Canvas& c, float x, float y, float w, float h, float radius, Col base, Col rim, float alpha = 1.0f);

// Trailing number of a stem ("weapon_12" -> 12), 0 if none.
int stem_number(const std::string& stem);

}  // namespace art
