// The hit spark over a struck combatant: white for ordinary hits, the special-attack spark, or nothing.
#pragma once
#include "platform/container.hpp"
#include "platform/picture.hpp"
#include "records/run_state.hpp"

// Kind 0 shows nothing and is done at once; kinds 1 and 2 show their picture
// for 10 frames of tick() and then take it down. Taken off the screen
// earlier, it ends the same way.
class Atk_single_mc : public plat::Container {
public:
  explicit Atk_single_mc(int atk_type);
  ~Atk_single_mc() override;
  // One frame.
  void tick();
  void finish();

  int fun_on = Run::running;  // 2 once done

private:
  int atk_type;
  int count_i = 0;
  plat::PictureRef atk_mc;
};
