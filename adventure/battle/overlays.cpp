// Pause, monster information, the victory and defeat steps with their
// overlays' timing, and the teardown through which every battle ends.
#include "adventure/battle/battle_engine.hpp"
#include "platform/numbers.hpp"
#include "records/run_state.hpp"

// Pause, monster information and specials each refuse to start while this is true, so they never
// overlap one another or an ending.
bool Battle_engine::covered() const {
  return pause_overlay_yn || info_overlay_yn || sp_animation_yn || ending_kind != 0;
}

bool Battle_engine::pause_active() {
  if (!check_open_yn || fun_on != Run::running || !pause_open_yn || covered()) return false;
  // Closed while the tap is handled and opened again before returning; the information and special
  // taps use the same gate, so one cannot start inside another.
  check_open_yn = false;
  hold_start(hold_pause);
  pause_overlay_yn = true;
  // 0 means no choice yet. pause_choose accepts a choice only in this state, so the first one
  // stands until overlay_frame acts on it: 1 resumes, 2 leaves the battle.
  ative_num = 0;
  emit(Battle_event::pause_open);
  check_open_yn = true;
  return true;
}

bool Battle_engine::pause_choose(int choice) {
  if (!pause_overlay_yn || ative_num != 0 || (choice != 1 && choice != 2)) return false;
  sound(Battle_sound::system);
  ative_num = choice;  // read by the battle on its next frame
  return true;
}

bool Battle_engine::show_monster_info() {
  if (!check_open_yn || fun_on != Run::running || !monster_info_yn || !info_open_yn || covered()) return false;
  check_open_yn = false;
  hold_start(hold_info);
  // A blank entry takes index 0, so that info_arr[m] belongs to monster slot m.
  info_arr.assign(1, Monster_info{});
  for (int m = 1; m <= random_monster_num; ++m) {
    const Battle_data::Monster_row& row = data.monster_row(choosed_monster_arr[static_cast<std::size_t>(m)]);
    info_arr.push_back({monster_lv_arr[m], plat::to_int(monster_hp_arr[m]), plat::to_int(max_monster_hp_arr[m]),
                        row.race, row.att, monster_att_atk_arr[m], row.stat_atk, row.atk_type});
  }
  info_overlay_yn = true;
  info_closed_yn = false;
  emit(Battle_event::info_open);
  check_open_yn = true;
  return true;
}

bool Battle_engine::close_monster_info() {
  if (!info_overlay_yn || info_closed_yn) return false;
  info_closed_yn = true;  // the battle takes it off on its next frame
  return true;
}

// Accepted once, and only after the back button is shown. overlay_frame does the actual leaving.
bool Battle_engine::ending_back() {
  if (ending_kind == 0 || !ending_back_yn || ending_closed_yn) return false;
  ending_closed_yn = true;
  return true;
}

void Battle_engine::wait_end_win() {
  emit(Battle_event::music, 0, 5);
  // Must come before the event and the wait below: it sets treasure_type, which both of them read.
  count_battle_ending();
  ending_kind = 1;
  emit(Battle_event::victory, 0, treasure_type);
  timers_.start(2500, [this] {
    if (treasure_type > 0) sound(Battle_sound::money);
    ending_back_yn = true;
    emit(Battle_event::ending_back);
  });
}

void Battle_engine::wait_end_lose() {
  emit(Battle_event::music, 0, 6);
  ending_kind = 2;
  // Remembered so that the picture starts to fall on a later frame than the one in which the
  // defeat began.
  ending_frame_ = frame_no_;
  lose_pic_y = -200;
  emit(Battle_event::defeat);
}

void Battle_engine::overlay_frame() {
  if (pause_overlay_yn && ative_num != 0) {  // pause_process
    pause_overlay_yn = false;
    emit(Battle_event::pause_close, 0, ative_num);
    if (ative_num == 1) {
      hold_end(hold_pause);
    } else {
      // Leaving takes the battle down, so the rest of the frame is skipped and the pause hold is
      // not ended.
      leave_active_3();
      return;
    }
  }
  if (info_overlay_yn && info_closed_yn) {  // monster_info_process
    info_overlay_yn = false;
    emit(Battle_event::info_close);
    hold_end(hold_info);
  }
  if (ending_kind == 2 && !ending_back_yn && frame_no_ > ending_frame_) {  // the defeat picture falls
    // From -200 in steps of 3, the picture reaches 52 on the 84th step, and the back button
    // appears then.
    lose_pic_y += 3;
    if (lose_pic_y >= 50) {
      ending_back_yn = true;
      emit(Battle_event::ending_back);
    }
  }
  if (ending_kind != 0 && ending_closed_yn) {  // ending_process
    emit(Battle_event::music, 0, 1);
    leave_active_3();
  }
}

void Battle_engine::clear_screen() {
  // The waits capture this engine and would otherwise still emit sounds or show the back button
  // after the end.
  timers_.clear();  // no wait of the battle fires after this
  sliding_yn_ = false;
  sp_animation_yn = false;
  battle_start = battle_open_yn = false;
  sp_atk_open_yn = pause_open_yn = info_open_yn = false;
}

void Battle_engine::leave_active_3() {
  // Makes a repeated call harmless: the ended event is emitted once, by the call that finds the
  // battle running.
  if (fun_on != Run::running) return;
  clear_screen();
  fun_on = Run::finished;
  emit(Battle_event::ended);
}

void Battle_engine::leave_active_2() { leave_active_3(); }
