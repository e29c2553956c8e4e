// Action bars, the queue and turn resolution: admission, strike frames,
// weighted targets, poison and heals after an action, second actions, time
// power and a paralysed hero at the head of the queue.
#include "support/battle_fixture.hpp"

using namespace battle_test;

namespace {
// Helpers shared by the turn tests: a one-hero battle, which keeps the list of forced rolls short,
// and a search through the events. Events and the queue number all fighters in one row: heroes are
// 1 to 4 and the monster in slot m is m + 4, so the first monster appears as 5.
class Turns : public BattleTest {
protected:
  // With slots 2 to 4 absent, set-up draws only the HP-bonus roll and one start fill, and hero 1
  // is the only hero a monster can strike.
  static Battle_data solo() {
    Battle_data d = new_game_data();
    for (std::size_t s = 2; s <= 4; ++s) d.heroes[s].present = false;
    return d;
  }
  // The scan goes forward and keeps overwriting v, so the latest match wins. A result of -1 means
  // no such event, which keeps it apart from an event whose value is 0.
  static int last(const Battle_engine& b, Battle_event::Kind k, int who, int extra) {
    int v = -1;
    for (const auto& e : b.events())
      if (e.kind == k && e.who == who && e.extra == extra) v = e.value;
    return v;
  }
};
}  // namespace

TEST_F(Turns, ABarIsAdmittedOnTheFrameItReachesFull) {
  force({100, 1});  // no HP bonus; start fill 1
  Battle_engine b(solo());
  step_until(b, [&] { return b.running(); });
  step(b);  // the battle starts the stopped bar
  ASSERT_TRUE(b.hero_mc_arr[1].active_bar_run_yn);
  int gains = 0;
  while (!b.hero_active_yn_arr[1]) {
    step(b);
    ++gains;
  }
  // The bar starts at 1 and gains 1.02 a frame: 146 gains give 149.92, still short of 150, and the
  // 147th gives 150.94.
  EXPECT_EQ(gains, 147);
  // What goes past 150 stays in the bar on admission; it is not cut back to the full mark.
  EXPECT_NEAR(b.hero_mc_arr[1].active_bar_process, 150.94, 1e-9);
}

TEST_F(Turns, StrikeFramesOfHeroesAndMonsters) {
  Battle_actor h(Battle_actor::hero), m(Battle_actor::monster);
  h.go_on_yn = m.go_on_yn = true;
  h.attacking_yn = m.attacking_yn = true;
  int hs = 0, ms = 0, hb = 0, mb = 0;
  for (int f = 1; f <= 20; ++f) {
    h.frame();
    m.frame();
    // hs and ms keep the first frame on which the strike flag is up, hb and mb the first frame on
    // which it is down again. Zero stands for "not seen yet", which works because f starts at 1.
    if (!hs && h.end_attacking_yn) hs = f;
    if (!ms && m.end_attacking_yn) ms = f;
    if (hs && !hb && !h.end_attacking_yn) hb = f;
    if (ms && !mb && !m.end_attacking_yn) mb = f;
  }
  EXPECT_EQ(hs, 6);
  // A hero's flag rises on frame 6 and falls on frame 12; a monster's rises on frame 6 too but
  // falls on frame 11.
  EXPECT_EQ(hb - hs, 6);
  EXPECT_EQ(ms, 6);
  EXPECT_EQ(mb - ms, 5);
  // Paralysed, a hero neither fills nor steps.
  Battle_actor p(Battle_actor::hero);
  // Everything that would let the actor fill its bar or swing is switched on, so the paralysis
  // alone must hold it still.
  p.go_on_yn = p.attacking_yn = p.active_bar_run_yn = p.paralysis_yn = true;
  for (int f = 0; f < 30; ++f) p.frame();
  EXPECT_FALSE(p.end_attacking_yn);
  EXPECT_EQ(p.active_bar_process, 0);
}

