// Special attacks: when a button fires, the animation's length and sound
// delay, heals, cleanse and haste, the cool-down and a special that clears
// the wave.
#include "support/battle_fixture.hpp"

using namespace battle_test;

namespace {
class Specials : public BattleTest {
protected:
  // A running battle whose hero in slot 1 has special sp at star star.
  std::unique_ptr<Battle_engine> with(int sp, int star, double max_hp = 250) {
    Battle_data d = new_game_data();
    d.heroes[1].sp_atk = sp;
    d.heroes[1].star = star;
    for (std::size_t s = 1; s <= 4; ++s) d.heroes[s].hp_arr = {0, max_hp, 0, 0, 0};
    auto b = running(d);
    b->take_events();
    return b;
  }
  int fire_and_apply(Battle_engine& b, int k = 1) {
    EXPECT_TRUE(b.sp_atk_active(k));
    return step_until(
        b, [&] { return !b.sp_animation_yn; }, 200);
  }
};
}  // namespace

TEST_F(Specials, AHealOfTwelvePercentAtStarOne) {
  auto b = with(12, 1);
  b->hero_hp_arr[2] = 100;
  EXPECT_EQ(fire_and_apply(*b), 16);  // eight pictures, two frames each
  EXPECT_EQ(b->hero_hp_arr[1], 250);  // full: shows 30, stays at the maximum
  EXPECT_EQ(b->hero_hp_arr[2], 130);
  int greens = 0;
  for (const auto& e : b->events()) greens += e.kind == Battle_event::damage && e.extra == 1 && e.value == 30;
  EXPECT_EQ(greens, 4);
  EXPECT_TRUE(b->running());
  EXPECT_EQ(b->hero_sp_cd_arr[1], 24 * 58);
  EXPECT_FALSE(b->hero_skill_star_yn_arr[1]);
}

TEST_F(Specials, HasteWithoutHealAndHasteWithHeal) {
  auto b = with(15, 1);
  fire_and_apply(*b);
  for (const auto& e : b->events()) EXPECT_FALSE(e.kind == Battle_event::damage && e.extra == 1);
  EXPECT_DOUBLE_EQ(b->hero_bar_spd_multi_arr[2], 1.12);
  EXPECT_DOUBLE_EQ(b->hero_mc_arr[2].active_bar_move_num, b->hero_bar_spd_arr[2] * 1.12);
  EXPECT_EQ(b->hero_stat_time_arr[2][6], 288);
  EXPECT_EQ(b->hero_stat_content_arr[2], (std::vector<int>{0, 6}));
  // The haste ends after its running frames: the gain returns to the bar speed.
  ASSERT_GT(step_until(*b, [&] { return b->hero_stat_time_arr[2][6] == 0; }), 0);
  EXPECT_EQ(b->hero_bar_spd_multi_arr[2], 1);
  EXPECT_DOUBLE_EQ(b->hero_mc_arr[2].active_bar_move_num, b->hero_bar_spd_arr[2]);
  EXPECT_EQ(b->hero_stat_content_arr[2], (std::vector<int>{0}));

  auto c = with(14, 2);
  c->hero_hp_arr[3] = 100;
  fire_and_apply(*c);
  EXPECT_EQ(c->hero_hp_arr[3], 100 + 23);  // 9 % of 250 = 22.5, rounded half up
  EXPECT_DOUBLE_EQ(c->hero_bar_spd_multi_arr[3], 1.09);
  EXPECT_EQ(c->hero_stat_time_arr[3][6], 240);
}

TEST_F(Specials, CleanseKeepsHaste) {
  auto b = with(13, 3);
  b->hero_stat_time_arr[2][2] = 500;
  b->hero_stat_time_arr[2][5] = 500;
  b->hero_stat_time_arr[2][6] = 100;
  b->hero_stat_content_arr[2] = {0, 2, 6, 5};
  b->hero_skill_seal_yn_arr[2] = true;
  EXPECT_FALSE(b->sp_atk_active(2));  // silenced: the button does nothing
  fire_and_apply(*b);
  EXPECT_EQ(b->hero_stat_time_arr[2][2], 0);
  EXPECT_EQ(b->hero_stat_time_arr[2][5], 0);
  EXPECT_EQ(b->hero_stat_time_arr[2][6], 100);
  EXPECT_EQ(b->hero_stat_content_arr[2], (std::vector<int>{0, 6}));
  EXPECT_FALSE(b->hero_skill_seal_yn_arr[2]);
}

TEST_F(Specials, SoundDelaysAndNoSecondSpecialWhilePlaying) {
  struct Case {
    int sp;
    int delay_frames;
  };
  for (const Case c : {Case{1, 3}, Case{6, 8}, Case{7, 2}}) {  // 100, 300 and 50 ms at 24 a second
    auto b = with(c.sp, 1);
    ASSERT_TRUE(b->sp_atk_active(1));
    EXPECT_FALSE(b->sp_atk_active(2));
    EXPECT_FALSE(b->pause_active());
    int at = -1;
    for (int f = 1; f <= 10 && at < 0; ++f) {
      step(*b);
      for (const auto& e : b->take_events())
        if (e.kind == Battle_event::sound && e.value == static_cast<int>(Battle_sound::sp_animation)) at = f;
    }
    EXPECT_EQ(at, c.delay_frames) << c.sp;
  }
}

