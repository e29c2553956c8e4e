// Landscapes of the ten locations, the world map, the stage-list map, overlays and small posters.
#include <cmath>

#include "tools/assetgen/art.hpp"
#include "tools/assetgen/text.hpp"

namespace art {

using kit::Pt;
using kit::solid;

namespace {

// Colours run from back to front: sky top and bottom, two hill ranges, ground top and bottom.
// far_h and mid_h are the mean rows of the two skylines, counted from the top, so a smaller value
// means a taller range.
struct Theme {
  std::uint32_t sky0, sky1, far, mid, ground0, ground1;
  int feature;  // 0 flowers, 1 pines, 2 dead trees, 3 mesas, 4 ruins, 5 lake, 6 lava, 7 storm, 8 castle, 9 temple
  float far_h, mid_h;
};

// The row number is the location number. landscape and world_map index this table directly, so
// numbers must stay within 0 to 10 and the rows must keep their order.
const Theme k_themes[11] = {
    {0x7FC8F8, 0xD8F0FF, 0x8AB0C8, 0x5AAA50, 0x6ABA48, 0x3A8A30, 0, 150, 205},  // home (map tint)
    {0x6FB8F0, 0xD8F0FF, 0x90B8D0, 0x62B055, 0x78C050, 0x3E9032, 0, 150, 210},  // 1 meadow
    {0x8AC8E8, 0xE0F4E8, 0x4A7A5A, 0x2E6A3A, 0x3E7A2E, 0x24501E, 1, 135, 195},  // 2 forest
    {0x4A5A48, 0x9AA888, 0x3A4A3A, 0x2A3A2A, 0x3A4A2A, 0x1E2A18, 2, 150, 200},  // 3 swamp
    {0xF0A060, 0xFCE0A8, 0xC87A48, 0xB0602E, 0xD89A58, 0xA86A32, 3, 140, 205},  // 4 canyon
    {0x1A1838, 0x5A4A7A, 0x2A2848, 0x3A3458, 0x4A4458, 0x2A2638, 4, 145, 205},  // 5 ruins at night
    {0x78C8F8, 0xE8F8FF, 0x7AA8C8, 0x3A88C0, 0xE8D8A0, 0xC8B070, 5, 150, 200},  // 6 lakeshore
    {0x5A1A10, 0xE06020, 0x3A2020, 0x2A1818, 0x3A2A28, 0x1A1010, 6, 130, 200},  // 7 volcano
    {0x3A3A58, 0x8A8AA8, 0x4A4A60, 0x5A5868, 0x6A6670, 0x3A3844, 7, 140, 205},  // 8 storm plateau
    {0x2A0808, 0x8A2020, 0x200A10, 0x3A1418, 0x3A2024, 0x1A0C0E, 8, 150, 205},  // 9 demon realm
    {0xF8E8B0, 0xFFFFF0, 0xE8E0D0, 0xF0ECE0, 0xF4F0F8, 0xC8C8E0, 9, 150, 210},  // 10 sky temple
};

// Gives an offset in pixels around zero, positive being downwards: a noise value of 0.75 with amp
// 22 gives 11. The same seed, scale and amp give the same line again, which lets landscape put
// props on a skyline it has already painted.
float ridge(std::uint32_t seed, float x, float scale, float amp) {
  return (kit::noise1(seed, x / scale) - 0.5f) * 2 * amp;
}

// y is the foot of the trunk. The three tiers overlap, each narrower and lighter than the one
// below, and the top one ends at y - 1.15 * h, so the tree is a little taller than h.
void pine(Canvas& c, float x, float y, float h, Col col) {
  c.line(x, y, x, y - h * 0.3f, h * 0.08f, solid(kit::hex(0x4A2A18)));
  for (int i = 0; i < 3; ++i) {
    float yy = y - h * 0.2f - i * h * 0.25f, ww = h * (0.32f - i * 0.08f);
    c.poly({{x - ww, yy}, {x + ww, yy}, {x, yy - h * 0.45f}}, solid(kit::shade(col, 1.0f + i * 0.08f)));
  }
}

// The trunk leans right by 0.05 * h. The branches start at 0.03 * h and 0.04 * h because that is
// about where the trunk is at 0.6 and 0.75 of its height.
void dead_tree(Canvas& c, float x, float y, float h, Col col) {
  c.line(x, y, x + h * 0.05f, y - h, h * 0.07f, solid(col));
  c.line(x + h * 0.03f, y - h * 0.6f, x - h * 0.3f, y - h * 0.85f, h * 0.04f, solid(col));
  c.line(x + h * 0.04f, y - h * 0.75f, x + h * 0.32f, y - h * 0.95f, h * 0.035f, solid(col));
}

// y is the foot. rbox takes a centre and half sizes, so the shaft covers y - h to y. The slabs
// keep a fixed thickness whatever h is, and a broken pillar gets a slanted stump in place of the
// top one.
void pillar(Canvas& c, float x, float y, float h, Col col, bool broken) {
  c.rbox(x, y - h / 2, h * 0.09f, h / 2, 1,
         kit::linear(x - h * 0.09f, 0, kit::shade(col, 1.2f), x + h * 0.09f, 0, kit::shade(col, 0.75f)));
  c.rbox(x, y - 2, h * 0.13f, 3, 1, solid(kit::shade(col, 0.9f)));
  if (!broken)
    c.rbox(x, y - h, h * 0.13f, 3, 1, solid(kit::shade(col, 1.1f)));
  else
    c.poly({{x - h * 0.09f, y - h}, {x + h * 0.09f, y - h - 6}, {x + h * 0.09f, y - h + 4}}, solid(col));
}

// The landscape of location L (0: home colours) into a 640 x 360 canvas.
void landscape(Canvas& c, int L, std::uint32_t seed) {
  const Theme& T = k_themes[L];
  int W = c.w(), H = c.h();
  Col sky0 = kit::hex(T.sky0), sky1 = kit::hex(T.sky1), far = kit::hex(T.far), mid = kit::hex(T.mid);
  Col g0 = kit::hex(T.ground0), g1 = kit::hex(T.ground1);
  // Row 198 on a 360 high canvas. It only sets where the sky gradient and the clouds end; the
  // hills have their own rows in the theme.
  float horizon = H * 0.55f;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      float fx = x + 0.5f, fy = y + 0.5f;
      Col col = kit::mix(sky0, sky1, kit::clamp01(fy / horizon));
      // soft clouds
      float cl = kit::fbm(seed + 7, fx / 90, fy / 35, 4);
      // Noise under 0.55 leaves open sky and over 0.75 gives full cloud, thinned to nothing at the
      // horizon.
      float cloud = kit::smooth(0.55f, 0.75f, cl) * (1 - kit::clamp01(fy / horizon));
      col = kit::mix(col,
                     L == 7 || L == 9 ? kit::hex(0x2A1010)
                     : L == 8         ? kit::hex(0x50506A)
                                      : kit::hex(0xFFFFFF),
                     cloud * 0.7f);
      // For the mesas, rounding turns a second ridge into whole steps of 18 pixels, so the skyline
      // gets ledges as well as slopes.
      float rf =
          T.far_h + ridge(seed + 1, fx, 160, 40) + (T.feature == 3 ? std::round(ridge(seed + 11, fx, 60, 2)) * 18 : 0);
      // Coverage of the pixel by this layer, for a soft edge: with rf at 100.25, row 99 gets 0,
      // row 100 gets 0.75 and row 101 gets 1. The two layers below do the same, and their order
      // decides what hides what.
      float a = kit::clamp01(fy - rf + 0.5f);
      // A quarter of the lower sky colour at the crest, falling to none 60 pixels further down,
      // works as haze on the distant hills.
      if (a > 0) col = kit::mix(col, kit::mix(far, sky1, 0.25f * (1 - kit::clamp01((fy - rf) / 60))), a);
      float rm = T.mid_h + ridge(seed + 2, fx, 110, 22);
      a = kit::clamp01(fy - rm + 0.5f);
      if (a > 0) col = kit::mix(col, kit::shade(mid, 0.9f + 0.2f * kit::fbm(seed + 3, fx / 40, fy / 40, 3)), a);
      // The ground line is tied to rows near 232, as the props are to theirs, so a canvas of
      // another height would not scale the picture. H must stay above rg for the division below.
      float rg = 232 + ridge(seed + 4, fx, 200, 8);
      a = kit::clamp01(fy - rg + 0.5f);
      if (a > 0) {
        float t = kit::clamp01((fy - rg) / (H - rg));
        Col g = kit::mix(g0, g1, t);
        float n = kit::fbm(seed + 5, fx / 18, fy / 9, 4);
        g = kit::shade(g, 0.82f + 0.35f * n);
        col = kit::mix(col, g, a);
      }
      c.put(x, y, col);
    }
  // All props share this one generator, so adding or removing a draw shifts the later ones and
  // changes the picture for the same seed.
  kit::Rng rng(seed);
  switch (T.feature) {
    case 0:  // flowers in the grass
      for (int i = 0; i < 160; ++i) {
        float x = rng.range(0, float(W)), y = rng.range(245, float(H));
        c.circle(x, y, rng.range(1.2f, 2.4f), solid(kit::hsv(rng.unit() < 0.5f ? 0.95f : 0.15f, 0.5f, 1.0f)));
      }
      for (int i = 0; i < 6; ++i) {
        // Seed offset, scale and amp must match the mid ridge in the pixel loop, or the bushes
        // would leave the skyline. With + 6 here and - 10 below, their centres lie 4 pixels above
        // it.
        float x = rng.range(0, float(W)), y = T.mid_h + ridge(seed + 2, x, 110, 22) + 6;
        c.circle(x, y - 10, rng.range(10, 16), solid(kit::shade(mid, 0.8f)));
      }
      break;
    case 1:
      for (int i = 0; i < 40; ++i) {
        // The same mid ridge again, with the trunks standing 10 pixels below its crest.
        float x = rng.range(-10, float(W) + 10), y = T.mid_h + ridge(seed + 2, x, 110, 22) + 10;
        pine(c, x, y, rng.range(50, 90), kit::shade(mid, 0.85f));
      }
      for (int i = 0; i < 8; ++i) {
        // Large foreground pines, four at each side, keep the middle of the view open. Their feet
        // lie below the bottom edge, out of sight.
        float x = i < 4 ? rng.range(-20, 70) : rng.range(570, 660);
        pine(c, x, float(H) + 10, rng.range(180, 240), kit::hex(0x1E4A24));
      }
      break;
    case 2:
      for (int i = 0; i < 14; ++i) {
        float x = rng.range(0, float(W)), y = rng.range(210, 240);
        dead_tree(c, x, y, rng.range(40, 80), kit::hex(0x2A2420));
      }
      for (int i = 0; i < 10; ++i) {
        float x = rng.range(0, float(W)), y = rng.range(270, 350);
        c.ellipse(x, y, rng.range(30, 60), rng.range(5, 9), solid(kit::hex(0x4A5A3A, 0.8f)));
      }
      break;
    case 3:
      for (int i = 0; i < 12; ++i) {
        float x = rng.range(0, float(W)), y = rng.range(250, 350), s = rng.range(6, 14);
        c.poly({{x - s, y}, {x - s * 0.6f, y - s}, {x + s * 0.7f, y - s * 0.8f}, {x + s, y}},
               solid(kit::hex(0x8A4A22)));
      }
      c.circle(520, 60, 26, solid(kit::hex(0xFFF4D0)));
      break;
    case 4:
      c.circle(500, 70, 30, kit::radial(490, 60, 34, kit::hex(0xFFFFF0), kit::hex(0xD8D0F0)));
      for (int i = 0; i < 9; ++i) {
        // Nine slots of 72 pixels, each shifted by up to 10, keep the pillars between x 20 and 616
        // and well apart.
        float x = 30 + i * 72 + rng.range(-10, 10);
        pillar(c, x, 238, rng.range(60, 110), kit::hex(0x6A6480), rng.unit() < 0.6f);
      }
      for (int i = 0; i < 60; ++i)
        c.circle(rng.range(0, float(W)), rng.range(0, 150), 0.9f, solid(kit::hex(0xFFFFFF, 0.8f)));
      break;
    case 5: {
      // lake in the middle ground, sparkles
      for (int y = 200; y < 250; ++y)
        for (int x = 0; x < W; ++x) {
          float edge = 205 + ridge(seed + 9, x + 0.5f, 80, 5);
          // Product of two soft edges: the wavy shore around row 205 and a straight one at row
          // 246, where coverage is one half. From row 247 on it is 0.
          float a = kit::clamp01(y + 0.5f - edge) * kit::clamp01(246 - y + 0.5f);
          if (a > 0) c.blend(x, y, kit::mix(kit::hex(0x58B0E8), kit::hex(0x2A6AB0), (y - 200) / 50.0f), a);
        }
      for (int i = 0; i < 40; ++i) {
        // Rows 210 to 244 lie inside the lake wherever the shore runs, so no sparkle lands on the
        // ground.
        float x = rng.range(0, float(W)), y = rng.range(210, 244);
        c.line(x, y, x + rng.range(6, 14), y, 1.0f, solid(kit::hex(0xFFFFFF, 0.7f)));
      }
      break;
    }
    case 6:
      // The k - 1 factor makes the first river drift 120 pixels left on its way down, the second
      // keep its course and the third drift 120 right.
      for (int k = 0; k < 3; ++k) {
        std::vector<Pt> river;
        float x0 = rng.range(0, float(W));
        for (int i = 0; i <= 20; ++i)
          river.push_back({x0 + std::sin(i * 0.5f + k) * 30 + i * 6 * (k - 1), 240 + i * 6.0f});
        // A wide dark stroke first and a narrow bright one on top give a hot core. The false keeps
        // the line from being closed back to its start.
        c.poly_outline(river, 7, solid(kit::hex(0xFF8020)), false);
        c.poly_outline(river, 3, solid(kit::hex(0xFFE060)), false);
      }
      c.poly({{410, 214}, {470, 90}, {500, 88}, {570, 214}},
             kit::linear(0, 88, kit::hex(0x4A2A20), 0, 214, kit::hex(0x1A1010)));
      c.ellipse(485, 86, 16, 5, solid(kit::hex(0xFF6020)));
      break;
    case 7:
      for (int k = 0; k < 2; ++k) {
        std::vector<Pt> bolt;
        float x = rng.range(100, 540), y = 0;
        // Steps of 12 to 24 rows give 7 to 13 points, all above row 150, so the bolt ends in the
        // air.
        while (y < 150) {
          bolt.push_back({x, y});
          x += rng.range(-18, 18);
          y += rng.range(12, 24);
        }
        c.poly_outline(bolt, 4, solid(kit::hex(0xC8C8FF, 0.5f)), false);
        c.poly_outline(bolt, 1.6f, solid(kit::hex(0xFFFFFF)), false);
      }
      for (int i = 0; i < 10; ++i) {
        float x = rng.range(0, float(W)), y = rng.range(250, 350), s = rng.range(8, 18);
        c.poly({{x - s, y}, {x - s * 0.5f, y - s * 1.3f}, {x + s * 0.6f, y - s}, {x + s, y}},
               solid(kit::hex(0x4A4656)));
      }
      break;
    case 8: {
      Col dark = kit::hex(0x120608);
      c.poly({{300, 200}, {300, 110}, {320, 80}, {340, 110}, {340, 200}}, solid(dark));
      for (int i = -2; i <= 2; ++i) {
        // The middle keep is already drawn. Of the side towers, the inner pair is 100 high with
        // tips at row 74, the outer pair 80 high with tips at row 94.
        if (!i) continue;
        float x = 320 + i * 45.0f, hgt = 120 - std::abs(i) * 20.0f;
        c.poly({{x - 14, 200}, {x - 14, 200 - hgt}, {x, 200 - hgt - 26}, {x + 14, 200 - hgt}, {x + 14, 200}},
               solid(dark));
      }
      c.rbox(320, 190, 110, 14, 2, solid(dark));
      for (int i = 0; i < 8; ++i) c.rbox(250 + i * 20.0f, 150 + (i % 3) * 10.0f, 2, 3, 1, solid(kit::hex(0xFF4020)));
      c.circle(120, 60, 22, solid(kit::hex(0xE02020, 0.9f)));
      break;
    }
    default:
      for (int i = 0; i < 7; ++i) {
        float x = 40 + i * 95.0f;
        pillar(c, x, 236, 120, kit::hex(0xF4F0E8), false);
      }
      for (int i = 0; i < 14; ++i)
        c.ellipse(rng.range(0, float(W)), rng.range(250, 340), rng.range(40, 80), rng.range(8, 14),
                  solid(kit::hex(0xFFFFFF, 0.8f)));
      // The outer colour has alpha 0, so the halo fades out at the edge of the disc instead of
      // ending in a rim.
      c.circle(320, 40, 36, kit::radial(320, 40, 36, kit::hex(0xFFFFFF), kit::hex(0xFFF0B0, 0)));
      break;
  }
}

// Places on the world map (top-left of the 32 x 32 marker); index 0 the home.
const float k_places[11][2] = {{360, 194}, {290, 195}, {170, 168}, {362, 314}, {483, 311}, {96, 265},
                               {242, 314}, {470, 206}, {506, 98},  {73, 96},   {87, 316}};

// The passes must keep their order: terrain, dotted paths, landmarks that may cover path ends,
// then the compass. The fixed seed gives the same map on each run.
void world_map(Canvas& c) {
  const std::uint32_t seed = 4242;
  int W = c.w(), H = c.h();
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      float fx = x + 0.5f, fy = y + 0.5f;
      // land field: strongest near the places, shaped by noise
      float field = -1e9f;
      int nearest = 0, second = 0;
      float best = 1e9f, best2 = 1e9f;
      // One pass finds both the land strength and the two nearest places; the second nearest is
      // needed only to fade colours at a border.
      for (int p = 0; p < 11; ++p) {
        float px = k_places[p][0] + 16, py = k_places[p][1] + 16;
        float d = std::hypot(fx - px, (fy - py) * 1.1f);
        // 1 at a place, 0 at 70 pixels and negative beyond. The factor 1.1 above makes the land
        // around a place slightly wider than high.
        field = std::max(field, 1 - d / 70);
        // The old best must be handed down before it is overwritten, or the runner-up would be
        // lost.
        if (d < best) {
          best2 = best;
          second = nearest;
          best = d;
          nearest = p;
        } else if (d < best2) {
          best2 = d;
          second = p;
        }
      }
      float n = kit::fbm(seed, fx / 70, fy / 70, 5);
      // With noise at 0.5 the coast lies 77 pixels from the nearest place, as 1 - 77 / 70 + 0.1 is
      // 0. Noise shifts the value by up to 0.45 either way.
      float land = field + (n - 0.5f) * 0.9f + 0.1f;
      // a bridge of land between the western and eastern places
      land = std::max(land, 0.25f - std::fabs(fy - (210 + 40 * std::sin(fx / 90))) / 60 + (n - 0.5f) * 0.5f);
      Col col;
      // The sign of land splits sea from ground, and thin bands next to 0 become foam on one side
      // and beach on the other.
      if (land < 0) {
        float depth = kit::clamp01(-land * 2);
        col = kit::mix(kit::hex(0x4AA8D8), kit::hex(0x1A4A8A), depth);
        float wave = kit::fbm(seed + 9, fx / 12, fy / 6, 2);
        col = kit::shade(col, 0.93f + 0.14f * wave);
        if (land > -0.06f) col = kit::mix(col, kit::hex(0xC8ECF8), 0.6f);
      } else {
        // The tint comes from the landscape's theme, so changing a theme also recolours its region
        // here; only the home has a colour of its own.
        auto region = [](int p) {
          const Theme& T = k_themes[p];
          return p == 0 ? kit::hex(0x7AC058) : kit::mix(kit::hex(T.ground0), kit::hex(T.mid), 0.4f);
        };
        // regions fade into each other over a few pixels of their border
        float edge = kit::smooth(0, 14 + 10 * kit::noise(seed + 5, fx / 20, fy / 20), best2 - best);
        // At a border best and best2 are equal, edge is 0 and both sides show the same half and
        // half mix, so there is no seam. Once the second place is 14 to 24 pixels further away
        // than the first, the pure colour is left.
        Col g = kit::mix(kit::mix(region(nearest), region(second), 0.5f), region(nearest), edge);
        float hgt = kit::fbm(seed + 3, fx / 30, fy / 30, 4);
        col = kit::shade(g, 0.8f + 0.4f * hgt);
        if (land < 0.05f) col = kit::mix(col, kit::hex(0xE8D8A0), 0.7f);  // beach
      }
      c.put(x, y, col);
    }
  kit::Rng rng(seed);
  // paths between places
  const int links[][2] = {{0, 1}, {1, 2}, {2, 9}, {2, 5}, {5, 10}, {1, 6}, {6, 3}, {3, 4}, {0, 7}, {7, 8}, {7, 4}};
  for (auto& l : links) {
    float x0 = k_places[l[0]][0] + 16, y0 = k_places[l[0]][1] + 24, x1 = k_places[l[1]][0] + 16,
          y1 = k_places[l[1]][1] + 24;
    // Dots about every 9 pixels, without the end points: from place 0 to 1 the distance is 70, n
    // is 7, and six dots lie 10 pixels apart. Places less than 18 pixels apart would get none.
    int n = int(std::hypot(x1 - x0, y1 - y0) / 9);
    for (int i = 1; i < n; ++i) {
      float t = float(i) / n;
      c.circle(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, 1.6f, solid(kit::hex(0x5A3A1E, 0.8f)));
    }
  }
  // small landmarks under each marker
  for (int p = 0; p < 11; ++p) {
    float x = k_places[p][0] + 16, y = k_places[p][1] + 30;
    switch (p) {
      case 0:  // home village
        // Roofs are 12 wide at a spacing of 11, so neighbours overlap by a pixel, and each starts
        // one row below the top of its wall to leave no gap.
        for (int i = -1; i <= 1; ++i) {
          c.rbox(x + i * 11, y - 4, 4.5f, 4, 0.5f, solid(kit::hex(0xF0E0C0)));
          c.poly({{x + i * 11 - 6, y - 7}, {x + i * 11 + 6, y - 7}, {x + i * 11, y - 14}}, solid(kit::hex(0xC03A2A)));
        }
        break;
      case 2:
      case 3:
        for (int i = 0; i < 4; ++i) pine(c, x - 14 + i * 9, y + 2, 18, kit::hex(0x2A6A30));
        break;
      case 4:
      case 8:
        c.poly({{x - 16, y}, {x - 4, y - 18}, {x + 8, y}}, solid(kit::hex(0x8A6A50)));
        // The cap shares the peak and its lower corners follow the slopes, so the white stays on
        // the mountain.
        c.poly({{x - 4, y - 18}, {x - 8, y - 11}, {x, y - 12}}, solid(kit::hex(0xFFFFFF)));
        break;
      case 7:
        c.poly({{x - 14, y}, {x - 3, y - 16}, {x + 3, y - 16}, {x + 14, y}}, solid(kit::hex(0x3A2A28)));
        c.ellipse(x, y - 16, 4, 1.5f, solid(kit::hex(0xFF6020)));
        break;
      case 9:
        c.poly({{x - 8, y}, {x - 8, y - 14}, {x - 4, y - 20}, {x, y - 14}, {x, y}}, solid(kit::hex(0x2A1018)));
        c.poly({{x + 1, y}, {x + 1, y - 10}, {x + 5, y - 15}, {x + 9, y - 10}, {x + 9, y}}, solid(kit::hex(0x2A1018)));
        break;
      case 10:
        // The cloud goes first so that the pillar stands on it.
        c.ellipse(x, y - 2, 16, 5, solid(kit::hex(0xFFFFFF, 0.9f)));
        pillar(c, x, y - 2, 16, kit::hex(0xF4F0E8), false);
        break;
      default:
        c.circle(x, y - 4, 5, solid(kit::shade(kit::hex(k_themes[p].mid), 0.8f)));
        break;
    }
  }
  // a compass rose in the corner where the sea is
  float cx = 600, cy = 330;
  // Both needles reach 16 from the centre and stay inside the disc of radius 18; the grey one
  // comes last and lies across the red one.
  c.circle(cx, cy, 18, solid(kit::hex(0xF4ECD8, 0.7f)));
  c.poly({{cx, cy - 16}, {cx + 4, cy}, {cx, cy + 16}, {cx - 4, cy}}, solid(kit::hex(0x8A2A1A)));
  c.poly({{cx - 16, cy}, {cx, cy - 4}, {cx + 16, cy}, {cx, cy + 4}}, solid(kit::hex(0x3A3A3A)));
  (void)rng;
}