TEST_F(Turns, WeightedTargets) {
  auto b = running(new_game_data());
  set_wave(*b, {{1, 1, 50, 5, 5, 5, 0}, {1, 1, 50, 5, 5, 5, 0}, {1, 1, 50, 5, 5, 5, 0}});
  // The weights by slot are 2, 3 and 2, so rolls 1 and 2 pick slot 1, rolls 3 to 5 slot 2, and
  // rolls 6 and 7 slot 3. Index 0 is a filler, as rolls start at 1.
  const int want[] = {0, 1, 1, 2, 2, 2, 3, 3};
  for (int r = 1; r <= 7; ++r) {
    force({r});
    EXPECT_EQ(b->get_target(1), want[r]) << r;
  }
  b->monster_hp_arr[1] = 0;  // weights follow the wave's size: 3 in 5 for slot 2
  // Without slot 1 the ranges close up: rolls 1 to 3 pick slot 2, and 4 and 5 slot 3. With the old
  // ranges a 3 would also give slot 2, so the die's size of 5 is checked below as well.
  force({3});
  EXPECT_EQ(b->get_target(1), 2);
  EXPECT_EQ(Battle_dice::log.size(), 0u);
  Battle_dice::log_on = true;
  force({4});
  b->get_target(1);
  EXPECT_EQ(Battle_dice::log.back().n, 5);
  // Heroes by row: two in front (4 each), one middle (3), one back (2): 13.
  b->data.heroes[1].formation = 1;
  b->data.heroes[2].formation = 1;
  b->data.heroes[4].formation = 3;
  // In slot order the heroes cover rolls 1 to 4, 5 to 8, 9 to 11 and 12 to 13. So 13 is the last
  // roll of slot 4, and 5 the first of slot 2.
  force({13});
  EXPECT_EQ(b->get_target(2), 4);
  EXPECT_EQ(Battle_dice::log.back().n, 13);
  force({5});
  EXPECT_EQ(b->get_target(2), 2);
}

TEST_F(Turns, PoisonAfterTheHerosOwnActionNeverKills) {
  Battle_data d = solo();
  d.heroes[1].hp_arr = {0, 250, 0, 0, 0};
  auto b = running(d);
  // A duration far longer than the test, so the poison can't run out between the actions below.
  b->hero_stat_time_arr[1][2] = 1e6;
  ASSERT_GT(step_until(*b, [&] { return b->hold_on(Battle_engine::hold_after_action); }), 0);
  // HP is read only once the wait after the action has begun, because a monster may have struck
  // the hero earlier.
  const double hp = b->hero_hp_arr[1];
  step(*b, 5);  // 200 ms
  EXPECT_EQ(b->hero_hp_arr[1], hp - 13);
  EXPECT_EQ(last(*b, Battle_event::damage, 1, 2), 13);
  EXPECT_TRUE(b->running());
  // Poison stops at 1 HP, and the number shown is the HP really lost: 5 HP loses 4, and 1 HP loses
  // 0. The event still comes with value 0 in the last case; otherwise the search would find the 4
  // of the case before.
  for (auto [hp_now, loss] : {std::pair{5.0, 4}, std::pair{1.0, 0}}) {
    ASSERT_GT(step_until(*b, [&] { return b->hold_on(Battle_engine::hold_after_action); }), 0);
    b->hero_hp_arr[1] = hp_now;
    step(*b, 5);
    EXPECT_EQ(b->hero_hp_arr[1], 1);
    EXPECT_EQ(last(*b, Battle_event::damage, 1, 2), loss);
    b->hero_hp_arr[1] = b->max_hero_hp_arr[1];  // keep the hero standing for the next case
  }
}

TEST_F(Turns, HealsAreRoundedUpAndCappedAtTheMaximum) {
  Battle_data d = solo();
  d.heroes[1].self_heal_arr[1] = 2.1;
  auto b = running(d);
  ASSERT_GT(step_until(*b, [&] { return b->hold_on(Battle_engine::hold_after_action); }), 0);
  // The heal is worked out when the wait begins (2.1 becomes 3) but reaches the HP only when the
  // wait ends, so the HP can still be set in between.
  EXPECT_EQ(b->heal_hp_arr[1], 3);
  b->hero_hp_arr[1] = b->max_hero_hp_arr[1] - 2;
  step(*b, 5);
  EXPECT_EQ(b->hero_hp_arr[1], b->max_hero_hp_arr[1]);
  // Only 2 of the 3 points fit under the maximum, and the event shows those 2. A special's heal
  // differs: it shows its whole amount even on a hero at full HP.
  EXPECT_EQ(last(*b, Battle_event::damage, 1, 1), 2);
}

