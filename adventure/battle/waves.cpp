// Monster waves: the opening, making each wave (monsters, levels, stats,
// race factors, attribute attacks), showing it and the slide-in.
#include <algorithm>

#include "adventure/battle/battle_dice.hpp"
#include "adventure/battle/battle_engine.hpp"
#include "platform/numbers.hpp"

namespace {
// Level bands by stage level: the roll's size for normal monsters and bosses.
int normal_band(int lv) { return lv <= 10 ? 2 : lv <= 30 ? 3 : lv <= 50 ? 4 : lv <= 70 ? 5 : 6; }
// The band is the size of the level roll. At stage level 30 a normal monster gets 29 + 1 to 3, so
// 30 to 32, and a boss 30 + 1 to 2, so 31 or 32.
int boss_band(int lv) { return lv <= 10 ? 1 : lv <= 30 ? 2 : lv <= 50 ? 3 : lv <= 70 ? 4 : 5; }
}  // namespace

// Counts one frame per call and starts the first wave on the twelfth. Further calls must stop once
// opening_yn_ is false, since each would make another wave.
void Battle_engine::trans_process() {
  // The opening transition ends on its 12th frame.
  if (++opening_frames_ < 12) return;
  opening_yn_ = false;
  design_monster();
  show_monster();
  who_all_die = 0;
  if (data.first_battle_yn) {
    data.first_battle_yn = false;
    emit(Battle_event::tutorial, 0, 8);
  }
  // A team with nobody able to fight loses at once instead of waiting forever.
  judge_ending(1);
  if (all_die_yn) show_battle_ending();
}

// Makes the next wave's data only; show_monster must follow to build the clips from it. Monsters
// are numbered from 1, and slot 0 of every array is a filler.
void Battle_engine::design_monster() {
  const Battle_data::Stage_row& st = data.stage;
  now_wave += 1;
  all_die_yn = false;
  emit(Battle_event::wave_walker, 0, now_wave, st.wave_num);
  atk_target = 0;
  monster_location_cunter = 0;
  random_monster_num = 0;
  boss_yn = false;
  choosed_monster_arr = {0};

  // Entry 0 of both lists is a filler too. An empty list gives -1, which the checks below turn
  // into a wave of 0 monsters.
  const int candidates = static_cast<int>(st.monster_arr.size()) - 1;
  const int bosses = static_cast<int>(st.boss_arr.size()) - 1;
  int n;
  if (now_wave < st.wave_num) {
    // Gives two or three monsters. They are drawn independently further down, so the same one can
    // appear twice, while the last wave brings each listed boss once, in order.
    n = candidates > 0 ? 1 + Battle_dice::roll(2) : 0;
  } else {
    boss_yn = true;
    n = std::max(bosses, 0);
  }
  const std::size_t size = static_cast<std::size_t>(n) + 1;
  max_monster_hp_arr.assign(size, 0);
  monster_hp_arr.assign(size, 0);
  monster_atk_arr.assign(size, 0);
  monster_def_arr.assign(size, 0);
  monster_spd_arr.assign(size, 0);
  monster_bar_spd_arr.assign(size, 0);
  monster_bar_spd_multi_arr.assign(size, 1);
  monster_att_atk_arr.assign(size, 0);
  monster_lv_arr.assign(size, 0);
  monster_active_yn_arr.assign(size, false);
  random_monster_num = n;

  const int L = st.lv;
  for (int i = 1; i <= n; ++i) {
    int id, lv;
    double hp, stat;
    if (!boss_yn) {
      id = st.monster_arr[static_cast<std::size_t>(Battle_dice::roll(candidates))];
      lv = L - 1 + Battle_dice::roll(normal_band(L));
      hp = 30 + 10.0 * lv;
      stat = 6 + lv;
    } else {
      id = st.boss_arr[static_cast<std::size_t>(i)];
      lv = L + Battle_dice::roll(boss_band(L));
      // At level 15 a boss has 50 + 375 = 425 hit points and stats of 6 + 23 = 29, the 22.5 being
      // rounded up. A normal monster of that level has 180 and 21.
      hp = 50 + 25.0 * lv;
      stat = 6 + plat::round_half_up(1.5 * lv);
    }
    choosed_monster_arr.push_back(id);
    monster_lv_arr[i] = lv;
    max_monster_hp_arr[i] = monster_hp_arr[i] = hp;
    monster_atk_arr[i] = monster_def_arr[i] = monster_spd_arr[i] = stat;
    // The race factors need the base stats set above and must come before the bar speed, which is
    // taken from the scaled speed.
    race_multi_active(i, data.monster_row(id).race);
    monster_bar_spd_multi_arr[i] = 1;
    // Speed 20 gives a normal monster 1.04 and a boss 1.02, so speed counts half as much for a
    // boss's bar.
    monster_bar_spd_arr[i] = (100 + monster_spd_arr[i] / (boss_yn ? 10 : 5)) / 100;
    monster_active_yn_arr[i] = false;
    int a = 0;
    if (!boss_yn) {
      // Four normal monsters in five keep 0. The rest get 6 to 10, 16 to 25, 26 to 35, 36 to 50 or
      // 46 to 65, with half of them in the middle range.
      if (Battle_dice::percent() <= 20) {
        const int p = Battle_dice::percent();
        if (p <= 5)
          a = 5 + Battle_dice::roll(5);
        else if (p <= 25)
          a = 15 + Battle_dice::roll(10);
        else if (p <= 75)
          a = 25 + Battle_dice::roll(10);
        else if (p <= 95)
          a = 35 + Battle_dice::roll(15);
        else
          a = 45 + Battle_dice::roll(20);
      }
    } else {
      // A boss always has an attribute attack: 41 to 60, 51 to 80 or 61 to 100, with chances of
      // 25, 50 and 25 percent.
      const int p = Battle_dice::percent();
      if (p <= 25)
        a = 40 + Battle_dice::roll(20);
      else if (p <= 75)
        a = 50 + Battle_dice::roll(30);
      else
        a = 60 + Battle_dice::roll(40);
    }
    monster_att_atk_arr[i] = a;
  }
}