// Paints paper grain first, then road, hills and frame over it. All seeds are fixed, so the result
// depends on the canvas size alone.
void stage_bg(Canvas& c) {
  int W = c.w(), H = c.h();
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      float n = kit::fbm(77, x / 60.0f, y / 60.0f, 5);
      Col col = kit::shade(kit::hex(0xD8C090), 0.8f + 0.35f * n);
      // 0 in the centre and about 0.71 in a corner, which takes the brightness from 1.05 down to
      // about 0.63.
      float vig = std::hypot((x - W / 2.0f) / W, (y - H / 2.0f) / H);
      c.put(x, y, kit::shade(col, 1.05f - vig * 0.6f));
    }
  // a winding road and small hills, drawn like on a paper map
  std::vector<Pt> road;
  for (int i = 0; i <= 40; ++i) road.push_back({20 + i * 15.0f, 200 + std::sin(i * 0.45f) * 60});
  c.poly_outline(road, 12, solid(kit::hex(0x9A7A4A, 0.7f)), false);
  c.poly_outline(road, 2, solid(kit::hex(0x5A3A1E, 0.8f)), false);
  kit::Rng rng(99);
  for (int i = 0; i < 30; ++i) {
    float x = rng.range(0, float(W)), y = rng.range(20, float(H) - 20);
    // From -pi to 0 is the upper half of a circle, since y grows downwards.
    c.arc(x, y, rng.range(8, 14), -kit::pi, 0, 1.4f, solid(kit::hex(0x6A4A2A, 0.6f)));
  }
  c.rbox_outline(W / 2.0f, H / 2.0f, W / 2.0f - 6, H / 2.0f - 6, 4, 3, solid(kit::hex(0x6A4A2A)));
}

