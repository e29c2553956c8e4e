// Rewards per kill and the victory settlement written into the game: coins,
// arms pieces, experience, skill experience, level-ups, first clear, unlocks,
// TP maximum, treasure stars and the location's bonus.
#include "support/battle_fixture.hpp"

using namespace battle_test;

namespace {
class Settle : public NewGameTest {
protected:
  // A battle of stage s of location L built from the game; no roll pending.
  std::unique_ptr<Battle_engine> make(int L, int s) {
    Stagee::now_location = L;
    auto b = std::make_unique<Battle_engine>(Battle_data::from_game(s));
    Battle_dice::forced.clear();
    Battle_dice::log.clear();
    return b;
  }
  // The settlement worked out and written into the game, as the battle
  // screen does before it saves.
  static void settle(Battle_engine& b) {
    b.count_battle_ending();
    b.settlement.apply();
  }
  void set_counts(Battle_engine& b, double exp, double sexp, double coin, double arms) {
    const Func& f = Func::Loading_func;
    b.exp_reward = f.set_value(exp);
    b.sexp_reward = f.set_value(sexp);
    b.coin_reward = f.set_value(coin);
    b.arms_reward = f.set_value(arms);
  }
  c_stage_stat& stat(int L, int s) {
    return Stagee::stage_stat_arr[static_cast<std::size_t>(L)][static_cast<std::size_t>(s)];
  }
};
}  // namespace

TEST_F(Settle, KillRewardsAndTheirStrictChances) {
  auto b = make(3, 4);  // stage level 15
  Battle_data::Hero& h = b->data.heroes[1];
  h.exp_bonus = 14;
  h.coin_chance = 4.5;
  b->data.stage.lv = 25;
  // sexp roll, coin roll 49.4 (below 49.5: a coin), arms roll 10.0 (not below 10).
  force({1000, 494, 100});
  b->get_reward(1, 1);
  EXPECT_EQ(b->exp_count(), 28);  // 25 x 1.14 is just below 28.5
  EXPECT_EQ(b->sexp_count(), 1);
  EXPECT_EQ(b->coin_count(), 1);
  EXPECT_EQ(b->arms_count(), 0);
  // A fine roll of exactly 45.0 gives no coin without a bonus.
  h.coin_chance = 0;
  force({1000, 450, 1000});
  b->get_reward(1, 1);
  EXPECT_EQ(b->coin_count(), 1);
  // Silenced: the stage level only, no extra skill-experience roll, plain chances.
  b->hero_stat_time_arr[1][5] = 10;
  h.coin_chance = 50;
  Battle_dice::log.clear();
  Battle_dice::log_on = true;
  force({449, 99});
  b->get_reward(1, 1);
  EXPECT_EQ(b->exp_count(), 28 + 28 + 25);
  EXPECT_EQ(b->sexp_count(), 3);
  EXPECT_EQ(b->coin_count(), 2);  // 44.9 is below 45
  EXPECT_EQ(b->arms_count(), 1);  // 9.9 is below 10
  EXPECT_EQ(Battle_dice::log.size(), 2u);
}

TEST_F(Settle, ExperienceSkillExperienceAndLevelUps) {
  auto b = make(1, 1);
  set_counts(*b, 10, 5, 0, 0);
  b->data.bonus.exp = 20;    // 10 -> 12
  b->data.bonus.sexp = 100;  // 5 -> 7 (6.5 rounded up)
  b->hero_hp_arr[2] = 0;     // a fallen hero still levels, without a mark
  const int coins = Shop::coins();
  force({100, 100, 1, 100});  // no extra coin, no extra arms, x 1.3, no treasure
  settle(*b);
  EXPECT_EQ(b->settlement.exp_gain, 12);
  EXPECT_EQ(b->settlement.sexp_gain, 7);
  for (int s = 1; s <= 4; ++s) {
    const c_hero& h = Hero::team_arr[static_cast<std::size_t>(s)];
    EXPECT_EQ(plain(h.lv), 2) << s;  // 12 experience: level 2 (5) with 7 left
    EXPECT_EQ(plain(h.expp), 7) << s;
    EXPECT_EQ(plain(h.sexp), 7) << s;
  }
  int marks = 0;
  for (const auto& e : b->events()) marks += e.kind == Battle_event::level_up && e.who != 2;
  EXPECT_EQ(marks, 3);
  for (const auto& e : b->events()) EXPECT_FALSE(e.kind == Battle_event::level_up && e.who == 2);
  EXPECT_EQ(Shop::coins(), coins);  // no coin collected: the balance is untouched
  EXPECT_EQ(b->settlement.coin_gain, 0);
  // It runs once.
  settle(*b);
  EXPECT_EQ(plain(Hero::team_arr[1].expp), 7);
}

