// The defeat overlay: the defeat picture falls from above the screen as the cover darkens, then the back button.
#include "adventure/game_battle_lose_mc.hpp"

#include <algorithm>

#include "adventure/battle_screen_kit.hpp"
#include "localisation/lang.hpp"
#include "pictures/battle_pic.hpp"
#include "pictures/other_pic.hpp"
#include "platform/build.hpp"
#include "records/run_state.hpp"
#include "ui/box_kit.hpp"

using Kit = Battle_screen_kit;

Game_battle_lose_mc::Game_battle_lose_mc() {
  name = "Loading_ending_battle_mc";
  sp_game = add_child(std::make_shared<plat::Container>());
  sp_game->name = "sp_game";
  cover_mc = sp_game->add_child(Box_kit::cover(0.05));
  cover_mc->name = "cover_mc";
  sp_control = sp_game->add_child(std::make_shared<plat::Container>());
  sp_control->name = "sp_control";
  ending_mc = sp_control->add_child(Kit::pic(Battle_pic::ending_lose_pic, 300, 120));
  ending_mc->name = "ending_mc";
  ending_mc->x = (Build::s_width - ending_mc->width()) / 2;
  ending_mc->y = -200;
}

Game_battle_lose_mc::~Game_battle_lose_mc() {
  // The button's listener captures a bare this, so it must not outlive the overlay.
  if (sp_btn_back) sp_btn_back->off_all();
}

void Game_battle_lose_mc::fall(double y) {
  // Once the button exists the picture stays where it is, so the caller's last fall() has to come
  // before show_back(). A closed overlay ignores both.
  if (fun_on != Run::running || sp_btn_back) return;
  ending_mc->y = y;
  // The cap keeps the last step from passing 1: 0.995 becomes 1, not 1.005.
  if (cover_mc->alpha < 1) cover_mc->alpha = std::min(1.0, cover_mc->alpha + 0.01);
}

void Game_battle_lose_mc::show_back() {
  if (fun_on != Run::running || sp_btn_back) return;
  sp_btn_back = sp_control->add_child(Kit::ending_back_button(200, [this] { close(); }));
}

void Game_battle_lose_mc::close() {
  // A second call finds fun_on finished and does nothing.
  if (fun_on != Run::running) return;
  if (sp_btn_back) sp_btn_back->off_all();
  sp_control->remove_children();
  sp_game->remove_children();
  remove_child(sp_game);
  // Set last, because the battle polls it each frame and takes it as the sign that the player has
  // closed the overlay.
  fun_on = Run::finished;
}