TEST_F(Turns, SecondActionOnceAndTimePower) {
  Battle_data d = solo();
  // At 100 both chances always succeed, so the test needs no forced rolls.
  d.heroes[1].twice_active = 100;
  d.heroes[1].time_power = 100;
  d.heroes[1].skill_arr = {{228, 28, 1}, {233, 33, 1}};
  auto b = running(d);
  ASSERT_GT(step_until(*b, [&] { return b->twice_active_yn; }), 0);
  EXPECT_EQ(b->active_order_arr.front(), 1);
  // Time power leaves the bar at 75, half of the 150 it needs, while the hero still heads the
  // queue for its second action.
  EXPECT_EQ(b->hero_mc_arr[1].active_bar_process, 75);
  // The second action follows, ends the state and rolls for no third.
  ASSERT_GT(step_until(*b, [&] { return !b->twice_active_yn; }), 0);
  // Hero 1 must have left the queue unless its bar has already filled again, in which case the
  // entry belongs to a new, regular admission.
  EXPECT_TRUE(std::find(b->active_order_arr.begin(), b->active_order_arr.end(), 1) == b->active_order_arr.end() ||
              b->hero_active_yn_arr[1]);
  int grants = 0;
  for (const auto& e : b->events()) grants += e.kind == Battle_event::skill_name && e.value == 228;
  // With a chance of 100, a roll after the second action would have granted a third and announced
  // skill 228 again.
  EXPECT_EQ(grants, 1);
}

TEST_F(Turns, AParalysedHeroAtTheHeadLetsTheNextActAndKeepsItsPlace) {
  auto b = running(new_game_data());
  // The queue is overwritten below, so the test first waits for a moment with no turn in progress
  // and nobody queued.
  ASSERT_GT(step_until(*b, [&] { return !b->battle_active_yn && b->active_order_arr.empty(); }), 0);
  ASSERT_TRUE(b->pause_active());
  for (int s : {1, 2}) {
    // The flag and the stopped bar must agree with the hand-written queue, as if both heroes had
    // been admitted by filling their bars.
    b->hero_active_yn_arr[static_cast<std::size_t>(s)] = true;
    b->hero_mc_arr[static_cast<std::size_t>(s)].active_bar_run_yn = false;
  }
  b->active_order_arr = {1, 2};
  // The remaining time and the actor's flag are set together: the time counts down to the end of
  // the paralysis, while the flag is what stops the actor.
  b->hero_stat_time_arr[1][3] = 720;
  b->hero_mc_arr[1].paralysis_yn = true;
  b->pause_choose(1);
  step(*b);  // the pause closes
  step(*b);
  ASSERT_TRUE(b->battle_active_yn);
  // Hero 1 isn't dropped: hero 2 moves ahead of it, and hero 1 stays next in line.
  EXPECT_EQ(b->active_order_arr, (std::vector<int>{2, 1}));
  EXPECT_TRUE(b->hero_mc_arr[2].attacking_yn);
  // Once its paralysis ends, hero 1 acts from its kept place.
  ASSERT_GT(step_until(*b, [&] { return b->hero_stat_time_arr[1][3] == 0; }), 0);
  EXPECT_FALSE(b->hero_mc_arr[1].paralysis_yn);
  ASSERT_GT(step_until(*b, [&] { return !b->hero_active_yn_arr[1]; }), 0);
}

namespace {
// A battle of the solo hero against one monster of row 1 that the test
// makes strike: the hero's bar stands still, the monster's fills at once.
class MonsterStrike : public Turns {
protected:
  std::unique_ptr<Battle_engine> facing(int atk_type, int stat_atk) {
    Battle_data d = solo();
    // The row has to be changed before the battle is built from the data.
    d.monster_rows[1] = {atk_type, stat_atk, 3, 1};
    auto b = running(d);
    set_wave(*b, {{1, 1, 500, 10, 10, 10, 0}});
    b->hero_mc_arr[1].active_bar_move_num = 0;
    b->hero_mc_arr[1].active_bar_process = 0;
    b->monster_mc_arr[1].active_bar_process = 150;
    b->monster_mc_arr[1].active_bar_run_yn = true;
    b->monster_mc_arr[1].go_on_yn = true;
    // Events from the opening are dropped, so the searches below see only what the strike causes.
    b->take_events();
    return b;
  }
  // Frames until the monster's action has been resolved.
  void strike(Battle_engine& b) {
    // The monster's action_bar event marks its action as resolved. An ASSERT leaves only this
    // helper, so after a timeout the calling test still runs its own checks.
    ASSERT_GT(step_until(
                  b,
                  [&] {
                    for (const auto& e : b.events())
                      if (e.kind == Battle_event::action_bar && e.who == 5) return true;
                    return false;
                  },
                  60),
              0);
  }
  // A negative extra matches events with any extra.
  static bool has(const Battle_engine& b, Battle_event::Kind k, int who, int value, int extra = -1) {
    for (const auto& e : b.events())
      if (e.kind == k && e.who == who && e.value == value && (extra < 0 || e.extra == extra)) return true;
    return false;
  }
};
}  // namespace

