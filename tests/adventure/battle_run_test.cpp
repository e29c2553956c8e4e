// Whole battles from a seed with the game's own catalogues: won and saved,
// lost, left, a team without heroes, waves cleared by a special during a
// swing, a counter or an after-action wait, replay by seed, and the speed.
#include <chrono>
#include <cstdio>

#include "adventure/game_battle_mc.hpp"
#include "adventure/sp_atk_mc.hpp"
#include "game_fixture.hpp"
#include "pictures/sp_atk_pic.hpp"
#include "records/run_state.hpp"

using namespace battle_test;

namespace {
// (Not "Run": records/ has a namespace of that name, which clang finds beside it.)
class BattleRun : public GameTest {
protected:
  // Plays to the end overlay, taps its back button once shown, and returns
  // the frames the battle took (-1 if it never ended). A victory's
  // settlement is applied and saved after the frame, as the screen does.
  int play(Battle_engine& b, int limit = 24 * 60 * 30) {
    for (int i = 1; i <= limit; ++i) {
      step(b);
      Game_battle_mc::settle(b);
      if (b.ending_back_yn) b.ending_back();
      if (b.fun_on == Run::finished) return i;
    }
    return -1;
  }
  static int count(const std::vector<Battle_event>& ev, Battle_event::Kind k) {
    int n = 0;
    for (const auto& e : ev) n += e.kind == k;
    return n;
  }
  std::unique_ptr<Battle_engine> stage(int L, int s) {
    Stagee::now_location = L;
    return std::make_unique<Battle_engine>(Battle_data::from_game(s));
  }
  // What a lost or left battle must leave as it was.
  struct Snapshot {
    std::vector<c_hero> team;
    std::vector<std::vector<c_stage_stat>> stats;
    int coins, tp_max;
    std::size_t weapons, armors;
    bool operator==(const Snapshot&) const = default;
  };
  static Snapshot snap() {
    return {Hero::team_arr,   Stagee::stage_stat_arr,    Shop::coins(),
            Stagee::tp_max(), Weapon::weapon_arr.size(), Armor::armor_arr.size()};
  }
};
}  // namespace

TEST_F(BattleRun, NewGameTeamWinsTheFirstStageAndSavesIt) {
  auto b = stage(1, 1);
  EXPECT_EQ(b->random_monster_num, 0);
  const int frames = play(*b);
  ASSERT_GT(frames, 0);
  EXPECT_TRUE(b->victory_yn());
  EXPECT_EQ(b->now_wave, 3);
  EXPECT_TRUE(b->boss_yn);
  ASSERT_TRUE(b->settlement.done);
  const auto& ev = b->events();
  EXPECT_EQ(count(ev, Battle_event::wave_start), 3);
  EXPECT_EQ(count(ev, Battle_event::boss_banner_on), 1);
  EXPECT_EQ(count(ev, Battle_event::victory), 1);
  EXPECT_TRUE(Stagee::stage_stat_arr[1][1].pass_yn);
  EXPECT_TRUE(Stagee::stage_stat_arr[1][2].app_yn);
  const double lv = plain(Hero::team_arr[1].lv);
  EXPECT_GT(lv, 1);  // a first stage's experience lifts a level-1 hero
  ASSERT_TRUE(Data::saved_game_yn());
  // The save holds what the settlement wrote.
  const Snapshot after = snap();
  new_game();
  Data::Load_game(Data::now_data);
  EXPECT_EQ(snap(), after);
  std::printf("stage 1-1 won in %d frames (%.1f s of play), %d coins, %d exp\n", frames, frames / 24.0,
              b->settlement.coin_gain, b->settlement.exp_gain);
}

TEST_F(BattleRun, AStageFarBeyondTheTeamIsLostAndChangesNothing) {
  const Snapshot before = snap();
  auto b = stage(10, 8);
  const int frames = play(*b);
  ASSERT_GT(frames, 0);
  EXPECT_TRUE(b->defeat_yn());
  EXPECT_FALSE(b->settlement.done);
  EXPECT_EQ(snap(), before);
  EXPECT_FALSE(Data::saved_game_yn());
  // The defeat overlay's back button comes once its picture has fallen.
  int defeat_frame = -1, back_frame = -1;
  for (const auto& e : b->events()) {
    if (e.kind == Battle_event::defeat) defeat_frame = e.frame;
    if (e.kind == Battle_event::ending_back) back_frame = e.frame;
  }
  EXPECT_EQ(back_frame - defeat_frame, 84);
}

TEST_F(BattleRun, LeavingThroughPauseSettlesAndSavesNothing) {
  auto b = stage(1, 1);
  step_until(*b, [&] { return b->exp_count() > 0; });  // some kills first
  const Snapshot before = snap();
  ASSERT_TRUE(b->pause_active());
  step(*b, 10);
  EXPECT_FALSE(b->running());
  EXPECT_TRUE(b->pause_choose(2));
  EXPECT_FALSE(b->pause_choose(1));  // only the first choice counts
  step(*b);
  EXPECT_EQ(b->fun_on, Run::finished);
  b->take_events();
  step(*b, 24 * 10);  // no wait fires after the teardown
  EXPECT_TRUE(b->events().empty());
  EXPECT_EQ(snap(), before);
  EXPECT_FALSE(Data::saved_game_yn());
}