void Battle_engine::race_multi_active(int i, int race) {
  double fh = 1, fa = 1, fd = 1, fs = 1;
  switch (race) {
    case 2:
      fh = 1.2;
      fd = 1.2;
      break;
    case 4:
      fh = 1.1;
      fa = 1.1;
      fd = 1.1;
      break;
    case 5:
      fh = 1.4;
      fa = 1.4;
      fd = 1.4;
      break;
    case 6:
      fa = 1.1;
      fd = 0.75;
      break;
    case 7:
      fh = 1.35;
      fa = 1.15;
      fs = 1.2;
      break;
    case 8:
      fh = 1.4;
      fa = 1.1;
      fd = 1.2;
      break;
    case 9:
      fh = 1.1;
      fs = 1.3;
      break;
    case 10:
      fa = 1.1;
      fd = 1.1;
      fs = 1.2;
      break;
    case 11:
      fh = 1.1;
      fd = 1.15;
      fs = 1.05;
      break;
    case 12:
      fh = 0.8;
      fa = 1.05;
      fs = 1.3;
      break;
    case 13:
      fh = 1.25;
      fa = 1.1;
      fd = 1.1;
      fs = 1.1;
      break;
    default:
      return;
  }
  // A factor of 1 leaves the value untouched, so only scaled stats are rounded. For race 6 a stat
  // of 21 becomes 23 in attack (23.1) and 16 in defence (15.75).
  auto scale = [](double v, double f) { return f == 1 ? v : plat::round_half_up(v * f); };
  max_monster_hp_arr[i] = scale(max_monster_hp_arr[i], fh);
  // Current and maximum hit points take the same factor, so the monster starts at full health.
  monster_hp_arr[i] = scale(monster_hp_arr[i], fh);
  monster_atk_arr[i] = scale(monster_atk_arr[i], fa);
  monster_def_arr[i] = scale(monster_def_arr[i], fd);
  monster_spd_arr[i] = scale(monster_spd_arr[i], fs);
}

void Battle_engine::show_monster() {
  monster_mc_arr.assign(static_cast<std::size_t>(random_monster_num) + 1, Battle_actor(Battle_actor::monster));
  for (int i = 1; i <= random_monster_num; ++i) {
    Battle_actor& a = monster_mc_arr[static_cast<std::size_t>(i)];
    a.active_bar_move_num = monster_bar_spd_arr[i] * monster_bar_spd_multi_arr[i];
    // Each bar starts at a random 1 to 120, so the monsters of a wave do not all come up for
    // action together.
    a.active_bar_process = Battle_dice::roll(120);
  }
  emit(Battle_event::wave_start, 0, now_wave, random_monster_num);
  sliding_yn_ = true;
}

void Battle_engine::move_monster() {
  // The slide takes 32 calls of 10 pixels. Holds and buttons change only on the last one, so the
  // wave cannot be fought while it is still moving in.
  monster_location_cunter += 10;
  if (monster_location_cunter < 320) return;
  sliding_yn_ = false;
  emit(Battle_event::slide_done);
  hold_end(hold_opening);
  hold_end(hold_wave_cleared);
  if (all_die_yn) return;  // a side already lost keeps its buttons closed
  sp_atk_open_yn = pause_open_yn = info_open_yn = true;
  // A wave without monsters counts as cleared at once.
  judge_ending(2);
  if (all_die_yn) show_battle_ending();
}
