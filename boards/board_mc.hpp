// The common ground of every board the home screen hosts: run state, the flags the home screen polls, and teardown on
// removal.
#pragma once
#include "platform/container.hpp"
#include "records/run_state.hpp"

// A board lives from its creation until it is taken off the display tree
// (the home screen removes it when another part opens or on BATTLE): its
// removal runs leave_active once, which takes every handler and element
// down and sets fun_on 2. Boards that end by themselves (full-screen ones)
// take themselves down the same way and let their parent remove them.
//
// The home screen reads the public flags once a frame and sets the ones it
// answered back to false; each board raises only the flags of its kind.
class Board_mc : public plat::Container {
public:
  Board_mc();
  ~Board_mc() override;

  int fun_on = Run::running;  // 1 from creation, 2 once the board has taken itself down

  // New marks (parts 1 to 3): both start as the menu part's mark; the home
  // screen rebuilds its menu once new_mark_yn is true and now_have_new_yn false.
  bool new_mark_yn = false;
  bool now_have_new_yn = false;
  bool release_yn = false;       // a hero was released (refund items may be new)
  bool start_skill_yn = false;   // the skill board opened
  bool end_skill_yn = false;     // ... and has closed
  bool change_lang_yn = false;   // the settings board finished a language change
  bool start_draw_yn = false;    // the shop opened a draw
  bool end_draw_yn = false;      // ... and it has closed
  bool refresh_menu_yn = false;  // the shop sold an item

  // The settings board opens its language page with the language marked.
  virtual void show_info_lang() {}
  // Takes the board down: handlers off, elements gone, fun_on 2. A second
  // call does nothing.
  virtual void leave_active();

  // Shows first-time hint n unless its event has been seen, and marks it seen.
  static void hint_once(int n);

protected:
  // Starts listening for the board's removal from the display tree.
  void listen_removal();
  void stop_listening_removal();

private:
  plat::ListenerId removed_id_ = 0;
};
