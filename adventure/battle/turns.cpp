// Turn resolution at the strike frame: targets, hit rolls, deaths, status
// attacks, counters, second actions, poison and heals after an action, and
// the end of every action.
#include <algorithm>
#include <cmath>

#include "adventure/battle/battle_dice.hpp"
#include "adventure/battle/battle_engine.hpp"
#include "platform/build.hpp"
#include "platform/numbers.hpp"
#include "records/skill_kind.hpp"
#include "records/status.hpp"

// Resolves one strike at a time, from choosing targets to closing the action. resolve_hero and
// resolve_monster gather targets, roll each hit, apply damage and deaths, then empty the actor's
// bar. A hero's ordinary action next passes through after_battle_process_judge, which may wait for
// poison and then heals; counters and monster actions go straight to end_battle_process. The
// actor's entry stays at the front of active_order_arr until end_battle_process removes it. Heroes
// are numbered 1 to 4 there and in events, monsters 4 + m.
int Battle_engine::get_target(int side) {
  std::vector<int> entries;
  if (side == 1) {
    for (int m = 1; m <= random_monster_num; ++m) {
      if (!monster_alive(m)) continue;
      int times = 1;
      // In a wave of three the middle monster gets 3 entries and the outer ones 2 each, so with
      // all standing the odds are 2/7, 3/7 and 2/7. A wave of another size is drawn evenly.
      if (random_monster_num == 3) times = (m == 2) ? 3 : 2;
      entries.insert(entries.end(), static_cast<std::size_t>(times), m);
    }
  } else {
    for (int s = 1; s <= 4; ++s) {
      if (!hero_alive(s)) continue;
      const int row = hero(s).formation;
      // Formation 1 draws the most attacks and formation 3 the fewest. Heroes in formations 1, 1,
      // 2 and 3 make 4 + 4 + 3 + 2 = 13 entries, so each hero of formation 1 is hit 4 times in 13.
      const int times = row == 1 ? 4 : row == 3 ? 2 : 3;
      entries.insert(entries.end(), static_cast<std::size_t>(times), s);
    }
  }
  // The roll counts from 1, hence the minus 1. With nobody standing the result is 0, which callers
  // must test before using it as an index.
  atk_target =
      entries.empty() ? 0 : entries[static_cast<std::size_t>(Battle_dice::roll(static_cast<int>(entries.size())) - 1)];
  return atk_target;
}

void Battle_engine::monster_dies(int a, int t) {
  // The flag and the queue entry go together, so a monster that dies while waiting does not get
  // its turn.
  if (monster_active_yn_arr[t]) {
    remove_from_queue(4 + t);
    monster_active_yn_arr[t] = false;
  }
  start_fade(4 + t);
  who_die = 2;
  get_reward(a, t);
}

void Battle_engine::hero_dies(int d) {
  // The seal event is sent only when the hero was not sealed already, so a silenced hero who falls
  // does not get a second one.
  if (!silenced(d) && !hero_skill_seal_yn_arr[d]) {
    hero_skill_seal_yn_arr[d] = true;
    emit(Battle_event::seal_on, d);
  }
  if (hero_active_yn_arr[d]) {
    remove_from_queue(d);
    hero_active_yn_arr[d] = false;
  }
  start_fade(d);
  who_die = 1;
}

