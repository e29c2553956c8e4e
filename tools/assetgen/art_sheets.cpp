// Animated sheets: the sixteen special attacks and the summon circle, frames that build up and fade.
#include <cmath>

#include "tools/assetgen/art.hpp"

namespace art {

using kit::Pt;
using kit::solid;

namespace {

// A crescent slash: a tapered arc from angle a0 to a0 + sweep * grow.
void slash(Canvas& c, float cx, float cy, float r, float a0, float sweep, float grow, float width, Col col,
           float alpha) {
  // half is the divisor for u below, so an arc with no length must stop here. It also lets callers
  // pass 0 for a slash that has not started yet.
  if (grow <= 0.02f) return;
  float a1 = a0 + sweep * grow;
  // A negative sweep puts a1 before a0, so the ends are sorted to get a positive half.
  float lo = std::min(a0, a1), hi = std::max(a0, a1), mid = (lo + hi) / 2, half = (hi - lo) / 2;
  float o = r + width;
  auto sd = [=](float x, float y, float wscale) {
    // remainder wraps the difference into -pi to pi, so an arc may cross the point where atan2
    // jumps: with mid at 3.9, a pixel at -2.4 comes out as about -0.02, not -6.3.
    float ang = std::remainder(std::atan2(y - cy, x - cx) - mid, 2 * kit::pi);
    if (std::fabs(ang) > half) return 1e9f;
    float u = (ang + half) / (2 * half);
    // Keeps u counting from the start of the stroke when it runs backwards, so the taper below
    // points the right way.
    if (sweep < 0) u = 1 - u;
    // The width is 0 at both ends and greatest at u of about 0.37, so the stroke swells early and
    // ends in a long thin tip.
    float wv = width * wscale * std::sin(kit::pi * std::pow(kit::clamp01(u), 0.7f));
    return std::fabs(std::hypot(x - cx, y - cy) - r) - wv / 2;
  };
  // Three passes from wide to narrow: faint glow, coloured body, white core. A width of 34 gives
  // about 75, 34 and 12 pixels at the thickest point.
  c.fill_sdf(
      cx - o, cy - o, cx + o, cy + o, [&](float x, float y) { return sd(x, y, 2.2f); },
      solid(kit::with_alpha(col, 0.35f * alpha)));
  c.fill_sdf(
      cx - o, cy - o, cx + o, cy + o, [&](float x, float y) { return sd(x, y, 1.0f); },
      solid(kit::with_alpha(kit::shade(col, 1.5f), alpha)));
  c.fill_sdf(
      cx - o, cy - o, cx + o, cy + o, [&](float x, float y) { return sd(x, y, 0.35f); },
      solid(kit::with_alpha(kit::hex(0xFFFFFF), alpha)));
}

// Progress of frame k of n: build (0..1) and fade (1 -> 0 over the last frames).
struct Phase {
  float t, build, fade;
};
// Counting from k + 1 lets the first frame show something and the last one reach t = 1. build is
// full at 0.6; fade starts to drop at 0.7 and is still 0.25 in the last frame.
Phase phase(int k, int n) {
  float t = (k + 1.0f) / n;
  return {t, kit::clamp01(t / 0.6f), kit::clamp01((1.0f - t) / 0.4f + 0.25f)};
}

void sparkle(Canvas& c, float x, float y, float r, Col col, float a) {
  c.poly(Canvas::star(x, y, r, r * 0.25f, 4, 0), solid(kit::with_alpha(col, a)));
}

// The end points get no jitter, so the bolt meets its start and target exactly. Each call takes
// eight numbers from rng, which keeps the bolts in frame_sp steady.
void bolt(Canvas& c, kit::Rng& rng, float x0, float y0, float x1, float y1, float a) {
  std::vector<Pt> p;
  int n = 9;
  for (int i = 0; i <= n; ++i) {
    float t = float(i) / n;
    float jit = (i == 0 || i == n) ? 0 : rng.range(-16, 16);
    p.push_back({x0 + (x1 - x0) * t + jit, y0 + (y1 - y0) * t});
  }
  c.poly_outline(p, 9, solid(kit::hex(0xFFF070, 0.35f * a)), false);
  c.poly_outline(p, 4, solid(kit::hex(0xFFF8B0, a)), false);
  c.poly_outline(p, 1.6f, solid(kit::hex(0xFFFFFF, a)), false);
}

void frame_sp(Canvas& c, int id, int k, int n) {
  float W = float(c.w()), H = float(c.h()), cx = W / 2, cy = H / 2;
  Phase ph = phase(k, n);
  // Seeded by id and not by k, so the frames share one random layout and only ph and k move
  // things. A draw made only in some frames must come after the others, or shapes would jump.
  kit::Rng rng(7000 + id * 31);
  float a = ph.fade;
  switch (id) {
    case 1:
    case 2:
    case 3:
    case 6: {
      static const std::uint32_t cols[7] = {0, 0x80C8FF, 0xFF9040, 0x60E070, 0, 0, 0xFF4050};
      float a0 = id == 2 ? -2.6f : id == 3 ? 2.4f : id == 6 ? -0.9f : -2.2f;
      // Angles grow clockwise on screen because y points down, so id 3 with its negative sweep
      // swings the other way.
      float sweep = id == 3 ? -2.2f : 2.0f;
      slash(c, cx, cy, H * 0.42f, a0, sweep, ph.build, 34, kit::hex(cols[id]), a);
      if (ph.t > 0.5f)
        for (int i = 0; i < 10; ++i)
          sparkle(c, cx + rng.range(-H * 0.4f, H * 0.4f), cy + rng.range(-H * 0.3f, H * 0.3f), rng.range(4, 9),
                  kit::hex(0xFFFFFF), a);
      break;
    }
    case 4:
      for (int i = 0; i < 7; ++i) {
        // Slashes start 0.1 apart, the last at 0.6, and each needs 0.3 to grow. Its own fade
        // begins 0.125 after its start and ends at 0.75. Before the start g is 0 and slash draws
        // nothing, yet the random numbers are still taken.
        float start = i / 10.0f;
        float g = kit::clamp01((ph.t - start) / 0.3f);
        float ang = rng.range(-kit::pi, kit::pi);
        float ox = rng.range(-120, 120), oy = rng.range(-60, 60);
        float fade = kit::clamp01(1.2f - (ph.t - start) * 1.6f);
        slash(c, cx + ox, cy + oy, rng.range(90, 140), ang, 1.6f, g, 20, kit::hex(0xB0B8FF), fade * a);
      }
      break;
    case 5:
      slash(c, cx - 40, cy, 150, -2.4f, 2.0f, kit::clamp01(ph.t / 0.4f), 30, kit::hex(0xFF80E0), a);
      // Runs the other way and later: the first slash is complete at t = 0.4, this one begins at
      // 0.3 and is complete at 0.7.
      slash(c, cx + 40, cy, 150, -0.7f, -2.0f, kit::clamp01((ph.t - 0.3f) / 0.4f), 30, kit::hex(0xFF80E0), a);
      break;
    case 7: {  // ice shards growing from the centre
      for (int i = 0; i < 10; ++i) {
        float ang = i * kit::pi / 5 + rng.range(-0.2f, 0.2f);
        float len = (60 + rng.range(0, 90)) * ph.build;
        Pt tip{cx + std::cos(ang) * len, cy + std::sin(ang) * len};
        Pt l{cx + std::cos(ang + 0.25f) * len * 0.3f, cy + std::sin(ang + 0.25f) * len * 0.3f};
        Pt r{cx + std::cos(ang - 0.25f) * len * 0.3f, cy + std::sin(ang - 0.25f) * len * 0.3f};
        c.poly({{cx, cy}, l, tip, r}, kit::linear(cx, cy, kit::hex(0xFFFFFF, a), tip.x, tip.y, kit::hex(0x60C0FF, a)));
      }
      // The + 1 keeps the gradient radius well above 0 while build is small; the glows in cases 9,
      // 12 and 13 do the same.
      c.circle(cx, cy, 40 * ph.build,
               kit::radial(cx, cy, 40 * ph.build + 1, kit::hex(0xFFFFFF, a), kit::hex(0x80D0FF, 0)));
      for (int i = 0; i < 14; ++i)
        sparkle(c, rng.range(20, W - 20), rng.range(20, H - 20), rng.range(3, 7) * ph.build, kit::hex(0xE0F8FF), a);
      break;
    }
    case 8: {  // flames rising
      for (int i = 0; i < 16; ++i) {
        float x = rng.range(40, W - 40), base = H - rng.range(0, 40);
        float hgt = (80 + rng.range(0, 160)) * ph.build;
        // k moves the tips from frame to frame and i gives each flame its own phase, so they do
        // not sway together.
        float wob = std::sin(k * 1.3f + i) * 8;
        std::vector<Pt> fl = {{x - 22, base},
                              {x - 14, base - hgt * 0.5f},
                              {x + wob, base - hgt},
                              {x + 14, base - hgt * 0.5f},
                              {x + 22, base}};
        c.poly(fl, kit::linear(0, base, kit::hex(0xFF4010, 0.85f * a), 0, base - hgt, kit::hex(0xFFE060, 0.6f * a)));
      }
      for (int i = 0; i < 5; ++i) {
        // The random factor acts as a speed: in the last frame the balls are 150 to 300 pixels
        // above the bottom.
        float x = rng.range(80, W - 80), y = H - ph.t * rng.range(150, 300);
        c.circle(x, y, 18, kit::radial(x, y, 18, kit::hex(0xFFFFC0, a), kit::hex(0xFF6010, 0)));
      }
      break;
    }
    case 9: {  // lightning from above
      // Grows from 1 to 5 bolts. Each takes the same amount of random numbers, so those already
      // there keep their shape when a new one joins.
      int bolts = 1 + int(ph.build * 4);
      for (int i = 0; i < bolts; ++i) bolt(c, rng, rng.range(60, W - 60), 0, cx + rng.range(-30, 30), cy + 60, a);
      c.circle(cx, cy + 60, 50 * ph.build,
               kit::radial(cx, cy + 60, 50 * ph.build + 1, kit::hex(0xFFFFE0, 0.9f * a), kit::hex(0xFFF060, 0)));
      break;
    }
    case 10:
    case 14: {  // wind streaks, greener with healing sparkles for the blessing
      Col col = id == 10 ? kit::hex(0xC8FFE0) : kit::hex(0x80F0A0);
      for (int i = 0; i < 12; ++i) {
        float y = rng.range(20, H - 20), r = rng.range(80, 200);
        float x = rng.range(-100, W) + ph.t * 200;
        // The centre lies r below y, so the arc touches y at its top, the angle -pi / 2. Its left
        // end reaches further back as build grows, like a tail.
        c.arc(x, y + r, r, -kit::pi / 2 - 0.8f * ph.build, -kit::pi / 2 + 0.2f, rng.range(3, 7),
              solid(kit::with_alpha(col, 0.8f * a)));
      }
      if (id == 14)
        for (int i = 0; i < 16; ++i) {
          float x = rng.range(20, W - 20), y = rng.range(20, H - 20) - ph.t * 40;
          c.rbox(x, y, 2, 7, 1, solid(kit::hex(0xB0FFC0, a)));
          c.rbox(x, y, 7, 2, 1, solid(kit::hex(0xB0FFC0, a)));
        }
      break;
    }
    case 11: {  // a wave rising and rolling over
      // The crest climbs from the bottom edge to 0.15 * H at full build; adding k to the sine
      // below makes its ripples travel.
      float crest = H - ph.build * (H * 0.85f);
      std::vector<Pt> wv;
      for (int i = 0; i <= 40; ++i) {
        float x = i * W / 40;
        wv.push_back({x, crest + std::sin(i * 0.5f + k) * 14});
      }
      wv.push_back({W, H});
      wv.push_back({0, H});
      c.poly(wv, kit::linear(0, crest, kit::hex(0xC8F4FF, 0.9f * a), 0, H, kit::hex(0x1A5AB0, 0.9f * a)));
      for (int i = 0; i < 14; ++i)
        c.circle(rng.range(0, W), crest + rng.range(-10, 10), rng.range(3, 8), solid(kit::hex(0xFFFFFF, a)));
      break;
    }
    case 12: {  // healing: green glow, rising crosses
      c.circle(cx, cy, 100 * ph.build,
               kit::radial(cx, cy, 100 * ph.build + 1, kit::hex(0xA0FFB0, 0.6f * a), kit::hex(0x40E060, 0)));
      for (int i = 0; i < 8; ++i) {
        float x = rng.range(30, W - 30), y = H - 20 - ph.t * rng.range(80, 200);
        c.rbox(x, y, 3, 10, 1, solid(kit::hex(0xE0FFE0, a)));
        c.rbox(x, y, 10, 3, 1, solid(kit::hex(0xE0FFE0, a)));
      }
      c.ring(cx, cy, 90 * ph.build, 4, solid(kit::hex(0x80FF90, a)));
      break;
    }
    case 13: {  // blessing light: a ring of light and sparkles
      c.ring(cx, cy, 100 * ph.build, 6, solid(kit::hex(0xFFF8D0, a)));
      c.circle(cx, cy, 60 * ph.build,
               kit::radial(cx, cy, 60 * ph.build + 1, kit::hex(0xFFFFFF, 0.8f * a), kit::hex(0xFFF0A0, 0)));
      for (int i = 0; i < 12; ++i) {
        float ang = i * kit::pi / 6 + ph.t;
        sparkle(c, cx + std::cos(ang) * 95 * ph.build, cy + std::sin(ang) * 95 * ph.build, 10, kit::hex(0xFFFFFF), a);
      }
      break;
    }
    case 15: {  // speed: chevrons spiralling inwards
      for (int i = 0; i < 3; ++i) {
        // The radii 150, 110 and 70 shrink with t, down to 105, 77 and 49 in the last frame.
        float r = (150 - i * 40) * (1.2f - ph.t * 0.5f);
        for (int j = 0; j < 6; ++j) {
          float ang = j * kit::pi / 3 + ph.t * 2 + i * 0.4f;
          float x = cx + std::cos(ang) * r, y = cy + std::sin(ang) * r;
          float dx = std::cos(ang + kit::pi / 2) * 14, dy = std::sin(ang + kit::pi / 2) * 14;
          float nx = std::cos(ang) * 10, ny = std::sin(ang) * 10;
          c.poly_outline({{x - dx - nx, y - dy - ny}, {x, y}, {x + dx - nx, y + dy - ny}}, 5,
                         solid(kit::hex(0xA0FFC0, a * ph.build)), false);
        }
      }
      break;
    }
    default: {  // holy light: a pillar from above with rays
      // Reaches 200 at full build, which makes the pillar 160 wide at the top and 240 at the
      // bottom.
      float wdt = 40 + 160 * ph.build;
      c.poly({{cx - wdt * 0.4f, 0}, {cx + wdt * 0.4f, 0}, {cx + wdt * 0.6f, H}, {cx - wdt * 0.6f, H}},
             kit::linear(cx - wdt, 0, kit::hex(0xFFF8D0, 0), cx, 0, kit::hex(0xFFFFFF, 0.8f * a)));
      c.poly({{cx, 0}, {cx + wdt * 0.6f, H}, {cx - wdt * 0.6f, H}}, solid(kit::hex(0xFFFFF0, 0.5f * a)));
      for (int i = 0; i < 10; ++i) {
        float ang = i * kit::pi / 5 + k * 0.1f;
        c.line(cx, cy + 60, cx + std::cos(ang) * 260 * ph.build, cy + 60 + std::sin(ang) * 160 * ph.build, 6,
               solid(kit::hex(0xFFF0A0, 0.5f * a)));
      }
      for (int i = 0; i < 16; ++i)
        sparkle(c, rng.range(20, W - 20), rng.range(20, H - 20), rng.range(4, 9), kit::hex(0xFFFFFF), a * ph.build);
      break;
    }
  }
}

void frame_circle(Canvas& c, int k, int n) {
  float cx = c.w() / 2.0f, cy = c.h() / 2.0f;
  float rot = 2 * kit::pi * k / n / 6;  // a sixth of a turn per loop keeps the hexagram seamless
  // One full sine wave per loop, between 0.3 and 1, so the brightness also joins up at the loop's
  // end.
  float pulse = 0.65f + 0.35f * std::sin(2 * kit::pi * k / n);
  Col gold = kit::hex(0xFFE080, pulse), blue = kit::hex(0x80C8FF, pulse);
  c.circle(cx, cy, 170, kit::radial(cx, cy, 170, kit::hex(0x6040C0, 0.35f * pulse), kit::hex(0x2010A0, 0)));
  c.ring(cx, cy, 160, 3, solid(gold));
  c.ring(cx, cy, 146, 1.5f, solid(blue));
  c.ring(cx, cy, 90, 2, solid(gold));
  // Every second corner gives one triangle. After a sixth of a turn the two have swapped places,
  // so both need the same stroke for the loop to close.
  auto hexa = Canvas::regular(cx, cy, 146, 6, rot);
  c.poly_outline({hexa[0], hexa[2], hexa[4]}, 2.5f, solid(gold));
  c.poly_outline({hexa[1], hexa[3], hexa[5]}, 2.5f, solid(gold));
  // rune marks between the two outer rings, turning the other way
  for (int i = 0; i < 24; ++i) {
    float ang = i * 2 * kit::pi / 24 - rot * 2;
    float x = cx + std::cos(ang) * 153, y = cy + std::sin(ang) * 153;
    if (i % 3 == 0)
      c.circle(x, y, 3, solid(blue));
    else
      c.line(x - std::sin(ang) * 4, y + std::cos(ang) * 4, x + std::sin(ang) * 4, y - std::cos(ang) * 4, 1.6f,
             solid(gold));
  }
  // A five-pointed star repeats every 72 degrees, and 60 * 1.2 is just that, so this factor lets
  // the star loop as well.
  c.poly(Canvas::star(cx, cy, 60, 24, 5, rot * 1.2f), solid(kit::hex(0xFFF0B0, 0.35f * pulse)));
  c.poly_outline(Canvas::star(cx, cy, 60, 24, 5, rot * 1.2f), 2, solid(gold));
  for (int i = 0; i < 6; ++i) {
    float ang = i * kit::pi / 3 + rot;
    sparkle(c, cx + std::cos(ang) * 120, cy + std::sin(ang) * 120, 7 * pulse + 3, kit::hex(0xFFFFFF), pulse);
  }
}

}  // namespace

// Returns false and leaves out untouched for a name of another kind. Otherwise frames are laid
// side by side in one row, so the sheet must be at least cols * frame_w wide.
bool sheet(const Picture_file& f, const std::string& s, Canvas& out) {
  bool circle = s == "magic_circle";
  if (!circle && s.rfind("sp_attack_", 0) != 0) return false;
  int id = circle ? 0 : stem_number(s);
  int n = f.cols;
  Canvas c(f.width, f.height);
  for (int k = 0; k < n; ++k) {
    // Each frame gets a canvas of its own, so shapes that reach past its edges do not run into the
    // next frame.
    Canvas fr(f.frame_w, f.frame_h);
    if (circle)
      frame_circle(fr, k, n);
    else
      frame_sp(fr, id, k, n);
    c.draw(fr, float(k * f.frame_w), 0);
  }
  out = std::move(c);
  return true;
}

}  // namespace art