TEST_F(MonsterStrike, AStatusLandsPastTheResistanceAndBlocksACounterWhenItParalysesOrSilences) {
  struct Case {
    int stat;
    double resi, bonus;
    int second_roll;
    bool lands, counter;
  };
  // Resistance and team bonus add up, and a status lands only on a roll above the sum: with 10 +
  // 5, a 15 is resisted and a 16 lands. A resistance of 100 can't be beaten, even by a 100.
  for (const Case c :
       {Case{1, 10, 5, 15, false, true}, Case{1, 10, 5, 16, true, true}, Case{4, 100, 0, 100, false, true},
        Case{3, 0, 0, 1, true, false}, Case{5, 0, 0, 50, true, false}}) {
    SCOPED_TRACE(c.stat * 1000 + c.second_roll);
    Battle_dice::reset_hooks();
    auto b = facing(1, c.stat);
    b->data.heroes[1].resi_stat_arr[static_cast<std::size_t>(c.stat)] = c.resi;
    b->data.bonus.stat_resi = c.bonus;
    b->data.heroes[1].counter_atk = 50;
    // Target, hit, no injure debuff, no injure none, plain variance, the
    // status try, its landing roll, the counter roll.
    force({1, 1, 1000, 1000, 2, 15, c.second_roll, 1});
    strike(*b);
    EXPECT_TRUE(has(*b, Battle_event::monster_label, 5, 3, c.stat));  // tried: the label shows either way
    const double t = b->hero_stat_time_arr[1][static_cast<std::size_t>(c.stat)];
    // Durations are in frames at 24 a second: paralysis lasts 30 seconds, the other statuses tried
    // here 60.
    EXPECT_EQ(t, c.lands ? (c.stat == 3 ? 720 : 24 * 60) : 0);
    EXPECT_EQ(has(*b, Battle_event::stat_icon_add, 1, 0), c.lands);
    EXPECT_EQ(b->hero_mc_arr[1].paralysis_yn, c.lands && c.stat == 3);
    EXPECT_EQ(b->hero_skill_seal_yn_arr[1], c.lands && c.stat == 5);
    // A counter puts the hero in front of the queue against the monster.
    EXPECT_EQ(b->counter_atk_yn, c.counter);
    if (c.counter) {
      EXPECT_EQ(b->active_order_arr.front(), 1);
      EXPECT_EQ(b->counter_target_arr.front(), 1);
    }
  }
}

TEST_F(MonsterStrike, NoStatusTryAboveFifteen) {
  auto b = facing(1, 2);
  // A 15 is still a try, a 16 is not. Then even the label is missing, unlike a resisted try, which
  // shows it.
  force({1, 1, 1000, 1000, 2, 16});
  strike(*b);
  EXPECT_FALSE(has(*b, Battle_event::monster_label, 5, 3));
  EXPECT_EQ(b->hero_stat_time_arr[1][2], 0);
}