// The three flags are only ever raised here, never cleared, so the caller can pass the same ones
// for several targets and play each sound once.
void Battle_engine::strike_monster(int a, int t, bool& any_hit, bool& any_miss, bool& any_dead) {
  const Battle_data::Hero& h = hero(a);
  // Equal speeds give 100 before the hero's own bonus. Speed 150 against 50 gives 200 / 100 * 100
  // = 200, which the cap below brings down to 100.
  hit_rate = plat::div(hero_spd_arr[a] + 50, monster_spd_arr[t] + 50) * 100 + h.hit;
  if (!silenced(a) && h.sigil_arr[3] > 0 && h.lv % 3 == 0) {
    hit_rate += h.sigil_arr[3];
    show_skill(a, Skill_id::sigil_3);
  }
  // The cap must come before blindness: a rate of 300 becomes 100 and then 10, where the other
  // order would leave a blind hero at 30.
  hit_rate = std::min(hit_rate, 100.0);
  if (hero_stat_time_arr[a][Status::blind] > 0) hit_rate *= 0.1;
  if (Battle_dice::fine() <= hit_rate) {
    const int e = get_damage(1, a, t, 1);
    emit(Battle_event::damage, 4 + t, e, 10);
    emit(Battle_event::shake, 4 + t);
    monster_mc_arr[static_cast<std::size_t>(t)].move_po();
    emit(Battle_event::hp_bar, 4 + t);
    any_hit = true;
    // Hit points are not changed in this method; the test relies on get_damage having lowered
    // them.
    if (monster_hp_arr[t] <= 0) {
      monster_dies(a, t);
      any_dead = true;
    }
  } else {
    emit(Battle_event::miss, 4 + t);
    any_miss = true;
  }
}

void Battle_engine::resolve_hero(int a) {
  const Battle_data::Hero& h = hero(a);
  const bool counter = counter_atk_yn;
  const bool sil = silenced(a);

  if (counter) {
    // The monster struck back at must still stand, in this very wave.
    const bool gone = counter_target_arr.empty() || counter_wave_arr.front() != now_wave ||
                      !monster_alive(counter_target_arr.front());
    // Monster numbers are reused by each wave, so an old entry for monster 2 would otherwise
    // strike the new monster 2. The entry is dropped and the action closed before returning, or
    // the battle would stay marked as busy.
    if (gone) {
      drop_first_counter();
      end_battle_process();
      return;
    }
  }

  // Targets are chosen now, at the strike frame, among the monsters that
  // stand: a swing begun before a special cleared the wave stood frozen
  // through the wait and strikes the wave that has since slid in.
  std::vector<int> targets;
  // The sweep lists every monster number, fallen ones included, and the loop below skips those. A
  // counter never becomes a sweep.
  if (!counter && h.multi_atk > 0 && !sil && Battle_dice::fine() <= h.multi_atk) {
    for (int m = 1; m <= random_monster_num; ++m) targets.push_back(m);
    show_first_skill(a, Skill_kind::multi_atk);
  } else if (counter) {
    targets.push_back(counter_target_arr.front());
  } else if (get_target(1) > 0) {
    targets.push_back(atk_target);
  }

  bool any_hit = false, any_miss = false, any_dead = false;
  for (int t : targets) {
    if (!monster_alive(t)) continue;
    atk_target = t;
    strike_monster(a, t, any_hit, any_miss, any_dead);
  }
  if (any_hit) sound(Battle_sound::punch_atk_1);
  if (any_miss) sound(Battle_sound::battle_miss);
  if (any_dead) sound(Battle_sound::monster_dead);

  // A counter costs nothing: only an ordinary action clears the active flag and empties the bar.
  // With time_power the bar restarts at half its length instead of 0.
  if (!counter) {
    hero_active_yn_arr[a] = false;
    Battle_actor& ac = hero_mc_arr[a];
    ac.active_bar_process = 0;
    if (h.time_power > 0 && !sil && Battle_dice::fine() <= h.time_power) {
      ac.active_bar_process = plat::round_half_up(ac.active_bar_full_num / 2);
      show_first_skill(a, Skill_kind::time_power);
    }
    emit(Battle_event::action_bar, a);
  }

  // This has to run before all_die_yn is read, so that a kill which ends the wave also rules out
  // the second action.
  if (any_dead) judge_ending(2);

  if (!all_die_yn) {
    if (!counter) {
      // twice_active_yn is set while the extra action is pending, and that action clears it
      // instead of rolling again, so one turn gives at most two actions.
      if (!twice_active_yn) {
        if (!sil && h.twice_active > 0 && Battle_dice::fine() <= h.twice_active) {
          hero_active_yn_arr[a] = true;
          // The hero now stands twice at the front. end_battle_process removes one entry and the
          // other brings the extra action.
          active_order_arr.insert(active_order_arr.begin(), a);
          twice_active_yn = true;
          show_first_skill(a, Skill_kind::second_action);
        }
      } else {
        twice_active_yn = false;
      }
      after_battle_process_judge();
    } else {
      drop_first_counter();
      end_battle_process();
    }
  } else {
    // Cleared here too, so a second action that ends the wave does not cost the next actor its own
    // roll.
    twice_active_yn = false;
    if (!counter) {
      after_battle_process_judge();
    } else {
      drop_first_counter();
      end_battle_process();
    }
  }
  if (skill_effect_sound_yn) sound(Battle_sound::skill_effect);
}

