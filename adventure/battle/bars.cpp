// Action bars and battle phases: the frame order, admission into the action
// queue, cool-downs and status timers, the holds that freeze the battle, the
// search for a wiped side, the waits between waves and the fade-outs.
#include <algorithm>

#include "adventure/battle/battle_engine.hpp"
#include "records/run_state.hpp"
#include "records/status.hpp"

// Runs the battle frame by frame: due waits fire first, then the clips move, then game_process()
// lets full bars into active_order_arr and starts or resolves its head. Holds stop that loop by
// clearing battle_start and battle_open_yn, and a wiped side goes from judge_ending() through
// show_battle_ending() to a timed wait. Queue codes 1 to 4 are heroes; 4 + m is monster slot m.
// fun_on is read again after the timers because a wait that fires may change it.
void Battle_engine::frame() {
  if (fun_on != Run::running) return;
  ++frame_no_;
  timers_.fire_due();
  if (fun_on != Run::running) return;
  for (int s = 1; s <= 4; ++s)
    if (present(s)) hero_mc_arr[s].frame();
  for (int m = 1; m <= random_monster_num; ++m) monster_mc_arr[static_cast<std::size_t>(m)].frame();
  // Comes after the clips, so a strike frame reached in this frame is resolved in this frame.
  game_process();
  if (sliding_yn_) move_monster();
  if (opening_yn_) trans_process();
  sp_atk_frame();
  overlay_frame();
}

// Works in two calls: the first starts an idle bar that is not full, a later one finds it full,
// stops it and queues the code. A stopped bar that is still full matches neither branch, so one
// filling queues its owner once. At a gain of 1, a bar of 150 takes 150 moving frames.
void Battle_engine::admit(Battle_actor& a, int code, bool& queued_flag) {
  if (!a.active_bar_run_yn && a.active_bar_process < a.active_bar_full_num) {
    a.active_bar_run_yn = true;
  } else if (a.active_bar_run_yn && a.active_bar_process >= a.active_bar_full_num) {
    a.active_bar_run_yn = false;
    queued_flag = true;
    active_order_arr.push_back(code);
  }
}

void Battle_engine::count_down_hero(int s) {
  if (hero_sp_cd_arr[s] > 0) {
    hero_sp_cd_arr[s] -= 1;
    if (hero_sp_cd_arr[s] <= 0) {
      hero_sp_cd_arr[s] = 0;
      hero_skill_star_yn_arr[s] = true;
      emit(Battle_event::star_on, s);
    }
  }
  auto& list = hero_stat_content_arr[s];
  for (int st = Status::blind; st <= Status::haste; ++st) {
    double& t = hero_stat_time_arr[s][st];
    if (t <= 0) continue;
    t -= 1;
    if (t > 0) continue;
    t = 0;
    if (st == Status::paralysis) hero_mc_arr[s].paralysis_yn = false;
    if (st == Status::silence && hero_skill_seal_yn_arr[s]) {
      hero_skill_seal_yn_arr[s] = false;
      emit(Battle_event::seal_off, s);
    }
    if (st == Status::haste) {
      hero_bar_spd_multi_arr[s] = 1;
      hero_mc_arr[s].active_bar_move_num = hero_bar_spd_arr[s];
    }
    // The search starts after the placeholder in [0], which must stay in the list; a size of 1
    // therefore means no status is left.
    auto it = std::find(list.begin() + 1, list.end(), st);
    if (it != list.end()) {
      list.erase(it);
      if (list.size() == 1) emit(Battle_event::stat_icon_remove, s);
    }
  }
}

// Each status holds the icon for 30 frames, with a second event at frame 15. Then its code moves
// to the back: [0, 3, 5] becomes [0, 5, 3], and 5 is shown next.
void Battle_engine::icon_cycle(int s) {
  auto& list = hero_stat_content_arr[s];
  if (list.size() <= 1) return;
  stat_i_arr[s] += 1;
  if (stat_i_arr[s] == 15) emit(Battle_event::stat_icon, s, list[1], 2);
  if (stat_i_arr[s] >= 30) {
    stat_i_arr[s] = 0;
    const int first = list[1];
    list.erase(list.begin() + 1);
    list.push_back(first);
    emit(Battle_event::stat_icon, s, list[1], 1);
  }
}

void Battle_engine::game_process() {
  // Admission, cool-downs and statuses.
  if (battle_start) {
    // While a counter attack or a second action is pending, admission, cool-downs and status times
    // stand still; only the icons go on cycling.
    const bool free = !counter_atk_yn && !twice_active_yn;
    for (int s = 1; s <= 4; ++s) {
      if (!hero_alive(s)) continue;
      if (free) {
        Battle_actor& a = hero_mc_arr[s];
        if (!a.paralysis_yn && !hero_active_yn_arr[s]) {
          bool flag = false;
          admit(a, s, flag);
          if (flag) hero_active_yn_arr[s] = true;
        }
        // Also runs for a paralysed hero, whose paralysis could not run out here otherwise.
        count_down_hero(s);
      }
      icon_cycle(s);
    }
    if (free) {
      for (int m = 1; m <= random_monster_num; ++m) {
        if (!monster_alive(m) || monster_active_yn_arr[m]) continue;
        bool flag = false;
        admit(monster_mc_arr[m], 4 + m, flag);
        if (flag) monster_active_yn_arr[m] = true;
      }
    }
  }
  // Actions.
  if (battle_open_yn) {
    if (!battle_active_yn && !active_order_arr.empty()) {
      start_head();
    } else if (battle_active_yn) {
      if (active_order_arr.empty()) {
        battle_active_yn = false;
        return;
      }
      skill_effect_sound_yn = false;
      who_die = 0;
      const int head = active_order_arr.front();
      // Until the head's clip reaches its strike frame, nothing is resolved and the queue waits.
      if (actor(head).end_attacking_yn) {
        if (head <= 4)
          resolve_hero(head);
        else
          resolve_monster(head - 4);
      }
    }
  }
}

