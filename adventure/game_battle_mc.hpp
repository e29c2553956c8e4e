// The battle screen of one stage: background, heroes and monsters with their bars and strikes, counters, special-attack
// buttons, pause, monster information, and the victory and defeat overlays.
#pragma once
#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "adventure/battle/battle_engine.hpp"
#include "platform/container.hpp"
#include "platform/picture.hpp"
#include "platform/shape.hpp"
#include "platform/text_field.hpp"
#include "platform/transition.hpp"
#include "records/run_state.hpp"

class Battle_under_mc;
class Drop_item_mc;
class Game_battle_lose_mc;
class Game_battle_win_mc;
class Game_monster_info_mc;
class Game_pause_mc;
class Hero_battle_mc;
class Monster_battle_mc;
class Sp_atk_mc;
class Trans;

// The rules live in Battle_engine (adventure/battle/); this screen drives it
// once a frame, forwards the player's taps, and shows its state and events.
// Game_run creates it with the stage number of the current location, puts
// it on its screen layer and polls fun_on: 2 once the battle has ended
// (won and settled, lost, or left) and taken its screen down.
class Game_battle_mc : public plat::Container {
public:
  explicit Game_battle_mc(int stage_num);
  // A battle of prepared data (tests).
  explicit Game_battle_mc(Battle_data data);
  ~Game_battle_mc() override;

  // One frame: the overlays' answers, the engine's frame, a victory's
  // settlement, its events, and every clip shown as the engine now stands.
  // The frame handler calls it.
  void game_process();
  // A victory's settlement reached in b's last frame: written into the game
  // and saved, once.
  static void settle(Battle_engine& b);

  int fun_on = Run::running;
  int stage_num = 0;
  std::unique_ptr<Battle_engine> engine;

  // ---- layers, bottom to top ----
  plat::ContainerRef sp_game;     // background and combatants
  plat::ContainerRef sp_game_2;   // the location overlay
  plat::ContainerRef sp_game_3;   // buttons and the monster-info overlay
  plat::ContainerRef sp_control;  // on sp_game: strip, counters, clips, drops, banner, "Lv Up"
  plat::PictureRef bg_mc;
  plat::PictureRef map_effect_mc;
  std::shared_ptr<Battle_under_mc> under_bar_mc;

  // ---- counters ----
  plat::TextFieldRef exp_text, sexp_text, coin_num_text, arms_num_text;
  plat::PictureRef battle_coin_mc, battle_arms_mc;

  // ---- combatants ----
  std::array<std::shared_ptr<Hero_battle_mc>, 5> hero_mc_arr{};    // [1..4]
  std::vector<std::shared_ptr<Monster_battle_mc>> monster_mc_arr;  // [1..n] of the wave
  std::vector<plat::TextFieldRef> hero_lv_up_arr;
  plat::PictureRef boss_battle_mc;
  std::vector<std::shared_ptr<Drop_item_mc>> drop_arr;

  // ---- special-attack buttons "hero_1".."hero_4" ----
  std::array<plat::ContainerRef, 5> sp_sp_atk_arr{};
  std::array<plat::PictureRef, 5> sp_atk_under_mc_arr{}, sp_atk_mc_arr{};
  std::array<plat::ShapeRef, 5> hero_sp_mask_mc_arr{}, hero_sp_black_cover_mc_arr{};
  std::array<plat::PictureRef, 5> hero_skill_star_mc{}, hero_skill_seal_mc_arr{};

  // ---- buttons and held components ----
  plat::ContainerRef sp_btn_pause, sp_btn_monster_info;
  plat::PictureRef btn_pause_mc, btn_monster_info_mc;
  std::shared_ptr<Trans> Loading_trans_mc;
  std::shared_ptr<Sp_atk_mc> Loading_sp_atk_mc;
  std::shared_ptr<Game_pause_mc> Loading_pause_mc;
  std::shared_ptr<Game_monster_info_mc> Loading_monster_info_mc;
  std::shared_ptr<Game_battle_win_mc> Loading_win_mc;    // the end overlay, victory
  std::shared_ptr<Game_battle_lose_mc> Loading_lose_mc;  // the end overlay, defeat

  // Every effect and music the battle started, in order (its sounds can
  // be checked without a sound device).
  std::vector<std::string> sound_log;

  // Frames handled so far, and how many events the screen has shown.
  long frames_shown() const { return frames_; }

private:
  void build(Battle_data data);
  void show_board();
  void make_sp_button(int s);
  void process_events();
  void show_event(const Battle_event& e);
  void show_wave(int n);
  void start_drop(int m, int kind);
  void sync();
  void tick_drops();
  void update_counts();
  void play(Battle_sound s, int extra);
  void set_seal(int s, bool on);
  void level_up(int s);
  void sp_atk_active(int k);
  void pause_active();
  void forward_pause(int choice);  // the pause overlay's choice, at most once
  void show_monster_info();
  void clear_screen();
  void leave_active_2();

  plat::ListenerId frame_id_ = 0, removed_id_ = 0;
  std::array<double, 5> last_cd_{};
  std::deque<plat::DisplayRef> fading_;  // clips fading out, oldest first
  std::vector<std::shared_ptr<plat::Transition>> fades_;
  std::vector<std::array<double, 2>> place_;  // final place of each monster clip [1..n]
  bool forwarded_pause_ = false, forwarded_info_ = false, forwarded_end_ = false;
  long frames_ = 0;
};
