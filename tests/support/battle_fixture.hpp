// Shared test fixture of the battle engine: hand-made teams and stages, a fake
// clock moved one frame of 24 at a time, helpers to set up a wave, and the
// new game the game's own catalogues make. It needs the battle floor only
// (the battle rules' tests and the battle screen's).
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "adventure/battle/battle_dice.hpp"
#include "adventure/battle/battle_engine.hpp"
#include "platform/clock.hpp"
#include "platform/random.hpp"
#include "support/masked_values.hpp"
#include "support/new_game.hpp"
#include "world/saved_flags.hpp"

namespace battle_test {

// A level-1 hero as a new game makes it: 200 HP, 10 attack, defence, speed.
inline Battle_data::Hero plain_hero(int idd, int star, int sp) {
  Battle_data::Hero h;
  h.present = true;
  h.idd = idd;
  h.star = star;
  h.sp_atk = sp;
  h.hp_arr = {0, 200, 0, 0, 0};
  h.atk_arr = {0, 10, 0, 0, 0};
  h.def_arr = {0, 10, 0, 0, 0};
  h.spd_arr = {0, 10, 0, 0, 0};
  h.formation = 2;
  return h;
}

// The special-attack catalogue.
inline void fill_specials(Battle_data& d) {
  const double num[17] = {0, 100, 90, 130, 105, 120, 75, 120, 130, 150, 115, 90, 10, 5, 5, 0, 100};
  const double cd[17] = {0, 45, 40, 60, 47, 55, 32, 55, 60, 70, 55, 40, 60, 55, 55, 50, 45};
  for (int i = 1; i <= 16; ++i) {
    Battle_data::Special_row r;
    r.typee = (i >= 12 && i <= 15) ? 2 : 1;
    r.num = num[i];
    r.num_add = r.typee == 1 ? 25 : (i == 15 ? 0 : 2);
    r.cd = cd[i];
    r.cd_minu = 2;
    if (i == 13) r.sp = 1;
    if (i == 14) {
      r.sp = 2;
      r.sp_num = 5;
      r.sp_num_add = 2;
      r.sp_duration = 10;
    }
    if (i == 15) {
      r.sp = 2;
      r.sp_num = 10;
      r.sp_num_add = 2;
      r.sp_duration = 12;
    }
    d.specials[static_cast<std::size_t>(i)] = r;
  }
}

// Monster rows 1 to 20 of the catalogue (attack type, status, attribute, race).
inline void fill_monsters(Battle_data& d) {
  const int rows[21][4] = {{0, 0, 0, 0},  {1, 0, 3, 11}, {1, 0, 3, 2}, {1, 0, 4, 12}, {1, 0, 3, 2}, {1, 0, 4, 12},
                           {2, 0, 3, 2},  {1, 0, 3, 1},  {1, 0, 3, 2}, {1, 1, 4, 9},  {1, 0, 3, 4}, {2, 0, 3, 4},
                           {1, 0, 4, 11}, {1, 0, 4, 10}, {4, 0, 3, 4}, {1, 0, 3, 4},  {2, 0, 3, 4}, {1, 0, 4, 4},
                           {1, 0, 1, 11}, {1, 2, 1, 4},  {1, 0, 4, 4}};
  d.monster_rows.assign(21, {});
  for (int i = 1; i <= 20; ++i)
    d.monster_rows[static_cast<std::size_t>(i)] = {rows[i][0], rows[i][1], rows[i][2], rows[i][3]};
}

// Stage 1 of location 1 fought by the new-game team (main hero 1, heroes 8, 9, 10).
inline Battle_data new_game_data() {
  Battle_data d;
  d.location = 1;
  d.stage_num = 1;
  d.stage.lv = 1;
  d.stage.wave_num = 3;
  d.stage.monster_arr = {0, 1, 2, 3, 15};
  d.stage.boss_arr = {0, 4};
  fill_monsters(d);
  fill_specials(d);
  d.heroes[1] = plain_hero(1, 3, 1);
  d.heroes[2] = plain_hero(8, 1, 2);
  d.heroes[3] = plain_hero(9, 1, 8);
  d.heroes[4] = plain_hero(10, 1, 12);
  return d;
}

class BattleTest : public ::testing::Test {
protected:
  void SetUp() override {
    plat::Clock::use_fake();
    plat::Random::seed(1);
    Battle_dice::reset_hooks();
    Saved_flags::new_event_arr.fill(0);
    frames_ = 0;
  }
  void TearDown() override { Battle_dice::reset_hooks(); }

