// The rate prompt: a yes-or-no box offering 10 gems for rating the game, opening its store page on yes.
#include "shell/rank_game.hpp"

#include "localisation/lang.hpp"
#include "platform/links.hpp"
#include "records/run_state.hpp"
#include "save/data.hpp"
#include "shell/main.hpp"
#include "ui/sud.hpp"
#include "world/shop.hpp"

Rank_game::Rank_game() {
  name = "Rank_game";
  Loading_confirm = add_child(std::make_shared<Confirm_click>(Lang::text_rank_game));
  Loading_confirm->x = 0;
  Loading_confirm->y = 0;
  frame_id_ = on_frame([this] { confirm_active(); });
}

int Rank_game::store_platform() { return platform != 0 ? platform : Main::platform; }

std::string Rank_game::store_link(int p) {
  if (p == 2) return android_store_link;
  if (p == 3) return ios_store_link;
  return {};
}

void Rank_game::confirm_active() {
  if (!Loading_confirm || Loading_confirm->fun_on != Run::finished) return;
  const int answer = Loading_confirm->check_var;
  remove_child(Loading_confirm);
  Loading_confirm.reset();
  off(frame_id_);
  if (answer == 1) {
    Sud::play_sound(Sud::ok_sound);
    Main::rank_yn = 9;
    // The page may not open (no browser, no store): the reward and the save
    // come all the same.
    const std::string link = store_link(store_platform());
    if (!link.empty()) plat::open_link(link);
    Shop::add_gems(reward_gem);
    Data::Save_game(Data::now_data);
  }
  fun_on = Run::finished;
}