TEST_F(Settle, SkillExperienceTimesOnePointThreeRoundsHalfUp) {
  for (auto [in, out] : {std::pair{5, 7}, std::pair{4, 5}, std::pair{15, 20}}) {
    new_game();
    auto b = make(1, 1);
    set_counts(*b, 0, in, 0, 0);
    b->data.bonus.sexp = 50;
    force({100, 100, 50, 100});
    settle(*b);
    EXPECT_EQ(b->settlement.sexp_gain, out) << in;
  }
}

TEST_F(Settle, CoinsAndArmsPieces) {
  auto b = make(1, 1);  // stage level 1
  set_counts(*b, 0, 0, 3, 0);
  b->data.bonus.coin = 10;
  b->data.bonus.eq = 10;
  const int coins = Shop::coins();
  const std::size_t weapons = Weapon::weapon_arr.size(), armors = Armor::armor_arr.size();
  // Extra coin (10 <= 10), extra arms (1): one piece: armor, level roll 3
  // (level 1 - 5 + 3 raised to 1), row 9; then the skill-experience roll.
  Battle_dice::log_on = true;
  force({10, 1, 2, 3, 9, 100, 100});
  settle(*b);
  EXPECT_EQ(Shop::coins(), coins + 4);
  EXPECT_EQ(Weapon::weapon_arr.size(), weapons);
  ASSERT_EQ(Armor::armor_arr.size(), armors + 1);
  EXPECT_EQ(Armor::armor_arr.back().idd, 9);
  EXPECT_EQ(Armor::armor_arr.back().lv, 1);
  EXPECT_TRUE(Armor::armor_new_yn);
  // The order of the settlement's draws.
  const int want[] = {100, 100, 2, 10, 9, 100, 100};
  ASSERT_GE(Battle_dice::log.size(), 7u);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(Battle_dice::log[static_cast<std::size_t>(i)].n, want[i]) << i;
  // A weapon piece of a level-1 stage is level 1 to 6.
  new_game();
  auto c = make(1, 1);
  set_counts(*c, 0, 0, 0, 1);
  force({100, 100, 1, 10, 24, 100, 100});
  settle(*c);
  EXPECT_EQ(Weapon::weapon_arr.back().idd, 24);
  EXPECT_EQ(Weapon::weapon_arr.back().lv, 6);
}

TEST_F(Settle, FirstClearUnlocksAndTpMaximum) {
  struct Case {
    int L, s;
    int opened_L, opened_s;
    int tp_gain;
  };
  for (const Case c : {Case{1, 1, 1, 2, 0}, Case{4, 7, 5, 1, 15}, Case{10, 8, 0, 0, 15}}) {
    new_game();
    auto b = make(c.L, c.s);
    const int tp = Stagee::tp_max();
    force({100, 100, 100, 100});  // nothing extra, no treasure
    settle(*b);
    EXPECT_TRUE(stat(c.L, c.s).pass_yn);
    EXPECT_EQ(Stagee::tp_max(), tp + c.tp_gain) << c.L << "-" << c.s;
    EXPECT_EQ(b->settlement.opened_location, c.opened_L);
    EXPECT_EQ(b->settlement.opened_stage, c.opened_s);
    if (c.opened_L) { EXPECT_TRUE(stat(c.opened_L, c.opened_s).app_yn); }
    // A won replay changes neither the unlocks nor the TP maximum.
    auto again = make(c.L, c.s);
    if (c.opened_L) stat(c.opened_L, c.opened_s).app_yn = false;
    force({100, 100, 100, 100});
    settle(*again);
    EXPECT_FALSE(again->settlement.first_clear);
    EXPECT_EQ(Stagee::tp_max(), tp + c.tp_gain);
    if (c.opened_L) { EXPECT_FALSE(stat(c.opened_L, c.opened_s).app_yn); }
  }
}

