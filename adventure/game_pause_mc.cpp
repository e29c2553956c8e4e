// The pause overlay of a battle: a faint cover with the continue and leave buttons.
#include "adventure/game_pause_mc.hpp"

#include "adventure/battle_screen_kit.hpp"
#include "localisation/lang.hpp"
#include "pictures/other_pic.hpp"
#include "platform/build.hpp"
#include "records/run_state.hpp"
#include "ui/box_kit.hpp"

using Kit = Battle_screen_kit;

// Both buttons lead to choose, which records the answer but leaves the cover and buttons on
// screen; removing the overlay is left to its owner.
Game_pause_mc::Game_pause_mc() {
  name = "Loading_pause_mc";
  cover_mc = add_child(Box_kit::cover(0.3));
  cover_mc->name = "cover_mc";
  sp_btn_continue = add_child(Kit::button("active_1", Other_pic::btn_black_pic, 120, 45, Lang::text_battle_continue));
  sp_btn_continue->x = (Build::s_width - sp_btn_continue->width()) / 2;
  sp_btn_continue->y = 100;
  sp_btn_leave = add_child(Kit::button("active_2", Other_pic::btn_black_pic, 120, 45, Lang::text_battle_leave));
  sp_btn_leave->x = (Build::s_width - sp_btn_leave->width()) / 2;
  sp_btn_leave->y = 200;
  // Each button carries its choice (1 continue, 2 leave); names only label them.
  for (int n : {1, 2}) {
    (n == 1 ? sp_btn_continue : sp_btn_leave)->on_click([this, n](plat::Event& e) {
      e.stop_propagation();
      choose(n);
    });
  }
}

// Both handlers capture this, so they are taken off before the overlay goes.
Game_pause_mc::~Game_pause_mc() {
  if (sp_btn_continue) sp_btn_continue->off_all();
  if (sp_btn_leave) sp_btn_leave->off_all();
}

// A number other than 1 or 2 is ignored and leaves the buttons working. The first valid choice
// clears check_open_yn, so a later call cannot overwrite ative_num.
void Game_pause_mc::choose(int n) {
  if (!check_open_yn || fun_on != Run::running || (n != 1 && n != 2)) return;
  check_open_yn = false;
  ative_num = n;
  sp_btn_continue->off_all();
  sp_btn_leave->off_all();
  fun_on = Run::finished;
  // Called last, so a callback that looks at ative_num, fun_on or the buttons finds them in their
  // final state. An empty on_choose is skipped.
  if (on_choose) on_choose(n);
}