TEST_F(MonsterStrike, UndeadRescuesALethalHitUnlessSilencedAndAFallLosesAfterASecond) {
  for (bool silenced : {false, true}) {
    SCOPED_TRACE(silenced);
    Battle_dice::reset_hooks();
    auto b = facing(1, 0);
    // An odd maximum shows the rounding: half of 251 is 125.5, and the rescue gives 126.
    b->max_hero_hp_arr[1] = 251;
    b->hero_hp_arr[1] = 1;
    b->data.heroes[1].undead = 100;
    b->data.heroes[1].skill_arr = {{211, 24, 0}};
    // The remaining time of status 5 is enough to switch the hero's skills off, which also removes
    // the two injure rolls from the sequence.
    if (silenced) b->hero_stat_time_arr[1][5] = 1000;
    // Target, hit, then (not silenced) no injure debuff, no injure none;
    // the variance; the undead roll.
    if (silenced)
      force({1, 1, 2});
    else
      force({1, 1, 1000, 1000, 2, 1000});
    strike(*b);
    if (!silenced) {
      EXPECT_EQ(b->hero_hp_arr[1], 126);                     // round(251 / 2)
      EXPECT_TRUE(has(*b, Battle_event::damage, 1, 1, 10));  // the number shows the damage taken
      EXPECT_TRUE(has(*b, Battle_event::skill_name, 1, 211));
      EXPECT_FALSE(b->all_die_yn);
      continue;
    }
    EXPECT_EQ(b->hero_hp_arr[1], 0);
    EXPECT_TRUE(has(*b, Battle_event::death, 1, 0));
    EXPECT_TRUE(b->all_die_yn);
    EXPECT_TRUE(b->hold_on(Battle_engine::hold_heroes_wiped));
    const int fell = b->frame_no();
    ASSERT_GT(step_until(
                  *b, [&] { return b->defeat_yn(); }, 100),
              0);
    EXPECT_EQ(b->frame_no() - fell, 24);  // 1000 ms
  }
}

TEST_F(MonsterStrike, AnAttackOnAllStrikesEveryStandingHeroSixtyTimesInAHundred) {
  for (int roll : {60, 61}) {
    SCOPED_TRACE(roll);
    Battle_dice::reset_hooks();
    Battle_data d = new_game_data();
    d.monster_rows[1] = {2, 0, 3, 1};
    auto b = running(d);
    set_wave(*b, {{1, 1, 500, 10, 10, 10, 0}});
    for (int s = 1; s <= 4; ++s) {
      b->hero_mc_arr[static_cast<std::size_t>(s)].active_bar_move_num = 0;
      b->hero_mc_arr[static_cast<std::size_t>(s)].active_bar_process = 0;
    }
    b->hero_hp_arr[3] = 0;  // fallen: skipped
    b->monster_mc_arr[1].active_bar_process = 150;
    b->monster_mc_arr[1].active_bar_run_yn = b->monster_mc_arr[1].go_on_yn = true;
    b->take_events();
    // The first roll decides: up to 60 strikes all, with no target roll and then four rolls for
    // each of the three standing heroes. A 61 falls back to one target, so a target roll comes
    // before the four.
    if (roll == 60)
      force({60, 1, 1000, 1000, 2, 1, 1000, 1000, 2, 1, 1000, 1000, 2});
    else
      force({61, 1, 1, 1000, 1000, 2});
    strike(*b);
    int struck = 0;
    for (const auto& e : b->events()) struck += e.kind == Battle_event::damage && e.who <= 4;
    EXPECT_EQ(struck, roll == 60 ? 3 : 1);
    EXPECT_EQ(has(*b, Battle_event::monster_label, 5, 2, 0), roll == 60);
    EXPECT_EQ(b->hero_hp_arr[3], 0);
  }
}

