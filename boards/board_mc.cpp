// The common ground of every board the home screen hosts: run state, the flags the home screen polls, and teardown on
// removal.
#include "boards/board_mc.hpp"

#include "records/run_state.hpp"
#include "ui/message_many.hpp"
#include "world/saved_flags.hpp"

Board_mc::Board_mc() { name = "Board_mc"; }

Board_mc::~Board_mc() { off_all(); }

void Board_mc::hint_once(int n) {
  auto& seen = Saved_flags::new_event_arr[static_cast<std::size_t>(n)];
  if (seen != 0) return;
  seen = 1;
  Message_many::global()->show_message(n);
}

void Board_mc::listen_removal() {
  if (removed_id_) return;
  // The event reaches the board only when it, or a container above it,
  // leaves the stage tree; a child of the board taken off does not send it here.
  removed_id_ = on(plat::EventType::removed_from_stage, [this](plat::Event&) { leave_active(); });
}

void Board_mc::stop_listening_removal() {
  if (removed_id_) off(removed_id_);
  removed_id_ = 0;
}

void Board_mc::leave_active() {
  if (fun_on == Run::finished) return;
  stop_listening_removal();
  off_all();
  remove_children();
  fun_on = Run::finished;
}