// k selects the effect and also seeds the generator and the noise, so each effect has its own
// fixed pattern.
void overlay(Canvas& c, int k) {
  int W = c.w(), H = c.h();
  kit::Rng rng(1000 + k);
  std::uint32_t seed = 500 + k;
  switch (k) {
    case 1:  // light clouds drifting over the top
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
          float n = kit::fbm(seed, x / 120.0f, y / 50.0f, 4);
          float a = kit::smooth(0.6f, 0.8f, n) * (1 - kit::clamp01(y / 200.0f)) * 0.55f;
          // Alpha below 0.004, about 1/255, would hardly be seen, so such pixels are left
          // untouched. Cases 2, 3, 4 and 7 use the same limit.
          if (a > 0.004f) c.put(x, y, kit::hex(0xFFFFFF, a));
        }
      break;
    case 2:  // low fog
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
          float n = kit::fbm(seed, x / 90.0f, y / 30.0f, 4);
          // No fog above row 200 and full strength at row 360, where noise varies the alpha
          // between 0.25 and 0.7.
          float a = kit::smooth(200, 360, float(y)) * (0.25f + 0.45f * n);
          if (a > 0.004f) c.put(x, y, kit::hex(0xB8C8B0, a));
        }
      break;
    case 3:  // dust haze and grains
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
          float a = kit::smooth(150, 360, float(y)) * 0.25f * kit::fbm(seed, x / 70.0f, y / 40.0f, 3);
          if (a > 0.004f) c.put(x, y, kit::hex(0xF0C080, a));
        }
      for (int i = 0; i < 120; ++i)
        c.circle(rng.range(0, float(W)), rng.range(0, float(H)), rng.range(0.6f, 1.4f),
                 solid(kit::hex(0xE8B070, 0.7f)));
      break;
    case 4:  // ghost wisps
      for (int i = 0; i < 18; ++i) {
        float x = rng.range(0, float(W)), y = rng.range(60, 300);
        c.circle(x, y, 6, kit::radial(x, y, 6, kit::hex(0xD0C0FF, 0.8f), kit::hex(0x8060FF, 0)));
      }
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
          float a = 0.3f * kit::smooth(0.55f, 0.8f, kit::fbm(seed, x / 60.0f, y / 25.0f, 4));
          // blend and not put, because the wisps are already on the canvas and must show through
          // the mist.
          if (a > 0.004f) c.blend(x, y, kit::hex(0x9A88C8), a);
        }
      break;
    case 5:  // embers rising and a red glow at the top
      for (int y = 0; y < 120; ++y)
        for (int x = 0; x < W; ++x) c.put(x, y, kit::hex(0xFF3010, 0.25f * (1 - y / 120.0f)));
      for (int i = 0; i < 90; ++i) {
        float x = rng.range(0, float(W)), y = rng.range(0, float(H)), r = rng.range(1, 2.6f);
        c.circle(x, y, r * 2, kit::radial(x, y, r * 2, kit::hex(0xFFD060, 0.9f), kit::hex(0xFF4010, 0)));
      }
      break;
    case 6:  // rain
      for (int i = 0; i < 260; ++i) {
        // Starting up to 40 pixels left of the canvas and 20 above it lets slanted drops enter
        // from outside; a drop of length 20 moves 6 to the right.
        float x = rng.range(-40, float(W)), y = rng.range(-20, float(H)), l = rng.range(10, 22);
        c.line(x, y, x + l * 0.3f, y + l, 1.0f, solid(kit::hex(0xC8D8F0, 0.5f)));
      }
      break;
    case 7:  // dark vignette with sparks
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
          // The middle of a side lies at 0.83 and a corner at 1.18, so corners get the full alpha
          // of 0.6 and the area within 0.6 stays clear.
          float v = std::hypot((x - W / 2.0f) / (W * 0.6f), (y - H / 2.0f) / (H * 0.6f));
          float a = kit::smooth(0.6f, 1.1f, v) * 0.6f;
          if (a > 0.004f) c.put(x, y, kit::hex(0x200010, a));
        }
      for (int i = 0; i < 50; ++i)
        c.circle(rng.range(0, float(W)), rng.range(0, float(H)), rng.range(0.8f, 1.8f),
                 solid(kit::hex(0xFF60C0, 0.8f)));
      break;
    default:  // light rays and sparkles
      for (int i = 0; i < 6; ++i) {
        // Rays start about every 110 pixels, widen from 24 at the top to 50 at the bottom and lean
        // right, fading to alpha 0.
        float x = 60 + i * 110 + rng.range(-20, 20);
        c.poly({{x - 12, 0}, {x + 12, 0}, {x + 70, float(H)}, {x + 20, float(H)}},
               kit::linear(0, 0, kit::hex(0xFFF8D0, 0.35f), 0, float(H), kit::hex(0xFFF8D0, 0.0f)));
      }
      for (int i = 0; i < 40; ++i)
        c.poly(Canvas::star(rng.range(0, float(W)), rng.range(0, float(H)), rng.range(2, 4), 0.8f, 4, 0),
               solid(kit::hex(0xFFFFFF, 0.8f)));
      break;
  }
}

