// The full-screen animation of a special attack: a nearly clear cover that takes every tap and the animation's
// pictures.
#pragma once
#include "platform/container.hpp"
#include "platform/picture.hpp"
#include "platform/shape.hpp"
#include "records/run_state.hpp"

// The battle counts the pictures (two frames each) and tells the clip which
// one to show; each is centred on the screen.
class Sp_atk_mc : public plat::Container {
public:
  explicit Sp_atk_mc(int sp_atk_type);
  // Shows picture pic_i (1..n) of the special's animation.
  void show_pic(int pic_i);
  // Takes the content down; run state 2.
  void finish();
  // Pictures of the special's animation now loaded (0 when none).
  static int picture_count(int sp_atk_type);

  int fun_on = Run::running;
  int sp_atk_type;
  int pic_i = 0;
  plat::ContainerRef sp_game;
  plat::ShapeRef cover_mc;
  plat::PictureRef sp_atk_mc;
};
