// The battle's bottom strip: a dark band with the wave bar, the boss mark and the walker that shows how far the stage
// has come.
#include "adventure/battle_under_mc.hpp"

#include "adventure/battle_screen_kit.hpp"
#include "pictures/battle_pic.hpp"
#include "platform/build.hpp"

using Kit = Battle_screen_kit;

Battle_under_mc::Battle_under_mc() {
  name = "under_bar_mc";
  under_mc = add_child(std::make_shared<plat::Shape>(0, 0, Build::s_width, 40, 0x000000));
  under_mc->name = "under_mc";
  under_mc->alpha = 0.4;
  wave_bar_mc = add_child(Kit::pic(Battle_pic::battle_wave_bar_pic, 200, 8));
  wave_bar_mc->name = "wave_bar_mc";
  const double bw = wave_bar_mc->width();
  wave_bar_mc->x = (Build::s_width - bw) / 2 - 100;
  wave_bar_mc->y = 20;
  wave_boss_mc = add_child(Kit::pic(Battle_pic::battle_wave_boss_pic, 20, 20));
  wave_boss_mc->name = "wave_boss_mc";
  wave_boss_mc->x = wave_bar_mc->x - 5;
  wave_boss_mc->y = 10;
  wave_man_mc = add_child(Kit::pic(Battle_pic::battle_wave_man_pic, 16, 20));
  wave_man_mc->name = "wave_man_mc";
  // The walker starts at the bar's right end because its walk runs leftwards to the boss mark;
  // with a bar 200 wide that is 195 right of the bar's own x.
  wave_man_mc->x = wave_bar_mc->x + bw - 5;
  wave_man_mc->y = 10;
  for (const auto& p : {wave_bar_mc, wave_boss_mc, wave_man_mc}) {
    p->set_glow(Kit::shadow());
    p->mouse_enabled = false;
  }
}

void Battle_under_mc::move_man(int k, int total) {
  now_wave = k;
  total_wave = total;
  // A total of 0 or less stops the walker, which also keeps tick() from dividing by zero.
  walking_yn = total > 0;
}

void Battle_under_mc::tick() {
  if (!walking_yn) return;
  wave_man_mc->x -= 2;
  man_move_dist += 2;
  const double bw = wave_bar_mc->width();
  // The distance adds up over the whole battle, so each goal is measured from the start: with a
  // 200 wide bar, wave 1 of 4 stops at 50 pixels, after 25 frames, and wave 2 at 100.
  if (bw <= 0 || static_cast<double>(man_move_dist) / bw >= static_cast<double>(now_wave) / total_wave)
    walking_yn = false;
}