// k * 3 picks landscapes 0, 3, 6 and 9, so k must be 0 to 3 to stay inside the theme table.
void poster(Canvas& c, int k) {
  Canvas big(640, 360);
  landscape(big, k * 3, 900 + k);
  Canvas small(200, 100);
  // At 0.35 the full-size landscape becomes 224 x 126. Shifted, it spans x from -10 to 214 and y
  // from -20 to 106, so the 200 x 100 poster is covered to its edges.
  small.draw(big, -10, -20, 0.35f);
  c.draw(small, 0, 0);
  txt::Style st;
  st.size = 22;
  st.fill = kit::linear(0, 30, kit::hex(0xFFF6C8), 0, 70, kit::hex(0xE09A20));
  st.outline = ink;
  st.outline_px = 2;
  txt::draw_centered(c, "Tollenmark", 100, 50, st, 190);
}

}  // namespace

// Returns false and leaves out untouched when the name fits none of these pictures, so the caller
// can tell that nothing was painted.
bool scene(const Picture_file& f, const std::string& s, Canvas& out) {
  Canvas c(f.width, f.height);
  // rfind with start 0 can only match at the beginning, so this is a prefix test.
  if (s.rfind("location_", 0) == 0) {
    int L = stem_number(s);
    // Steps of 31 keep the noise of two locations apart, as landscape adds up to 11 to its seed
    // for its separate layers.
    landscape(c, L, 100u + std::uint32_t(L) * 31u);
  } else if (s == "world_map") {
    world_map(c);
  } else if (s == "stage_bg") {
    stage_bg(c);
  } else if (s.rfind("map_effect_", 0) == 0) {
    overlay(c, stem_number(s));
  } else if (s.rfind("game_ad_", 0) == 0) {
    poster(c, stem_number(s));
  } else {
    return false;
  }
  out = std::move(c);
  return true;
}

}  // namespace art