TEST_F(Specials, CoolDownRunsOnlyWhileTheBattleRuns) {
  auto b = with(6, 1);  // 720 frames
  fire_and_apply(*b);
  const double left = b->hero_sp_cd_arr[1];
  EXPECT_EQ(left, 720);
  ASSERT_TRUE(b->pause_active());
  step(*b, 100);
  EXPECT_EQ(b->hero_sp_cd_arr[1], 720);
  b->pause_choose(1);
  step(*b);
  EXPECT_FALSE(b->special_ready(1));
  ASSERT_GT(step_until(*b, [&] { return b->hero_sp_cd_arr[1] == 0 || !b->hero_alive(1); }), 0);
  if (b->hero_alive(1)) { EXPECT_TRUE(b->hero_skill_star_yn_arr[1]); }
}

TEST_F(Specials, ADamageSpecialThatClearsTheWave) {
  auto b = with(9, 3);
  b->hero_atk_arr[1] = 1000;
  const int monsters = b->random_monster_num;
  fire_and_apply(*b);
  for (int m = 1; m <= monsters; ++m) EXPECT_EQ(b->monster_hp_arr[m], 0);
  EXPECT_TRUE(b->all_die_yn);
  EXPECT_FALSE(b->sp_atk_open_yn || b->pause_open_yn);
  int dead_sounds = 0, deaths = 0;
  for (const auto& e : b->events()) {
    dead_sounds += e.kind == Battle_event::sound && e.value == static_cast<int>(Battle_sound::monster_dead);
    deaths += e.kind == Battle_event::death;
  }
  EXPECT_EQ(dead_sounds, 1);
  EXPECT_EQ(deaths, monsters);
  EXPECT_GE(b->exp_count(), monsters);
  EXPECT_TRUE(b->active_order_arr.end() ==
              std::find_if(b->active_order_arr.begin(), b->active_order_arr.end(), [](int c) { return c > 4; }));
  // The next wave comes 2000 ms later and slides in.
  ASSERT_GT(step_until(*b, [&] { return b->now_wave == 2; }), 0);
}

TEST_F(Specials, ASwingBegunBeforeASpecialClearsTheWaveStrikesTheNextWave) {
  Battle_data d = new_game_data();
  for (std::size_t s = 2; s <= 4; ++s) d.heroes[s].present = false;
  d.heroes[1].sp_atk = 1;  // damage to every monster
  auto b = running(d);
  set_wave(*b, {{1, 1, 40, 10, 10, 10, 0}});
  b->monster_mc_arr[1].active_bar_move_num = 0;  // the monster never acts
  b->monster_mc_arr[1].go_on_yn = true;
  b->hero_spd_arr[1] = 100;  // every strike hits
  // Hero 1 swings at the one monster; its special finishes it mid-swing.
  ASSERT_GT(step_until(*b,
                       [&] {
                         return b->battle_active_yn && !b->active_order_arr.empty() &&
                                b->active_order_arr.front() == 1 && b->hero_mc_arr[1].attacking_yn;
                       }),
            0);
  step(*b);
  ASSERT_TRUE(b->hero_mc_arr[1].attacking_yn) << "still before the strike frame";
  b->hero_atk_arr[1] = 1000;
  b->take_events();
  ASSERT_TRUE(b->sp_atk_active(1));
  ASSERT_GT(step_until(
                *b, [&] { return b->all_die_yn; }, 200),
            0);
  EXPECT_EQ(b->now_wave, 1);
  // The swing waits at the head through the wait and the slide-in.
  ASSERT_GT(step_until(*b, [&] { return b->now_wave == 2 && b->running(); }), 0);
  EXPECT_TRUE(b->battle_active_yn);
  EXPECT_EQ(b->active_order_arr.front(), 1);
  // Then it strikes: the frame of hero 1's bar event holds damage on a
  // monster of the new wave, and nothing is struck twice.
  auto bar_frame = [&] {
    for (const auto& e : b->events())
      if (e.kind == Battle_event::action_bar && e.who == 1) return e.frame;
    return -1;
  };
  ASSERT_GT(step_until(
                *b, [&] { return bar_frame() > 0; }, 60),
            0);
  int slid = -1, struck = 0;
  for (const auto& e : b->events()) {
    if (e.kind == Battle_event::slide_done) slid = e.frame;
    if (e.kind == Battle_event::damage && e.frame == bar_frame() && e.who > 4) {
      ++struck;
      EXPECT_LE(e.who - 4, b->random_monster_num);
    }
  }
  EXPECT_GT(bar_frame(), slid);
  EXPECT_EQ(struck, 1);
  EXPECT_EQ(b->now_wave, 2);
  EXPECT_LT(b->hero_mc_arr[1].active_bar_process, b->hero_mc_arr[1].active_bar_full_num);
}
