// Panels, boards, buttons, arrows, frames, marks, banners and the title pictures.
#include <cmath>

#include "tools/assetgen/art.hpp"
#include "tools/assetgen/text.hpp"

namespace art {

using kit::Pt;
using kit::solid;

// Builds a plate from three nested rounded boxes: ink at full size, a rim 1 px in, then the face a
// further in px in. x and y name the top left corner, while rbox takes a centre and half sizes,
// hence the halving. Rim and face each run from a lighter shade at the top to a darker one at the
// bottom, so the plate looks lit from above. alpha scales every layer, bevel lines included.
void panel(Canvas& c, float x, float y, float w, float h, float r, Col base, Col rim, float alpha) {
  float cx = x + w / 2, cy = y + h / 2;
  c.rbox(cx, cy, w / 2, h / 2, r, solid(kit::with_alpha(ink, alpha)));
  c.rbox(cx, cy, w / 2 - 1, h / 2 - 1, r,
         kit::linear(0, y, kit::with_alpha(kit::shade(rim, 1.35f), alpha), 0, y + h,
                     kit::with_alpha(kit::shade(rim, 0.6f), alpha)));
  // Rim thickness is 3 px but shrinks on small plates so that the face keeps most of the room. A
  // 100 by 16 plate gives min(3, 16 / 8) = 2, and the face then starts 3 px from each edge. From
  // 24 px on the shorter side it stays at 3.
  float in = std::min(3.0f, std::min(w, h) / 8);
  // The face radius is cut by the rim thickness to keep the corners parallel with the rim; the
  // floor of 1 stops a small r from going to zero or below.
  c.rbox(cx, cy, w / 2 - 1 - in, h / 2 - 1 - in, std::max(1.0f, r - in),
         kit::linear(0, y, kit::with_alpha(kit::shade(base, 1.25f), alpha), 0, y + h,
                     kit::with_alpha(kit::shade(base, 0.8f), alpha)));
  // bevel: a light line along the top, a dark one along the bottom
  if (h > 12) {
    // Both bevel lines start r + in from the sides to stay clear of the rounded corners. Plates of
    // 12 px or less skip them, as the two lines would nearly meet.
    c.line(x + r + in, y + in + 2, x + w - r - in, y + in + 2, 1.0f,
           solid(kit::with_alpha(kit::shade(base, 1.7f), 0.6f * alpha)));
    c.line(x + r + in, y + h - in - 2, x + w - r - in, y + h - in - 2, 1.0f,
           solid(kit::with_alpha(kit::shade(base, 0.5f), 0.6f * alpha)));
  }
}

namespace {

// Colours shared by several pictures: k_board is the usual plate face, k_gold and k_steel the two
// usual rims. Changing one recolours each plate that uses it.
const Col k_board = kit::hex(0x24324E);
const Col k_gold = kit::hex(0xC8A050);
const Col k_steel = kit::hex(0x8A96A8);

// Common starting point for short labels: an ink outline of 1.5 px and a flat fill, white unless
// given. Callers take the returned copy and override single fields, as start_button does with the
// fill and outline width.
txt::Style label_style(int size, Col fill = kit::hex(0xFFFFFF)) {
  txt::Style s;
  s.size = size;
  s.fill = solid(fill);
  s.outline = ink;
  s.outline_px = 1.5f;
  return s;
}

// Draws a four-point dart filling a w by h box around cx, cy. One direction should be -1 or 1 and
// the other 0; dir_x wins if both are set, and two zeros collapse the shape to a flat line. The
// back edge is notched a quarter of the length inwards: with cx 20, w 20 and dir_x -1, the tip is
// at 10, the back corners at 30 and the notch at 25.
void arrow(Canvas& c, float cx, float cy, float w, float h, int dir_x, int dir_y, Col col) {
  std::vector<Pt> p;
  if (dir_x != 0) {
    float tip = cx + dir_x * w / 2, back = cx - dir_x * w / 2;
    p = {{tip, cy}, {back, cy - h / 2}, {back + dir_x * w * 0.25f, cy}, {back, cy + h / 2}};
  } else {
    float tip = cy + dir_y * h / 2, back = cy - dir_y * h / 2;
    p = {{cx, tip}, {cx - w / 2, back}, {cx, back + dir_y * h * 0.25f}, {cx + w / 2, back}};
  }
  c.poly_o(p, kit::linear(cx - w / 2, cy - h / 2, kit::shade(col, 1.4f), cx + w / 2, cy + h / 2, kit::shade(col, 0.7f)),
           ink, 1.2f);
}

// Draws only a border that follows the canvas edges, so the middle stays as it was and a picture
// can show through. The ink stroke is 2 px wider than the coloured one and must come first, or it
// would cover it. Only the box follows the canvas size; stroke width, corner radius and gems stay
// fixed.
void frame_box(Canvas& c, Col col, float t) {
  float w = float(c.w()), h = float(c.h());
  c.rbox_outline(w / 2, h / 2, w / 2 - 0.5f, h / 2 - 0.5f, 5, t + 2, solid(ink));
  c.rbox_outline(w / 2, h / 2, w / 2 - 1.5f, h / 2 - 1.5f, 4, t,
                 kit::linear(0, 0, kit::shade(col, 1.4f), w, h, kit::shade(col, 0.8f)));
  // corner gems
  for (int i = 0; i < 4; ++i) {
    // The low bit of i picks left or right and the high bit top or bottom, so 0 to 3 visit top
    // left, top right, bottom left and bottom right.
    float x = (i % 2) ? w - 3.5f : 3.5f, y = (i / 2) ? h - 3.5f : 3.5f;
    c.circle(x, y, 2.5f, solid(kit::shade(col, 1.6f)));
  }
}

// Round button with a white cross. Everything is measured from the canvas width alone, so the
// canvas should be square; on a taller one the disc would sit at the top. A width of 30 gives a
// disc radius of 14.5, arms reaching 6.6 px each way and bars 3.9 px thick.
void cross_x(Canvas& c, Col base) {
  float w = float(c.w());
  c.circle(w / 2, w / 2, w / 2 - 0.5f, solid(ink));
  c.circle(w / 2, w / 2, w / 2 - 2,
           kit::radial(w * 0.35f, w * 0.3f, w, kit::shade(base, 1.4f), kit::shade(base, 0.6f)));
  float k = w * 0.22f;
  c.line(w / 2 - k, w / 2 - k, w / 2 + k, w / 2 + k, w * 0.13f, solid(kit::hex(0xFFFFFF)));
  c.line(w / 2 + k, w / 2 - k, w / 2 - k, w / 2 + k, w * 0.13f, solid(kit::hex(0xFFFFFF)));
}

// Five-pointed star whose inner corners lie at 0.45 of the radius, lighter at the top than at the
// bottom. r leaves out the outline, so callers keep some space around it.
void star_shape(Canvas& c, float cx, float cy, float r, Col col) {
  auto s = Canvas::star(cx, cy, r, r * 0.45f, 5);
  c.poly_o(s, kit::linear(cx, cy - r, kit::shade(col, 1.4f), cx, cy + r, kit::shade(col, 0.75f)), ink, 1.0f);
}

void globe(Canvas& c, float cx, float cy, float r) {
  c.circle_o(cx, cy, r, kit::radial(cx - r * 0.3f, cy - r * 0.3f, r * 1.5f, kit::hex(0x9AD8FF), kit::hex(0x2A70C0)),
             ink, 1.0f);
  c.ellipse(cx, cy, r * 0.45f, r, [](float, float) { return kit::hex(0, 0); });
  // Draws the grid lines as one distance field, where a value below zero counts as inside. The box
  // limits the work to the disc's surroundings.
  c.fill_sdf(
      cx - r, cy - r, cx + r, cy + r,
      [=](float x, float y) {
        // Distance to the meridian ellipse. The hypot is 1 on the ellipse, so the difference from
        // 1 is scaled back to pixels by the short half axis. With r 10, a point 4.5 px right of
        // the centre gives 0 - 0.5, inside the line. The scale is exact only along the horizontal
        // axis, so the line grows a little thicker near the poles.
        float e = std::fabs(std::hypot((x - cx) / (r * 0.45f), (y - cy) / r) - 1) * r * 0.45f - 0.5f;
        float m = std::fabs(y - cy) - 0.5f;
        float in = std::hypot(x - cx, y - cy) - r;
        // min joins the meridian and the equator, each about 1 px wide; max then cuts the result
        // to the disc so that no line runs past the rim.
        return std::max(std::min(e, m), in);
      },
      solid(kit::hex(0xE8F6FF)));
}

// Cut stone seen from the side, built from fractions of r. The top lies 0.85 r above cy and the
// point a full r below it, so the shape hangs slightly low around its centre. The pale top facet
// and the two edge lines reuse corner heights of the outline and must move with them.
void gem_shape(Canvas& c, float cx, float cy, float r) {
  std::vector<Pt> g = {{cx - r, cy - r * 0.35f},
                       {cx - r * 0.5f, cy - r * 0.85f},
                       {cx + r * 0.5f, cy - r * 0.85f},
                       {cx + r, cy - r * 0.35f},
                       {cx, cy + r}};
  c.poly_o(g, kit::linear(cx - r, cy - r, kit::hex(0xFFB0E8), cx + r, cy + r, kit::hex(0xC01890)), ink, 1.2f);
  c.poly({{cx - r * 0.5f, cy - r * 0.85f},
          {cx + r * 0.5f, cy - r * 0.85f},
          {cx + r * 0.25f, cy - r * 0.35f},
          {cx - r * 0.25f, cy - r * 0.35f}},
         solid(kit::hex(0xFFE0F6)));
  c.line(cx - r, cy - r * 0.35f, cx + r, cy - r * 0.35f, 0.8f, solid(kit::hex(0x901070)));
  c.line(cx - r * 0.25f, cy - r * 0.35f, cx, cy + r, 0.8f, solid(kit::hex(0xFF90D8)));
}

void coin(Canvas& c, float cx, float cy, float r) {
  c.circle_o(cx, cy, r, kit::radial(cx - r * 0.3f, cy - r * 0.3f, r * 1.3f, kit::hex(0xFFF0A0), kit::hex(0xD09010)),
             ink, 1.0f);
  // The inner ring scales with the coin but never gets thinner than 0.8 px, which keeps it visible
  // on small coins. The floor takes effect below a radius of about 6.7; at 8.5 the width is 1.02.
  c.ring(cx, cy, r * 0.66f, std::max(0.8f, r * 0.12f), solid(kit::hex(0xB07808)));
}

// All parts are fractions of s, so the lock scales as a whole; at s 15 the dark body is 12.6 by 9
// px. Since y grows downwards, the arc from -pi to 0 runs over the top. With open set, the shackle
// moves right and its arc stops a little short, so it no longer sits centred over the body.
void padlock(Canvas& c, float cx, float cy, float s, bool open) {
  Col body = kit::hex(0xE8C14A);
  if (open)
    c.arc(cx + s * 0.35f, cy - s * 0.25f, s * 0.32f, -kit::pi, -0.1f, s * 0.14f, solid(kit::hex(0xB8C0CC)));
  else
    c.arc(cx, cy - s * 0.2f, s * 0.3f, -kit::pi, 0, s * 0.14f, solid(kit::hex(0xB8C0CC)));
  c.rbox(cx, cy + s * 0.18f, s * 0.42f, s * 0.3f, s * 0.08f, solid(ink));
  c.rbox(cx, cy + s * 0.18f, s * 0.36f, s * 0.25f, s * 0.06f,
         kit::linear(0, cy, kit::shade(body, 1.3f), 0, cy + s * 0.5f, body));
  c.circle(cx, cy + s * 0.15f, s * 0.07f, solid(ink));
}

// Menu icons for the seven home-menu parts (left 40 px of the entry).
void menu_icon(Canvas& c, const std::string& part, float cx, float cy) {
  // Each branch draws around cx, cy and reaches roughly 14 px from it. A part that matches no name
  // falls through to the crossed blades at the end, so a misspelt name still gives an icon and no
  // error.
  if (part == "team") {
    for (int i = 0; i < 2; ++i) {
      float x = cx - 5 + i * 10;
      c.circle_o(x, cy - 6, 5, solid(kit::hex(0xF6D2B0)), ink);
      c.rbox(x, cy + 6, 6, 7, 3, solid(i ? kit::hex(0x3A8EE0) : kit::hex(0xE8502A)));
    }
  } else if (part == "item") {
    c.poly_o({{cx - 10, cy - 2}, {cx + 10, cy - 2}, {cx + 8, cy + 12}, {cx - 8, cy + 12}}, solid(kit::hex(0x9A6A3A)),
             ink);
    c.ellipse_o(cx, cy - 4, 10, 5, solid(kit::hex(0xB8844A)), ink);
    c.poly_o({{cx - 3, cy - 14}, {cx + 3, cy - 14}, {cx + 5, cy - 6}, {cx, cy - 2}, {cx - 5, cy - 6}},
             solid(kit::hex(0x60D0F0)), ink);
  } else if (part == "eq") {
    c.line_o(cx - 10, cy + 10, cx + 10, cy - 10, 3.5f, solid(kit::hex(0xDDE3EA)), ink);
    c.line_o(cx - 10, cy + 4, cx - 4, cy + 10, 2.5f, solid(kit::hex(0xE8C14A)), ink);
    // The shield is drawn after the sword, so it covers part of the blade and reads as standing in
    // front.
    std::vector<Pt> s = {{cx - 2, cy - 4}, {cx + 12, cy - 4}, {cx + 11, cy + 6}, {cx + 5, cy + 13}, {cx - 1, cy + 6}};
    c.poly_o(s, solid(kit::hex(0x6A90C8)), ink);
  } else if (part == "collection") {
    c.rbox(cx, cy, 11, 13, 2, solid(ink));
    c.rbox(cx, cy, 10, 12, 2, solid(kit::hex(0x8A3A2A)));
    // The pages are shifted 1 px to the right, leaving 4 px of cover on the left and 2 px on the
    // right, which makes the left side look like a spine.
    c.rbox(cx + 1, cy, 7, 10, 1, solid(kit::hex(0xF4ECD8)));
    star_shape(c, cx + 1, cy, 5, kit::hex(0xF4D03F));
  } else if (part == "setting") {
    // A star with eight points and a large inner radius (9.5 of 13) has such shallow notches that
    // it reads as a cog wheel; the dark circle is its hub.
    c.poly_o(Canvas::star(cx, cy, 13, 9.5f, 8, 0), solid(kit::hex(0xA8B0BE)), ink);
    c.circle(cx, cy, 4.5f, solid(ink));
  } else if (part == "shop") {
    coin(c, cx - 4, cy + 4, 8);
    gem_shape(c, cx + 6, cy - 4, 7);
  } else {
    c.line_o(cx - 11, cy + 11, cx + 9, cy - 9, 3, solid(kit::hex(0xDDE3EA)), ink);
    c.line_o(cx + 11, cy + 11, cx - 9, cy - 9, 3, solid(kit::hex(0xDDE3EA)), ink);
    c.line(cx - 11, cy + 5, cx - 5, cy + 11, 2.5f, solid(kit::hex(0xE8C14A)));
    c.line(cx + 11, cy + 5, cx + 5, cy + 11, 2.5f, solid(kit::hex(0xE8C14A)));
  }
}

// Puts a word on a ribbon, all sized from the canvas. Ribbon and word are composed on a canvas of
// their own, copied onto c, and the glow is applied to c last, once both are there. a is the
// colour at the top of the letters and b at the bottom.
void banner(Canvas& c, const std::string& text, Col a, Col b, Col glow) {
  float w = float(c.w()), h = float(c.h());
  Canvas t(c.w(), c.h());
  // ribbon behind the word
  t.poly({{w * 0.06f, h * 0.3f},
          {w * 0.94f, h * 0.3f},
          {w * 0.99f, h * 0.5f},
          {w * 0.94f, h * 0.7f},
          {w * 0.06f, h * 0.7f},
          {w * 0.01f, h * 0.5f}},
         solid(kit::with_alpha(kit::shade(glow, 0.5f), 0.85f)));
  txt::Style st;
  st.size = int(h * 0.62f);
  // The colour ramp covers about the height of the letters. On a 100 px canvas the size is int(62)
  // and the word is centred at 50, so it spans about 19 to 81 while the ramp runs from 20 to 80.
  // Change the size and the ramp together.
  st.fill = kit::linear(0, h * 0.2f, a, 0, h * 0.8f, b);
  st.outline = ink;
  st.outline_px = 3.0f;
  st.shadow = kit::hex(0x000000, 0.5f);
  st.shadow_px = 3;
  txt::draw_centered(t, text, w / 2, h / 2, st, w - 30);
  c.draw(t, 0, 0);
  c.glow(kit::with_alpha(glow, 0.8f), 4, 1.2f);
}

// Layers the picture from back to front: two blades, the shield with a gold edge, then the name
// over both. The shield has fixed widths around the centre but follows the height, and the letter
// size is fixed per face, so a new picture size needs these numbers checked.
void title(Canvas& c, const std::string& text, txt::Face face) {
  float w = float(c.w()), h = float(c.h());
  // crossed blades and a shield behind the name
  c.line_o(w * 0.18f, h * 0.9f, w * 0.82f, h * 0.08f, 8,
           kit::linear(0, 0, kit::hex(0xF0F4F8), w, h, kit::hex(0x8890A0)), ink, 2);
  c.line_o(w * 0.82f, h * 0.9f, w * 0.18f, h * 0.08f, 8,
           kit::linear(0, 0, kit::hex(0xF0F4F8), w, h, kit::hex(0x8890A0)), ink, 2);
  std::vector<Pt> sh = {
      {w / 2 - 60, 8}, {w / 2 + 60, 8}, {w / 2 + 56, h * 0.6f}, {w / 2, h - 4}, {w / 2 - 56, h * 0.6f}};
  c.poly_o(sh, kit::linear(0, 0, kit::hex(0x3A5AA0), 0, h, kit::hex(0x1A2A50)), ink, 2.5f);
  c.poly_outline(sh, 3, solid(kit::hex(0xE8C14A)));
  txt::Style st;
  st.face = face;
  st.size = face == txt::Face::cjk ? 84 : 78;
  st.fill = kit::linear(0, h * 0.2f, kit::hex(0xFFF6C8), 0, h * 0.8f, kit::hex(0xE09A20));
  st.outline = kit::hex(0x3A1A08);
  st.outline_px = 4;
  st.shadow = kit::hex(0x000000, 0.55f);
  st.shadow_px = 4;
  txt::draw_centered(c, text, w / 2, h / 2 + 2, st, w - 16);
}

// One plate for every language, so the variants differ only in text and face. The face has to suit
// the script of the text.
void start_button(Canvas& c, const std::string& text, txt::Face face) {
  float w = float(c.w()), h = float(c.h());
  panel(c, 2, 2, w - 4, h - 4, 14, kit::hex(0xC0402A), k_gold);
  txt::Style st = label_style(face == txt::Face::cjk ? 30 : 30);
  st.face = face;
  st.fill = kit::linear(0, 12, kit::hex(0xFFFFFF), 0, h - 12, kit::hex(0xFFE08A));
  st.outline_px = 2.2f;
  txt::draw_centered(c, text, w / 2, h / 2, st, w - 30);
  // arrow heads on both sides
  c.poly({{18, h / 2 - 7}, {26, h / 2}, {18, h / 2 + 7}}, solid(kit::hex(0xFFE08A)));
  c.poly({{w - 18, h / 2 - 7}, {w - 26, h / 2}, {w - 18, h / 2 + 7}}, solid(kit::hex(0xFFE08A)));
}

// Painted from back to front in fixed coordinates around x 28, so it suits one picture size only.
// The shoulders and back hair come first, then the ring above the head, the face, the fringe over
// the face, and the eyes.
void goddess(Canvas& c) {
  // a guide's head and shoulders
  c.ellipse(28, 70, 24, 14, kit::linear(0, 56, kit::hex(0xF4F0FF), 0, 76, kit::hex(0xB0A8D8)));
  c.ellipse(28, 36, 20, 30, solid(kit::hex(0xF4E6A8)));  // hair behind
  c.ring(28, 14, 14, 2.5f, solid(kit::hex(0xFFE680)));
  c.ellipse(28, 34, 14, 17, kit::radial(24, 28, 20, kit::hex(0xFFE8D8), kit::hex(0xF0C8A8)));
  c.poly({{14, 30}, {15, 20}, {28, 14}, {41, 20}, {42, 30}, {36, 22}, {24, 24}, {18, 34}}, solid(kit::hex(0xF8EAB0)));
  // The eyes sit 6 px to either side of the face's centre line at 28. Each highlight is shifted
  // the same way, up and to the right, so that both eyes catch light from one side.
  for (float x : {22.0f, 34.0f}) {
    c.ellipse(x, 35, 2.6f, 3.4f, solid(kit::hex(0xFFFFFF)));
    c.circle(x, 35.5f, 1.8f, solid(kit::hex(0x3A70C0)));
    c.circle(x + 0.6f, 34.5f, 0.6f, solid(kit::hex(0xFFFFFF)));
  }
  c.arc(28, 40, 4, 0.4f, kit::pi - 0.4f, 1.2f, solid(kit::hex(0xC05050)));
  c.circle(28, 56, 3, solid(kit::hex(0x60C0F0)));
  // The outline works on the whole canvas and not on one shape, so it has to come after everything
  // else is drawn.
  c.outline(ink, 1.0f);
}

}  // namespace

// Picks the drawing by the picture name s on a canvas of the size given in f. A known name fills
// out and returns true; an unknown one returns false and leaves out untouched. Many branches use
// fixed coordinates made for one size, so a changed width or height in f means changing the
// numbers in that branch too.
bool ui(const Picture_file& f, const std::string& s, Canvas& out) {
  Canvas c(f.width, f.height);
  float w = float(f.width), h = float(f.height);
  // Hands the canvas over by move, so c must not be drawn on afterwards. That is why each branch
  // ends with return done().
  auto done = [&]() {
    out = std::move(c);
    return true;
  };
  if (s == "btn_start_zh_tw") {
    start_button(c, "開始", txt::Face::cjk);
    return done();
  }
  if (s == "btn_start_zh_cn") {
    start_button(c, "开始", txt::Face::cjk);
    return done();
  }
  if (s == "btn_start_en") {
    start_button(c, "START", txt::Face::latin);
    return done();
  }
  if (s == "title_zh_tw") {
    title(c, "托倫馬克", txt::Face::cjk);
    return done();
  }
  if (s == "title_zh_cn") {
    title(c, "托伦马克", txt::Face::cjk);
    return done();
  }
  if (s == "title_en") {
    title(c, "Tollenmark", txt::Face::latin);
    return done();
  }
  if (s == "btn_set_lang") {
    panel(c, 1, 1, w - 2, h - 2, 8, k_board, k_gold, 0.95f);
    globe(c, 16, h / 2, 10);
    return done();
  }
  if (s == "part_content" || s == "part_info" || s == "part_team_1" || s == "part_team_2" || s == "part_team_3" ||
      s == "part_control" || s == "part_info_full_width" || s == "part_content_full_width" || s == "board_1" ||
      s == "big_board" || s == "board_2" || s == "board_monster_info") {
    // Team parts and the control part have their own face colours; the rest use k_board. Calling
    // rfind with position 0 tests only the start of the name.
    Col base = s == "part_control" ? kit::hex(0x2E2A48) : s.rfind("part_team", 0) == 0 ? kit::hex(0x203A44) : k_board;
    // Boards get the gold rim and parts the steel one. big_board needs its own test because it
    // does not start with "board".
    Col rim = s.rfind("board", 0) == 0 || s == "big_board" ? k_gold : k_steel;
    panel(c, 0, 0, w, h, 8, base, rim, 0.93f);
    if (s == "part_team_2") {  // four slot plates
      // The plates are 48 px high and 53 px apart: the first spans y 6 to 54, the next 59 to 107,
      // and the last ends at 213. That leaves gaps of 5 px.
      for (int i = 0; i < 4; ++i) c.rbox(w / 2, 30 + i * 53.0f, 40, 24, 4, solid(kit::hex(0x101820, 0.5f)));
    }
    if (s == "board_monster_info") c.line(8, 27, w - 8, 27, 1, solid(kit::with_alpha(k_gold, 0.7f)));
    return done();
  }
  if (s == "part_menu") {
    c.rbox(w / 2, h / 2, w / 2, h / 2, 6,
           kit::linear(0, 0, kit::hex(0x2A3450, 0.92f), w, 0, kit::hex(0x141A2A, 0.92f)));
    c.line(1.5f, 4, 1.5f, h - 4, 2, solid(k_gold));
    return done();
  }
  // Needs the trailing underscore, so the plain "part_menu" above does not match here. The prefix
  // is 10 characters long, and substr(10) passes on the rest: "part_menu_shop" gives "shop".
  // Centred at x 21, the icon stays in the left 40 px.
  if (s.rfind("part_menu_", 0) == 0) {
    panel(c, 1, 2, w - 2, h - 4, 6, kit::hex(0x34466A), k_steel, 0.97f);
    menu_icon(c, s.substr(10), 21, h / 2);
    return done();
  }
  if (s == "arrow_l" || s == "arrow_left") {
    arrow(c, w / 2, h / 2, w - 6, h - 6, -1, 0, kit::hex(0xE8C14A));
    return done();
  }
  if (s == "arrow_r" || s == "arrow_right") {
    arrow(c, w / 2, h / 2, w - 6, h - 6, 1, 0, kit::hex(0xE8C14A));
    return done();
  }
  if (s == "arrow_l_s") {
    arrow(c, w / 2, h / 2, w - 5, h - 4, -1, 0, kit::hex(0x80C8F0));
    return done();
  }
  if (s == "arrow_r_s") {
    arrow(c, w / 2, h / 2, w - 5, h - 4, 1, 0, kit::hex(0x80C8F0));
    return done();
  }
  if (s == "arrow_up") {
    // Up is -1 because y grows downwards. On a 20 px high canvas the arrow is 16 px high, with its
    // tip at 2, back corners at 18 and notch at 14.
    arrow(c, w / 2, h / 2, w - 3, h - 4, 0, -1, kit::hex(0xC8D0E0));
    return done();
  }
  if (s == "arrow_down") {
    arrow(c, w / 2, h / 2, w - 3, h - 4, 0, 1, kit::hex(0xC8D0E0));
    return done();
  }
  if (s == "part_control_1" || s == "btn_black") {
    panel(c, 0, 0, w, h, 6, s == "btn_black" ? kit::hex(0x1E1E28) : kit::hex(0x3A5078), k_steel);
    return done();
  }
  if (s == "btn_ok" || s == "btn_cancel") {
    panel(c, 0, 0, w, h, 6, s == "btn_ok" ? kit::hex(0x2A8A4A) : kit::hex(0x9A2A2A), k_steel);
    txt::draw_centered(c, s == "btn_ok" ? "OK" : "CANCEL", w / 2, h / 2, label_style(16), w - 10);
    return done();
  }
  if (s == "part_control_2" || s == "skill_block") {
    panel(c, 0, 0, w, h, 5, kit::hex(0x2A3450), k_gold);
    return done();
  }
  if (s == "mark_eq") {
    c.circle_o(8, 8, 7, solid(kit::hex(0x2A9A4A)), ink);
    txt::draw_centered(c, "E", 8, 8, label_style(11), 14);
    return done();
  }
  if (s == "mark_lock") {
    padlock(c, 8, 8, 15, false);
    return done();
  }
  if (s == "lock") {
    padlock(c, 10, 10, 19, true);
    return done();
  }
  if (s == "unlock") {
    padlock(c, 10, 10, 19, false);
    return done();
  }
  if (s == "btn_lv_up") {
    // Fills the square canvas first, so the areas outside the panel's rounded corners are green
    // and not left empty.
    c.clear(kit::hex(0x2A7A3A));
    panel(c, 0, 0, w, h, 3, kit::hex(0x3AA050), kit::hex(0xE8E8A0));
    c.poly({{7, 14}, {12, 5}, {17, 14}}, solid(kit::hex(0xFFFFFF)));
    txt::draw_centered(c, "UP", 27, h / 2, label_style(11), 22);
    return done();
  }
  if (s == "btn_add") {
    c.clear(kit::hex(0x2A7A3A));
    panel(c, 0, 0, w, h, 3, kit::hex(0x3AA050), kit::hex(0xE8E8A0));
    // Half sizes again: two bars of 3.2 by 12 px crossing at 10, 10 make the plus sign.
    c.rbox(10, 10, 1.6f, 6, 0.5f, solid(kit::hex(0xFFFFFF)));
    c.rbox(10, 10, 6, 1.6f, 0.5f, solid(kit::hex(0xFFFFFF)));
    return done();
  }
  if (s == "hero_basic") {  // a small figure: the hero's basics
    c.circle_o(16, 10, 6, solid(kit::hex(0xF6D2B0)), ink);
    c.rbox(16, 24, 8, 7, 3, solid(kit::hex(0x3A8EE0)));
    c.outline(ink, 1);
    return done();
  }
  if (s == "hero_status") {  // a bar chart: the stats
    for (int i = 0; i < 3; ++i) {
      // Bar heights are 8, 15 and 22. Placing each centre at 28 - bh / 2 makes them all stand on y
      // 28, with tops at 20, 13 and 6.
      float bh = 8.0f + i * 7;
      c.rbox(8 + i * 8.0f, 28 - bh / 2, 3, bh / 2, 1, solid(i == 2 ? kit::hex(0xE8502A) : kit::hex(0x60C0F0)));
    }
    c.outline(ink, 1);
    return done();
  }
  if (s == "hero_skill") {  // a book with a star: the skills
    c.poly_o({{6, 6}, {24, 4}, {26, 26}, {8, 28}}, solid(kit::hex(0x8A48D8)), ink);
    star_shape(c, 16, 16, 6, kit::hex(0xF4D03F));
    return done();
  }
  if (s == "setting_lang") {
    globe(c, 20, 20, 16);
    return done();
  }
  if (s == "setting_music") {
    c.ellipse_o(12, 30, 6, 4.5f, solid(kit::hex(0xF0F0F0)), ink, 1.2f, -0.4f);
    c.ellipse_o(28, 26, 6, 4.5f, solid(kit::hex(0xF0F0F0)), ink, 1.2f, -0.4f);
    c.line_o(17, 29, 17, 8, 2.5f, solid(kit::hex(0xF0F0F0)), ink);
    c.line_o(33, 25, 33, 5, 2.5f, solid(kit::hex(0xF0F0F0)), ink);
    // The beam comes after the stems and hides their upper ends; its left and right edges lie on
    // the stems' x positions, 17 and 33.
    c.poly_o({{17, 8}, {33, 4}, {33, 10}, {17, 14}}, solid(kit::hex(0xF0F0F0)), ink);
    return done();
  }
  if (s == "setting_about") {
    c.circle_o(20, 20, 16, kit::radial(15, 14, 24, kit::hex(0x7AC8FF), kit::hex(0x2A60B0)), ink, 1.2f);
    txt::draw_centered(c, "i", 20, 20, label_style(24), 30);
    return done();
  }
  if (s == "btn_cancel_x" || s == "cancel_x") {
    cross_x(c, kit::hex(0xC83030));
    return done();
  }
  if (s == "stage_under") {
    // The base is measured up from the bottom edge, so extra height only adds space above. Order
    // matters: shadow, disc over it, then the post, whose foot at h - 14 lands near the middle of
    // the disc.
    c.ellipse(w / 2, h - 10, w / 2 - 2, 8, solid(kit::hex(0x000000, 0.45f)));
    c.ellipse_o(w / 2, h - 13, w / 2 - 6, 9, kit::linear(0, h - 22, kit::hex(0xB0A080), 0, h - 4, kit::hex(0x6A5A3A)),
                ink, 1.2f);
    c.line(w / 2, h - 40, w / 2, h - 14, 4, solid(kit::hex(0x6A4A2A)));
    return done();
  }
  if (s == "stage_board") {
    panel(c, 1, 1, w - 2, h - 2, 6, kit::hex(0x8A5A2B), kit::hex(0xE8C14A));
    return done();
  }
  if (s == "stage_board_back") {
    panel(c, 1, 1, w - 2, h - 2, 6, kit::hex(0x5A3A2A), kit::hex(0xE8C14A));
    // a door with an arrow out
    c.rbox(22, h / 2, 8, 12, 2, solid(kit::hex(0x2A1A10)));
    // The arrow's tail starts at x 28 while the door ends at 30, so the two overlap and the arrow
    // seems to come out of it.
    c.poly_o({{48, h / 2},
              {38, h / 2 - 8},
              {38, h / 2 - 3},
              {28, h / 2 - 3},
              {28, h / 2 + 3},
              {38, h / 2 + 3},
              {38, h / 2 + 8}},
             solid(kit::hex(0xF0F0F0)), ink);
    return done();
  }
  if (s == "boss_battle") {
    banner(c, "BOSS", kit::hex(0xFFD0C0), kit::hex(0xD02010), kit::hex(0xFF4020));
    return done();
  }
  if (s == "ending_victory") {
    banner(c, "VICTORY", kit::hex(0xFFFBD0), kit::hex(0xE8A010), kit::hex(0xFFE060));
    return done();
  }
  if (s == "ending_lose") {
    // a broken sword over the word
    c.line_o(w / 2 - 50, 30, w / 2 - 8, 56, 7, solid(kit::hex(0xA0A8B4)), ink, 1.5f);
    c.line_o(w / 2 + 10, 62, w / 2 + 50, 86, 7, solid(kit::hex(0xA0A8B4)), ink, 1.5f);
    // banner sizes itself from the canvas it gets, so a separate one 100 px high fixes the word at
    // 62 whatever the picture's height. It also keeps the glow off the sword pieces, which are on
    // c. Placed at y 40, the word is centred at 90.
    Canvas t(c.w(), 100);
    banner(t, "DEFEAT", kit::hex(0xD8D8E8), kit::hex(0x5A6080), kit::hex(0x303860));
    c.draw(t, 0, 40);
    return done();
  }
  if (s == "battle_coin" || s == "coin") {
    coin(c, 10, 10, 8.5f);
    return done();
  }
  if (s == "battle_arms") {
    c.line_o(4, 16, 16, 4, 2.8f, solid(kit::hex(0xDDE3EA)), ink);
    c.line_o(4, 11, 9, 16, 2.2f, solid(kit::hex(0xE8C14A)), ink);
    c.poly_o({{10, 8}, {18, 8}, {17, 14}, {14, 18}, {11, 14}}, solid(kit::hex(0x6A90C8)), ink);
    return done();
  }
  if (s == "battle_wave_bar") {
    c.clear(kit::hex(0x1A1A24));
    c.rbox(w / 2, h / 2, w / 2 - 1, h / 2 - 1.5f, 2, kit::linear(0, 0, kit::hex(0x60C0F0), 0, h, kit::hex(0x2A5A90)));
    // Seven marks split the bar into eight equal parts; the two ends need none. With w 160 they
    // fall at 20, 40 and so on up to 140. They use the background colour, so they look like gaps.
    for (int i = 1; i < 8; ++i) c.line(i * w / 8, 1, i * w / 8, h - 1, 1, solid(kit::hex(0x1A1A24)));
    return done();
  }
  if (s == "battle_wave_boss") {
    c.line(2, 2, 2, 19, 1.5f, solid(kit::hex(0x6A4A2A)));
    c.poly_o({{2.5f, 2}, {11, 5}, {2.5f, 9}}, solid(kit::hex(0xD02020)), ink, 0.8f);
    c.circle_o(6, 15, 3.5f, solid(kit::hex(0xF0F0F0)), ink, 0.8f);
    c.circle(5, 15, 0.8f, solid(ink));
    c.circle(7.2f, 15, 0.8f, solid(ink));
    return done();
  }
  if (s == "battle_wave_man") {
    c.circle_o(6, 4, 2.8f, solid(kit::hex(0xF6D2B0)), ink, 0.8f);
    c.rbox(6, 10, 2.5f, 3.5f, 1, solid(kit::hex(0x3A8EE0)));
    c.line(5, 13, 3, 19, 1.8f, solid(kit::hex(0x4A3020)));
    c.line(7, 13, 9, 19, 1.8f, solid(kit::hex(0x4A3020)));
    c.line(3, 9, 1, 13, 1.4f, solid(kit::hex(0x3A8EE0)));
    c.outline(ink, 0.8f);
    return done();
  }
  if (s == "btn_pause") {
    cross_x(c, kit::hex(0x3A70C0));
    Canvas b(c.w(), c.h());
    b.circle(w / 2, h / 2, w / 2 - 0.5f, solid(ink));
    b.circle(w / 2, h / 2, w / 2 - 2, kit::radial(w * 0.35f, h * 0.3f, w, kit::hex(0x80B8F0), kit::hex(0x204880)));
    b.rbox(w / 2 - 4, h / 2, 2.2f, 7, 0.8f, solid(kit::hex(0xFFFFFF)));
    b.rbox(w / 2 + 4, h / 2, 2.2f, 7, 0.8f, solid(kit::hex(0xFFFFFF)));
    c = std::move(b);
    return done();
  }
  if (s == "btn_info") {
    c.circle(w / 2, h / 2, w / 2 - 0.5f, solid(ink));
    c.circle(w / 2, h / 2, w / 2 - 2, kit::radial(w * 0.35f, h * 0.3f, w, kit::hex(0x90E0A0), kit::hex(0x1E6A2E)));
    txt::draw_centered(c, "i", w / 2, h / 2, label_style(20), w);
    return done();
  }
  if (s == "battle_miss") {
    txt::Style st = label_style(14, kit::hex(0xE0E8FF));
    st.fill = kit::linear(0, 2, kit::hex(0xFFFFFF), 0, 14, kit::hex(0x90A8E0));
    txt::draw_centered(c, "MISS", w / 2, h / 2, st, w - 2);
    return done();
  }
  if (s == "hit" || s == "hit_whi") {
    // Both hit marks share one layout: a burst with a smaller white star at its centre. hit has
    // eight warm points, hit_whi six in white and pale blue.
    bool sp = s == "hit";
    Col core = sp ? kit::hex(0xFFF0A0) : kit::hex(0xFFFFFF);
    Col edge = sp ? kit::hex(0xFF6020) : kit::hex(0xC8D8FF);
    c.poly(Canvas::star(w / 2, h / 2, w / 2 - 1, w * 0.16f, sp ? 8 : 6, 0.2f),
           kit::radial(w / 2, h / 2, w / 2, kit::with_alpha(core, 1), kit::with_alpha(edge, 0.8f)));
    c.poly(Canvas::star(w / 2, h / 2, w * 0.3f, w * 0.1f, sp ? 8 : 6, 0.6f), solid(kit::hex(0xFFFFFF)));
    return done();
  }
  if (s == "hero_skill_star") {
    star_shape(c, 6, 6.3f, 5.6f, kit::hex(0xF4D03F));
    return done();
  }
  if (s == "skill_seal") {
    c.circle(9, 9, 8.5f, solid(ink));
    c.circle(9, 9, 7, solid(kit::hex(0x8A1A1A)));
    c.line(4.5f, 4.5f, 13.5f, 13.5f, 2.4f, solid(kit::hex(0xFFD0D0)));
    // Drawn after the diagonal bar so that the ring runs over its ends and joins them into a
    // single sign.
    c.ring(9, 9, 5.5f, 1.4f, solid(kit::hex(0xFFD0D0)));
    return done();
  }
  if (s == "choice_square" || s == "choice_square_2") {
    c.rbox(w / 2, h / 2, w / 2 - 1, h / 2 - 1, 4, solid(ink));
    c.rbox(w / 2, h / 2, w / 2 - 2.5f, h / 2 - 2.5f, 3,
           kit::linear(0, 0, kit::hex(0xF4F4F8), 0, h, kit::hex(0xB8C0CC)));
    // The final false leaves the path open, so the tick keeps its two strokes and is not closed
    // into a triangle.
    if (s == "choice_square_2") c.poly_outline({{5, 12}, {10, 18}, {20, 5}}, 3.5f, solid(kit::hex(0x20A040)), false);
    return done();
  }
  if (s == "gem") {
    gem_shape(c, 20, 21, 15);
    return done();
  }
  if (s == "scroll_bg") {
    c.rbox(w / 2, h / 2, w / 2 - 2, h / 2 - 1, 5, solid(kit::hex(0x101420, 0.85f)));
    c.rbox_outline(w / 2, h / 2, w / 2 - 2, h / 2 - 1, 5, 1, solid(k_steel));
    return done();
  }
  if (s == "scroll_bar") {
    c.clear(kit::hex(0x404860));
    c.rbox(w / 2, h / 2, w / 2 - 1, h / 2 - 1, 3, kit::linear(0, 0, kit::hex(0xD8E0F0), w, 0, kit::hex(0x7A88A8)));
    // Three grip lines, 4 px apart around the middle, in the same colour as the cleared
    // background, so they look cut into the bar.
    for (int i = -1; i <= 1; ++i) c.line(4, h / 2 + i * 4, w - 4, h / 2 + i * 4, 1, solid(kit::hex(0x404860)));
    return done();
  }
  if (s == "point_arrow") {
    // points to the upper left, where its corner stands
    c.poly_o({{2, 2}, {26, 10}, {19, 15}, {36, 32}, {32, 36}, {15, 19}, {10, 26}},
             kit::linear(2, 2, kit::hex(0xFFF2A0), 36, 36, kit::hex(0xF08A10)), ink, 1.5f);
    return done();
  }
  if (s == "location") {
    // The halo fades to zero alpha exactly at its radius of 15, which leaves no visible edge. The
    // pin is drawn over it, with its point at 16, 30.
    c.circle(16, 16, 15, kit::radial(16, 16, 15, kit::hex(0xFFE060, 0.9f), kit::hex(0xFF8020, 0)));
    std::vector<Pt> pin = {{16, 30}, {8, 16}, {9, 9}, {16, 4}, {23, 9}, {24, 16}};
    c.poly_o(pin, kit::linear(8, 4, kit::hex(0xFF7060), 24, 30, kit::hex(0xB01818)), ink, 1.2f);
    c.circle(16, 12, 3.5f, solid(kit::hex(0xFFFFFF)));
    return done();
  }
  if (s == "star") {
    star_shape(c, 15, 16, 14, kit::hex(0xF4D03F));
    return done();
  }
  // Small and big boxes can share a branch because frame_box reads the size from the canvas.
  if (s == "box" || s == "box_big") {
    frame_box(c, kit::hex(0xF4D860), 2.5f);
    return done();
  }
  if (s == "box_red" || s == "box_big_red") {
    frame_box(c, kit::hex(0xE83030), 2.5f);
    return done();
  }
  if (s == "box_gre" || s == "box_big_gre") {
    frame_box(c, kit::hex(0x30D050), 2.5f);
    return done();
  }
  if (s == "stage_item_unknow") {
    c.circle_o(20, 20, 16, kit::radial(15, 14, 24, kit::hex(0x6A6A7A), kit::hex(0x2A2A34)), kit::hex(0x9A9AB0), 1.2f);
    txt::draw_centered(c, "?", 20, 20, label_style(24, kit::hex(0xD8D8E8)), 30);
    return done();
  }
  if (s.rfind("treasure_star_", 0) == 0) {
    // The number in the name tells how many stars are gold: with 2, the stars at i 0 and 1 are
    // gold and the third is grey. 0 gives three grey stars, 3 or more three gold ones. The centres
    // lie at x 15, 45 and 75.
    int n = stem_number(s);
    for (int i = 0; i < 3; ++i)
      star_shape(c, 15 + i * 30.0f, 15.5f, 13, i < n ? kit::hex(0xF4D03F) : kit::hex(0x5A5A66));
    return done();
  }
  if (s == "new") {
    c.rbox(12, 6, 11.5f, 5.5f, 3, solid(ink));
    c.rbox(12, 6, 10.5f, 4.5f, 2.5f, solid(kit::hex(0xE82838)));
    txt::Style st = label_style(8);
    // At size 8 the usual 1.5 px outline would crowd the letters, so both its width and its colour
    // are cleared; the red plate gives the contrast.
    st.outline_px = 0;
    st.outline = {0, 0, 0, 0};
    txt::draw_centered(c, "NEW", 12, 6, st, 21);
    return done();
  }
  if (s == "goddess") {
    goddess(c);
    return done();
  }
  // No branch matched, so the caller learns that this function does not draw the name.
  return false;
}

}  // namespace art