void Battle_engine::inflict_status(int d, int s) {
  auto& list = hero_stat_content_arr[d];
  // Entry 0 of the list is only a filler, so a size of 1 means no status yet and the icon is added
  // for the first one only.
  if (list.size() <= 1) emit(Battle_event::stat_icon_add, d);
  if (s == Status::paralysis) {
    // Paralysis lasts 30 seconds of frames, the others 60. Being hit again restarts the time,
    // while the search below keeps the status from being listed twice.
    hero_stat_time_arr[d][Status::paralysis] = Build::fps * 30;
    hero_mc_arr[d].paralysis_yn = true;
  } else {
    hero_stat_time_arr[d][s] = Build::fps * 60;
  }
  if (std::find(list.begin() + 1, list.end(), s) == list.end()) {
    list.push_back(s);
    if (s == Status::silence && !hero_skill_seal_yn_arr[d]) {
      hero_skill_seal_yn_arr[d] = true;
      emit(Battle_event::seal_on, d);
    }
  }
}

void Battle_engine::resolve_monster(int m) {
  const Battle_data::Monster_row& row = data.monster_row(choosed_monster_arr[static_cast<std::size_t>(m)]);
  std::vector<int> targets;
  if (row.atk_type == 2 && Battle_dice::percent() <= 60) {
    for (int s = 1; s <= 4; ++s) targets.push_back(s);
    emit(Battle_event::monster_label, 4 + m, 2, 0);
  } else if (get_target(2) > 0) {
    targets.push_back(atk_target);
  }

  bool any_hit = false, any_miss = false, any_dead = false;
  for (int d : targets) {
    if (!hero_alive(d)) continue;
    atk_target = d;
    const Battle_data::Hero& h = hero(d);
    const bool sil = silenced(d);
    // Equal speeds and a dodge of 15 give 85. The sigil may lower this further, and the floor of 0
    // keeps the rate from going negative.
    hit_rate = plat::div(monster_spd_arr[m] + 50, hero_spd_arr[d] + 50) * 100 - h.dodge;
    if (h.sigil_arr[5] > 0 && h.lv % 5 == 0 && !sil) {
      hit_rate -= h.sigil_arr[5];
      show_skill(d, Skill_id::sigil_5);
    }
    hit_rate = std::max(hit_rate, 0.0);
    if (!(Battle_dice::fine() <= hit_rate)) {
      emit(Battle_event::miss, d);
      any_miss = true;
      continue;
    }
    const int e = get_damage(2, m, d, 1);
    emit(Battle_event::damage, d, e, 10);
    emit(Battle_event::shake, d);
    hero_mc_arr[d].move_po();
    any_hit = true;
    // The revival comes before the bar event and the death check, so the bar shows the restored
    // half and the hero is not counted as fallen. He can still catch a status and counter in this
    // same strike.
    if (hero_hp_arr[d] <= 0 && !sil && Battle_dice::fine() <= h.undead) {
      hero_hp_arr[d] = plat::round_half_up(max_hero_hp_arr[d] / 2);
      show_skill(d, Skill_id::undead);
    }
    emit(Battle_event::hp_bar, d);
    if (hero_hp_arr[d] <= 0) {
      hero_dies(d);
      any_dead = true;
      // A fallen hero skips the rest of the loop, so he neither catches a status nor queues a
      // counter.
      continue;
    }
    // Status attack, then the counter roll.
    const int s = row.stat_atk;
    stat_atk = s;
    if (s >= 1 && s <= 5 && Battle_dice::percent() <= stat_hit_chance) {
      emit(Battle_event::monster_label, 4 + m, 3, s);
      stat_random = Battle_dice::percent();
      have_stat_yn = std::find(hero_stat_content_arr[d].begin() + 1, hero_stat_content_arr[d].end(), s) !=
                     hero_stat_content_arr[d].end();
      // The roll must exceed the resistance: 30 of the hero's own plus a team bonus of 10 means 40
      // resists and 41 inflicts. The label has been shown either way.
      if (stat_random > h.resi_stat_arr[static_cast<std::size_t>(s)] + data.bonus.stat_resi) inflict_status(d, s);
    }
    // Silence and paralysis are read afresh instead of using sil, because inflict_status may have
    // changed them a moment ago.
    if (h.counter_atk > 0 && !silenced(d) && hero_stat_time_arr[d][Status::paralysis] <= 0 &&
        Battle_dice::fine() <= h.counter_atk) {
      // The counter is only queued here, with its wave, and end_battle_process starts it once the
      // monster's action is over.
      counter_target_arr.push_back(m);
      counter_hero_arr.push_back(d);
      counter_wave_arr.push_back(now_wave);
      show_first_skill(d, Skill_kind::counter_atk);
    }
  }
  if (any_hit) sound(Battle_sound::punch_atk_2);
  if (any_miss) sound(Battle_sound::battle_miss);
  if (any_dead) sound(Battle_sound::escape);

  monster_active_yn_arr[m] = false;
  Battle_actor& ac = monster_mc_arr[static_cast<std::size_t>(m)];
  ac.active_bar_process = 0;
  emit(Battle_event::action_bar, 4 + m);
  if (skill_effect_sound_yn) sound(Battle_sound::skill_effect);
  if (any_dead) judge_ending(1);
  end_battle_process();
}

