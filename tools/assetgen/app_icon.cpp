// The application icon, from the game's own pieces: the board panel's
// colours, the attribute colours and symbols, the ink outline and the
// first sword's shape, all scaled to the size asked for.
#include "tools/assetgen/app_icon.hpp"

#include <cmath>

#include "tools/assetgen/art.hpp"

namespace art {

using kit::solid;

Canvas app_icon(int size) {
  Canvas c(size, size);
  const float s = size / 256.0f;  // drawn on a 256 grid
  const float m = size / 2.0f;
  const Col board = kit::hex(0x24324E), gold = kit::hex(0xC8A050);
  // the panel: ink edge, gold rim, board face with the light of the top
  c.rbox(m, m, 124 * s, 124 * s, 44 * s, solid(ink));
  c.rbox(m, m, 121 * s, 121 * s, 41 * s,
         kit::linear(0, 0, kit::shade(gold, 1.35f), 0, float(size), kit::shade(gold, 0.6f)));
  c.rbox(m, m, 110 * s, 110 * s, 32 * s,
         kit::linear(0, 0, kit::shade(board, 1.45f), 0, float(size), kit::shade(board, 0.75f)));
  c.circle(m, m, 92 * s,
           kit::radial(m, m * 0.8f, 96 * s, kit::with_alpha(kit::hex(0x6A88C8), 0.55f), kit::with_alpha(board, 0.0f)));
  // the seven attributes, water at the top, going round as on the boards
  const float ring = 78 * s, r = 25 * s;
  for (int att = 1; att <= 7; ++att) {
    const float a = -kit::pi / 2 + (att - 1) * 2 * kit::pi / 7;
    const float x = m + std::cos(a) * ring, y = m + std::sin(a) * ring;
    c.circle(x, y, r + std::max(1.0f, 2.5f * s), solid(ink));
    c.circle(x, y, r,
             kit::radial(x - r * 0.3f, y - r * 0.4f, r * 1.4f, kit::shade(att_col(att), 1.3f),
                         kit::shade(att_dark(att), 0.9f)));
    element_symbol(c, att, x, y, r * 0.62f);
  }
  // the first sword (the weapon icon's sword on a 40 grid), point up-right
  const float k = 4.2f * s, ox = m - 20 * k, oy = m - 20 * k;
  auto at = [&](float x, float y) { return kit::Pt{ox + x * k, oy + y * k}; };
  const float ow = std::max(1.0f, 1.0f * k);
  const Col steel = kit::hex(0xB8BEC8);
  const kit::Pt b0 = at(12, 28), b1 = at(33, 7);
  c.line_o(b0.x, b0.y, b1.x, b1.y, 4.5f * k,
           kit::linear(b0.x, b0.y, kit::shade(steel, 1.4f), b1.x, b1.y, kit::shade(steel, 0.8f)), ink, ow);
  const kit::Pt g0 = at(8, 24), g1 = at(16, 32);
  c.line_o(g0.x, g0.y, g1.x, g1.y, 3 * k, solid(kit::hex(0xE8C14A)), ink, ow);
  const kit::Pt h0 = at(11, 29), h1 = at(5, 35);
  c.line_o(h0.x, h0.y, h1.x, h1.y, 3 * k, solid(kit::hex(0x8A5A2B)), ink, ow);
  const kit::Pt gem = at(12, 28);
  c.circle(gem.x, gem.y, 2 * k, solid(kit::hex(0xE03030)));
  c.poly(Canvas::star(at(33, 7).x, at(33, 7).y, 5 * k, 1.5f * k, 4, 0), solid(kit::hex(0xFFFFFF)));
  return c;
}

}  // namespace art