void Battle_engine::start_head() {
  // A paralysed hero cannot swing: the first entry that can act goes ahead of
  // it, and the paralysed hero keeps its place at the front of the line.
  std::size_t idx = 0;
  while (idx < active_order_arr.size()) {
    const int c = active_order_arr[idx];
    if (!(c <= 4 && hero_stat_time_arr[c][Status::paralysis] > 0)) break;
    ++idx;
  }
  if (idx == active_order_arr.size()) return;
  // With hero 2 paralysed, [2, 1, 6] becomes [1, 2, 6]. If every entry is a paralysed hero, the
  // return above leaves the queue as it is.
  if (idx > 0) {
    const int c = active_order_arr[idx];
    active_order_arr.erase(active_order_arr.begin() + static_cast<std::ptrdiff_t>(idx));
    active_order_arr.insert(active_order_arr.begin(), c);
  }
  const int head = active_order_arr.front();
  Battle_actor& a = actor(head);
  // battle_active_yn stays false here, so game_process() tries again next frame.
  if (head <= 4 && a.end_attacking_yn) return;  // still stepping back: wait for it
  a.attacking_yn = true;
  battle_active_yn = true;
}

void Battle_engine::pause_active_bar() {
  battle_start = battle_open_yn = false;
  for (int s = 1; s <= 4; ++s)
    if (hero_alive(s)) hero_mc_arr[s].go_on_yn = false;
  for (int m = 1; m <= random_monster_num; ++m)
    if (monster_alive(m)) monster_mc_arr[static_cast<std::size_t>(m)].go_on_yn = false;
}

void Battle_engine::continue_active_bar() {
  battle_start = battle_open_yn = true;
  for (int s = 1; s <= 4; ++s)
    if (hero_alive(s)) hero_mc_arr[s].go_on_yn = true;
  for (int m = 1; m <= random_monster_num; ++m)
    if (monster_alive(m)) monster_mc_arr[static_cast<std::size_t>(m)].go_on_yn = true;
}

void Battle_engine::hold_start(Hold h) {
  holds_[h] = true;
  pause_active_bar();
}

// Only the end of the last hold restarts the battle: ending hold_pause while hold_special is on
// leaves it frozen. Ending a hold that is not in force does nothing, so it cannot restart a battle
// by accident.
void Battle_engine::hold_end(Hold h) {
  if (!holds_[h]) return;
  holds_[h] = false;
  for (bool on : holds_)
    if (on) return;
  continue_active_bar();
}

void Battle_engine::judge_ending(int side) {
  bool wiped = true;
  if (side == 1) {
    for (int s = 1; s <= 4; ++s)
      if (hero_alive(s)) wiped = false;
  } else {
    for (int m = 1; m <= random_monster_num; ++m)
      if (monster_alive(m)) wiped = false;
  }
  if (!wiped) {
    all_die_yn = false;
    return;
  }
  all_die_yn = true;
  // The hold differs by side, so each freeze is released under its own name. A wave with no
  // monsters also counts as wiped.
  hold_start(side == 1 ? hold_heroes_wiped : hold_wave_cleared);
  sp_atk_open_yn = pause_open_yn = info_open_yn = false;
  who_all_die = side;
}

void Battle_engine::show_battle_ending() {
  if (who_all_die == 0 || end_wait_yn_) return;  // one wait per wiped side
  end_wait_yn_ = true;
  const int w = data.stage.wave_num;
  // With three waves, now_wave 1 leads to the plain wait, 2 to the boss banner and 3 to victory.
  // Lost heroes are tested first, whatever the wave.
  if (who_all_die == 1) {
    timers_.start(1000, [this] { wait_end_lose(); });
  } else if (now_wave + 1 < w) {
    timers_.start(2000, [this] { wait_end(); });
  } else if (now_wave + 1 == w) {
    timers_.start(1000, [this] { wait_end_boss(); });
  } else {
    timers_.start(1000, [this] { wait_end_win(); });
  }
}

void Battle_engine::wait_end_boss() {
  emit(Battle_event::boss_banner_on);
  emit(Battle_event::music, 0, 4);
  timers_.start(1500, [this] { wait_end(); });
}

void Battle_engine::wait_end() {
  // Tests the same condition that chose the banner, and does so before design_monster() sets up
  // the next wave.
  if (now_wave + 1 == data.stage.wave_num) emit(Battle_event::boss_banner_off);
  design_monster();
  show_monster();
  who_all_die = 0;
  end_wait_yn_ = false;
}

void Battle_engine::start_fade(int code) {
  tm_target_arr.push_back(code);
  emit(Battle_event::death, code);
  // All fades wait equally long, so the oldest code, at the front of the list, belongs to the
  // first wait that falls due.
  timers_.start(1500, [this] { donefade(); });
}

void Battle_engine::donefade() {
  if (tm_target_arr.empty()) return;
  const int code = tm_target_arr.front();
  tm_target_arr.erase(tm_target_arr.begin());
  emit(Battle_event::fade_done, code);
}

void Battle_engine::remove_from_queue(int code) {
  auto it = std::find(active_order_arr.begin(), active_order_arr.end(), code);
  if (it != active_order_arr.end()) active_order_arr.erase(it);
}
