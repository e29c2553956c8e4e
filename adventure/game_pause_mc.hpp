// The pause overlay of a battle: a faint cover with the continue and leave buttons.
#pragma once
#include <functional>

#include "platform/container.hpp"
#include "platform/shape.hpp"
#include "records/run_state.hpp"

// A tap on "active_1" (continue) or "active_2" (leave) records 1 or 2 in
// ative_num, tells on_choose (so the choice's click is heard at the tap),
// closes both buttons and sets fun_on 2; the battle acts on the choice on
// its next frame and takes the overlay off. Only the first choice counts.
class Game_pause_mc : public plat::Container {
public:
  Game_pause_mc();
  ~Game_pause_mc() override;
  void choose(int n);

  int fun_on = Run::running;
  bool check_open_yn = true;
  int ative_num = 0;                   // 0 no choice yet, 1 continue, 2 leave
  std::function<void(int)> on_choose;  // called once, at the tap, with the choice
  plat::ShapeRef cover_mc;
  plat::ContainerRef sp_btn_continue;
  plat::ContainerRef sp_btn_leave;
};
