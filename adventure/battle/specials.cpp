// Special attacks: the tap, the animation's length and sound delay, and the
// effect on every living monster (damage) or hero (heal, cleanse, haste).
#include <algorithm>

#include "adventure/battle/battle_engine.hpp"
#include "platform/build.hpp"
#include "platform/numbers.hpp"
#include "records/run_state.hpp"
#include "records/status.hpp"

namespace {
// Delay of the animation's own sound after the tap, by special id.
int sound_delay_ms(int id) { return id <= 5 ? 100 : id == 6 ? 300 : 50; }
}  // namespace

bool Battle_engine::sp_atk_active(int k) {
  if (!check_open_yn || fun_on != Run::running) return false;
  check_open_yn = false;
  const bool ok =
      !all_die_yn && sp_atk_open_yn && !covered() && hero_alive(k) && hero_sp_cd_arr[k] == 0 && !silenced(k);
  if (ok) {
    hold_start(hold_special);
    hero_sp_cd_arr[k] = hero_sp_max_cd_arr[k];
    // A special without a cool-down keeps its star, as it is ready again at once.
    if (hero_sp_cd_arr[k] > 0) {
      hero_skill_star_yn_arr[k] = false;
      emit(Battle_event::star_off, k);
    }
    // Stays closed until sp_atk_process opens it, so no second special can overwrite sp_atk_man
    // and sp_atk_type, which the later frames read.
    sp_atk_open_yn = false;
    sp_atk_man = k;
    sp_atk_type = std::clamp(hero(k).sp_atk, 1, 16);
    sp_animation_yn = true;
    sp_pic_i = 1;
    sp_count_i = 0;
    emit(Battle_event::sp_animation_start, k, sp_atk_type);
    sound(Battle_sound::sp);
    // Copied into the wait, so the sound belongs to this special whatever sp_atk_type holds when
    // it fires.
    const int id = sp_atk_type;
    timers_.start(sound_delay_ms(id), [this, id] { sound(Battle_sound::sp_animation, id); });
  }
  check_open_yn = true;
  return ok;
}

void Battle_engine::sp_atk_frame() {
  if (!sp_animation_yn) return;
  // The animation: two frames per picture.
  if (++sp_count_i >= 2) {
    sp_count_i = 0;
    ++sp_pic_i;
  }
  // Ten pictures last 20 calls: the count starts at 1 and passes 10 on the 20th. A special listed
  // with no pictures still lasts two.
  const int pictures = std::max(1, data.sp_atk_pic_num[static_cast<std::size_t>(sp_atk_type)]);
  if (sp_pic_i <= pictures) return;
  // Cleared before the effect runs, so covered() no longer counts the animation.
  sp_animation_yn = false;
  emit(Battle_event::sp_animation_end, sp_atk_man, sp_atk_type);
  sp_atk_process();
}

void Battle_engine::sp_atk_process() {
  const int k = sp_atk_man;
  hold_end(hold_special);
  sp_atk_open_yn = true;
  who_die = 0;
  const Battle_data::Special_row& row = data.specials[static_cast<std::size_t>(sp_atk_type)];
  const double s = hero(k).star;
  // With num 150, num_add 10 and 3 stars this is 1.8. It multiplies damage for type 1; otherwise
  // it is the share of maximum HP healed.
  const double ratio = (row.num + s * row.num_add) / 100;

  if (row.typee == 1) {
    bool any_hit = false, any_dead = false;
    for (int m = 1; m <= random_monster_num; ++m) {
      if (!monster_alive(m)) continue;
      // Lowers the monster's HP itself, so the check further down sees the result. Variance and
      // criticals are rolled anew for each monster.
      const int d = get_damage(1, k, m, ratio);
      emit(Battle_event::damage, 4 + m, d, 20);
      emit(Battle_event::shake, 4 + m);
      monster_mc_arr[static_cast<std::size_t>(m)].move_po();
      emit(Battle_event::hp_bar, 4 + m);
      any_hit = true;
      if (monster_hp_arr[m] > 0) continue;
      if (monster_active_yn_arr[m]) {
        // Must be read before the removal, which changes the front of the queue.
        const bool was_head = !active_order_arr.empty() && active_order_arr.front() == 4 + m;
        remove_from_queue(4 + m);
        monster_active_yn_arr[m] = false;
        if (was_head) battle_active_yn = false;  // its attack never lands
      }
      start_fade(4 + m);
      who_die = 2;
      get_reward(k, m);
      any_dead = true;
    }
    if (any_hit) sound(Battle_sound::sp_atk);
    // Judged once after the loop, so every kill of this special has been rewarded before a victory
    // is settled.
    if (any_dead) {
      sound(Battle_sound::monster_dead);
      judge_ending(2);
      show_battle_ending();
    }
    return;
  }

  // With sp_num 30, sp_num_add 5 and 2 stars, the bar runs at 1.4 times its base speed.
  const double h = 1 + (row.sp_num + s * row.sp_num_add) / 100;
  for (int i = 1; i <= 4; ++i) {
    if (!hero_alive(i)) continue;
    if (row.num > 0) {
      const double a = plat::round_half_up(max_hero_hp_arr[i] * ratio);
      // Shows the full heal even when the maximum cuts it short: 100 at 450 of 500 HP shows 100
      // but restores 50.
      emit(Battle_event::damage, i, plat::to_int(a), 1);
      hero_hp_arr[i] = std::min(max_hero_hp_arr[i], hero_hp_arr[i] + a);
      emit(Battle_event::hp_bar, i);
    }
    auto& list = hero_stat_content_arr[i];
    if (row.sp == 1) {
      for (int c = Status::blind; c <= Status::silence; ++c) {
        if (hero_stat_time_arr[i][c] <= 0) continue;
        // Paralysis and silence also set marks outside the status times, which have to be lifted
        // along with them.
        if (c == Status::paralysis) hero_mc_arr[i].paralysis_yn = false;
        if (c == Status::silence && hero_skill_seal_yn_arr[i]) {
          hero_skill_seal_yn_arr[i] = false;
          emit(Battle_event::seal_off, i);
        }
        hero_stat_time_arr[i][c] = 0;
      }
      const bool had = list.size() > 1;
      // 6 is the haste entry. It is looked up before the list is reset, because the cleanse must
      // not remove it.
      const bool haste = std::find(list.begin() + 1, list.end(), 6) != list.end();
      list = {0};
      if (haste) list.push_back(6);
      if (had && list.size() == 1) emit(Battle_event::stat_icon_remove, i);
    }
    if (row.sp == 2) {
      // Replaces the multiplier instead of adding to it, so a second haste does not stack; it only
      // starts the duration again.
      hero_bar_spd_multi_arr[i] = h;
      hero_mc_arr[i].active_bar_move_num = hero_bar_spd_arr[i] * h;
      hero_stat_time_arr[i][Status::haste] = Build::fps * row.sp_duration;
      // Tested before 6 is added, while the size still tells whether the hero had any status
      // showing.
      if (list.size() <= 1) emit(Battle_event::stat_icon_add, i);
      if (std::find(list.begin() + 1, list.end(), 6) == list.end()) list.push_back(6);
    }
  }
  sound(Battle_sound::manyhappen);
}
