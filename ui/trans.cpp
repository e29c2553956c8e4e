// The screen transition: a black cover over the stage dissolving away in half a second.
#include "ui/trans.hpp"

#include "platform/build.hpp"
#include "records/run_state.hpp"

Trans::Trans() {
  name = "Trans";
  sp_game = add_child(std::make_shared<plat::Container>());
  sp_game->name = "sp_game";
  trans_mc = sp_game->add_child(std::make_shared<Trans_mc>());
  dissolve_ = plat::Transition::pixel_dissolve_out(trans_mc, dr_time);
  frame_id_ = on_frame([this] { count_process(); });
}

void Trans::count_process() {
  ++count_i;
  if (count_i == static_cast<int>(dr_time * Build::fps)) {
    fun_on = Run::finished;
    off(frame_id_);
  }
}
