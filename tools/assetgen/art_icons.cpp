// Icons: attributes and their resistances, statuses, items, treasures, arms, specials and shop goods.
#include <cmath>

#include "tools/assetgen/art.hpp"
#include "tools/assetgen/text.hpp"

namespace art {

using kit::Pt;
using kit::solid;

// A const at namespace scope is private to its file unless declared extern first. The declaration
// in art.hpp is what lets the other drawing files link to this one.
const Col ink = kit::hex(0x1A1420);

// Main colour of an attribute. Entry 0 is a neutral grey.
Col att_col(int att) {
  static const std::uint32_t c[8] = {0x808080, 0x3A8EE0, 0xE8502A, 0xB07A3A, 0x4CC060, 0xF2C531, 0xF6EBB0, 0x8A4FC8};
  // Any number outside 1 to 7 falls back to entry 0, so the table is never read out of bounds.
  return kit::hex(c[(att >= 1 && att <= 7) ? att : 0]);
}

// The darker partner of att_col, used for shading. Both tables are indexed alike and must keep the
// same order.
Col att_dark(int att) {
  static const std::uint32_t c[8] = {0x404040, 0x1A4A8A, 0x8A2010, 0x5A3A18, 0x1E6A2E, 0x8A6A10, 0xB09040, 0x3A1A60};
  return kit::hex(c[(att >= 1 && att <= 7) ? att : 0]);
}

// Walks back from the end over the digits and converts what it passed, so only the last run
// counts: "stage_item_10" gives 10 and "shop_item_coin" gives 0. A run of digits too large for an
// int makes std::stoi throw.
int stem_number(const std::string& s) {
  std::size_t i = s.size();
  while (i > 0 && std::isdigit(static_cast<unsigned char>(s[i - 1]))) --i;
  if (i == s.size()) return 0;
  return std::stoi(s.substr(i));
}

// Draws a symbol without a backing. Every position and width is a multiple of r, so the same code
// serves the small badges, the 36 pixel tiles and the application icon. Numbers other than 1 to 6
// all draw the moon.
void element_symbol(Canvas& c, int att, float cx, float cy, float r) {
  switch (att) {
    case 1: {  // drop
      // fill_sdf takes a bounding box, a signed distance that is negative inside the shape, and a
      // paint. The box must contain the whole shape: here the tip is at -1.05r and the box starts
      // at -1.1r.
      c.fill_sdf(
          cx - r, cy - r * 1.1f, cx + r, cy + r,
          [=](float x, float y) {
            // A disc for the belly and a triangle for the tip. The smaller of the two distances
            // joins them into one shape.
            float d1 = std::hypot(x - cx, y - (cy + r * 0.3f)) - r * 0.62f;
            float d2 = kit::sd_poly(
                {{cx, cy - r * 1.05f}, {cx + r * 0.6f, cy + r * 0.2f}, {cx - r * 0.6f, cy + r * 0.2f}}, x, y);
            return std::min(d1, d2);
          },
          kit::linear(cx, cy - r, kit::hex(0xCFEFFF), cx, cy + r, kit::hex(0x4AA8F0)));
      c.ellipse(cx - r * 0.22f, cy + r * 0.2f, r * 0.13f, r * 0.25f, solid(kit::hex(0xFFFFFF, 0.85f)), 0.3f);
      break;
    }
    case 2: {  // flame: three tongues
      // The drop's construction again, scaled by s and with the tip moved slightly right so that
      // the flame leans.
      auto flame = [&](float ox, float s, Col col) {
        c.fill_sdf(
            cx + ox - r * s, cy - r * 1.1f * s, cx + ox + r * s, cy + r * s,
            [=](float x, float y) {
              float d1 = std::hypot(x - (cx + ox), y - (cy + r * 0.35f * s)) - r * 0.6f * s;
              float d2 = kit::sd_poly({{cx + ox + r * 0.15f * s, cy - r * 1.05f * s},
                                       {cx + ox + r * 0.58f * s, cy + r * 0.2f * s},
                                       {cx + ox - r * 0.58f * s, cy + r * 0.2f * s}},
                                      x, y);
              return std::min(d1, d2);
            },
            kit::linear(cx, cy - r, kit::shade(col, 1.4f), cx, cy + r, col));
      };
      // All three share the same offset, so they nest instead of standing side by side. The
      // largest must come first, or it would hide the brighter inner ones.
      flame(0, 1.0f, kit::hex(0xE8401A));
      flame(0, 0.62f, kit::hex(0xF8A020));
      flame(0, 0.32f, kit::hex(0xFFF0A0));
      break;
    }
    case 3: {  // rock: a faceted boulder on a ridge
      std::vector<Pt> rock = {{cx - r * 0.95f, cy + r * 0.7f}, {cx - r * 0.7f, cy - r * 0.2f},
                              {cx - r * 0.2f, cy - r * 0.8f},  {cx + r * 0.5f, cy - r * 0.55f},
                              {cx + r * 0.95f, cy + r * 0.1f}, {cx + r * 0.8f, cy + r * 0.7f}};
      c.poly(rock, kit::linear(cx - r, cy - r, kit::hex(0xE0B070), cx + r, cy + r, kit::hex(0x7A4A20)));
      // The lit facet reuses two corners of the outline above, so the two polygons must be changed
      // together.
      c.poly({{cx - r * 0.2f, cy - r * 0.8f},
              {cx + r * 0.5f, cy - r * 0.55f},
              {cx + r * 0.1f, cy + r * 0.05f},
              {cx - r * 0.5f, cy}},
             solid(kit::hex(0xF0D098)));
      c.line(cx + r * 0.1f, cy + r * 0.05f, cx + r * 0.2f, cy + r * 0.7f, r * 0.08f, solid(kit::hex(0x5A3210)));
      break;
    }
    case 4: {  // wind: three swirling strokes
      Col w = kit::hex(0xD8FFE0);
      // The arc ends at a quarter turn, its lowest point, which is -0.35r + 0.38r = 0.03r below
      // the centre. The line below starts exactly there, so the two read as one stroke.
      c.arc(cx - r * 0.1f, cy - r * 0.35f, r * 0.38f, -kit::pi * 1.1f, kit::pi * 0.5f, r * 0.18f, solid(w));
      c.line(cx - r * 0.1f, cy + r * 0.03f, cx - r * 0.95f, cy + r * 0.03f, r * 0.18f, solid(w));
      // This curl starts at its top, 0.3r - 0.3r = 0, where its own line joins it.
      c.arc(cx + r * 0.25f, cy + r * 0.3f, r * 0.3f, -kit::pi * 0.5f, kit::pi * 0.9f, r * 0.16f,
            solid(kit::hex(0xA8F0B8)));
      c.line(cx + r * 0.25f, cy, cx - r * 0.8f, cy - r * 0.0f, r * 0.16f, solid(kit::hex(0xA8F0B8)));
      c.line(cx - r * 0.9f, cy + r * 0.6f, cx + r * 0.2f, cy + r * 0.6f, r * 0.14f, solid(w));
      break;
    }
    case 5: {  // bolt
      c.poly({{cx + r * 0.25f, cy - r},
              {cx - r * 0.55f, cy + r * 0.12f},
              {cx - r * 0.02f, cy + r * 0.12f},
              {cx - r * 0.3f, cy + r},
              {cx + r * 0.6f, cy - r * 0.22f},
              {cx + r * 0.06f, cy - r * 0.22f}},
             kit::linear(cx, cy - r, kit::hex(0xFFFBD0), cx, cy + r, kit::hex(0xF8C820)));
      break;
    }
    case 6: {  // sun
      // Eight rays, 45 degrees apart. Each is a triangle with its tip at r and its foot at 0.55r,
      // spread 0.3 radians to either side.
      for (int i = 0; i < 8; ++i) {
        float a = i * kit::pi / 4;
        c.poly({{cx + std::cos(a) * r, cy + std::sin(a) * r},
                {cx + std::cos(a + 0.3f) * r * 0.55f, cy + std::sin(a + 0.3f) * r * 0.55f},
                {cx + std::cos(a - 0.3f) * r * 0.55f, cy + std::sin(a - 0.3f) * r * 0.55f}},
               solid(kit::hex(0xFFF2A0)));
      }
      c.circle(cx, cy, r * 0.5f,
               kit::radial(cx - r * 0.15f, cy - r * 0.15f, r * 0.6f, kit::hex(0xFFFFFF), kit::hex(0xFFE060)));
      break;
    }
    default: {  // crescent moon
      // A disc with a second disc cut out: negating d2 turns its inside out, and the larger
      // distance keeps only points inside the first and outside the second. The cut is shifted
      // right and up, so the crescent opens that way.
      c.fill_sdf(
          cx - r, cy - r, cx + r, cy + r,
          [=](float x, float y) {
            float d1 = std::hypot(x - cx, y - cy) - r * 0.85f;
            float d2 = std::hypot(x - (cx + r * 0.42f), y - (cy - r * 0.25f)) - r * 0.7f;
            return std::max(d1, -d2);
          },
          kit::linear(cx - r, cy, kit::hex(0xE8D0FF), cx + r, cy, kit::hex(0x9A60E0)));
      c.circle(cx + r * 0.55f, cy + r * 0.45f, r * 0.1f, solid(kit::hex(0xF0E0FF)));
      break;
    }
  }
}

namespace {

// Round backing for an attribute icon. The colour covers all but a 1.2 pixel rim of the ink disc.
// The insets are in pixels, not shares of r, so the rim stays equally thick at any radius.
void badge(Canvas& c, float cx, float cy, float r, Col base) {
  c.circle(cx, cy, r, solid(ink));
  c.circle(cx, cy, r - 1.2f,
           kit::radial(cx - r * 0.3f, cy - r * 0.4f, r * 1.4f, kit::shade(base, 1.3f), kit::shade(base, 0.55f)));
  c.ring(cx, cy, r - 2.2f, 1.0f, solid(kit::with_alpha(kit::shade(base, 1.7f), 0.8f)));
}

// Backing for the resistance icons. r is the half width; the top and bottom points reach 1.05r.
void shield(Canvas& c, float cx, float cy, float r, Col base) {
  std::vector<Pt> s = {{cx - r, cy - r * 0.85f},        {cx, cy - r * 1.05f}, {cx + r, cy - r * 0.85f},
                       {cx + r * 0.9f, cy + r * 0.15f}, {cx, cy + r * 1.05f}, {cx - r * 0.9f, cy + r * 0.15f}};
  c.poly_o(s, kit::linear(cx - r, cy - r, kit::shade(base, 1.4f), cx + r, cy + r, kit::shade(base, 0.6f)), ink, 1.2f);
  c.poly_outline(s, 1.0f, solid(kit::hex(0xE8E8F0, 0.8f)));
}

// One status symbol in a 32 x 32 frame; `phase` 1 is the blink.
void status_symbol(Canvas& c, int st, float ox, int phase) {
  // ox is the left edge of the frame, so both blink frames can be drawn on one canvas.
  float cx = ox + 16, cy = 16;
  // Brightens the colours in the blink phase. The silence bubble does not use it and picks between
  // 1.0 and 0.92 instead.
  float k = phase ? 1.25f : 1.0f;
  // The numbers follow the order of the stats table in icon(), with silence, number 5, as the
  // default.
  switch (st) {
    case 1: {  // blind: closed dark eye with a bar
      c.ellipse_o(cx, cy, 12, 7, solid(kit::shade(kit::hex(0x505070), k)), ink, 1.2f);
      c.circle(cx, cy, 4.5f, solid(kit::hex(0x101018)));
      c.line(cx - 12, cy + 9, cx + 12, cy - 9, 3, solid(kit::shade(kit::hex(0xC03030), k)));
      break;
    }
    case 2: {  // poison: green drop with bubbles
      // element_symbol has fixed colours, so the water drop is drawn on a spare canvas and
      // recoloured there. Recolouring c directly would also change the other blink frame.
      Canvas t(32, 32);
      element_symbol(t, 1, 16, 17, 12);
      t.map([&](int, int, Col col) {
        // The mean of the channels keeps the drop's light and shade while its hue is replaced.
        // White, with l = 1, becomes (0.35, 0.95, 0.25) in phase 0. Alpha is kept, so the edge
        // stays smooth.
        float l = (col.r + col.g + col.b) / 3;
        return Col{0.35f * l * k, 0.95f * l * k, 0.25f * l, col.a};
      });
      c.draw(t, ox, 0);
      // The bubbles rise two pixels in the blink phase.
      c.circle(cx + 8, cy - 8 + (phase ? -2 : 0), 3, solid(kit::hex(0xB060E0)));
      c.circle(cx - 9, cy - 4 + (phase ? -2 : 0), 2, solid(kit::hex(0xB060E0)));
      break;
    }
    case 3: {  // paralysis: bolt with sparks
      element_symbol(c, 5, cx, cy, 12);
      for (int i = 0; i < 4; ++i) {
        // The four sparks stand a quarter turn apart and swing by 0.4 radians between the phases.
        float a = i * kit::pi / 2 + (phase ? 0.6f : 0.2f);
        c.line(cx + std::cos(a) * 10, cy + std::sin(a) * 10, cx + std::cos(a) * 14, cy + std::sin(a) * 14, 1.6f,
               solid(kit::hex(0xFFF6A0)));
      }
      break;
    }
    case 4: {  // weakness: a broken arrow pointing down
      Col col = kit::shade(kit::hex(0x6A8AC8), k);
      c.poly_o({{cx - 5, cy - 12},
                {cx + 5, cy - 12},
                {cx + 5, cy + 1},
                {cx + 11, cy + 1},
                {cx, cy + 13},
                {cx - 11, cy + 1},
                {cx - 5, cy + 1}},
               kit::linear(cx, cy - 12, kit::shade(col, 1.3f), cx, cy + 13, col), ink, 1.2f);
      c.line(cx - 7, cy - 4, cx + 7, cy - 7, 1.6f, solid(ink));
      break;
    }
    default: {  // silence: speech bubble crossed out
      c.ellipse_o(cx, cy - 2, 12, 9, solid(kit::shade(kit::hex(0xE8E8F0), phase ? 1.0f : 0.92f)), ink, 1.2f);
      c.poly({{cx - 6, cy + 4}, {cx - 10, cy + 12}, {cx - 1, cy + 6}}, solid(kit::hex(0xE8E8F0)));
      c.line(cx - 6, cy - 7, cx + 6, cy + 3, 2.6f, solid(kit::hex(0xD02828)));
      c.line(cx + 6, cy - 7, cx - 6, cy + 3, 2.6f, solid(kit::hex(0xD02828)));
      break;
    }
  }
}

// A crystal of a series (0 exp gold, 1 skill-exp green, 2 skill purple) in size 0 shard, 1 crystal, 2 perfect.
void crystal(Canvas& c, float cx, float cy, float s, int series, int size) {
  // Indexed by series without a check, so series must be 0, 1 or 2.
  static const std::uint32_t cols[3] = {0xF0C030, 0x40D080, 0xA050F0};
  Col base = kit::hex(cols[series]);
  // Draws one upright crystal centred on (x, y) with half width hw and half height hh; tilt moves
  // only the top point sideways. The base colour goes down first, then a dark right side and a
  // light upper left face, leaving the base visible at the lower left.
  auto prism = [&](float x, float y, float hw, float hh, float tilt) {
    float t = tilt;
    std::vector<Pt> p = {{x + t, y - hh}, {x + hw, y - hh * 0.45f}, {x + hw, y + hh * 0.55f},
                         {x, y + hh},     {x - hw, y + hh * 0.55f}, {x - hw, y - hh * 0.45f}};
    c.poly_o(p, solid(base), ink, 1.0f);
    c.poly({{x + t, y - hh}, {x + hw, y - hh * 0.45f}, {x + hw, y + hh * 0.55f}, {x, y + hh}, {x, y - hh * 0.2f}},
           solid(kit::shade(base, 0.7f)));
    c.poly({{x + t, y - hh}, {x, y - hh * 0.2f}, {x - hw, y - hh * 0.45f}}, solid(kit::shade(base, 1.5f)));
  };
  if (size == 0) {
    prism(cx, cy + 2 * s, 5 * s, 9 * s, 1 * s);
  } else if (size == 1) {
    // The two side crystals come first so the taller middle one overlaps them. Their tips tilt
    // away from it.
    prism(cx - 7 * s, cy + 5 * s, 4 * s, 8 * s, -1 * s);
    prism(cx + 7 * s, cy + 5 * s, 4 * s, 8 * s, 1 * s);
    prism(cx, cy, 6 * s, 13 * s, 0);
  } else {
    Canvas g(c.w(), c.h());
    // A glow that fades to nothing at 15 * s. It is laid down before the prisms so that it shines
    // around them and not over them.
    g.circle(cx, cy, 15 * s,
             kit::radial(cx, cy, 15 * s, kit::with_alpha(kit::shade(base, 1.6f), 0.9f), kit::with_alpha(base, 0)));
    c.draw(g, 0, 0);
    prism(cx - 9 * s, cy + 6 * s, 4.5f * s, 9 * s, -1 * s);
    prism(cx + 9 * s, cy + 6 * s, 4.5f * s, 9 * s, 1 * s);
    prism(cx, cy - 1 * s, 7 * s, 15 * s, 0);
    c.poly(Canvas::star(cx + 9 * s, cy - 10 * s, 5 * s, 1.5f * s, 4, 0), solid(kit::hex(0xFFFFFF)));
  }
}

// Draws an arm from its number alone, on a 40 x 40 grid. The category picks the shape, and the
// tier picks the metal and the extras.
void weapon_icon(Canvas& c, int id) {
  // Four tiers per category, counted from id 1. Id 7 gives category (7 + 3) / 4 = 2 and tier 6 % 4
  // = 2, the third staff. Ids from 21 up draw daggers. The id must be at least 1, since 0 gives
  // tier -1, outside the metal table.
  int cat = (id + 3) / 4, tier = (id - 1) % 4;
  static const std::uint32_t metal[4] = {0xB8BEC8, 0x8EC8F0, 0xF0C848, 0xD080F8};
  Col m = kit::hex(metal[tier]);
  // The wood changes at the third tier, and the gem is a dull grey only at the first.
  Col wood = kit::hex(tier >= 2 ? 0x6A2A1A : 0x8A5A2B);
  Col gem = tier == 0 ? kit::hex(0x808080) : kit::hex(tier == 1 ? 0x40A0F0 : tier == 2 ? 0xE03030 : 0x60F0C0);
  // The sword and the dagger share this: a thick outlined line, shaded from light at the hilt to
  // dark at the point.
  auto blade = [&](float x0, float y0, float x1, float y1, float w) {
    c.line_o(x0, y0, x1, y1, w, kit::linear(x0, y0, kit::shade(m, 1.4f), x1, y1, kit::shade(m, 0.8f)), ink, 1.0f);
  };
  switch (cat) {
    case 1:  // sword
      // The blade widens with the tier, from 4.5 to 6 pixels.
      blade(12, 28, 32, 8, 4.5f + tier * 0.5f);
      c.line_o(8, 24, 16, 32, 3, solid(kit::hex(0xE8C14A)), ink, 1.0f);
      c.line_o(11, 29, 5, 35, 3, solid(wood), ink, 1.0f);
      c.circle(12, 28, 2, solid(gem));
      break;
    case 2:  // staff
      c.line_o(6, 36, 28, 10, 3.2f, solid(wood), ink, 1.0f);
      c.circle_o(30, 8, 5 + tier * 0.6f, kit::radial(28, 6, 7, kit::hex(0xFFFFFF), gem), ink, 1.0f);
      if (tier >= 2) c.arc(30, 8, 7.5f, 0.5f, 3.8f, 1.6f, solid(m));
      break;
    case 3:  // spear
      c.line_o(5, 35, 28, 12, 2.8f, solid(wood), ink, 1.0f);
      c.poly_o({{36, 4}, {31, 16}, {24, 9}}, kit::linear(24, 16, m, 36, 4, kit::shade(m, 1.5f)), ink, 1.0f);
      c.line(24, 16, 28, 20, 2, solid(gem));
      break;
    case 4:  // axe
      c.line_o(8, 36, 26, 8, 3.2f, solid(wood), ink, 1.0f);
      c.poly_o({{22, 8}, {34, 6}, {36, 18}, {27, 20}},
               kit::linear(22, 6, kit::shade(m, 1.4f), 36, 20, kit::shade(m, 0.7f)), ink, 1.0f);
      // From the second tier the axe gains a smaller blade on the other side.
      if (tier >= 1) c.poly_o({{22, 12}, {14, 8}, {16, 18}}, solid(m), ink, 1.0f);
      break;
    case 5: {  // bow
      // The bow's edge comes from drawing the arc twice: ink at width 3, then the colour at width
      // 2, which leaves half a pixel on each side.
      c.arc(12, 20, 17, -1.2f, 1.2f, 3, solid(ink));
      c.arc(12, 20, 17, -1.2f, 1.2f, 2, solid(tier >= 2 ? m : wood));
      // The string joins the arc's two ends, 17 * cos(1.2), about 6.2, right of its centre.
      float ex = 12 + 17 * std::cos(1.2f);
      c.line(ex, 20 - 17 * std::sin(1.2f), ex, 20 + 17 * std::sin(1.2f), 0.9f, solid(kit::hex(0xF0F0F0)));
      c.line_o(6, 20, 34, 20, 1.5f, solid(wood), ink, 0.8f);
      c.poly({{36, 20}, {31, 17}, {31, 23}}, solid(m));
      break;
    }
    default:  // dagger
      blade(16, 24, 30, 10, 4.0f);
      c.line_o(13, 20, 20, 27, 2.5f, solid(kit::hex(0xE8C14A)), ink, 1.0f);
      c.line_o(15, 25, 9, 31, 3, solid(wood), ink, 1.0f);
      c.circle(9, 31, 2, solid(gem));
      break;
  }
  if (tier == 3) c.poly(Canvas::star(32, 32, 5, 1.5f, 4, 0), solid(kit::hex(0xFFFFFF)));
}

// The same scheme as weapon_icon, with three tiers per category and the categories that the hero
// sheets use for armour.
void armor_icon(Canvas& c, int id) {
  // Id 5 gives category 7 / 3 = 2 and tier 4 % 3 = 1, the second vest. Ids from 7 up are robes. As
  // with the weapons, counting starts at 1, because 0 would give a negative tier.
  int cat = (id + 2) / 3, tier = (id - 1) % 3;
  static const std::uint32_t heavy[3] = {0xA0A8B4, 0x7AA8E0, 0xF0C848};
  static const std::uint32_t leather[3] = {0x9A6A3A, 0x5A7A3A, 0x8A2A3A};
  static const std::uint32_t robe[3] = {0x4A6AC0, 0x8A40B0, 0xF0F0F0};
  Col b = kit::hex(cat == 1 ? heavy[tier] : cat == 2 ? leather[tier] : robe[tier]);
  // One slanting shade, made once and used for whichever body shape is drawn.
  kit::Paint p = kit::linear(8, 6, kit::shade(b, 1.35f), 32, 36, kit::shade(b, 0.7f));
  if (cat == 1) {  // breastplate
    c.poly_o({{8, 10}, {14, 6}, {26, 6}, {32, 10}, {31, 22}, {27, 34}, {13, 34}, {9, 22}}, p, ink, 1.2f);
    c.line(20, 8, 20, 33, 1.2f, solid(kit::shade(b, 0.6f)));
    c.ellipse_o(8, 11, 5, 4, solid(kit::shade(b, 1.1f)), ink, 1.0f);
    c.ellipse_o(32, 11, 5, 4, solid(kit::shade(b, 1.1f)), ink, 1.0f);
  } else if (cat == 2) {  // vest with laces
    c.poly_o({{10, 8}, {16, 6}, {20, 12}, {24, 6}, {30, 8}, {31, 34}, {9, 34}}, p, ink, 1.2f);
    for (int i = 0; i < 3; ++i) c.line(17, 16 + i * 5, 23, 18 + i * 5, 1.2f, solid(kit::hex(0xE8D8B0)));
    c.line(9, 28, 31, 28, 2, solid(kit::hex(0x3A2410)));
  } else {  // robe
    c.poly_o({{13, 6}, {27, 6}, {30, 14}, {35, 36}, {5, 36}, {10, 14}}, p, ink, 1.2f);
    c.poly({{17, 6}, {23, 6}, {20, 14}}, solid(kit::shade(b, 0.5f)));
    c.line(20, 14, 20, 35, 1.4f, solid(kit::hex(0xE8C14A)));
  }
  // The second tier gets only the star; the third gets both the gem and the star.
  if (tier == 2) c.circle(20, 20, 2.5f, solid(kit::hex(0x60E0F0)));
  if (tier >= 1) c.poly(Canvas::star(32, 32, 4, 1.2f, 4, 0), solid(kit::hex(0xFFFFFF)));
}

// Special attack tile on a 36 x 36 grid: a background in the colours of the attack's attribute,
// then a sign chosen by id.
void sp_icon(Canvas& c, int id) {
  // Attribute by special attack id, with entry 0 as filler. The lookup is not checked, so id must
  // not go above 16, and a new attack needs an entry here as well as a case below.
  static const int att_of[17] = {0, 4, 3, 2, 7, 7, 2, 1, 2, 5, 4, 1, 6, 6, 4, 4, 6};
  int att = att_of[id];
  // The ink square has a half size of 17 around 18, leaving a one pixel margin. The coloured face
  // on top is 1.5 smaller, which makes the border.
  c.rbox(18, 18, 17, 17, 5, solid(ink));
  c.rbox(18, 18, 15.5f, 15.5f, 4, kit::linear(0, 0, kit::shade(att_col(att), 0.9f), 36, 36, att_dark(att)));
  Col w = kit::hex(0xFFFFFF);
  switch (id) {
    case 1:
    case 2:
    case 3:
    case 6: {
      // Indexed by id. The zeros at 0, 4 and 5 are never read, because only ids 1, 2, 3 and 6
      // reach this case.
      static const std::uint32_t cols[7] = {0, 0xD8F0FF, 0xFFD0A0, 0xC8FFC8, 0, 0, 0xFFB0B0};
      Col sc = kit::hex(cols[id]);
      // The four slashes differ only in colour and start angle. Each spans 2.2 radians, and its
      // white core starts 0.3 later and ends 0.3 sooner, so the ends stay coloured.
      float a0 = id == 2 ? 0.4f : id == 3 ? -2.4f : id == 6 ? 1.2f : -0.6f;
      c.arc(18, 18, 11, a0, a0 + 2.2f, 3.2f, solid(sc));
      c.arc(18, 18, 11, a0 + 0.3f, a0 + 1.9f, 1.2f, solid(w));
      break;
    }
    case 4:
      for (int i = 0; i < 5; ++i) c.line(7 + i * 5, 29, 12 + i * 5, 7, 1.8f, solid(kit::hex(0xE0E0FF)));
      break;
    case 5:
      c.line(8, 8, 28, 28, 3, solid(kit::hex(0xFFB0F0)));
      c.line(28, 8, 8, 28, 3, solid(kit::hex(0xFFB0F0)));
      c.line(9, 9, 27, 27, 1, solid(w));
      break;
    case 7:
      // Three full diameters 60 degrees apart make six arms.
      for (int i = 0; i < 3; ++i) {
        float a = i * kit::pi / 3;
        c.line(18 - std::cos(a) * 12, 18 - std::sin(a) * 12, 18 + std::cos(a) * 12, 18 + std::sin(a) * 12, 2.2f,
               solid(kit::hex(0xE0F8FF)));
      }
      c.circle(18, 18, 3, solid(w));
      break;
    case 8:
      element_symbol(c, 2, 18, 19, 13);
      break;
    case 9:
      element_symbol(c, 5, 18, 18, 13);
      break;
    case 10:
      element_symbol(c, 4, 18, 18, 13);
      break;
    case 11: {
      std::vector<Pt> wv;
      // The crest is 21 points along a sine, from x = 5 to 5 + 20 * 1.3 = 31. The two corners
      // pushed after it close the shape along the bottom, right one first, so that the outline
      // does not cross itself.
      for (int i = 0; i <= 20; ++i) wv.push_back({5 + i * 1.3f, 22 - std::sin(i * 0.45f) * 6});
      wv.push_back({31, 31});
      wv.push_back({5, 31});
      c.poly(wv, kit::linear(0, 12, kit::hex(0xC8F0FF), 0, 31, kit::hex(0x2A70D0)));
      c.arc(24, 14, 6, -kit::pi, 0.6f, 2.4f, solid(w));
      break;
    }
    case 12:
      // Two crossed bars make a plus sign; the paler bar is a highlight on the upright.
      c.rbox(18, 18, 4, 11, 1.5f, solid(kit::hex(0x60F080)));
      c.rbox(18, 18, 11, 4, 1.5f, solid(kit::hex(0x60F080)));
      c.rbox(18, 18, 2, 9, 1, solid(kit::hex(0xE0FFE8)));
      break;
    case 13:
      c.poly(Canvas::star(18, 18, 13, 3.5f, 4, 0), solid(kit::hex(0xFFFBE0)));
      c.poly(Canvas::star(27, 9, 5, 1.2f, 4, 0), solid(w));
      break;
    case 14:
      // The wind symbol is smaller and left of the middle here, which makes room for the little
      // plus at the lower right.
      element_symbol(c, 4, 15, 18, 11);
      c.rbox(27, 26, 1.8f, 5, 0.8f, solid(kit::hex(0x60F080)));
      c.rbox(27, 26, 5, 1.8f, 0.8f, solid(kit::hex(0x60F080)));
      break;
    case 15:
      // Three arrowheads 7 pixels apart, each starting at the x where the one before has its
      // point.
      for (int i = 0; i < 3; ++i)
        c.poly_outline({{8 + i * 7.0f, 9}, {15 + i * 7.0f, 18}, {8 + i * 7.0f, 27}}, 2.6f, solid(kit::hex(0xC8FFD8)),
                       false);
      break;
    // Serves id 16, the last entry of att_of.
    default:
      c.poly({{14, 4}, {22, 4}, {28, 32}, {8, 32}}, solid(kit::hex(0xFFF6C0, 0.8f)));
      c.circle(18, 12, 6, solid(kit::hex(0xFFFFFF)));
      c.ring(18, 12, 9, 1.5f, solid(kit::hex(0xFFE060)));
      break;
  }
}

// A slightly skewed cover, with a strip of pages along its lower edge and a star in the middle.
void book(Canvas& c, float cx, float cy, Col cover) {
  c.poly_o({{cx - 11, cy - 12}, {cx + 9, cy - 14}, {cx + 12, cy + 11}, {cx - 9, cy + 13}},
           kit::linear(cx - 11, cy - 14, kit::shade(cover, 1.3f), cx + 12, cy + 13, kit::shade(cover, 0.7f)), ink,
           1.2f);
  c.poly({{cx - 9, cy + 13}, {cx + 12, cy + 11}, {cx + 12, cy + 14}, {cx - 9, cy + 16}}, solid(kit::hex(0xF4ECD8)));
  c.poly(Canvas::star(cx + 0.5f, cy - 0.5f, 6, 2.4f, 5), solid(kit::hex(0xF4D03F)));
}

void summon(Canvas& c, float cx, float cy, Col col) {
  c.ellipse(cx, cy + 8, 15, 6, solid(kit::shade(col, 0.6f)));
  c.ring(cx, cy + 8, 12, 1.4f, solid(kit::shade(col, 1.6f)));
  // The orb is drawn over the ring on the ground, hiding its upper part so that the orb seems to
  // float above it.
  c.circle_o(cx, cy - 3, 10, kit::radial(cx - 3, cy - 6, 12, kit::hex(0xFFFFFF), col), ink, 1.2f);
  c.poly(Canvas::star(cx, cy - 3, 5, 2, 5), solid(kit::hex(0xFFFFFF)));
}

void coin_at(Canvas& c, float cx, float cy, float r) {
  c.circle_o(cx, cy, r, kit::radial(cx - r * 0.3f, cy - r * 0.3f, r * 1.3f, kit::hex(0xFFF0A0), kit::hex(0xD09010)),
             ink, 1.0f);
  // The inner ring scales with the coin but is never thinner than 0.8 pixels: a radius of 6 would
  // give 0.72, so the minimum applies, while 8 gives 0.96.
  c.ring(cx, cy, r * 0.68f, std::max(0.8f, r * 0.12f), solid(kit::hex(0xB07808)));
}

// Writes the pack size near the lower right corner of a 40 pixel icon. It goes on after the
// picture, or the goods would cover it.
void count_badge(Canvas& c, const std::string& label) {
  txt::Style st;
  st.size = 13;
  st.fill = solid(kit::hex(0xFFFFFF));
  st.outline = ink;
  st.outline_px = 1.6f;
  txt::draw_centered(c, label, 30, 33, st, 22);
}

// Stage treasures by number, on a 40 x 40 grid. Numbers 1 to 9 have their own case and any other
// number draws the heart pendant.
void treasure(Canvas& c, int loc) {
  switch (loc) {
    case 1:  // coin pouch
      c.ellipse_o(20, 25, 13, 11, kit::linear(8, 14, kit::hex(0xC8905A), 32, 36, kit::hex(0x7A4A20)), ink, 1.2f);
      c.line(14, 14, 26, 14, 3, solid(kit::hex(0x5A3010)));
      coin_at(c, 20, 26, 6);
      break;
    case 2:  // golden scroll of experience
      c.rbox(20, 20, 13, 9, 2, solid(ink));
      c.rbox(20, 20, 12, 8, 2, solid(kit::hex(0xF4E6C0)));
      c.ellipse_o(7, 20, 3, 10, solid(kit::hex(0xE8C14A)), ink, 1.0f);
      c.ellipse_o(33, 20, 3, 10, solid(kit::hex(0xE8C14A)), ink, 1.0f);
      for (int i = 0; i < 3; ++i) c.line(12, 16 + i * 4, 28, 16 + i * 4, 1, solid(kit::hex(0x8A6A40)));
      break;
    case 3:
      shield(c, 20, 20, 13, kit::hex(0x6A90C8));
      c.circle(20, 19, 4, solid(kit::hex(0xF0F0F0)));
      break;
    case 4:  // hourglass
      c.poly_o({{10, 6}, {30, 6}, {21, 20}, {30, 34}, {10, 34}, {19, 20}}, solid(kit::hex(0xD8F0FF)), ink, 1.2f);
      c.poly({{14, 31}, {26, 31}, {20, 24}}, solid(kit::hex(0xF0C060)));
      c.rbox(20, 5, 12, 2, 1, solid(kit::hex(0x8A5A2B)));
      c.rbox(20, 35, 12, 2, 1, solid(kit::hex(0x8A5A2B)));
      break;
    case 5:  // chest
      c.rbox(20, 25, 15, 10, 2, solid(ink));
      c.rbox(20, 25, 14, 9, 2, kit::linear(0, 16, kit::hex(0xB07A3A), 0, 34, kit::hex(0x6A4018)));
      c.ellipse_o(20, 16, 14, 6, solid(kit::hex(0xC0884A)), ink, 1.0f);
      c.line(6, 22, 34, 22, 2, solid(kit::hex(0xE8C14A)));
      c.rbox(20, 24, 2.5f, 3, 1, solid(kit::hex(0xE8C14A)));
      break;
    case 6:  // ruby ring
      c.ring(20, 24, 9, 3.5f, solid(ink));
      c.ring(20, 24, 9, 2.2f, solid(kit::hex(0xF0C848)));
      c.poly_o(Canvas::regular(20, 12, 6, 6), kit::radial(18, 10, 7, kit::hex(0xFF8080), kit::hex(0xB01020)), ink,
               1.0f);
      break;
    case 7:  // prism orb
      // The paint here is a function of position: the hue follows x / 40, so it runs from 0.2 at
      // the orb's left edge to 0.8 at its right.
      c.circle_o(
          20, 20, 12, [](float x, float) { return kit::hsv(x / 40.0f, 0.6f, 1.0f); }, ink, 1.2f);
      c.ellipse(16, 15, 4, 2.5f, solid(kit::hex(0xFFFFFF, 0.8f)), -0.6f);
      break;
    case 8:  // talisman necklace
      c.arc(20, 10, 11, 0.2f, kit::pi - 0.2f, 1.6f, solid(kit::hex(0xE8C14A)));
      c.poly_o({{20, 18}, {28, 26}, {20, 36}, {12, 26}},
               kit::linear(12, 18, kit::hex(0xA0FFE0), 28, 36, kit::hex(0x20A080)), ink, 1.0f);
      break;
    case 9:  // quill
      c.poly_o({{8, 34}, {30, 4}, {34, 8}, {12, 34}}, kit::linear(8, 34, kit::hex(0x40A0E0), 34, 4, kit::hex(0xE0F4FF)),
               ink, 1.0f);
      c.line(8, 34, 30, 6, 1, solid(kit::hex(0x305070)));
      break;
    default:  // heart pendant
      // Two discs for the lobes and a triangle for the point, joined by taking the smallest
      // distance.
      c.fill_sdf(
          6, 6, 34, 34,
          [](float x, float y) {
            float d1 = std::hypot(x - 14.5f, y - 15) - 7;
            float d2 = std::hypot(x - 25.5f, y - 15) - 7;
            float d3 = kit::sd_poly({{8.5f, 18}, {31.5f, 18}, {20, 33}}, x, y);
            return std::min({d1, d2, d3});
          },
          kit::radial(16, 12, 20, kit::hex(0xFF9090), kit::hex(0xC01830)));
      // This outlines whatever the canvas holds, so it relies on the pendant being the only thing
      // drawn so far.
      c.outline(ink, 1.0f);
      break;
  }
}

}  // namespace

// Matches the stem by exact name or by prefix and draws with the helpers above. A match moves the
// finished picture into out and returns true; otherwise out is left as it was. The helpers use
// fixed pixel positions, so the size in f has to fit the family: 64 x 32 for a status, 40 x 40 for
// arms and goods, 36 x 36 for special attacks.
bool icon(const Picture_file& f, const std::string& stem, Canvas& out) {
  static const char* atts[] = {"water", "fire", "earth", "wind", "thunder", "light", "darkness"};
  static const char* stats[] = {"blind", "poison", "paralysis", "weak", "silence"};
  Canvas c(f.width, f.height);
  for (int a = 1; a <= 7; ++a) {
    if (stem == std::string("att_") + atts[a - 1]) {
      badge(c, 15, 15, 14.5f, att_col(a));
      element_symbol(c, a, 15, 15, 9.5f);
      out = std::move(c);
      return true;
    }
    // The resistance form puts the same symbol, at 7.5 instead of 9.5, on a grey shield in place
    // of the coloured badge.
    if (stem == std::string("att_") + atts[a - 1] + "_resi") {
      shield(c, 15, 15.5f, 13, kit::hex(0x9AA4B4));
      element_symbol(c, a, 15, 15, 7.5f);
      out = std::move(c);
      return true;
    }
  }
  for (int s = 1; s <= 5; ++s) {
    if (stem == std::string("stat_") + stats[s - 1] || stem == std::string("stat_") + stats[s - 1] + "_resi") {
      bool resi = stem.size() > 5 && stem.compare(stem.size() - 5, 5, "_resi") == 0;
      // Two blink frames side by side: phase 0 starts at x = 0 and phase 1 at x = 32.
      for (int ph = 0; ph < 2; ++ph) {
        if (resi) {
          shield(c, ph * 32 + 16, 16.5f, 14, ph ? kit::hex(0xB8C4D4) : kit::hex(0x9AA4B4));
          // Drawn at full size on a spare canvas, then pasted at three quarters. The result is 24
          // pixels wide, and an offset of 4 centres it in the 32 pixel frame.
          Canvas t(32, 32);
          status_symbol(t, s, 0, ph);
          c.draw(t, ph * 32 + 4, 4, 0.75f);
        } else {
          status_symbol(c, s, ph * 32, ph);
        }
      }
      out = std::move(c);
      return true;
    }
  }
  if (stem == "buff_acc") {
    for (int ph = 0; ph < 2; ++ph) {
      // The second frame's arrows sit two pixels further right as well as being brighter, so the
      // icon moves when it blinks.
      float ox = ph * 32 + (ph ? 2.0f : 0.0f);
      for (int i = 0; i < 2; ++i)
        c.poly_o({{ox + 6, 24.0f - i * 9},
                  {ox + 16, 14.0f - i * 9},
                  {ox + 26, 24.0f - i * 9},
                  {ox + 26, 29.0f - i * 9},
                  {ox + 16, 19.0f - i * 9},
                  {ox + 6, 29.0f - i * 9}},
                 solid(ph ? kit::hex(0x80FFB0) : kit::hex(0x40E080)), ink, 1.2f);
    }
    out = std::move(c);
    return true;
  }
  // rfind with position 0 only tests the start of the stem, so names beginning with "stage_item_"
  // or "shop_item_" do not match here.
  if (stem.rfind("item_", 0) == 0) {
    // "sexp" is looked for before "skill", so a name holding both counts as series 1. A name with
    // neither is the gold series.
    int series = stem.find("sexp") != std::string::npos ? 1 : stem.find("skill") != std::string::npos ? 2 : 0;
    // A name with neither "shard" nor "perfect" gets the middle size.
    int size = stem.find("shard") != std::string::npos ? 0 : stem.find("perfect") != std::string::npos ? 2 : 1;
    crystal(c, 20, 20, 1.0f, series, size);
    out = std::move(c);
    return true;
  }
  // The unknown-item stem is excluded because it has no number and would draw the pendant. No
  // later prefix matches it either, so it ends in the return of false.
  if (stem.rfind("stage_item_", 0) == 0 && stem != "stage_item_unknow") {
    treasure(c, stem_number(stem));
    out = std::move(c);
    return true;
  }
  if (stem.rfind("weapon_", 0) == 0) {
    weapon_icon(c, stem_number(stem));
    out = std::move(c);
    return true;
  }
  if (stem.rfind("armor_", 0) == 0) {
    armor_icon(c, stem_number(stem));
    out = std::move(c);
    return true;
  }
  if (stem.rfind("icon_sp_atk_", 0) == 0) {
    sp_icon(c, stem_number(stem));
    out = std::move(c);
    return true;
  }
  if (stem.rfind("shop_item_", 0) == 0) {
    // Drops the ten characters of "shop_item_", so the tests below see only the name of the goods.
    std::string s = stem.substr(10);
    Col blue = kit::hex(0x3A78E0), purple = kit::hex(0x9A48D8);
    bool pur = s.find("purple") != std::string::npos || s.find("pur_") != std::string::npos;
    // The pack size is read from the end of the name: "_10" gives "x10", "_5" gives "x5", and
    // others such as "coin_2" get no label. The length is checked first because subtracting from a
    // shorter unsigned size would wrap round.
    std::string count = s.size() > 3 && s.compare(s.size() - 3, 3, "_10") == 0  ? "x10"
                        : s.size() > 2 && s.compare(s.size() - 2, 2, "_5") == 0 ? "x5"
                                                                                : "";
    if (s.rfind("skill_book", 0) == 0) {
      // A pack shows a second book behind and to the left, and the front one moves from the centre
      // to (22, 16) to leave it visible.
      if (!count.empty()) book(c, 16, 18, pur ? purple : blue);
      book(c, count.empty() ? 20 : 22, count.empty() ? 20 : 16, pur ? purple : blue);
    } else if (s.rfind("summon", 0) == 0) {
      summon(c, 20, 20, pur ? purple : blue);
    } else if (s == "coin") {
      coin_at(c, 14, 26, 8);
      coin_at(c, 26, 24, 8);
      coin_at(c, 20, 14, 8);
    } else if (s == "coin_2") {
      c.ellipse_o(20, 26, 16, 10, kit::linear(4, 16, kit::hex(0xC8905A), 36, 36, kit::hex(0x7A4A20)), ink, 1.2f);
      // Five coins, 6 pixels apart from x = 8 to 32, alternately at heights 16 and 12, heaped over
      // the top of the bag.
      for (int i = 0; i < 5; ++i) coin_at(c, 8 + i * 6.0f, 16 - (i % 2) * 4.0f, 6);
    } else {
      // The remaining goods are crystals, with the series chosen as for the item_ stems. There is
      // no shard size here: a name is either perfect or the middle size.
      int series = s.find("sexp") != std::string::npos ? 1 : s.find("skill") != std::string::npos ? 2 : 0;
      crystal(c, 20, 20, 1.0f, series, s.find("perfect") != std::string::npos ? 2 : 1);
    }
    if (!count.empty()) count_badge(c, count);
    out = std::move(c);
    return true;
  }
  return false;
}

}  // namespace art