TEST_F(MonsterStrike, CountersFollowOneAnotherWhileTheirMonsterStands) {
  for (double monster_hp : {500.0, 1.0}) {
    SCOPED_TRACE(monster_hp);
    Battle_dice::reset_hooks();
    Battle_data d = new_game_data();
    d.heroes[3].present = d.heroes[4].present = false;
    d.monster_rows[1] = {2, 0, 3, 1};
    for (std::size_t s : {1u, 2u}) d.heroes[s].counter_atk = 100;
    auto b = running(d);
    // The second monster keeps the wave alive when the first dies at 1 HP, and its bar is stopped
    // below so that it never acts.
    set_wave(*b, {{1, 1, monster_hp, 10, 10, 10, 0}, {1, 1, 500, 10, 10, 10, 0}});
    for (int s = 1; s <= 2; ++s) {
      b->hero_mc_arr[static_cast<std::size_t>(s)].active_bar_move_num = 0;
      b->hero_mc_arr[static_cast<std::size_t>(s)].active_bar_process = 0;
    }
    b->monster_mc_arr[1].active_bar_process = 150;
    b->monster_mc_arr[1].active_bar_run_yn = b->monster_mc_arr[1].go_on_yn = true;
    b->monster_mc_arr[2].active_bar_move_num = 0;
    b->take_events();
    // On all: each hero hit, no reductions, plain variance, its counter.
    force({60, 1, 1000, 1000, 2, 1, 1, 1000, 1000, 2, 1});
    strike(*b);
    ASSERT_EQ(b->counter_hero_arr, (std::vector<int>{1, 2}));
    EXPECT_TRUE(b->counter_atk_yn);
    EXPECT_EQ(b->active_order_arr.front(), 1);
    // Each counter: a sure hit, no critical, plain variance.
    force({1, 1000, 1000, 2, 1, 1000, 1000, 2});
    ASSERT_GT(step_until(
                  *b, [&] { return !b->counter_atk_yn && !b->battle_active_yn; }, 200),
              0);
    int struck_1 = 0, struck_2 = 0;
    for (const auto& e : b->events()) {
      struck_1 += e.kind == Battle_event::damage && e.who == 5;
      struck_2 += e.kind == Battle_event::damage && e.who == 6;
    }
    EXPECT_EQ(struck_1, monster_hp > 1 ? 2 : 1);  // a dead monster draws no further counter
    // A counter whose monster has died is dropped, not turned on another monster.
    EXPECT_EQ(struck_2, 0);
    EXPECT_TRUE(b->counter_hero_arr.empty());
    EXPECT_TRUE(b->active_order_arr.empty());  // counters leave no entry behind
    for (int s = 1; s <= 2; ++s) {
      EXPECT_FALSE(b->hero_active_yn_arr[static_cast<std::size_t>(s)]);
      EXPECT_EQ(b->hero_mc_arr[static_cast<std::size_t>(s)].active_bar_process, 0);  // bars untouched
    }
  }
}

namespace {
// The solo hero strikes one monster whose bar stands still.
class HeroStrike : public Turns {
protected:
  std::unique_ptr<Battle_engine> striking(double hero_spd, double monster_spd) {
    auto b = running(solo());
    set_wave(*b, {{1, 1, 500, 10, 10, monster_spd, 0}});
    b->monster_mc_arr[1].active_bar_move_num = 0;
    b->hero_spd_arr[1] = hero_spd;
    b->hero_mc_arr[1].active_bar_process = 150;
    b->hero_mc_arr[1].active_bar_run_yn = true;
    b->take_events();
    return b;
  }
  bool hits(Battle_engine& b, int fine_roll) {
    // Target, the hit roll, no critical, plain variance.
    force({1, fine_roll, 1000, 1000, 2});
    // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that returns
    // a value.
    EXPECT_GT(step_until(
                  b,
                  [&] {
                    for (const auto& e : b.events())
                      if (e.kind == Battle_event::action_bar && e.who == 1) return true;
                    return false;
                  },
                  100),
              0);
    // A miss also resolves the action, so only damage on fighter 5 tells a hit from a miss.
    for (const auto& e : b.events())
      if (e.kind == Battle_event::damage && e.who == 5) return true;
    return false;
  }
};
}  // namespace

TEST_F(HeroStrike, HitChanceCapSigilAndBlindness) {
  struct Case {
    double hero_spd, monster_spd;
    int lv;
    double sigil;
    bool blind;
    int roll;
    bool hit;
  };
  // Fine rolls count tenths of a percent, and a roll equal to the chance hits. Blindness leaves a
  // tenth of the chance, taken after the cap: 106 becomes 100, then 10.0, so 100 hits and 101
  // misses; uncapped, 10.6 would let 101 hit. The sigil's 10 counts at level 9 but not at level
  // 10, so a 900 hits only at level 9.
  for (const Case c : {Case{20, 16, 1, 0, false, 1000, true},  // 106 capped at 100
                       Case{20, 16, 1, 0, true, 100, true}, Case{20, 16, 1, 0, true, 101, false},
                       Case{10, 25, 9, 10, false, 900, true},  // 80 + 10 on a level of 3s
                       Case{10, 25, 10, 10, false, 900, false}, Case{10, 25, 10, 10, false, 800, true},
                       Case{10, 25, 9, 10, true, 90, true}, Case{10, 25, 9, 10, true, 91, false}}) {
    SCOPED_TRACE(c.roll);
    Battle_dice::reset_hooks();
    auto b = striking(c.hero_spd, c.monster_spd);
    b->data.heroes[1].lv = c.lv;
    b->data.heroes[1].sigil_arr[3] = c.sigil;
    if (c.blind) b->hero_stat_time_arr[1][1] = 1000;
    EXPECT_EQ(hits(*b, c.roll), c.hit);
  }
}
