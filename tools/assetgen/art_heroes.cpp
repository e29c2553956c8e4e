// Hero sheets: small figures coloured by attribute, built by class, walking and lunging.
#include <cmath>

#include "tools/assetgen/art.hpp"
#include "tools/assetgen/text.hpp"

namespace art {
namespace {

using kit::Pt;
using kit::solid;

// Per hero: attribute, gender, star, weapon category, armor category.
struct Hero_look {
  int att, gender, star, weapon, armor;
};
// Indexed by hero id, with 50 rows for ids 0 to 49. Row 0 is a filler with attribute 0, which
// att_col turns into grey. Row 1, {5, 1, 3, 1, 1}, is thunder, gender 1, three stars, sword and
// heavy armour. The weapon numbers are the cases of draw_weapon, and armour 1, 2, 3 means heavy,
// light and robe.
const Hero_look k_heroes[50] = {{0, 0, 0, 0, 0}, {5, 1, 3, 1, 1}, {1, 1, 3, 2, 3}, {2, 2, 3, 2, 3}, {6, 2, 3, 2, 3},
                                {3, 1, 3, 5, 1}, {7, 1, 3, 6, 2}, {4, 2, 3, 2, 3}, {3, 1, 1, 3, 1}, {2, 1, 1, 2, 3},
                                {6, 2, 1, 2, 3}, {7, 1, 1, 6, 2}, {3, 1, 1, 4, 2}, {1, 1, 1, 1, 1}, {2, 2, 1, 5, 1},
                                {5, 2, 1, 2, 3}, {1, 2, 1, 2, 2}, {1, 1, 1, 4, 2}, {6, 1, 1, 3, 1}, {4, 2, 1, 2, 3},
                                {1, 1, 1, 5, 2}, {2, 2, 1, 6, 2}, {7, 1, 1, 3, 2}, {7, 2, 1, 2, 3}, {3, 1, 1, 1, 2},
                                {6, 2, 1, 2, 3}, {6, 1, 1, 5, 1}, {4, 2, 1, 6, 2}, {5, 1, 2, 1, 1}, {6, 2, 2, 2, 3},
                                {7, 1, 2, 4, 2}, {4, 2, 2, 6, 2}, {5, 1, 2, 3, 1}, {3, 2, 2, 6, 2}, {4, 1, 2, 2, 3},
                                {1, 2, 2, 2, 2}, {3, 1, 2, 1, 2}, {2, 2, 2, 2, 3}, {3, 1, 2, 3, 1}, {4, 2, 2, 1, 1},
                                {6, 1, 2, 4, 2}, {6, 2, 2, 4, 2}, {2, 1, 2, 1, 2}, {2, 2, 3, 5, 1}, {1, 1, 3, 3, 2},
                                {1, 2, 3, 6, 3}, {4, 1, 3, 5, 1}, {4, 2, 3, 1, 1}, {6, 1, 3, 5, 1}, {6, 2, 3, 4, 1}};

// One frame's stance, in pixels and radians. Canvas y grows downwards, so a positive bob sinks the
// body, while lift raises a foot. A positive lean tips the upper body towards the facing side. The
// a foot is the near one and the b foot the far one.
struct Pose {
  float bob = 0, shift = 0, lean = 0;
  float foot_a = 0, foot_b = 0, lift_a = 0, lift_b = 0;
  Pt hand{4, -5};  // front hand, upper-body model coordinates
  Pt back_hand{-3, -5};
  float weapon_angle = -1.1f;  // 0 forward, -pi/2 up
};

// Turns model coordinates, measured from the hip with x forward, into canvas points. Parts above
// the hip go through up, which leans them; legs and hems go through lo, which does not, so the
// feet keep their place when the torso tips.
struct Fig {
  Canvas& c;
  float ox, oy;
  int dir;
  float lean;
  Pt up(float x, float y) const {
    // The lean is applied before the mirroring by dir, so it goes forward for both facings. With
    // lean 0.42 the shoulder (1, -12.5) becomes about (6.0, -11.0): five pixels ahead and a little
    // lower.
    float cs = std::cos(lean), sn = std::sin(lean);
    float xr = x * cs - y * sn, yr = x * sn + y * cs;
    return {ox + dir * xr, oy + yr};
  }
  Pt lo(float x, float y) const { return {ox + dir * x, oy + y}; }
};

// Draws a weapon held at canvas point h. Angle 0 points the way the hero faces and negative angles
// point up. Only the staff uses tint, for its orb.
void draw_weapon(Canvas& c, int cat, Pt h, float ang, int dir, Col tint) {
  float dx = std::cos(ang) * dir, dy = std::sin(ang);
  // Distance along the weapon from the hand: negative values lie behind the grip, so the staff
  // runs from -8 to 12 and is held nearer its foot.
  auto at = [&](float t) { return Pt{h.x + dx * t, h.y + dy * t}; };
  Col steel = kit::hex(0xDDE3EA), wood = kit::hex(0x8A5A2B), gold = kit::hex(0xE8C14A);
  switch (cat) {
    case 1: {  // sword
      Pt a = at(-2), b = at(13);
      c.line(a.x, a.y, b.x, b.y, 2.6f, solid(steel));
      // The guard ends lie 3 pixels either side of the hand, at right angles to the blade. Adding
      // gc - h below then slides both one pixel up the blade.
      Pt g0 = {h.x - dy * 3 * dir, h.y + dx * 3 * dir}, g1 = {h.x + dy * 3 * dir, h.y - dx * 3 * dir};
      Pt gc = at(1);
      c.line(g0.x + (gc.x - h.x), g0.y + (gc.y - h.y), g1.x + (gc.x - h.x), g1.y + (gc.y - h.y), 1.8f, solid(gold));
      break;
    }
    case 2: {  // staff with an orb of the hero's colour
      Pt a = at(-8), b = at(12);
      c.line(a.x, a.y, b.x, b.y, 1.8f, solid(wood));
      Pt o = at(13.5f);
      c.circle(o.x, o.y, 2.8f, kit::radial(o.x - 0.8f, o.y - 0.8f, 3.2f, kit::shade(tint, 1.6f), tint));
      break;
    }
    case 3: {  // spear
      Pt a = at(-9), b = at(14);
      c.line(a.x, a.y, b.x, b.y, 1.6f, solid(wood));
      Pt t0 = at(13), t1 = at(19);
      // A unit vector across the shaft. dx already contains dir, so dx * dir is the plain cosine
      // and n comes out mirrored for a hero facing left.
      Pt n = {-dy * dir, dx * dir};
      c.poly({{t1.x, t1.y}, {t0.x + n.x * 2.2f, t0.y + n.y * 2.2f}, {t0.x - n.x * 2.2f, t0.y - n.y * 2.2f}},
             solid(steel));
      break;
    }
    case 4: {  // axe
      Pt a = at(-3), b = at(11);
      c.line(a.x, a.y, b.x, b.y, 2.0f, solid(wood));
      Pt hd = at(9.5f);
      // The blade lies wholly on the -n side of the shaft. At angle 0, n is (0, 1), so the blade
      // is above a level axe.
      Pt n = {-dy * dir, dx * dir};
      c.poly({{hd.x + dx * dir * 3, hd.y + dy * 3},
              {hd.x - n.x * 6 + dx * dir * 3.5f, hd.y - n.y * 6 + dy * 3.5f},
              {hd.x - n.x * 6 - dx * dir * 3.5f, hd.y - n.y * 6 - dy * 3.5f},
              {hd.x - dx * dir * 3, hd.y - dy * 3}},
             solid(steel));
      break;
    }
    case 5: {  // bow held upright in front
      // The bow ignores ang and stays upright; only dir matters, choosing which way the arc
      // bulges.
      float bx = h.x + 1.5f * dir;
      c.arc(bx - 4 * dir, h.y, 8.5f, dir > 0 ? -1.1f : kit::pi - 1.1f, dir > 0 ? 1.1f : kit::pi + 1.1f, 1.8f,
            solid(wood));
      // The string joins the tips of the arc: 8.5 * cos(1.1) is about 3.9 across from its centre,
      // and 8.5 * sin(1.1) gives the half height of about 7.6 used below.
      float ex = bx - 4 * dir + 8.5f * std::cos(1.1f) * dir;
      c.line(ex, h.y - 7.6f, ex, h.y + 7.6f, 0.7f, solid(kit::hex(0xEEEEEE)));
      break;
    }
    default: {  // dagger
      Pt a = at(-1), b = at(7);
      c.line(a.x, a.y, b.x, b.y, 2.2f, solid(steel));
      Pt g = at(0.5f);
      c.circle(g.x, g.y, 1.3f, solid(gold));
      break;
    }
  }
}

// Paints one frame from back to front: cape, far leg, back arm, near leg, skirt, torso, head, then
// weapon and front arm. Later parts cover earlier ones, so the order of the blocks is what gives
// depth. The id must be a valid row of k_heroes, as it is not checked here.
void draw_hero(Canvas& c, int id, int dir, const Pose& p, float cx) {
  const Hero_look& L = k_heroes[id];
  // Made afresh from the same name and id for each frame, so that a hero's frames agree on skin
  // and hair. Skin is drawn before hair; another draw between them, or a swap, would change the
  // heroes' looks.
  kit::Rng rng = kit::Rng::of("hero", std::uint64_t(id));
  Col main = att_col(L.att);
  Col dark = att_dark(L.att);
  // skin and hair vary by hero
  static const std::uint32_t skins[] = {0xF6D2B0, 0xEBC097, 0xD9A57A, 0xF8DCC4, 0xC98E62};
  // One row per attribute with two choices each. Row 0 only serves the filler hero.
  static const std::uint32_t hairs[8][2] = {{0, 0},
                                            {0x2E4F8C, 0x1E2A44},
                                            {0xB8322A, 0xE07030},
                                            {0x6B4226, 0x3B2A1E},
                                            {0x3E8A4A, 0xC8D860},
                                            {0xF0C040, 0xE8E0B0},
                                            {0xF4E6A8, 0xE8C66A},
                                            {0x2A2230, 0xC8CCD8}};
  Col skin = kit::hex(skins[rng.below(5)]);
  Col hair = kit::hex(hairs[L.att][rng.below(2)]);
  Col trouser = L.armor == 1 ? kit::hex(0x5A6070) : kit::shade(dark, 0.7f);
  Col boot = kit::hex(0x4A3020);

  // Hip height in a 48 pixel frame. At rest the toes reach 31 + 15.2 = 46.2, just inside the lower
  // edge. The feet are measured from the hip, so bob moves them too.
  float hip_y = 31 + p.bob;
  Fig f{c, cx + p.shift, hip_y, dir, p.lean};
  bool robe = L.armor == 3;
  bool heavy = L.armor == 1;

  // cape behind everything for the rarest heroes
  if (L.star >= 3) {
    // The top of the cape leans with the shoulders, while the hem hangs from lo and trails further
    // back as the lean grows: at 0.42 its rear corner is at about -9.5 instead of -7.
    Pt s0 = f.up(-2, -13), s1 = f.up(1, -13);
    Pt b0 = f.lo(-7 - p.lean * 6, 13), b1 = f.lo(-1, 12);
    c.poly({s0, s1, b1, b0}, solid(kit::shade(dark, 0.85f)));
  }

  // legs: hip -> knee -> foot
  auto leg = [&](float foot_x, float lift, Col col) {
    Pt hip = f.lo(0, 0);
    Pt foot = f.lo(foot_x, 14.5f - lift);
    // The knee sits 1.2 pixels ahead of the midpoint so the leg bends forwards. For foot_x 4.5 and
    // no lift it is at (3.45, 7.5); a lift moves it further forward and up.
    Pt knee = f.lo(foot_x * 0.5f + 1.2f + lift * 0.6f, 7.5f - lift * 0.6f);
    float wdt = heavy ? 4.6f : 3.8f;
    c.line(hip.x, hip.y, knee.x, knee.y, wdt, solid(col));
    c.line(knee.x, knee.y, foot.x, foot.y, wdt - 0.4f, solid(col));
    Pt toe = f.lo(foot_x + 2.2f, 15.2f - lift);
    c.line(foot.x, foot.y + 0.5f, toe.x, toe.y, 3.0f, solid(boot));
  };
  leg(p.foot_b, p.lift_b, kit::shade(trouser, 0.8f));  // far leg

  // back arm
  {
    Pt sh = f.up(-1, -12.5f), hd = f.up(p.back_hand.x, p.back_hand.y);
    c.line(sh.x, sh.y, hd.x, hd.y, 3.0f, solid(kit::shade(heavy ? kit::hex(0x8890A0) : main, 0.75f)));
    c.circle(hd.x, hd.y, 1.5f, solid(kit::shade(skin, 0.85f)));
  }
  leg(p.foot_a, p.lift_a, trouser);  // near leg

  // robe skirt covers the legs down to the ankles
  if (robe) {
    // The waist leans with the torso and the hem follows the feet by 0.3 of their stride. With
    // feet at 4.5 and -4.5 the hem runs from -8.35 to 8.35.
    Pt w0 = f.up(-4.5f, -3), w1 = f.up(4.5f, -3);
    Pt b0 = f.lo(-7 + p.foot_b * 0.3f, 13), b1 = f.lo(7 + p.foot_a * 0.3f, 13);
    c.poly({w0, w1, b1, b0}, kit::linear(0, hip_y - 3, main, 0, hip_y + 13, dark));
    c.line(b0.x, b0.y, b1.x, b1.y, 1.4f, solid(kit::hex(0xE8C14A)));
  }

  // torso
  {
    float hw = heavy ? 6.5f : (robe ? 5.0f : 5.5f);
    // Torso centre. The half height of 7 puts the box from -14.5 to -0.5 in model terms, so it
    // ends at the hip where the legs start.
    Pt a = f.up(0, -7.5f);
    Col tcol = heavy ? kit::mix(kit::hex(0xA8B0BE), main, 0.3f) : main;
    c.rbox(a.x, a.y, hw, 7.0f, 2.5f,
           kit::linear(a.x - hw, a.y - 7, kit::shade(tcol, 1.25f), a.x + hw, a.y + 7, kit::shade(tcol, 0.8f)),
           -dir * p.lean);
    if (heavy) {
      // tabard of the attribute colour and shoulder plates
      c.rbox(a.x, a.y + 1, 2.6f, 6.0f, 1.0f, solid(main), -dir * p.lean);
      Pt s = f.up(0.5f, -12.5f);
      c.ellipse(s.x, s.y, 4.2f, 2.6f, solid(kit::hex(0xC8D0DC)));
    } else if (!robe) {
      Pt b = f.up(0, -2.5f);
      c.rbox(b.x, b.y, hw, 1.1f, 0.5f, solid(kit::hex(0x5A3A1E)), -dir * p.lean);
      Pt s = f.up(2.5f, -9);
      c.line(f.up(-3, -13).x, f.up(-3, -13).y, s.x, s.y + 4, 1.0f, solid(kit::shade(dark, 0.8f)));
    } else {
      Pt b = f.up(0, -4.0f);
      c.rbox(b.x, b.y, hw, 0.9f, 0.4f, solid(kit::hex(0xE8C14A)), -dir * p.lean);
    }
    if (L.star == 2) {  // scarf
      Pt s0 = f.up(-3.5f, -13), s1 = f.up(3.5f, -13), s2 = f.up(-6, -10);
      c.line(s0.x, s0.y, s1.x, s1.y, 2.2f, solid(kit::hex(0xF2F2F2)));
      c.line(s0.x, s0.y, s2.x, s2.y, 1.8f, solid(kit::hex(0xF2F2F2)));
    }
  }

  // head
  Pt hc = f.up(0.6f, -19.0f);
  // Must come before the face, which then covers the front part of the hair. Heavy armour is left
  // out because its helmet replaces the hair.
  if (L.gender == 2 && L.armor != 1) {  // long hair falls behind
    Pt h1 = f.up(-3.8f, -13.5f);
    c.ellipse(h1.x, h1.y, 3.2f, 5.5f, solid(kit::shade(hair, 0.85f)));
  }
  // The centre hc leans with the body, but the face, hair and helmet are offset from it directly
  // on the canvas, so the head stays upright even in the lunge.
  c.circle(hc.x, hc.y, 6.0f, kit::radial(hc.x + dir * 1.5f, hc.y - 1.5f, 7.0f, kit::shade(skin, 1.1f), skin));
  // hair / helmet / hat
  if (heavy) {
    c.poly({{hc.x - 6.6f, hc.y + 0.5f},
            {hc.x - 6.4f, hc.y - 3.5f},
            {hc.x - 3.5f, hc.y - 6.8f},
            {hc.x + 3.5f, hc.y - 6.8f},
            {hc.x + 6.4f, hc.y - 3.5f},
            {hc.x + 6.6f, hc.y + 0.5f},
            {hc.x + dir * 2.5f, hc.y - 1.0f},
            {hc.x - dir * 2.0f, hc.y - 1.0f}},
           kit::linear(hc.x, hc.y - 7, kit::hex(0xE0E6EE), hc.x, hc.y + 1, kit::hex(0x8890A0)));
    // plume of the attribute colour
    Pt pl = {hc.x - dir * 2.0f, hc.y - 7.5f};
    c.ellipse(pl.x, pl.y, 3.6f, 1.8f, solid(main), -0.4f * dir);
  } else {
    Col hcol = hair;
    c.poly({{hc.x - 6.3f, hc.y + 1.5f},
            {hc.x - 6.2f, hc.y - 3.0f},
            {hc.x - 2.5f, hc.y - 6.6f},
            {hc.x + 3.5f, hc.y - 6.4f},
            {hc.x + 6.4f, hc.y - 2.0f},
            {hc.x + dir * 4.5f, hc.y - 3.0f},
            {hc.x - dir * 1.0f, hc.y - 2.5f},
            {hc.x - dir * 4.5f, hc.y + 2.0f}},
           solid(hcol));
    // Heavy armour took the branch above, so only robes and light armour get here. A robed hero
    // without this mix of staff and gender 1 gets the circlet.
    if (robe && L.weapon == 2 && L.gender == 1) {  // pointed hat of the mages
      Pt tip = {hc.x - dir * 5.0f, hc.y - 15.0f};
      c.poly({{hc.x - 8.0f, hc.y - 3.0f}, {hc.x + 8.0f, hc.y - 3.0f}, tip}, solid(dark));
      c.ellipse(hc.x, hc.y - 3.2f, 8.5f, 1.6f, solid(kit::shade(dark, 0.7f)));
    } else if (robe) {  // circlet
      c.line(hc.x - 5.8f, hc.y - 3.2f, hc.x + 5.8f, hc.y - 3.2f, 1.2f, solid(kit::hex(0xE8C14A)));
      c.circle(hc.x + dir * 1.0f, hc.y - 3.4f, 1.2f, solid(main));
    } else if (L.armor == 2) {  // headband
      c.line(hc.x - 6.0f, hc.y - 2.5f, hc.x + 6.0f, hc.y - 3.0f, 1.3f, solid(main));
    }
  }
  // Helmeted heroes go without the crown; their cape, which has no armour condition, still marks
  // three stars.
  if (L.star >= 3 && !heavy) {  // a small crown marks the rarest
    c.poly(kit::Canvas::star(hc.x - dir * 0.5f, hc.y - 7.6f, 2.4f, 1.1f, 3), solid(kit::hex(0xF4D03F)));
  }
  // eye and mouth on the facing side
  c.circle(hc.x + dir * 3.2f, hc.y - 0.2f, 1.0f, solid(kit::hex(0x1A1420)));
  c.line(hc.x + dir * 3.2f, hc.y + 3.0f, hc.x + dir * 4.6f, hc.y + 2.8f, 0.7f, solid(kit::hex(0x9A4A3A)));

  // front arm and weapon
  Pt sh = f.up(1, -12.5f), hd = f.up(p.hand.x, p.hand.y);
  // In the lunge 0.05 - 0.42 gives -0.37, so the weapon points forward and slightly up. In the
  // wind-up -2.1 - 0.18 is past -pi/2, so it points up and behind.
  float ang = p.weapon_angle - p.lean;
  // The other weapons go under the arm and hand, which then seem to grip them. The bow is painted
  // last, over the hand.
  if (L.weapon != 5) draw_weapon(c, L.weapon, hd, ang, dir, main);
  c.line(sh.x, sh.y, hd.x, hd.y, 3.0f, solid(heavy ? kit::hex(0xB8C0CC) : kit::shade(main, 1.05f)));
  c.circle(hd.x, hd.y, 1.6f, solid(skin));
  if (L.weapon == 5) draw_weapon(c, L.weapon, hd, ang, dir, main);
}

}  // namespace

// A sheet of 4 x 2 frames, each 32 x 48: the upper row walks to the right, the lower row fights
// facing left.
Canvas hero_sheet(int id) {
  Canvas out(128, 96);
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 4; ++col) {
      // Each frame has its own canvas, so its outline is worked out without the neighbouring
      // figures.
      Canvas fr(32, 48);
      Pose p;
      int dir = row == 0 ? 1 : -1;
      if (row == 0) {
        // A quarter turn of the walk per column. The sine places the feet: together in columns 0
        // and 2, and 4.5 pixels apart from the hip in 1 and 3, with the leading foot swapped.
        float ph = col * kit::pi / 2;
        p.foot_a = 4.5f * std::sin(ph);
        p.foot_b = -p.foot_a;
        // The cosine lifts a foot only while the legs pass: the near one in column 0, the far one
        // in column 2.
        p.lift_a = std::max(0.0f, std::cos(ph)) * 2.2f;
        p.lift_b = std::max(0.0f, -std::cos(ph)) * 2.2f;
        p.bob = (col % 2 == 0) ? -1.0f : 0.0f;
        // Arms swing against the legs. In column 1 the near foot is at 4.5 and the front hand back
        // at 0.5; in column 3 the foot is at -4.5 and the hand at 6.5.
        p.hand = {3.5f - 3.0f * std::sin(ph), -5};
        p.back_hand = {-2.0f + 3.0f * std::sin(ph), -5};
        p.weapon_angle = -1.15f;
      } else if (col == 0 || col == 3) {  // battle rest (col 4 a guard variant)
        // Both columns share this footing. Column 3 holds the hand two pixels higher and the
        // weapon more upright.
        p.foot_a = 3.5f;
        p.foot_b = -3.0f;
        p.hand = {4.5f, col == 0 ? -6.0f : -8.0f};
        p.back_hand = {-2.5f, -5};
        p.weapon_angle = col == 0 ? -1.0f : -1.4f;
        p.bob = col == 0 ? 0.0f : -0.5f;
      } else if (col == 1) {  // wind-up
        p.lean = 0.18f;
        // shift is added on the canvas without dir, and this row faces left, so a negative value
        // moves the body forward.
        p.shift = -1.5f;
        p.foot_a = 5.0f;
        p.foot_b = -4.0f;
        p.lift_b = 0.5f;
        // The hand goes behind and above the shoulder, ready for the lunge in the next column.
        p.hand = {-2.0f, -16.0f};
        p.back_hand = {3.0f, -7};
        p.weapon_angle = -2.1f;
        p.bob = 0.5f;
      } else {  // lunge: leaning far forward, weapon thrust ahead
        p.lean = 0.42f;
        p.shift = -4.5f;
        p.foot_a = 7.5f;
        p.foot_b = -6.5f;
        p.hand = {10.0f, -11.0f};
        p.back_hand = {-5.0f, -8};
        p.weapon_angle = 0.05f;
        p.bob = 1.8f;
      }
      draw_hero(fr, id, dir, p, 16.0f);
      // The outline follows the finished figure, so it has to come after all drawing and before
      // the frame is pasted.
      fr.outline(ink, 1.0f);
      out.draw(fr, float(col * 32), float(row * 48));
    }
  return out;
}

// A grey silhouette with a question mark, the size of one frame of hero_sheet.
Canvas hero_unknown() {
  Canvas c(32, 48);
  Col g = kit::hex(0x4A4A5A);
  c.circle(16, 12, 6.5f, solid(g));
  c.rbox(16, 25, 6.5f, 8, 3, solid(g));
  c.line(13, 32, 12, 45, 4, solid(g));
  c.line(19, 32, 20, 45, 4, solid(g));
  c.line(10, 20, 8, 31, 3, solid(g));
  c.line(22, 20, 24, 31, 3, solid(g));
  // Outlined before the text, so the question mark keeps its own darker edge instead of this one.
  c.outline(kit::hex(0x9A9AB0), 1.0f);
  txt::Style st;
  st.size = 20;
  st.fill = solid(kit::hex(0xE8E8F0));
  st.outline = kit::hex(0x1A1420);
  st.outline_px = 1.2f;
  txt::draw_centered(c, "?", 16, 24, st);
  return c;
}

}  // namespace art