  // n frames of 24 a second on the fake clock.
  void step(Battle_engine& b, int n = 1) {
    for (int i = 0; i < n; ++i) {
      const std::int64_t before = frames_ * 1000 / 24;
      ++frames_;
      plat::Clock::advance(frames_ * 1000 / 24 - before);
      b.frame();
    }
  }
  // Frames until pred holds (at most limit); returns the frames taken or -1.
  template <class Pred>
  int step_until(Battle_engine& b, Pred pred, int limit = 100000) {
    for (int i = 1; i <= limit; ++i) {
      step(b);
      if (pred()) return i;
    }
    return -1;
  }
  // A battle whose first wave has slid in and runs.
  std::unique_ptr<Battle_engine> running(Battle_data d) {
    auto b = std::make_unique<Battle_engine>(std::move(d));
    step_until(
        *b, [&] { return b->running(); }, 200);
    return b;
  }

  std::int64_t frames_ = 0;
};

// A new game built by the game's own catalogues and rules, with the team the
// hero choice makes (main hero 1, then heroes 8, 9, 10), standing on location 1.
inline void new_game(int main_hero = 1) {
  test_support::init_catalogues();
  Saved_flags::new_event_arr.fill(0);
  test_support::choose_team(main_hero);
  test_support::count_formation();
  Func::Loading_func.re_count_formation();
  Stagee::now_location = 1;
}

using test_support::plain;

// A battle test on that new game.
class NewGameTest : public BattleTest {
protected:
  void SetUp() override {
    BattleTest::SetUp();
    new_game();
  }
};

// Replaces the wave of b by monsters given as {id, level, hp, atk, def, spd, attribute attack}.
struct Wave_monster {
  int id, lv;
  double hp, atk, def, spd;
  int att_atk;
};
inline void set_wave(Battle_engine& b, std::initializer_list<Wave_monster> ms) {
  const std::size_t n = ms.size() + 1;
  b.random_monster_num = static_cast<int>(ms.size());
  b.choosed_monster_arr = {0};
  b.monster_lv_arr.assign(n, 0);
  b.monster_att_atk_arr.assign(n, 0);
  b.max_monster_hp_arr.assign(n, 0);
  b.monster_hp_arr.assign(n, 0);
  b.monster_atk_arr.assign(n, 0);
  b.monster_def_arr.assign(n, 0);
  b.monster_spd_arr.assign(n, 0);
  b.monster_bar_spd_arr.assign(n, 1);
  b.monster_bar_spd_multi_arr.assign(n, 1);
  b.monster_active_yn_arr.assign(n, false);
  b.monster_mc_arr.assign(n, Battle_actor(Battle_actor::monster));
  std::size_t i = 1;
  for (const auto& m : ms) {
    b.choosed_monster_arr.push_back(m.id);
    b.monster_lv_arr[i] = m.lv;
    b.max_monster_hp_arr[i] = b.monster_hp_arr[i] = m.hp;
    b.monster_atk_arr[i] = m.atk;
    b.monster_def_arr[i] = m.def;
    b.monster_spd_arr[i] = m.spd;
    b.monster_att_atk_arr[i] = m.att_atk;
    ++i;
  }
}

// Lines up the next rolls.
inline void force(std::initializer_list<int> rolls) {
  for (int r : rolls) Battle_dice::forced.push_back(r);
}

}  // namespace battle_test