// The actor is read from the queue front and kept in after_actor_, since count_heal and the
// delayed steps need it. Poison goes first, then heals.
void Battle_engine::after_battle_process_judge() {
  const int a = active_order_arr.empty() ? 0 : active_order_arr.front();
  after_actor_ = a;
  if (a >= 1 && a <= 4 && hero_stat_time_arr[a][Status::poison] > 0) {
    // A hold taken in this method is released once: by the heal step if one follows, otherwise by
    // the damage step. A new exit from either must release it too.
    hold_start(hold_after_action);
    timers_.start(200, [this] { after_battle_process_damage(); });
    return;
  }
  count_heal();
  if (!heal_process_yn) {
    end_battle_process();
    return;
  }
  hold_start(hold_after_action);
  timers_.start(200, [this] { after_battle_process_heal(); });
}

void Battle_engine::after_battle_process_damage() {
  const int a = after_actor_;
  if (hero_alive(a)) {
    double loss = plat::round_half_up(max_hero_hp_arr[a] * 0.05);
    // With 200 maximum the loss is 10; at 8 hit points it becomes 7 and leaves 1.
    if (loss >= hero_hp_arr[a]) loss = hero_hp_arr[a] - 1;  // poison never kills
    // With less than one hit point left the line above goes negative, and subtracting that would
    // heal the hero.
    if (loss < 0) loss = 0;
    hero_hp_arr[a] -= loss;
    emit(Battle_event::damage, a, plat::to_int(loss), 2);
    emit(Battle_event::hp_bar, a);
  }
  count_heal();
  if (heal_process_yn) {
    timers_.start(200, [this] { after_battle_process_heal(); });
    return;
  }
  hold_end(hold_after_action);
  end_battle_process();
}

void Battle_engine::after_battle_process_heal() {
  for (int s = 1; s <= 4; ++s) {
    if (!hero_alive(s)) continue;
    double heal = heal_hp_arr[s];
    // Only the missing part is given: a heal of 80 at 950 of 1000 restores and shows 50.
    if (heal > max_hero_hp_arr[s] - hero_hp_arr[s]) heal = max_hero_hp_arr[s] - hero_hp_arr[s];
    if (heal > 0) {
      hero_hp_arr[s] += heal;
      emit(Battle_event::damage, s, plat::to_int(heal), 1);
      emit(Battle_event::hp_bar, s);
    }
  }
  hold_end(hold_after_action);
  end_battle_process();
}

