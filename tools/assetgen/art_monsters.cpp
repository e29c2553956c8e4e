// Monster pictures: creatures by race, coloured by attribute, growing with strength; bosses larger.
#include <cmath>

#include "tools/assetgen/art.hpp"

namespace art {
namespace {

using kit::Pt;
using kit::solid;

// attribute and race of each monster id (index 0 unused)
const unsigned char k_att[342] = {
    0, 3, 3, 4, 3, 4, 3, 3, 3, 4, 3, 3, 4, 4, 3, 3, 3, 4, 1, 1, 4, 4, 6, 3, 1, 4, 3, 7, 7, 3, 1, 6, 7, 6, 1, 1, 4, 3,
    1, 1, 3, 1, 1, 7, 7, 3, 3, 2, 3, 3, 7, 3, 7, 3, 3, 3, 3, 7, 7, 7, 5, 4, 7, 3, 3, 7, 4, 7, 7, 7, 7, 7, 3, 7, 2, 2,
    5, 3, 3, 3, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 7, 3, 3, 3, 4, 3, 3, 3, 7, 3, 3, 7, 7, 7, 7, 3, 7, 4, 7,
    7, 3, 7, 7, 7, 7, 3, 7, 3, 7, 7, 7, 2, 5, 7, 7, 3, 7, 7, 7, 3, 3, 7, 3, 3, 4, 7, 7, 7, 7, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2,
    5, 2, 2, 2, 2, 2, 2, 2, 2, 7, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 5, 2, 2, 2,
    5, 6, 3, 2, 3, 5, 2, 2, 2, 5, 2, 6, 5, 2, 5, 3, 2, 5, 4, 5, 6, 5, 4, 2, 7, 5, 5, 5, 7, 5, 3, 5, 5, 7, 7, 3, 7, 7,
    5, 5, 7, 7, 7, 5, 5, 7, 7, 3, 7, 7, 5, 5, 7, 5, 7, 5, 7, 2, 2, 7, 5, 7, 5, 2, 3, 7, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6,
    6, 5, 6, 6, 3, 7, 6, 6, 6, 6, 6, 1, 6, 6, 4, 4, 1, 4, 3, 5, 4, 5, 6, 1, 6, 6, 1, 3, 2, 2, 3, 7, 2, 2, 7, 6, 5, 1};
// Race of each id, parallel to k_att: entry n of both tables describes the same monster, so the
// two must keep equal length and order. monster() indexes both with mp.id directly, which limits
// ids to 0 through 341.
const unsigned char k_race[342] = {
    0,  11, 2,  12, 2,  12, 2,  1,  2, 9,  4,  4,  11, 10, 4,  4,  4,  4, 11, 4,  4,  9,  9,  4,  4,  12, 4, 8,  4,
    4,  9,  13, 13, 9,  13, 11, 9,  4, 5,  11, 4,  4,  11, 8,  8,  4,  8, 10, 8,  8,  2,  8,  8,  13, 2,  2, 2,  4,
    6,  13, 4,  11, 11, 8,  4,  4,  8, 8,  6,  4,  10, 4,  4,  8,  11, 4, 1,  11, 1,  1,  4,  1,  1,  11, 6, 8,  1,
    1,  4,  11, 1,  11, 13, 11, 6,  8, 11, 11, 4,  4,  4,  10, 4,  8,  8, 8,  6,  8,  8,  8,  11, 4,  8,  8, 11, 8,
    11, 8,  8,  8,  11, 8,  4,  8,  8, 4,  4,  8,  8,  4,  8,  11, 6,  6, 6,  8,  8,  8,  8,  4,  8,  8,  8, 8,  11,
    4,  4,  4,  13, 13, 4,  4,  1,  1, 4,  4,  4,  8,  4,  13, 4,  4,  4, 4,  8,  8,  11, 13, 4,  4,  4,  4, 13, 4,
    9,  4,  4,  4,  5,  4,  4,  13, 4, 4,  13, 11, 11, 4,  11, 11, 8,  4, 4,  13, 11, 4,  4,  4,  6,  6,  6, 11, 8,
    8,  8,  8,  8,  8,  11, 8,  11, 8, 5,  4,  4,  9,  11, 8,  8,  5,  5, 9,  1,  11, 8,  11, 11, 9,  4,  4, 4,  9,
    11, 13, 11, 1,  9,  4,  1,  1,  4, 12, 8,  4,  4,  4,  4,  8,  5,  8, 4,  5,  8,  8,  11, 8,  6,  1,  4, 11, 11,
    8,  9,  8,  8,  8,  13, 5,  8,  8, 8,  8,  8,  8,  8,  4,  11, 8,  8, 13, 8,  8,  8,  4,  8,  8,  8,  8, 13, 8,
    8,  8,  5,  5,  7,  7,  7,  7,  7, 7,  7,  7,  7,  7,  11, 7,  7,  5, 7,  7,  5,  5,  7,  7,  7,  7,  7, 7,  5,
    5,  5,  5,  5,  5,  5,  7,  5,  5, 7,  7,  7,  7,  5,  5,  5,  5,  5, 5,  7,  7,  5,  5};

// Drawing helper that lets the figures be written in percent of the canvas, whatever its pixel
// size. Positions run from (0, 0) at the top left to (100, 100) at the bottom right. It holds a
// reference, so the canvas must outlive it.
struct M {
  Canvas& c;
  float w, h;
  // Percent to pixels, each axis on its own: on a 64 by 80 canvas (50, 100) becomes (32, 80).
  Pt P(float u, float v) const { return {u * w / 100, v * h / 100}; }
  // Lengths without a direction scale by the shorter side, so discs stay round and line widths
  // even on a canvas that is not square. On 60 by 80, S(10) is 6 pixels.
  float S(float r) const { return r * std::min(w, h) / 100; }
  void circle(float u, float v, float r, const kit::Paint& p) {
    Pt q = P(u, v);
    c.circle(q.x, q.y, S(r), p);
  }
  // Unlike circle(), the two radii scale with their own axes, so an ellipse stretches with the
  // canvas. The angle is passed on unchanged.
  void ellipse(float u, float v, float ru, float rv, const kit::Paint& p, float ang = 0) {
    Pt q = P(u, v);
    c.ellipse(q.x, q.y, ru * w / 100, rv * h / 100, p, ang);
  }
  void line(float u0, float v0, float u1, float v1, float wd, const kit::Paint& p) {
    Pt a = P(u0, v0), b = P(u1, v1);
    c.line(a.x, a.y, b.x, b.y, S(wd), p);
  }
  // The points are taken by value because they are overwritten with pixel positions. The paint is
  // not converted, so a gradient passed here must already be in pixels, as grad() returns it.
  void poly(std::vector<Pt> uv, const kit::Paint& p) {
    for (auto& q : uv) q = P(q.x, q.y);
    c.poly(uv, p);
  }
  // Vertical gradient from a lighter to a darker shade of the base. v0 and v1 are canvas
  // percentages and not relative to the shape, so callers pass the top and bottom of what they
  // fill; 30 to 90 on a canvas 80 high runs from pixel 24 to 72.
  kit::Paint grad(Col base, float v0 = 0, float v1 = 100) const {
    return kit::linear(0, v0 * h / 100, kit::shade(base, 1.3f), 0, v1 * h / 100, kit::shade(base, 0.7f));
  }
};

// Choices that monster() makes once per picture and hands to the drawing functions, so that those
// need no random draws of their own.
struct Traits {
  Col body, accent, eye;
  float tier;  // 0 weakest .. 1 strongest
  bool boss;
  int horns;  // 0..3
  // Random number below 1000; each figure reduces it with a modulo to pick among its own
  // variations.
  int variant;
  kit::Rng* rng;
};

// Draws one eye at u, or two centred around it: u 57 with gap 7 gives centres 53.5 and 60.5. The
// pupil sits a quarter radius to the right because the figures face that way, and at 0.6 of the
// radius it still stays inside the white.
void eyes(M& m, float u, float v, float r, Col eye, bool two = true, float gap = 7) {
  Col white = kit::hex(0xFFFFFF);
  for (int i = 0; i < (two ? 2 : 1); ++i) {
    float uu = u + (two ? (i == 0 ? -gap / 2 : gap / 2) : 0);
    m.circle(uu, v, r, solid(white));
    m.circle(uu + r * 0.25f, v, r * 0.6f, solid(eye));
    m.circle(uu + r * 0.35f, v - r * 0.2f, r * 0.22f, solid(white));
  }
}

void horns(M& m, float u, float v, float len, int n, Col col) {
  for (int i = 0; i < n; ++i) {
    // Spreads the horns evenly around u: three get offsets -9, 0 and 9, two get -4.5 and 4.5, one
    // gets 0. With n at 0 the loop draws nothing.
    float off = (i - (n - 1) / 2.0f) * 9;
    // The tip is shifted right by 5 plus 0.3 of the length, so longer horns also lean further.
    m.poly({{u + off - 3, v}, {u + off + 3, v}, {u + off + 5 + len * 0.3f, v - len}}, m.grad(col, v - len, v));
  }
}

// One wing stretching up and to the left of its root at (u, v). The dragon's call with root (44,
// 36) and span 40 puts the tip at (4, 0), right on the top edge, so a larger span there would be
// cut off.
void bat_wings(M& m, float u, float v, float span, Col col) {
  Col mem = kit::shade(col, 0.75f);
  m.poly({{u, v},
          {u - span, v - span * 0.9f},
          {u - span * 0.7f, v - span * 0.2f},
          {u - span * 1.0f, v + span * 0.1f},
          {u - span * 0.55f, v + span * 0.2f},
          {u - span * 0.45f, v + span * 0.55f},
          {u, v + span * 0.35f}},
         solid(mem));
  // The leading edge goes on after the membrane so that it stays visible on top of it.
  m.line(u, v, u - span, v - span * 0.9f, 2.2f, solid(kit::shade(col, 0.5f)));
}

void feather_wings(M& m, float u, float v, float span, Col col) {
  for (int i = 0; i < 5; ++i) {
    // Five feathers fan from -0.5 to about -1.62 radians, from sideways to nearly upright, while
    // their length falls from the full span to 0.6 of it.
    float a = -0.5f - i * 0.28f;
    float len = span * (1.0f - i * 0.1f);
    // Each ellipse is centred half a feather length from the root, so its inner end meets the
    // root. The horizontal offset is subtracted, which mirrors the fan to the left, and the tilt
    // is therefore -a.
    m.ellipse(u - std::cos(a) * len * 0.5f, v + std::sin(a) * len * 0.5f, len * 0.55f, span * 0.09f,
              solid(kit::shade(col, 1.0f - i * 0.06f)), -a);
  }
}

// A standing figure facing right; used by humans, elves, demons, gods, undead.
struct Humanoid {
  // These three must stay first and in this order: monster() fills them by position in braces and
  // leaves the other fields at their defaults.
  Col skin, cloth, hair;
  float bulk = 1;  // width factor
  int ears = 0;    // 1 pointed
  int head = 0;    // 0 hair, 1 hood, 2 helmet, 3 skull, 4 horned brute
  int wings = 0;   // 1 bat, 2 feather, 3 butterfly
  // skeleton replaces the torso with spine and ribs, narrows the legs and colours the limbs with
  // skin instead of cloth.
  bool tail = false, halo = false, tusks = false, skeleton = false;
  int weapon = 0;  // 0 none, 1 sword, 2 staff, 3 club, 4 bow, 5 claws
};

// Paints from back to front, since later shapes cover earlier ones: wings, halo and tail, then
// legs, back arm, torso, head, and last the front arm with its weapon. H decides the build, while
// T supplies accent, eye colour and horns. The bulk factor widens limbs and torso but leaves the
// head alone.
void humanoid(M& m, const Humanoid& H, const Traits& T) {
  float b = H.bulk;
  if (H.wings == 1) {
    bat_wings(m, 44, 42, 38, T.accent);
    bat_wings(m, 56, 40, 30, kit::shade(T.accent, 0.8f));
  } else if (H.wings == 2) {
    feather_wings(m, 46, 40, 44, kit::hex(0xF8F4E8));
  } else if (H.wings == 3) {
    m.ellipse(30, 36, 22, 18, solid(kit::with_alpha(kit::shade(T.accent, 1.3f), 1)), -0.5f);
    m.ellipse(32, 60, 16, 12, solid(kit::shade(T.accent, 1.1f)), 0.4f);
  }
  if (H.halo) {
    Pt q = m.P(52, 10);
    m.c.ring(q.x, q.y, m.S(11), m.S(3), solid(kit::hex(0xFFE680)));
  }
  if (H.tail) {
    // The tail is a sine curve sampled at 13 points, from (40, 74) at the body over a hump about
    // 14 high to a tip near (10, 72).
    std::vector<Pt> t;
    for (int i = 0; i <= 12; ++i) {
      float s = i / 12.0f;
      t.push_back(m.P(40 - s * 30, 74 - std::sin(s * 3.0f) * 14));
    }
    // The points already went through m.P, so they are drawn on m.c directly; m.line() would scale
    // them a second time. The width tapers from 5 to 2.25 over the twelve segments.
    for (std::size_t i = 0; i + 1 < t.size(); ++i)
      m.c.line(t[i].x, t[i].y, t[i + 1].x, t[i + 1].y, m.S(5 - 3.0f * i / 12), solid(kit::shade(H.skin, 0.8f)));
    Pt e = t.back();
    m.c.poly({{e.x - m.S(5), e.y}, {e.x, e.y - m.S(5)}, {e.x - m.S(2), e.y + m.S(4)}}, solid(kit::shade(H.skin, 0.6f)));
  }
  Col limb = H.skeleton ? H.skin : kit::shade(H.cloth, 0.8f);
  float lw = (H.skeleton ? 4.5f : 8.0f) * b;
  // legs
  m.line(45, 68, 40, 94, lw, solid(kit::shade(limb, 0.85f)));
  m.line(56, 68, 62, 94, lw, solid(limb));
  m.ellipse(41, 95, 6 * b, 3, solid(kit::hex(0x3A2A20)));
  m.ellipse(64, 95, 6 * b, 3, solid(kit::hex(0x3A2A20)));
  // back arm
  m.line(42, 36, 34, 60, 7 * b, solid(kit::shade(H.skeleton ? H.skin : H.cloth, 0.75f)));
  // torso
  if (H.skeleton) {
    m.line(50, 32, 50, 68, 5, solid(H.skin));
    for (int i = 0; i < 4; ++i) m.ellipse(50, 38 + i * 7, 12 * b, 2.2f, solid(H.skin));
    m.ellipse(50, 68, 11 * b, 4, solid(H.skin));
  } else {
    // The torso narrows from 14 to 11 units either side of the middle, times the bulk. At bulk
    // 1.25 the shoulders reach from 32.5 to 67.5.
    m.poly({{50 - 14 * b, 32}, {50 + 14 * b, 32}, {50 + 11 * b, 70}, {50 - 11 * b, 70}}, m.grad(H.cloth, 30, 72));
    m.line(50 - 11 * b, 58, 50 + 11 * b, 58, 3, solid(kit::shade(T.accent, 0.7f)));
    m.circle(50, 58, 2.5f, solid(kit::hex(0xE8C14A)));
  }
  // head
  float hr = H.head == 4 ? 13.0f : 11.0f;
  // The centre of the radial shading lies up and to the right of the head's own centre, which
  // lights the side the figure faces.
  m.circle(52, 20, hr, kit::radial(m.P(56, 16).x, m.P(56, 16).y, m.S(hr * 1.3f), kit::shade(H.skin, 1.15f), H.skin));
  if (H.ears == 1) {
    m.poly({{41, 20}, {30, 8}, {44, 15}}, solid(H.skin));
    m.poly({{62, 18}, {72, 6}, {63, 12}}, solid(H.skin));
  }
  // Head 4 has no case of its own: it stays bare and differs by the larger radius chosen above.
  // The hood takes the cloth colour so that it matches the garment.
  switch (H.head) {
    case 0:
      m.poly({{40, 22}, {41, 10}, {50, 6}, {62, 9}, {64, 16}, {55, 13}, {46, 16}, {44, 30}}, solid(H.hair));
      break;
    case 1:
      m.poly({{38, 28}, {39, 10}, {52, 4}, {64, 10}, {66, 18}, {60, 14}, {48, 15}, {45, 32}}, solid(H.cloth));
      break;
    case 2:
      m.poly({{39, 22}, {40, 10}, {52, 6}, {64, 10}, {65, 19}, {56, 17}, {50, 22}, {44, 22}},
             m.grad(kit::hex(0xB8C0CC), 4, 24));
      break;
    case 3: {
      Pt q = m.P(56, 22);
      m.c.circle(q.x, q.y, m.S(3.5f), solid(kit::hex(0x1A1420)));
      m.line(50, 28, 62, 28, 2, solid(kit::hex(0x5A5048)));
      break;
    }
    default:
      break;
  }
  if (H.tusks) {
    m.poly({{54, 27}, {57, 27}, {56, 19}}, solid(kit::hex(0xF4F0E0)));
    m.poly({{60, 27}, {63, 27}, {62, 20}}, solid(kit::hex(0xF4F0E0)));
  }
  // Length grows from 16 to 26 units with tier. The base at v 12 lies within the head, so the
  // horns have no gap below them.
  if (T.horns > 0) horns(m, 52, 12, 16 + T.tier * 10, T.horns, kit::hex(0xD8CCB0));
  // A skull gets plain coloured dots in place of eyes with whites and pupils.
  if (H.head != 3) {
    eyes(m, 57, 19, 2.6f, T.eye, true, 7);
  } else {
    m.circle(55, 19, 2.2f, solid(T.eye));
    m.circle(62, 19, 2.2f, solid(T.eye));
  }
  // front arm and weapon
  Col arm = H.skeleton ? H.skin : H.cloth;
  m.line(58, 36, 70, 56, 7 * b, solid(arm));
  // The hand at (71, 57) is the reference for the weapons below; moving it means moving their
  // coordinates too.
  m.circle(71, 57, 4 * b, solid(H.skin));
  Col steel = kit::hex(0xD8DEE6), wood = kit::hex(0x7A4E26);
  switch (H.weapon) {
    case 1:
      m.line(71, 57, 88, 18, 4, solid(steel));
      m.line(66, 55, 77, 60, 3, solid(kit::hex(0xE8C14A)));
      break;
    case 2:
      m.line(72, 80, 76, 14, 3, solid(wood));
      m.circle(76, 12, 5, kit::radial(m.P(75, 11).x, m.P(75, 11).y, m.S(6), kit::shade(T.accent, 1.6f), T.accent));
      break;
    case 3:
      m.poly({{70, 60}, {74, 56}, {92, 28}, {86, 22}}, solid(wood));
      m.circle(89, 25, 6, solid(kit::shade(wood, 0.8f)));
      break;
    case 4: {
      Pt q = m.P(70, 56);
      // An arc of radius 22 around a point 6 units left of the grip, from -1 to 1 radian, so the
      // bow bulges to the right, ahead of the figure.
      m.c.arc(q.x - m.S(6), q.y, m.S(22), -1.0f, 1.0f, m.S(3), solid(wood));
      break;
    }
    case 5:
      // The claws start 2.5 apart and end 4 apart, so they spread outward.
      for (int i = 0; i < 3; ++i) m.line(72, 56 + i * 2.5f, 82, 50 + i * 4, 1.8f, solid(kit::hex(0xF0EAD8)));
      break;
    default:
      break;
  }
}

// One body plan for five animals; kind changes only tail, body depth, ears and snout details. Far
// legs are painted before the body and near legs after it, which gives the depth.
void quadruped(M& m, const Traits& T, int kind) {
  // kind: 0 wolf, 1 boar, 2 bear, 3 cat, 4 lizard
  Col body = T.body;
  // Body and head share this paint. As it is fixed to the canvas, the higher head comes out
  // lighter than the belly with no extra work.
  kit::Paint fur = m.grad(body, 30, 90);
  float bh = kind == 2 ? 26.0f : 20.0f;
  // tail
  if (kind == 0 || kind == 3)
    m.poly({{20, 50}, {4, kind == 3 ? 22.0f : 34.0f}, {8, kind == 3 ? 20.0f : 32.0f}, {24, 46}}, solid(body));
  // Kinds 1 and 2 match neither test and have no tail.
  if (kind == 4) m.poly({{22, 58}, {0, 72}, {24, 66}}, solid(body));
  // far legs
  m.line(32, 62, 30, 92, 8, solid(kit::shade(body, 0.7f)));
  m.line(64, 62, 68, 92, 8, solid(kit::shade(body, 0.7f)));
  // body
  m.ellipse(46, 56, 30, bh, fur);
  m.ellipse(46, 66, 22, bh * 0.45f, solid(kit::shade(T.accent, 1.25f)));
  // near legs
  m.line(38, 64, 36, 94, 9, solid(body));
  m.line(58, 64, 60, 94, 9, solid(body));
  for (float u : {36.0f, 60.0f}) m.ellipse(u + 2, 95, 6, 3, solid(kit::shade(body, 0.5f)));
  // head
  float hx = 76, hy = kind == 2 ? 36 : 40;
  // Pointed ears for kinds 0 and 3, round ones for kind 2, none for the others. All head parts are
  // placed relative to hx and hy, so the raised head of kind 2 carries them along.
  if (kind == 0 || kind == 3) {
    m.poly({{hx - 8, hy - 8}, {hx - 6, hy - 24}, {hx + 1, hy - 10}}, solid(body));
    m.poly({{hx + 2, hy - 10}, {hx + 8, hy - 24}, {hx + 10, hy - 8}}, solid(body));
  } else if (kind == 2) {
    m.circle(hx - 8, hy - 14, 6, solid(body));
    m.circle(hx + 8, hy - 14, 6, solid(body));
  }
  m.circle(hx, hy, 15, fur);
  // snout
  m.ellipse(hx + 13, hy + 6, 11, 7, solid(kit::shade(body, 1.2f)));
  m.circle(hx + 22, hy + 4, 3, solid(kit::hex(0x201818)));
  if (kind == 1) { m.poly({{hx + 14, hy + 12}, {hx + 18, hy + 11}, {hx + 20, hy}}, solid(kit::hex(0xF4F0E0))); }
  if (kind == 0 || kind == 4) {  // teeth
    for (int i = 0; i < 3; ++i)
      m.poly({{hx + 10 + i * 4.0f, hy + 11}, {hx + 13 + i * 4.0f, hy + 11}, {hx + 11.5f + i * 4.0f, hy + 15}},
             solid(kit::hex(0xFFFFFF)));
  }
  eyes(m, hx + 4, hy - 4, 3.2f, T.eye, true, 8);
  if (T.horns > 0) horns(m, hx, hy - 10, 12 + T.tier * 12, T.horns, kit::hex(0xE8DCC0));
  // spikes along the back for the stronger ones
  int spikes = int(T.tier * 6);
  // The count is tier times 6, rounded down: none below a sixth, and three at tier 0.5, standing
  // at u 28, 36 and 44.
  for (int i = 0; i < spikes; ++i) {
    float u = 28 + i * 8;
    m.poly({{u - 3, 38}, {u + 3, 38}, {u + 1, 28}}, solid(kit::shade(T.accent, 0.8f)));
  }
}

// Side view facing right, painted wing first, then tail, far leg, body, near leg, neck and head.
// The order matters because the neck has to cover the body and the head has to cover the neck.
void dragon(M& m, const Traits& T) {
  Col body = T.body;
  bat_wings(m, 44, 36, 40, T.accent);
  // tail
  std::vector<Pt> t;
  for (int i = 0; i <= 14; ++i) {
    float s = i / 14.0f;
    // Sampled in pixels like the humanoid tail: it leaves the body at (34, 66), arches up, and
    // drops to about (2, 70).
    t.push_back(m.P(34 - s * 32, 66 - std::sin(s * 3.4f) * 16));
  }
  for (std::size_t i = 0; i + 1 < t.size(); ++i)
    m.c.line(t[i].x, t[i].y, t[i + 1].x, t[i + 1].y, m.S(12 - 9.0f * i / 14), solid(kit::shade(body, 0.85f)));
  m.line(36, 68, 32, 94, 9, solid(kit::shade(body, 0.7f)));
  m.ellipse(46, 62, 24, 19, m.grad(body, 40, 82));
  m.ellipse(50, 70, 15, 9, solid(kit::shade(T.accent, 1.35f)));
  m.line(52, 70, 56, 94, 10, solid(body));
  m.ellipse(58, 95, 7, 3, solid(kit::shade(body, 0.5f)));
  // neck and head
  m.poly({{54, 52}, {64, 46}, {76, 22}, {68, 18}}, solid(body));
  m.ellipse(76, 20, 14, 10, m.grad(body, 8, 30), 0.15f);
  m.ellipse(88, 24, 10, 6, solid(kit::shade(body, 1.1f)), 0.2f);
  m.poly({{84, 28}, {96, 27}, {86, 31}}, solid(kit::hex(0xFFFFFF)));
  // The head is in profile, so a single eye is drawn.
  eyes(m, 78, 16, 3.2f, T.eye, false);
  // At least two horns, even when T.horns is lower.
  horns(m, 70, 12, 14 + T.tier * 10, std::max(2, T.horns), kit::hex(0xEDE3C8));
  for (int i = 0; i < 5; ++i) {
    float u = 30 + i * 7;
    // The base of each spike is half a unit higher than the one before, going from 45 at the tail
    // end to 43 near the neck.
    m.poly({{u - 3, 45 - i * 0.5f}, {u + 3, 45 - i * 0.5f}, {u, 37 - i * 0.5f}}, solid(kit::shade(T.accent, 0.7f)));
  }
}

void plant(M& m, const Traits& T) {
  // Mixing some of the body colour into the green lets the leaves follow the monster's attribute
  // as well.
  Col leaf = kit::mix(kit::hex(0x3E9A3A), T.body, 0.3f);
  m.ellipse(32, 78, 22, 8, solid(kit::shade(leaf, 0.8f)), -0.5f);
  m.ellipse(68, 80, 22, 8, solid(leaf), 0.5f);
  m.line(50, 94, 52, 46, 7, solid(kit::shade(leaf, 0.7f)));
  m.ellipse(50, 96, 18, 4, solid(kit::hex(0x5A3A1E)));
  // Even variants give the flower, odd ones the bulb; leaves, stem and soil above are common to
  // both.
  if (T.variant % 2 == 0) {  // snapping flower
    for (int i = 0; i < 8; ++i) {
      // Eight petals 45 degrees apart, each tilted by its own angle so that it points outward. The
      // disc drawn afterwards covers their inner ends.
      float a = i * kit::pi / 4;
      m.ellipse(52 + std::cos(a) * 17, 34 + std::sin(a) * 17, 11, 7, solid(kit::shade(T.body, 1.1f)), a);
    }
    m.circle(52, 34, 15, m.grad(T.accent, 20, 50));
    m.poly({{42, 38}, {64, 36}, {54, 46}}, solid(kit::hex(0x5A1A2A)));
    for (int i = 0; i < 4; ++i)
      m.poly({{44 + i * 5.0f, 38}, {48 + i * 5.0f, 38}, {46 + i * 5.0f, 42}}, solid(kit::hex(0xFFFFFF)));
    eyes(m, 52, 28, 3, T.eye, true, 9);
  } else {  // walking bulb
    m.circle(50, 44, 26, m.grad(T.body, 18, 70));
    m.poly({{40, 20}, {50, 0}, {56, 20}}, solid(leaf));
    m.poly({{52, 20}, {68, 4}, {62, 24}}, solid(kit::shade(leaf, 0.85f)));
    eyes(m, 56, 40, 4, T.eye, true, 12);
    m.line(50, 54, 64, 54, 2.5f, solid(kit::hex(0x3A1A10)));
  }
}

void insect(M& m, const Traits& T) {
  Col b = T.body;
  // Three pairs of legs at u 36, 48 and 60, splayed to both sides. They come first so that the
  // body parts hide where they start.
  for (int i = 0; i < 3; ++i) {
    float u = 36 + i * 12;
    m.line(u, 62, u - 8, 92, 3, solid(kit::shade(b, 0.5f)));
    m.line(u + 2, 62, u + 10, 92, 3, solid(kit::shade(b, 0.6f)));
  }
  // The wing is painted before the abdomen and thorax, which then overlap its root.
  m.ellipse(40, 38, 16, 26, solid(kit::with_alpha(kit::hex(0xD8F0FF), 1)), -0.6f);
  m.ellipse(28, 60, 22, 16, m.grad(b, 44, 76));
  for (int i = 0; i < 3; ++i) m.line(16 + i * 8, 50, 14 + i * 8, 70, 2, solid(kit::shade(b, 0.7f)));
  m.ellipse(54, 58, 12, 11, m.grad(kit::shade(b, 1.1f), 46, 70));
  m.circle(72, 50, 12, m.grad(b, 38, 62));
  m.line(74, 40, 84, 20, 2, solid(kit::shade(b, 0.5f)));
  m.line(78, 42, 94, 28, 2, solid(kit::shade(b, 0.5f)));
  m.poly({{80, 56}, {92, 60}, {82, 62}}, solid(kit::hex(0x302020)));
  eyes(m, 76, 47, 3.4f, T.eye, false);
}

// Three unrelated shapes chosen by variant modulo 3. Also the fallback for a race without a case
// in monster().
void inorganic(M& m, const Traits& T) {
  int v = T.variant % 3;
  if (v == 0) {  // slime
    m.poly({{10, 94}, {14, 70}, {26, 48}, {44, 34}, {60, 34}, {76, 48}, {88, 70}, {92, 94}}, m.grad(T.body, 30, 96));
    m.ellipse(36, 50, 8, 5, solid(kit::shade(T.body, 1.6f)), -0.5f);
    eyes(m, 56, 62, 5, T.eye, true, 16);
    m.line(48, 78, 66, 78, 3, solid(kit::shade(T.body, 0.5f)));
  } else if (v == 1) {  // golem of stone blocks
    Col st = kit::mix(kit::hex(0x8A8A8A), T.body, 0.35f);
    m.line(40, 70, 36, 94, 14, solid(kit::shade(st, 0.8f)));
    m.line(62, 70, 66, 94, 14, solid(st));
    m.poly({{24, 30}, {78, 28}, {74, 72}, {28, 74}}, m.grad(st, 28, 74));
    m.poly({{14, 34}, {26, 30}, {26, 68}, {12, 66}}, solid(kit::shade(st, 0.8f)));
    m.poly({{76, 30}, {90, 34}, {92, 70}, {78, 66}}, solid(kit::shade(st, 1.1f)));
    m.poly({{38, 8}, {66, 8}, {68, 30}, {36, 30}}, m.grad(st, 8, 30));
    m.line(30, 50, 70, 46, 1.5f, solid(kit::shade(st, 0.5f)));
    m.circle(50, 52, 6, solid(T.accent));
    eyes(m, 54, 18, 3, T.eye, true, 10);
  } else {  // crystal being
    for (int i = 0; i < 5; ++i) {
      // Shards stand at u 22, 36, 50, 64 and 78 with tops alternating between 10 and 26. They are
      // 18 wide at the base but only 14 apart, so neighbours overlap into one cluster.
      float u = 22 + i * 14, top = 10 + (i % 2) * 16;
      // This gradient runs from left to right, which grad() cannot do, so its ends are converted
      // to pixels by hand.
      m.poly({{u - 9, 94}, {u - 7, top + 20}, {u, top}, {u + 7, top + 20}, {u + 9, 94}},
             kit::linear(m.P(u - 9, 0).x, 0, kit::shade(T.body, 1.5f), m.P(u + 9, 0).x, 0, kit::shade(T.body, 0.7f)));
    }
    eyes(m, 52, 56, 4, T.eye, true, 14);
  }
}

// A slim humanoid with pointed ears, butterfly wings and a staff. Everything is drawn by
// humanoid(); only the settings are made here.
void fairy(M& m, const Traits& T) {
  Humanoid H;
  H.skin = kit::hex(0xF8DCC4);
  H.cloth = T.body;
  H.hair = kit::shade(T.accent, 1.2f);
  H.bulk = 0.7f;
  H.ears = 1;
  H.wings = 3;
  H.weapon = 2;
  humanoid(m, H, T);
}

}  // namespace

// Builds one picture in a fixed sequence: size, colours and traits, boss spikes, the figure for
// the race, crown, then margin and outline. mp.id must be a valid table index, and mp.max_w and
// mp.max_h must exceed 6 so that the inner canvas has an area.
Canvas monster(const Monster_picture& mp) {
  // The random source comes from the picture's path. Its draws are consumed in order, so adding or
  // moving one changes the later choices, such as colour shade and variant.
  kit::Rng rng = kit::Rng::of(mp.path);
  int att = k_att[mp.id], race = k_race[mp.id];
  // Ids count as ordered by strength: id 1 gives 0, id 171 gives 0.5 and id 341 gives 1.
  float tier = (mp.id - 1) / 340.0f;
  // size grows with strength; bosses fill their bound
  int w, h;
  // single_boss is tested first and so decides the size when boss is set as well. An ordinary
  // monster at tier 0.5 comes out about 91 to 109 wide before the race factors.
  if (mp.single_boss) {
    w = int(240 + tier * 50 + rng.range(0, 10));
    h = int(250 + tier * 60 + rng.range(0, 10));
  } else if (mp.boss) {
    w = int(rng.range(136, 150));
    h = int(rng.range(130, 145));
  } else {
    w = int(70 + tier * 55 + rng.range(-6, 12));
    h = int(68 + tier * 55 + rng.range(-6, 12));
  }
  if (race == 12 || race == 10) {  // small kinds
    w = int(w * 0.85f);
    h = int(h * 0.85f);
  }
  if (race == 5 || race == 7) {  // large kinds
    w = std::min(mp.max_w, int(w * 1.1f));
    h = std::min(mp.max_h, int(h * 1.1f));
  }
  // Final limit for every path above. Width and height are cut separately, so the proportions may
  // change; percent coordinates absorb that.
  w = std::min(w, mp.max_w);
  h = std::min(h, mp.max_h);
  Canvas c(w, h);
  // draw inside a margin so the outline fits
  Canvas in(w - 6, h - 6);
  // The figure is laid out on the inner canvas, so 100 percent ends at the margin and not at the
  // edge of the picture.
  M m{in, float(in.w()), float(in.h())};
  Traits T;
  Col race_base;
  switch (race) {
    case 1:
      race_base = kit::hex(0x8A6A50);
      break;
    case 2:
      race_base = kit::hex(0x5AAA48);
      break;
    case 4:
      race_base = kit::hex(0x9A7048);
      break;
    case 5:
      race_base = kit::hex(0x6A8A50);
      break;
    case 6:
      race_base = kit::hex(0xE8E0C8);
      break;
    case 7:
      race_base = kit::hex(0xF4F0E4);
      break;
    case 8:
      race_base = kit::hex(0x8A2A3A);
      break;
    case 9:
      race_base = kit::hex(0x7AB870);
      break;
    case 10:
      race_base = kit::hex(0x6A7A30);
      break;
    case 11:
      race_base = kit::hex(0x8090A0);
      break;
    case 12:
      race_base = kit::hex(0xF0B0E0);
      break;
    // Race 13 lands here too, but its figure sets its own skin and cloth, so this base does not
    // show in it.
    default:
      race_base = kit::hex(0x6A8A5A);
      break;
  }
  // Races 6 and 7 take less of the attribute colour, which keeps their pale base recognisable.
  T.body = kit::mix(race_base, att_col(att), race == 6 || race == 7 ? 0.25f : 0.55f);
  T.body = kit::shade(T.body, rng.range(0.85f, 1.1f));
  T.accent = att_dark(att);
  static const std::uint32_t eye_cols[] = {0xE02020, 0xF0C020, 0x30C0F0, 0x40E040, 0xC040F0};
  // Chosen from id and attribute without a random draw. Id 1 with attribute 3 gives 10 % 5 = 0,
  // the first colour; id 2 with attribute 3 gives 17 % 5 = 2, the third. The modulus must match
  // the table length.
  T.eye = kit::hex(eye_cols[(mp.id * 7 + att) % 5]);
  T.tier = tier;
  T.boss = mp.boss;
  // Races 5, 8 and 13 have one to three horns: tier 0.5 gives 1 + int(1.25) = 2. Others get one
  // horn at most, by a 0.4 chance above tier 0.6. The random draw happens only when that tier test
  // passes, so it also shifts the draw for variant below.
  T.horns = (race == 8 || race == 5 || race == 13) ? 1 + int(tier * 2.5f) : (tier > 0.6f && rng.unit() < 0.4f ? 1 : 0);
  // A boss gains one horn, capped at the 3 that the field allows.
  if (mp.boss) T.horns = std::min(3, T.horns + 1);
  T.variant = rng.below(1000);
  T.rng = &rng;

  if (mp.boss) {
    // a ring of flame-like spikes of the attribute colour behind a boss
    Pt q = m.P(50, 55);
    Col ac = att_col(att);
    // Sixteen spikes 22.5 degrees apart, alternately 50 and 44 long. Each base spans 0.32 radians
    // of the 0.39 available, leaving gaps between them. Centre and radii are already pixels, so
    // the canvas is used directly.
    for (int i = 0; i < 16; ++i) {
      float a = i * kit::pi / 8 + 0.2f;
      float r0 = m.S(30), r1 = m.S(i % 2 ? 44 : 50);
      in.poly({{q.x + std::cos(a - 0.16f) * r0, q.y + std::sin(a - 0.16f) * r0},
               {q.x + std::cos(a) * r1, q.y + std::sin(a) * r1},
               {q.x + std::cos(a + 0.16f) * r0, q.y + std::sin(a + 0.16f) * r0}},
              kit::linear(q.x, q.y, kit::shade(ac, 1.5f), q.x + std::cos(a) * r1, q.y + std::sin(a) * r1, ac));
    }
  }

  switch (race) {
    case 1: {
      Humanoid H{kit::hex(0xEBC097), T.body, kit::hex(0x4A3020)};
      // Head and weapon follow the same remainder, so they come as fixed sets: hair with sword,
      // hood with staff, helmet with club. Variant 7 leaves 1, hood and staff.
      H.head = T.variant % 3;
      H.weapon = 1 + T.variant % 3;
      humanoid(m, H, T);
      break;
    }
    case 13: {
      Humanoid H{kit::mix(kit::hex(0x7AA060), att_col(att), 0.25f), kit::hex(0x6A5040), kit::hex(0x2A2020)};
      H.bulk = 1.25f;
      H.ears = 1;
      H.tusks = true;
      H.head = 4;
      H.weapon = 3;
      H.tail = T.variant % 2 == 0;
      humanoid(m, H, T);
      break;
    }
    case 9: {
      Humanoid H{kit::hex(0xF6D8BC), T.body, kit::hex(0xE8D890)};
      H.bulk = 0.8f;
      H.ears = 1;
      H.weapon = T.variant % 2 ? 4 : 2;
      humanoid(m, H, T);
      break;
    }
    case 12:
      fairy(m, T);
      break;
    case 7: {
      Humanoid H{kit::hex(0xF8E4CC), T.body, kit::hex(0xF4E6A8)};
      H.wings = 2;
      H.halo = true;
      H.head = 0;
      H.weapon = T.variant % 2 ? 1 : 2;
      humanoid(m, H, T);
      break;
    }
    case 8: {
      Humanoid H{kit::mix(kit::hex(0xA03030), att_col(att), 0.4f), kit::shade(T.body, 0.6f), kit::hex(0x201010)};
      H.bulk = 1.1f + (T.variant % 3) * 0.1f;
      // One variant in four has no wings. Variant 8, for example, is wingless and has bulk 1.3,
      // because 8 % 3 is 2.
      H.wings = T.variant % 4 == 0 ? 0 : 1;
      H.tail = true;
      H.head = 4;
      H.weapon = 5;
      if (T.horns < 1) T.horns = 1;
      humanoid(m, H, T);
      break;
    }
    case 6: {
      // With skeleton set and head 3, humanoid() reads neither cloth nor hair; the values just
      // fill the positional fields.
      Humanoid H{kit::hex(0xE8E0C8), kit::shade(T.body, 0.5f), kit::hex(0x000000)};
      H.skeleton = true;
      H.head = 3;
      H.weapon = T.variant % 2 ? 1 : 3;
      humanoid(m, H, T);
      break;
    }
    case 4:
      quadruped(m, T, T.variant % 5);
      break;
    case 5:
      dragon(m, T);
      break;
    case 2:
      plant(m, T);
      break;
    case 10:
      insect(m, T);
      break;
    // Race 11 is drawn here, as is any value without a case.
    default:
      inorganic(m, T);
      break;
  }
  // Added after the figure so that it lies on top. Its place is fixed near the top centre and does
  // not follow the head of the figure.
  if (mp.boss) {  // crown of a boss
    Pt q = m.P(54, 4);
    in.poly({{q.x - m.S(9), q.y + m.S(6)},
             {q.x - m.S(9), q.y - m.S(2)},
             {q.x - m.S(4.5f), q.y + m.S(2)},
             {q.x, q.y - m.S(4)},
             {q.x + m.S(4.5f), q.y + m.S(2)},
             {q.x + m.S(9), q.y - m.S(2)},
             {q.x + m.S(9), q.y + m.S(6)}},
            solid(kit::hex(0xF4D03F)));
  }
  // The offset of 3 centres the inner canvas, which is 6 pixels smaller each way.
  c.draw(in, 3, 3);
  // Outlining comes last because it has to follow the finished silhouette, crown and spikes
  // included. The much larger single boss gets a thicker line, still narrower than the 3 pixel
  // margin.
  c.outline(ink, mp.single_boss ? 2.5f : 1.6f);
  return c;
}

}  // namespace art
