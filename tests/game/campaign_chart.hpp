// The picture of a campaign run: stages won against battles fought, and the team's levels, drawn with the
// platform's shapes and texts and written through the renderer's PNG output.
#pragma once
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "campaign_player.hpp"
#include "formats/text.hpp"
#include "platform/container.hpp"
#include "platform/renderer.hpp"
#include "platform/shape.hpp"
#include "platform/text_field.hpp"

namespace campaign {

// Draws one finished run as a 640 by 360 picture and saves it as a PNG. Shapes for the background,
// the grid and the curves go under one root container, and texts are added to that root as the
// axes are laid out. Three small lambdas turn battle numbers, stage counts and levels into pixels,
// so every line and axis number shares one scale. The tree is rendered once, after everything is
// in it, and then saved.
constexpr std::uint32_t slot_colour[4] = {0xE05050, 0xE0A030, 0x50B050, 0xB060D0};

// The field reaches to x 636 but is never narrower than 40, so a right axis number at x 600 gets
// 40 rather than 36.
inline std::shared_ptr<plat::TextField> label(plat::Container& c, const std::string& s, double x, double y,
                                              std::uint32_t colour, int size = 12) {
  plat::TextFormat f = Text::textfo12_whi;
  f.size = size;
  f.color = colour;
  auto t = c.add_child(std::make_shared<plat::TextField>(f, s));
  t->set_width(std::max(40.0, 636 - x));
  t->set_height(size + 8);
  t->x = x;
  t->y = y;
  return t;
}

// Draws the chart with the app's renderer and writes it to path.
inline bool draw_chart(plat::Renderer& r, const std::vector<Battle_row>& rows, const std::string& title,
                       const std::string& path) {
  constexpr double left = 44, right = 596, top = 30, bottom = 326;
  const double w = right - left, h = bottom - top;
  auto root = std::make_shared<plat::Container>();
  auto bg = root->add_child(std::make_shared<plat::Shape>(0, 0, 640, 360, 0x101820));
  auto grid = root->add_child(std::make_shared<plat::Shape>());
  auto lines = root->add_child(std::make_shared<plat::Shape>());
  (void)bg;
  // At least 1, so that px does not divide by zero when no battle was fought.
  const int n = std::max<int>(1, static_cast<int>(rows.size()));
  int top_level = 1;
  for (const auto& b : rows)
    for (int lv : b.levels) top_level = std::max(top_level, lv);
  // Level axis to a round step above the highest level.
  int level_axis = 10;
  while (level_axis < top_level) level_axis = level_axis < 100 ? level_axis + 10 : level_axis + 50;
  const double stage_axis = Stagee::stage_total;
  auto px = [&](double battle) { return left + w * battle / n; };
  auto py_stage = [&](double v) { return bottom - h * v / stage_axis; };
  // Pixel y grows downwards, hence the subtraction from bottom. A top level of 37 gives an axis of
  // 40, and 120 gives one of 150.
  auto py_level = [&](double v) { return bottom - h * v / level_axis; };

  grid->fill_rect(left, top, w, h, 0x18242E);
  // Each location's first stage, a line across.
  int first = 0;
  for (int l = 1; l <= Stagee::location_num; ++l) {
    grid->line(left, py_stage(first), right, py_stage(first), 1, 0x2E3E4A);
    label(*root, std::to_string(l) + "-1", 6, py_stage(first) - 7, 0x8090A0, 10);
    // Running sum of the stages in earlier locations, which is the height where the next
    // location's line belongs.
    first += Stagee::stage_count_arr[static_cast<std::size_t>(l)];
  }
  label(*root, "71", 6, py_stage(stage_axis) - 7, 0x8090A0, 10);
  for (int k = 0; k <= 4; ++k) {
    const double v = level_axis * k / 4.0;
    label(*root, std::to_string(static_cast<int>(v)), right + 4, py_level(v) - 7, 0x8090A0, 10);
  }
  for (int k = 0; k <= 5; ++k) {
    // Whole-number division: 7 battles give 0, 1, 2, 4, 5, 7. The label is placed by the rounded
    // number, so text and position agree.
    const int b = n * k / 5;
    label(*root, std::to_string(b), std::min(px(b) - 8, right - 24), bottom + 3, 0x8090A0, 10);
  }
  grid->line(left, bottom, right, bottom, 1, 0x8090A0);
  grid->line(left, top, left, bottom, 1, 0x8090A0);
  grid->line(right, top, right, bottom, 1, 0x8090A0);

  // The team's levels, one line a slot; lost battles as red ticks at the foot.
  for (int slot = 0; slot < 4; ++slot) {
    double x0 = px(0), y0 = py_level(1);
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
      const int lv = slot < static_cast<int>(rows[i].levels.size()) ? rows[i].levels[slot] : 0;
      const double x1 = px(i + 1), y1 = py_level(lv);
      // An empty slot draws nothing, yet its point still moves along the foot, so a hero who joins
      // later rises from there.
      if (lv > 0) lines->line(x0, y0, x1, y1, 1, slot_colour[slot], 0.8);
      x0 = x1;
      y0 = y1;
    }
  }
  double x0 = px(0), y0 = py_stage(0);
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    const double x1 = px(i + 1), y1 = py_stage(rows[i].stages_won);
    // Flat first, then upright: the count holds until the battle ends, so a win shows as a step.
    lines->line(x0, y0, x1, y0, 2, 0x60C0FF);
    lines->line(x1, y0, x1, y1, 2, 0x60C0FF);
    if (!rows[i].won) lines->line(x1, bottom, x1, bottom - 4, 1, 0xFF4040);
    x0 = x1;
    y0 = y1;
  }
  label(*root, title, left, 6, 0xFFFFFF, 14);
  label(*root, "stages won (left axis)", left, 342, 0x60C0FF, 10);
  label(*root, "battles fought", 290, 342, 0x8090A0, 10);
  label(*root, "team levels, a line a slot (right axis)", 420, 342, 0xE0A030, 10);
  r.render(*root);
  return r.save_png(path);
}

}  // namespace campaign
