// The rules of one battle without its pictures: setup, action bars and holds,
// the action queue and turn resolution, waves, the damage rule, special
// attacks, rewards and the victory settlement, pause, monster info and the
// end overlays' timing. The battle screen drives it one frame() per frame of
// 24 and forwards the player's taps; the screen reads the public fields and
// events, and applies and saves the settlement of a victory. The engine
// itself never draws, plays a sound or saves.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "adventure/battle/battle_actor.hpp"
#include "adventure/battle/battle_data.hpp"
#include "adventure/battle/battle_event.hpp"
#include "adventure/battle/battle_settlement.hpp"
#include "adventure/battle/battle_timers.hpp"
#include "records/masked.hpp"
#include "records/run_state.hpp"
#include "records/status.hpp"

class Battle_engine {
public:
  // What a won battle gives the game (battle_settlement.hpp).
  using Settlement = Battle_settlement;

  // The monster information overlay's content, taken when it opens.
  struct Monster_info {
    int lv, hp, max_hp, race, att, att_atk, stat_atk, atk_type;
  };

  // Builds the battle of a stage with the team and bonuses in data.
  explicit Battle_engine(Battle_data data);
  // The battle of stage_num of the current location, from the game's state.
  static Battle_data game_data(int stage_num, int (*sp_atk_pictures)(int id) = nullptr) {
    return Battle_data::from_game(stage_num, sp_atk_pictures);
  }
  Battle_engine(const Battle_engine&) = delete;
  Battle_engine& operator=(const Battle_engine&) = delete;
  ~Battle_engine();

  // One frame: the waits that fell due, the clips, the battle loop, the
  // opening, slide-in, special-attack and overlay handlers.
  void frame();

  // The player's taps. Each returns whether it was taken.
  bool sp_atk_active(int k);      // special-attack button of hero slot k
  bool pause_active();            // pause button
  bool pause_choose(int choice);  // on the pause overlay: 1 continue, 2 leave
  bool show_monster_info();       // info button (only with the skill)
  bool close_monster_info();      // its back button
  bool ending_back();             // back button of the victory or defeat overlay
  // The parent removes a battle that has not ended: nothing is settled.
  void leave_active_2();

  // Events since the last take_events().
  std::vector<Battle_event> take_events();
  const std::vector<Battle_event>& events() const { return event_arr; }

  // Readable state.
  bool hero_alive(int s) const;
  bool monster_alive(int m) const;
  bool special_ready(int k) const;  // the button would fire now
  bool running() const { return battle_start && battle_open_yn; }
  int frame_no() const { return frame_no_; }
  bool victory_yn() const { return ending_kind == 1; }
  bool defeat_yn() const { return ending_kind == 2; }
  double exp_count() const;
  double sexp_count() const;
  double coin_count() const;
  double arms_count() const;

  // Holds: causes of a freeze; the battle runs only while none is in force.
  enum Hold {
    hold_opening,
    hold_wave_cleared,
    hold_heroes_wiped,
    hold_after_action,
    hold_special,
    hold_pause,
    hold_info,
    hold_count
  };
  bool hold_on(Hold h) const { return holds_[h]; }

  // ---- Run state and flow ----
  int fun_on = Run::running;
  bool check_open_yn = true;
  int stage_num = 0;
  int now_wave = 0;
  bool battle_start = false, battle_open_yn = false;
  bool battle_active_yn = false;
  std::vector<int> active_order_arr;  // the action queue; [0] is the head
  bool sp_atk_open_yn = false, pause_open_yn = false, info_open_yn = false;
  bool all_die_yn = false;
  int who_die = 0;
  int who_all_die = 0;
  bool counter_atk_yn = false;
  std::vector<int> counter_hero_arr, counter_target_arr;
  std::vector<int> counter_wave_arr;  // the wave each pending counter was provoked in
  bool twice_active_yn = false;
  int atk_target = 0;
  double hit_rate = 0;
  int stat_hit_chance = 15;
  int stat_random = 0, stat_atk = 0;
  bool have_stat_yn = false;
  bool skill_effect_sound_yn = false;
  std::vector<int> tm_target_arr;  // codes of the fading combatants, oldest first
  int sp_atk_man = 0;
  bool monster_info_yn = false;
  int treasure_type = 0;

  // ---- Heroes by slot 1 to 4 ----
  std::array<double, 5> max_hero_hp_arr{}, hero_hp_arr{}, hero_atk_arr{}, hero_def_arr{}, hero_spd_arr{};
  std::array<double, 5> hero_bar_spd_arr{}, hero_bar_spd_multi_arr{};
  std::array<bool, 5> hero_active_yn_arr{};
  std::array<double, 5> hero_sp_cd_arr{}, hero_sp_max_cd_arr{};
  std::array<std::array<double, 7>, 5> hero_stat_time_arr{};  // frames left of status 1 to 6
  std::array<std::vector<int>, 5> hero_stat_content_arr;      // [0] placeholder, then codes in icon order
  std::array<int, 5> stat_i_arr{};
  std::array<double, 5> heal_hp_arr{};
  bool heal_process_yn = false;
  std::array<Battle_actor, 5> hero_mc_arr;
  std::array<bool, 5> hero_skill_star_yn_arr{};  // ready star shown on the button
  std::array<bool, 5> hero_skill_seal_yn_arr{};  // seal mark shown on the button

