// A thin horizontal gauge of filled rectangles: hit points (starts full) or an action bar (starts empty).
#include "ui/bar_mc.hpp"

#include <algorithm>
#include <cmath>

Bar_mc::Bar_mc(int width, int kind) : bar_width(width), bar_color(kind) {
  name = "Bar_mc";
  const double W = bar_width;
  const double inner = inner_width();
  sp_game = add_child(std::make_shared<plat::Container>());
  sp_control = sp_game->add_child(std::make_shared<plat::Container>());

  under_bar = sp_control->add_child(std::make_shared<plat::Shape>());
  under_bar->name = "under_bar";
  under_bar->fill_rect(0, 0, W, bar_height, body_color);
  under_bar->fill_rect(0, 0, W, 1, 0x000000);
  under_bar->fill_rect(0, bar_height, W, 1, 0x000000);
  under_bar->fill_rect(0, 1, 1, bar_height - 1, 0x000000);
  under_bar->fill_rect(W - 1, 1, 1, bar_height - 1, 0x000000);

  moving_bar = sp_control->add_child(
      std::make_shared<plat::Shape>(0, 0, inner, bar_height - 1, bar_color == 2 ? action_color : hp_color));
  moving_bar->name = "moving_bar";
  moving_bar->y = 1;
  moving_bar->x = bar_color == 2 ? 1 - inner : 1;

  mask_bar = sp_control->add_child(std::make_shared<plat::Shape>(0, 0, inner, bar_height - 1, 0xFFFFFF));
  mask_bar->name = "mask_bar";
  mask_bar->x = 1;
  mask_bar->y = 1;
  moving_bar->set_mask(mask_bar);
}

int Bar_mc::inner_width() const { return std::max(0, bar_width - 2); }

void Bar_mc::move_bar(double current, double maximum) {
  double share = 0;
  if (maximum > 0 && std::isfinite(maximum) && std::isfinite(current)) share = std::min(current / maximum, 1.0);
  // The fill's own width is W - 2; at share 1 it lies at x 1, at 0 wholly
  // left of the mask.
  moving_bar->x = 3 - bar_width + share * inner_width();
}
