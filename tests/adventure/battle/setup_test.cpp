// Battle setup: battle values, the one HP-bonus roll, bar speeds and
// cool-downs, empty slots, and the order of the first rolls.
#include "support/battle_fixture.hpp"

using namespace battle_test;

TEST_F(BattleTest, BattleValuesFromTheFourLayers) {
  struct Case {
    std::array<double, 5> l;
    int want;
  };
  for (const Case c : {Case{{0, 200, 0, 0, 0}, 200}, Case{{0, 10, 3, 5, 20}, 16}, Case{{0, 25, 0, 0, -10}, 23},
                       Case{{0, 10, 2.5, 0, 0}, 12}, Case{{0, 200, 0, 0.5, 0}, 201}}) {
    Battle_data d = new_game_data();
    d.heroes[1].hp_arr = c.l;
    d.heroes[1].atk_arr = c.l;
    Battle_engine b(d);
    EXPECT_EQ(b.max_hero_hp_arr[1], c.want);
    EXPECT_EQ(b.hero_hp_arr[1], c.want);
    EXPECT_EQ(b.hero_atk_arr[1], c.want);
  }
}

TEST_F(BattleTest, OneHpBonusRollForTheWholeTeam) {
  struct Case {
    double base;
    double bonus;
    int roll;
    double want;
  };
  for (const Case c : {Case{200, 100, 100, 250}, Case{201, 100, 100, 251}, Case{202, 100, 100, 253},
                       Case{200, 0, 1, 200}, Case{200, 30, 30, 250}, Case{200, 30, 31, 200}}) {
    Battle_data d = new_game_data();
    for (int s = 1; s <= 4; ++s) d.heroes[static_cast<std::size_t>(s)].hp_arr = {0, c.base, 0, 0, 0};
    d.bonus.mhp = c.bonus;
    force({c.roll});
    Battle_engine b(d);
    for (int s = 1; s <= 4; ++s) EXPECT_EQ(b.max_hero_hp_arr[static_cast<std::size_t>(s)], c.want) << s;
  }
}

TEST_F(BattleTest, BarSpeedAndCoolDown) {
  Battle_data d = new_game_data();
  d.heroes[2].spd_arr = {0, 30, 0, 0, 0};
  d.bonus.action_bar = 4;
  d.heroes[3].sp_atk = 9;  // cd 70, star 3: 24 x 64 frames
  d.heroes[3].star = 3;
  d.heroes[4].sp_atk = 6;  // cd 32, star 1: 24 x 30 frames
  Battle_engine b(d);
  EXPECT_DOUBLE_EQ(b.hero_bar_spd_arr[1], 1.06);  // speed 10 and the bonus 4
  EXPECT_DOUBLE_EQ(b.hero_bar_spd_arr[2], 1.10);
  EXPECT_DOUBLE_EQ(b.hero_mc_arr[2].active_bar_move_num, 1.10);
  EXPECT_EQ(b.hero_sp_max_cd_arr[3], 24 * 64);
  EXPECT_EQ(b.hero_sp_max_cd_arr[4], 720);
  for (int s = 1; s <= 4; ++s) EXPECT_EQ(b.hero_sp_cd_arr[static_cast<std::size_t>(s)], 0) << "ready at once";
}

TEST_F(BattleTest, EmptySlotsGetNothingAndTheFirstRollsComeInOrder) {
  Battle_data d = new_game_data();
  d.heroes[2].present = false;
  d.heroes[4].present = false;
  Battle_dice::log_on = true;
  Battle_engine b(d);
  // The HP-bonus percent roll, then one start fill of 1 to 120 per hero.
  ASSERT_EQ(Battle_dice::log.size(), 3u);
  EXPECT_EQ(Battle_dice::log[0].n, 100);
  EXPECT_EQ(Battle_dice::log[1].n, 120);
  EXPECT_EQ(Battle_dice::log[2].n, 120);
  EXPECT_EQ(b.max_hero_hp_arr[2], 0);
  EXPECT_FALSE(b.hero_alive(2));
  EXPECT_TRUE(b.hero_alive(3));
  EXPECT_EQ(b.hero_mc_arr[3].active_bar_process, Battle_dice::log[2].result);
}

TEST_F(BattleTest, OpeningThenSlideInThenTheBattleRuns) {
  Battle_engine b(new_game_data());
  EXPECT_FALSE(b.running());
  EXPECT_EQ(b.now_wave, 0);
  EXPECT_FALSE(b.sp_atk_active(1));
  EXPECT_FALSE(b.pause_active());
  step(b, 11);
  EXPECT_EQ(b.now_wave, 0);
  step(b);  // the transition ends on its 12th frame: the first wave comes
  EXPECT_EQ(b.now_wave, 1);
  bool hint = false;
  for (const auto& e : b.events()) hint = hint || (e.kind == Battle_event::tutorial && e.value == 8);
  EXPECT_TRUE(hint);                            // the first-battle tutorial is asked for
  EXPECT_EQ(Saved_flags::new_event_arr[8], 0);  // the screen notes it as shown, not the rules
  EXPECT_FALSE(b.pause_active());
  step(b, 31);
  EXPECT_FALSE(b.running());
  EXPECT_FALSE(b.sp_atk_active(1));
  step(b);  // 32 frames of slide-in
  EXPECT_TRUE(b.running());
  EXPECT_TRUE(b.sp_atk_open_yn && b.pause_open_yn && b.info_open_yn);
}

TEST_F(BattleTest, MonsterInfoButtonOnlyWithTheSkill) {
  auto b = running(new_game_data());
  EXPECT_FALSE(b->monster_info_yn);
  EXPECT_FALSE(b->show_monster_info());
  Battle_data d = new_game_data();
  d.heroes[3].monster_info_yn = true;
  auto c = running(d);
  EXPECT_TRUE(c->monster_info_yn);
  c->monster_hp_arr[1] = 0;  // a dead monster still has its board, with 0 HP
  ASSERT_TRUE(c->show_monster_info());
  EXPECT_EQ(c->info_arr.size(), static_cast<std::size_t>(c->random_monster_num) + 1);
  EXPECT_EQ(c->info_arr[1].hp, 0);
  step(*c, 30);
  EXPECT_FALSE(c->running());  // frozen while the overlay is open
  EXPECT_FALSE(c->pause_active());
  EXPECT_TRUE(c->close_monster_info());
  step(*c);
  EXPECT_TRUE(c->running());
}