TEST_F(BattleRun, PauseThenContinueResumesWhereItStood) {
  auto b = stage(1, 1);
  step_until(*b, [&] { return b->running(); });
  step(*b, 5);
  b->sp_atk_active(4);  // a heal: starts a cool-down
  step_until(*b, [&] { return b->running(); });
  const double cd = b->hero_sp_cd_arr[4];
  const double bar = b->hero_mc_arr[1].active_bar_process;
  ASSERT_TRUE(b->pause_active());
  EXPECT_FALSE(b->sp_atk_active(1));  // covered by the overlay
  step(*b, 48);
  EXPECT_EQ(b->hero_sp_cd_arr[4], cd);
  EXPECT_EQ(b->hero_mc_arr[1].active_bar_process, bar);
  b->pause_choose(1);
  step(*b);
  EXPECT_TRUE(b->running());
  step(*b, 3);
  EXPECT_LT(b->hero_sp_cd_arr[4], cd);
}

TEST_F(BattleRun, ATeamWithoutHeroesLosesInsteadOfWaitingForever) {
  for (std::size_t s = 1; s <= 4; ++s) Hero::team_arr[s].no = 0;
  auto b = stage(1, 1);
  EXPECT_GT(play(*b, 24 * 30), 0);
  EXPECT_TRUE(b->defeat_yn());
  EXPECT_FALSE(Data::saved_game_yn());
}

TEST_F(BattleRun, ASpecialThatWinsDuringAnAfterActionWaitSettlesOnce) {
  auto b = stage(1, 1);
  ASSERT_GT(step_until(*b, [&] { return b->boss_yn && b->running(); }), 0);
  for (int s = 1; s <= 4; ++s) b->hero_stat_time_arr[s][2] = 1e6;  // poisoned: every action waits after
  ASSERT_GT(step_until(*b, [&] { return b->hold_on(Battle_engine::hold_after_action) && !b->all_die_yn; }), 0);
  b->hero_atk_arr[1] = 1000;  // the special will finish the boss
  ASSERT_TRUE(b->sp_atk_active(1));
  const int coins = Shop::coins();
  const int frames = play(*b);
  ASSERT_GT(frames, 0);
  EXPECT_TRUE(b->victory_yn());
  EXPECT_EQ(count(b->events(), Battle_event::victory), 1);
  EXPECT_EQ(Shop::coins(), coins + b->settlement.coin_gain);
  EXPECT_TRUE(Data::saved_game_yn());
}

TEST_F(BattleRun, AWaveClearedDuringASwingStrikesTheNextWaveButACounterStrikesNobody) {
  for (bool counter : {false, true}) {
    new_game();
    for (std::size_t s = 1; s <= 4; ++s)
      Hero::team_arr[s].counter_atk = Main::Loading_func.set_value(counter ? 100 : 0);
    auto b = stage(1, 1);
    b->hero_atk_arr[1] = 1000;
    // Every hero's strike hits (a counter needs the monsters to hit, so not then).
    if (!counter)
      for (std::size_t s = 1; s <= 4; ++s) b->hero_spd_arr[s] = 1000;
    // A hero swinging (at a counter, when asked) in the first wave.
    ASSERT_GT(step_until(*b,
                         [&] {
                           if (!b->battle_active_yn || b->active_order_arr.empty()) return false;
                           const int head = b->active_order_arr.front();
                           return head <= 4 && head != 1 &&
                                  b->hero_mc_arr[static_cast<std::size_t>(head)].attacking_yn &&
                                  b->counter_atk_yn == counter;
                         }),
              0)
        << counter;
    const int swinger = b->active_order_arr.front();
    ASSERT_TRUE(b->sp_atk_active(1));
    ASSERT_GT(step_until(*b, [&] { return b->now_wave == 2 && b->running(); }), 0);
    // The swing resolves first, in the new wave: an ordinary one strikes a
    // monster that stands; a counter aimed at the cleared wave strikes nobody.
    ASSERT_GT(step_until(*b, [&] { return !b->battle_active_yn; }), 0);
    int struck = 0;
    for (int m = 1; m <= b->random_monster_num; ++m) struck += b->monster_hp_arr[m] < b->max_monster_hp_arr[m];
    if (counter)
      EXPECT_EQ(struck, 0) << "hero " << swinger;
    else
      EXPECT_GE(struck, 1) << "hero " << swinger;
    EXPECT_FALSE(b->counter_atk_yn);
    EXPECT_TRUE(b->counter_hero_arr.empty());
  }
}

TEST_F(BattleRun, ASeedReplaysTheSameBattle) {
  auto run = [&](std::uint64_t seed) {
    new_game();
    plat::Random::seed(seed);
    auto b = stage(1, 3);
    play(*b);
    std::vector<int> trace;
    for (const auto& e : b->events()) {
      trace.push_back(e.frame);
      trace.push_back(static_cast<int>(e.kind) * 1000 + e.who * 100 + e.value);
    }
    return trace;
  };
  const auto a = run(7), again = run(7), other = run(8);
  EXPECT_EQ(a, again);
  EXPECT_NE(a, other);
}

