// The battle's bottom strip: a dark band with the wave bar, the boss mark and the walker that shows how far the stage
// has come.
#pragma once
#include "platform/container.hpp"
#include "platform/picture.hpp"
#include "platform/shape.hpp"
#include "records/run_state.hpp"

class Battle_under_mc : public plat::Container {
public:
  Battle_under_mc();
  // Walks the walker toward now_wave / total_wave of the bar, 2 pixels a
  // frame to the left; a call during a walk changes its goal.
  void move_man(int now_wave, int total_wave);
  // One frame of the walk.
  void tick();

  int fun_on = Run::running;
  int now_wave = 0;
  int total_wave = 0;
  int man_move_dist = 0;  // pixels walked so far, never reset
  bool walking_yn = false;
  plat::ShapeRef under_mc;
  plat::PictureRef wave_bar_mc;
  plat::PictureRef wave_boss_mc;
  plat::PictureRef wave_man_mc;
};
