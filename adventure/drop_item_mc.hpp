// A coin or arms piece flying from a defeated monster to its counter at the top of the battle.
#pragma once
#include "platform/container.hpp"
#include "platform/picture.hpp"
#include "records/run_state.hpp"

// tick() moves the picture one step; once the battle has set hit_yn the
// next tick stops it and sets fun_on 2, and the battle takes it off.
class Drop_item_mc : public plat::Container {
public:
  Drop_item_mc(int point_item, double move_x, double move_y);
  void tick();

  int fun_on = Run::running;
  bool hit_yn = false;
  int point_item;  // 1 coin, 2 arms
  plat::PictureRef drop_item_mc;

private:
  double move_x, move_y;
};