// A whole stage plays headless to its end. The time it takes is a figure,
// printed for bench/battle_engine.sh, which takes its median over runs.
TEST_F(BattleRun, AWholeStagePlaysHeadlessToItsEnd) {
  auto b = stage(1, 5);
  const auto t0 = std::chrono::steady_clock::now();
  const int frames = play(*b);
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  ASSERT_GT(frames, 0);
  std::printf("stage 1-5: %d frames in %.4f s headless, %.0f frames a second\n", frames, s, frames / s);
}

TEST_F(BattleRun, AnAnimationLastsTwoFramesPerLoadedPicture) {
  const auto kept = Sp_atk_pic::sp_atk_pic_arr;  // the table as other tests left it
  // Without the animations' pictures every special plays 8 pictures.
  Sp_atk_pic::sp_atk_pic_arr.clear();
  const Battle_data plain_data = Battle_data::from_game(1, &Sp_atk_mc::picture_count);
  EXPECT_EQ(plain_data.sp_atk_pic_num[1], 8);
  const int sp = plain_data.heroes[1].sp_atk;
  const int other = sp == 16 ? 15 : sp + 1;
  // With them, each plays the pictures its sheet gave.
  Sp_atk_pic::sp_atk_pic_arr.assign(17, {nullptr});
  Sp_atk_pic::sp_atk_pic_arr[static_cast<std::size_t>(sp)].resize(1 + 5);
  Sp_atk_pic::sp_atk_pic_arr[static_cast<std::size_t>(other)].resize(1 + 13);
  Battle_data d = Battle_data::from_game(1, &Sp_atk_mc::picture_count);
  EXPECT_EQ(d.sp_atk_pic_num[static_cast<std::size_t>(sp)], 5);
  EXPECT_EQ(d.sp_atk_pic_num[static_cast<std::size_t>(other)], 13);
  for (int id = 1; id <= 16; ++id) {
    if (id == sp || id == other) continue;
    EXPECT_EQ(d.sp_atk_pic_num[static_cast<std::size_t>(id)], 8) << id;
  }
  Battle_engine b(std::move(d));
  ASSERT_GT(step_until(
                b, [&] { return b.running(); }, 200),
            0);
  ASSERT_TRUE(b.sp_atk_active(1));
  EXPECT_EQ(step_until(
                b, [&] { return !b.sp_animation_yn; }, 100),
            2 * 5);
  Sp_atk_pic::sp_atk_pic_arr = kept;
}

TEST_F(BattleRun, WaitsAfterClearedWavesTheBossBannerAndVictory) {
  auto b = stage(1, 1);
  ASSERT_GT(step_until(
                *b, [&] { return b->running(); }, 200),
            0);
  ASSERT_EQ(b->data.stage.wave_num, 3);
  b->data.heroes[1].sp_atk = 1;  // damage to every monster
  b->hero_atk_arr[1] = 100000;
  // Frame of the first event of kind k after frame from (-1 if none).
  auto first = [&](Battle_event::Kind k, int from) {
    for (const auto& e : b->events())
      if (e.kind == k && e.frame > from) return e.frame;
    return -1;
  };
  // Clears the wave in which the battle now runs; returns the frame of the kills.
  auto clear_wave = [&] {
    b->hero_sp_cd_arr[1] = 0;
    EXPECT_TRUE(b->sp_atk_active(1));
    step_until(
        *b, [&] { return b->all_die_yn; }, 200);
    return b->frame_no();
  };
  const int cleared_1 = clear_wave();
  ASSERT_TRUE(b->all_die_yn);
  ASSERT_GT(step_until(*b, [&] { return b->now_wave == 2 && b->running(); }), 0);
  EXPECT_EQ(first(Battle_event::wave_start, cleared_1) - cleared_1, 48);  // 2000 ms
  EXPECT_EQ(first(Battle_event::boss_banner_on, 0), -1);

  const int cleared_2 = clear_wave();
  ASSERT_GT(step_until(*b, [&] { return b->now_wave == 3 && b->running(); }), 0);
  const int banner = first(Battle_event::boss_banner_on, cleared_2);
  EXPECT_EQ(banner - cleared_2, 24);  // 1000 ms, then the banner with the boss music
  EXPECT_EQ(first(Battle_event::music, cleared_2), banner);
  EXPECT_EQ(first(Battle_event::boss_banner_off, banner) - banner, 36);  // 1500 ms
  EXPECT_EQ(first(Battle_event::wave_start, banner) - banner, 36);
  EXPECT_TRUE(b->boss_yn);

  const int cleared_3 = clear_wave();
  ASSERT_GT(step_until(
                *b, [&] { return b->victory_yn(); }, 200),
            0);
  EXPECT_EQ(first(Battle_event::victory, cleared_3) - cleared_3, 24);  // 1000 ms
  EXPECT_EQ(b->now_wave, 3);                                           // no wave after the boss
}
