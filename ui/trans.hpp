// The screen transition: a black cover over the stage dissolving away in half a second.
#pragma once
#include <memory>

#include "platform/container.hpp"
#include "platform/transition.hpp"
#include "records/run_state.hpp"
#include "ui/trans_mc.hpp"

// Made new for every use; the creator puts it at (0, 0) of a container that
// spans the stage, as its last child, and reads fun_on each frame: on 2 it
// takes the transition off and drops it. The transition never removes
// itself. Its count runs on frame ticks at a fixed 24 a second, so the
// creator takes the cover off after 12 ticks however late they come.
class Trans : public plat::Container {
public:
  Trans();

  int fun_on = Run::running;  // 1 while dissolving, 2 from the 12th frame tick on
  plat::ContainerRef sp_game;
  std::shared_ptr<Trans_mc> trans_mc;
  double dr_time = 0.5;  // seconds of the dissolve
  int count_i = 0;       // frame ticks since construction

  // The platform's dissolve running on the cover.
  const std::shared_ptr<plat::Transition>& dissolve() const { return dissolve_; }

private:
  void count_process();

  std::shared_ptr<plat::Transition> dissolve_;
  plat::ListenerId frame_id_ = 0;
};