// Works out raw amounts for the hero in after_actor_ without looking at current hit points.
// heal_process_yn can therefore be true with everyone at full health, and the heal step then shows
// nothing.
void Battle_engine::count_heal() {
  heal_hp_arr.fill(0);
  heal_process_yn = false;
  const int a = after_actor_;
  if (!hero_alive(a)) return;
  const Battle_data::Hero& h = hero(a);
  const int r = h.formation;
  const bool row_ok = r >= 1 && r <= 3;
  // The row is the actor's formation, while m is the receiver's maximum. A heal_point of 10 and a
  // heal_rate of 5 give a hero with 400 maximum 10 + 20 = 30.
  auto cell = [&](int x, double m) {
    if (!row_ok) return 0.0;
    const auto& c = h.for_effect_arr[static_cast<std::size_t>(r)][static_cast<std::size_t>(x)];
    return c.heal_point + m * c.heal_rate / 100;
  };
  heal_hp_arr[a] = h.self_heal_arr[1] + h.self_heal_arr[2] + max_hero_hp_arr[a] * h.self_heal_arr[3] / 100;
  for (int s = 1; s <= 4; ++s) {
    if (!hero_alive(s)) continue;
    const double m = max_hero_hp_arr[s];
    const int q = hero(s).formation;
    double add = h.heal_arr[1] + h.heal_arr[2] + m * h.heal_arr[3] / 100;
    // Cells add up: 1 to 3 reach heroes by their formation, 5 reaches everyone standing, 0 the
    // actor, 4 his neighbours by slot. For actor 2 the neighbours are heroes 1 and 3.
    if (q >= 1 && q <= 3) add += cell(q, m);
    add += cell(5, m);
    if (s == a) add += cell(0, m);
    if (s == a - 1 || s == a + 1) add += cell(4, m);
    heal_hp_arr[s] += add;
  }
  for (int s = 1; s <= 4; ++s) {
    double& v = heal_hp_arr[s];
    // Infinity would pass the test below and fill the hero up, and a value that is not a number
    // would stay in the array.
    if (!std::isfinite(v)) v = 0;
    if (v > 0) {
      // Rounding up makes even a heal of 0.2 count as 1.
      v = std::ceil(v);
      heal_process_yn = true;
    }
  }
}

// The three counter arrays run in parallel, one index for one counter, so they must always be
// shortened together.
void Battle_engine::drop_first_counter() {
  if (counter_hero_arr.empty()) return;
  counter_hero_arr.erase(counter_hero_arr.begin());
  counter_target_arr.erase(counter_target_arr.begin());
  counter_wave_arr.erase(counter_wave_arr.begin());
}

// Closes the action and picks what comes next. The first counter that still holds puts its hero at
// the queue front, ahead of everyone waiting. Its entry stays in the arrays, because resolve_hero
// reads the target from it and drops it afterwards.
void Battle_engine::end_battle_process() {
  if (!active_order_arr.empty()) active_order_arr.erase(active_order_arr.begin());
  battle_active_yn = false;
  counter_atk_yn = false;
  while (!counter_hero_arr.empty()) {
    const int d = counter_hero_arr.front();
    const int m = counter_target_arr.front();
    if (counter_wave_arr.front() == now_wave && monster_alive(m) && hero_alive(d)) {
      counter_atk_yn = true;
      active_order_arr.insert(active_order_arr.begin(), d);
      break;
    }
    // Counters queued by one monster action share its number and wave, so when the first is stale
    // the rest of them are too.
    if (!monster_alive(m) || counter_wave_arr.front() != now_wave) {
      counter_hero_arr.clear();
      counter_target_arr.clear();
      counter_wave_arr.clear();
      break;
    }
    // A counter whose hero has fallen is dropped; the next may still come.
    drop_first_counter();
  }
  show_battle_ending();
}