  // ---- The wave, by monster slot 1 to n ----
  int random_monster_num = 0;
  bool boss_yn = false;
  int monster_location_cunter = 0;
  std::vector<int> choosed_monster_arr{0};
  std::vector<int> monster_lv_arr, monster_att_atk_arr;
  std::vector<double> max_monster_hp_arr, monster_hp_arr, monster_atk_arr, monster_def_arr, monster_spd_arr;
  std::vector<double> monster_bar_spd_arr, monster_bar_spd_multi_arr;
  std::vector<bool> monster_active_yn_arr;
  std::vector<Battle_actor> monster_mc_arr;

  // ---- Rewards ----
  int coin_chance = 45, arms_chance = 10;
  Masked exp_reward, sexp_reward, coin_reward, arms_reward;
  Settlement settlement;

  // ---- Special-attack animation (Sp_atk_mc) ----
  bool sp_animation_yn = false;  // an animation is on screen
  int sp_atk_type = 0, sp_pic_i = 0, sp_count_i = 0;

  // ---- Overlays ----
  bool pause_overlay_yn = false;
  int ative_num = 0;  // choice on the pause overlay
  bool info_overlay_yn = false;
  bool info_closed_yn = false;
  std::vector<Monster_info> info_arr;  // [0] unused
  int ending_kind = 0;                 // 1 victory overlay, 2 defeat overlay
  bool ending_back_yn = false;         // its back button is shown
  bool ending_closed_yn = false;
  int lose_pic_y = -200;     // the falling defeat picture
  bool hp_bonus_yn = false;  // the one HP-bonus roll succeeded

  Battle_data data;

private:
  // setup
  void emit(Battle_event::Kind k, int who = 0, int value = 0, int extra = 0);
  void sound(Battle_sound s, int extra = 0) { emit(Battle_event::sound, 0, static_cast<int>(s), extra); }
  static int battle_value(const std::array<double, 5>& layers);
  const Battle_data::Hero& hero(int s) const { return data.heroes[static_cast<std::size_t>(s)]; }
  bool present(int s) const { return s >= 1 && s <= 4 && hero(s).present; }
  bool silenced(int s) const { return hero_stat_time_arr[s][Status::silence] > 0; }
  int first_skill(int s, int kind, int sub = -1) const;  // 0 none; sub -1 any
  void show_skill(int s, int skill_id);
  void show_first_skill(int s, int kind, int sub = -1);
  Battle_actor& actor(int code);

  // bars and phases
  void game_process();
  void admit(Battle_actor& a, int code, bool& queued_flag);
  void count_down_hero(int s);
  void icon_cycle(int s);
  void start_head();
  void pause_active_bar();
  void continue_active_bar();
  void hold_start(Hold h);
  void hold_end(Hold h);
  void judge_ending(int side);
  void show_battle_ending();
  void wait_end_boss();
  void wait_end();
  void start_fade(int code);
  void donefade();
  void remove_from_queue(int code);

  // turns
  void resolve_hero(int a);
  void resolve_monster(int m);
  void strike_monster(int a, int t, bool& any_hit, bool& any_miss, bool& any_dead);
  void hero_dies(int d);
  void monster_dies(int a, int t);
  void inflict_status(int d, int s);
  void after_battle_process_judge();
  void after_battle_process_damage();
  void after_battle_process_heal();
  void count_heal();
  void end_battle_process();
  void drop_first_counter();  // the oldest pending counter attack

  // waves
  void trans_process();
  void design_monster();
  void race_multi_active(int slot, int race);
  void show_monster();
  void move_monster();

  // damage
public:
  // The damage rule: side 1 hero slot attacker strikes monster slot target,
  // side 2 the reverse; takes the damage off the target's HP and returns it.
  int get_damage(int side, int attacker, int target, double multiplier);
  // The target of a single-target action: a monster slot for side 1, a hero
  // slot for side 2 (0 when nobody stands).
  int get_target(int side);
  // The rewards of hero slot k's kill of monster slot m, gathered in the battle.
  void get_reward(int k, int m);
  // Works out the victory settlement from the game's state without
  // changing it; runs once. The battle screen applies and saves it.
  void count_battle_ending();

private:
  // specials
  void sp_atk_frame();
  void sp_atk_process();

  // overlays and teardown
  void wait_end_win();
  void wait_end_lose();
  void overlay_frame();
  void leave_active_3();
  void clear_screen();
  bool covered() const;

  Battle_timers timers_;
  std::vector<Battle_event> event_arr;
  std::array<bool, hold_count> holds_{};
  int frame_no_ = 0;
  int opening_frames_ = 0;    // frames of the opening transition so far
  bool opening_yn_ = true;    // trans_process still waits
  bool sliding_yn_ = false;   // move_monster runs
  bool end_wait_yn_ = false;  // the wait after the wiped side has started
  int after_actor_ = 0;       // hero whose after-action wait runs
  bool settled_yn_ = false;
  int ending_frame_ = 0;  // frame in which the end overlay was made
};
