// Monster waves: counts, levels by band, stats, race factors, attribute
// attacks, the boss wave and the order of the wave's draws.
#include "support/battle_fixture.hpp"

using namespace battle_test;

namespace {
class Waves : public BattleTest {
protected:
  // A battle of a one-candidate stage; the wave's rolls are lined up before
  // the opening ends.
  std::unique_ptr<Battle_engine> make(int stage_lv, int waves, int candidate, int race,
                                      std::initializer_list<int> rolls) {
    Battle_data d = new_game_data();
    d.stage.lv = stage_lv;
    d.stage.wave_num = waves;
    d.stage.monster_arr = {0, candidate};
    d.stage.boss_arr = {0, candidate};
    d.monster_rows[static_cast<std::size_t>(candidate)].race = race;
    auto b = std::make_unique<Battle_engine>(d);
    Battle_dice::forced.clear();
    force(rolls);
    Battle_dice::log.clear();
    Battle_dice::log_on = true;
    step(*b, 12);
    return b;
  }
};
}  // namespace

TEST_F(Waves, NormalMonsterOfLevelOneAndRaceFour) {
  // Two monsters (1 + roll 1); each: candidate 1, level 1 - 1 + 1, no attribute attack.
  auto b = make(1, 3, 15, 4, {1, 1, 1, 100, 1, 1, 100});
  ASSERT_EQ(b->random_monster_num, 2);
  EXPECT_FALSE(b->boss_yn);
  EXPECT_EQ(b->monster_lv_arr[1], 1);
  EXPECT_EQ(b->max_monster_hp_arr[1], 44);
  EXPECT_EQ(b->monster_hp_arr[1], 44);
  EXPECT_EQ(b->monster_atk_arr[1], 8);
  EXPECT_EQ(b->monster_def_arr[1], 8);
  EXPECT_EQ(b->monster_spd_arr[1], 7);
  EXPECT_DOUBLE_EQ(b->monster_bar_spd_arr[1], 1.014);
  EXPECT_EQ(b->monster_att_atk_arr[1], 0);
  // The draws: count, then per slot id, level, attribute; then the start fills.
  const int want[] = {2, 1, 2, 100, 1, 2, 100, 120, 120};
  ASSERT_EQ(Battle_dice::log.size(), 9u);
  for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(Battle_dice::log[i].n, want[i]) << i;
}

TEST_F(Waves, BossOfLevelElevenAndItsAttributeAttack) {
  // One wave only: the boss wave. Level 10 + roll of 1; p 100 -> 60 + roll of 40.
  auto b = make(10, 1, 7, 1, {1, 100, 40});
  ASSERT_EQ(b->random_monster_num, 1);
  EXPECT_TRUE(b->boss_yn);
  EXPECT_EQ(b->monster_lv_arr[1], 11);
  EXPECT_EQ(b->max_monster_hp_arr[1], 325);
  EXPECT_EQ(b->monster_atk_arr[1], 23);
  EXPECT_EQ(b->monster_spd_arr[1], 23);
  EXPECT_DOUBLE_EQ(b->monster_bar_spd_arr[1], 1.023);
  EXPECT_EQ(b->monster_att_atk_arr[1], 100);
}

TEST_F(Waves, RaceFactorsRoundTheFloatingPointProduct) {
  auto b = make(4, 3, 1, 6, {1, 1, 2, 100});
  // Level 4 - 1 + 2 = 5: defence 11 x 0.75 = 8.25 -> 8, attack 11 x 1.1 = 12.1 -> 12.
  EXPECT_EQ(b->monster_def_arr[1], 8);
  EXPECT_EQ(b->monster_atk_arr[1], 12);
  // Race 7 turns an attack of 50 into 57: the product lies just below 57.5.
  auto c = make(44, 3, 1, 7, {1, 1, 1, 100});
  EXPECT_EQ(c->monster_lv_arr[1], 44);
  EXPECT_EQ(c->monster_atk_arr[1], 57);
  EXPECT_EQ(c->max_monster_hp_arr[1], 635);  // 470 x 1.35 = 634.5
}

TEST_F(Waves, LevelBandsByStageLevel) {
  struct Case {
    int lv;
    int normal_k;
    int boss_k;
  };
  for (const Case c :
       {Case{10, 2, 1}, Case{11, 3, 2}, Case{30, 3, 2}, Case{31, 4, 3}, Case{51, 5, 4}, Case{71, 6, 5}}) {
    auto b = make(c.lv, 3, 1, 1, {1, 1, 99});
    ASSERT_GE(Battle_dice::log.size(), 3u);
    EXPECT_EQ(Battle_dice::log[2].n, c.normal_k) << c.lv;
    EXPECT_EQ(b->monster_lv_arr[1], c.lv - 1 + std::min(99, c.normal_k));
    auto boss = make(c.lv, 1, 1, 1, {99});
    EXPECT_EQ(Battle_dice::log[0].n, c.boss_k) << c.lv;
    EXPECT_EQ(boss->monster_lv_arr[1], c.lv + c.boss_k);
  }
}

TEST_F(Waves, AttributeAttackBands) {
  struct Case {
    int p;
    int r;
    int want;
  };
  for (const Case c : {Case{5, 5, 10}, Case{6, 1, 16}, Case{75, 10, 35}, Case{95, 15, 50}, Case{96, 20, 65}}) {
    auto b = make(1, 3, 1, 1, {1, 1, 1, 20, c.p, c.r});
    EXPECT_EQ(b->monster_att_atk_arr[1], c.want) << c.p;
  }
  for (const Case c : {Case{25, 20, 60}, Case{26, 1, 51}, Case{76, 1, 61}}) {
    auto b = make(1, 1, 1, 1, {1, c.p, c.r});
    EXPECT_EQ(b->monster_att_atk_arr[1], c.want) << c.p;
  }
}

TEST_F(Waves, ThreeWavesTheLastOneTheBoss) {
  Battle_data d = new_game_data();
  d.heroes[1].atk_arr = {0, 200, 0, 0, 0};  // quick kills
  Battle_engine b(d);
  std::vector<int> walker, boss;
  for (int i = 0; i < 24 * 120 && !b.victory_yn(); ++i) {
    step(b);
    for (const auto& e : b.take_events()) {
      if (e.kind == Battle_event::wave_walker) walker.push_back(e.value);
      if (e.kind == Battle_event::wave_start) boss.push_back(b.boss_yn);
    }
  }
  EXPECT_EQ(walker, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(boss, (std::vector<int>{0, 0, 1}));
  EXPECT_TRUE(b.victory_yn());
}
