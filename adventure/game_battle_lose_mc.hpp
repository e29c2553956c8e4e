// The defeat overlay: the defeat picture falls from above the screen as the cover darkens, then the back button.
#pragma once
#include "platform/container.hpp"
#include "platform/picture.hpp"
#include "platform/shape.hpp"
#include "records/run_state.hpp"

// The battle moves the picture (fall) and shows the button (show_back) when
// it has fallen; a tap on the button takes the content down, fun_on 2.
class Game_battle_lose_mc : public plat::Container {
public:
  Game_battle_lose_mc();
  ~Game_battle_lose_mc() override;
  // One frame of the fall: the picture at y, the cover 0.01 darker while
  // below full.
  void fall(double y);
  void show_back();
  void close();

  int fun_on = Run::running;
  plat::ContainerRef sp_game;
  plat::ShapeRef cover_mc;
  plat::ContainerRef sp_control;
  plat::PictureRef ending_mc;
  plat::ContainerRef sp_btn_back;
};
