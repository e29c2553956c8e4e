// The rate prompt: a yes-or-no box offering 10 gems for rating the game, opening its store page on yes.
#pragma once
#include <memory>
#include <string>

#include "platform/container.hpp"
#include "records/run_state.hpp"
#include "ui/confirm_click.hpp"

// Made new for every prompt and put above the world map by the screen flow,
// which polls fun_on and takes it off at 2. Yes: ok_sound, rank_yn 9, the
// store page of the build's platform, 10 gems and a save at once. The
// close button only ends the prompt.
class Rank_game : public plat::Container {
public:
  Rank_game();

  int fun_on = Run::running;  // 1 open, 2 answered
  std::shared_ptr<Confirm_click> Loading_confirm;

  // The gems a yes earns.
  static constexpr int reward_gem = 10;
  // The game's pages in the two stores: fixed https settings of the build.
  static constexpr const char* android_store_link = "https://play.google.com/store/apps/details?id=com.tollenmark.game";
  static constexpr const char* ios_store_link = "https://apps.apple.com/app/tollenmark/id1000000000";
  // The store the prompt is for: Main::platform (1 none, 2 Android, 3 iOS);
  // tests change it.
  inline static int platform = 0;
  static int store_platform();
  // The page a yes opens on that platform; empty when there is none.
  static std::string store_link(int platform);

private:
  void confirm_active();

  plat::ListenerId frame_id_ = 0;
};