TEST_F(Settle, AStatusTableShorterThanTheLocationOpensNothingBeyondIt) {
  Stagee::stage_stat_arr[1].resize(2);  // damaged: only stage 1 is held
  auto b = make(1, 1);
  force({100, 100, 100, 100});
  settle(*b);
  EXPECT_TRUE(stat(1, 1).pass_yn);
  EXPECT_EQ(b->settlement.opened_location, 0);
  EXPECT_EQ(Stagee::stage_stat_arr[1].size(), 2u);
}

TEST_F(Settle, TreasureStarsAndTheLocationBonus) {
  // One star in location 1: perfect degree 7, coin bonus 7.
  auto b = make(1, 1);
  force({100, 100, 100, 35, 50});
  settle(*b);
  EXPECT_EQ(b->treasure_type, 1);
  EXPECT_EQ(stat(1, 1).get_item_type, 1);
  EXPECT_EQ(plain(Stagee::stage_item_effect_coin), 7);
  // A stage at two stars: a found treasure always makes it three.
  stat(1, 2).get_item_type = 2;
  auto c = make(1, 2);
  force({100, 100, 100, 1, 51});
  settle(*c);
  EXPECT_EQ(c->treasure_type, 3);
  EXPECT_EQ(plain(Stagee::stage_item_effect_coin), 27);  // 4 of 15 stars: degree 27
  // A stage at three stars draws no treasure roll.
  auto d = make(1, 2);
  Battle_dice::log_on = true;
  force({100, 100, 100});
  settle(*d);
  EXPECT_EQ(d->treasure_type, 0);
  EXPECT_EQ(Battle_dice::log.size(), 3u);
  // Location 5, seven stages: 6 stars give degree 29 and bonus 14, not 15.
  new_game();
  for (int s = 1; s <= 5; ++s) stat(5, s).get_item_type = 1;
  auto e = make(5, 6);
  force({100, 100, 100, 1, 1});
  settle(*e);
  EXPECT_EQ(plain(Stagee::stage_item_effect_eq), 14);
}

TEST_F(Settle, TheBattleWorksOutTheSettlementWithoutTouchingTheGameAndItIsAppliedOnce) {
  struct Game {
    std::vector<c_hero> team, working;
    std::vector<std::vector<c_stage_stat>> stats;
    int coins, tp_max;
    std::size_t weapons, armors;
    double coin_bonus;
    bool operator==(const Game&) const = default;
  };
  auto game = [] {
    return Game{
        Hero::team_arr,   Hero::temp_hero_arr,       Stagee::stage_stat_arr,  Shop::coins(),
        Stagee::tp_max(), Weapon::weapon_arr.size(), Armor::armor_arr.size(), plain(Stagee::stage_item_effect_coin)};
  };
  // The last stage of location 1: coins, two pieces, a level-up, the first
  // clear with its unlock and TP, and a treasure star.
  auto b = make(1, Stagee::stage_count_arr[1]);
  set_counts(*b, 50, 5, 3, 2);
  force({100, 100, 1, 3, 2, 2, 3, 3, 100, 1, 1});
  const Game before = game();
  b->count_battle_ending();
  ASSERT_TRUE(b->settlement.done);
  EXPECT_EQ(game(), before) << "the rules changed the game before the screen applied the settlement";
  EXPECT_EQ(b->settlement.pieces.size(), 2u);
  EXPECT_TRUE(b->settlement.first_clear);
  EXPECT_GT(b->settlement.treasure_type, 0);

  b->settlement.apply();
  const Game after = game();
  EXPECT_EQ(after.coins, before.coins + 3);
  EXPECT_EQ(after.weapons + after.armors, before.weapons + before.armors + 2);
  EXPECT_EQ(after.tp_max, before.tp_max + 15);
  EXPECT_EQ(after.tp_max, b->settlement.max_tp_after);
  EXPECT_EQ(after.coin_bonus, b->settlement.treasure_bonus);
  EXPECT_GT(plain(Hero::team_arr[1].lv), 1);
  EXPECT_TRUE(stat(1, Stagee::stage_count_arr[1]).pass_yn);
  EXPECT_TRUE(stat(2, 1).app_yn);
  b->settlement.apply();  // a second apply writes nothing
  EXPECT_EQ(game(), after);
}
