// Whole battles from a seed: won, lost, left, a team without heroes, a
// special that clears the wave, replay by seed, and the speed of a run.
#include <chrono>
#include <cstdio>

#include "battle_fixture.hpp"

using namespace battle_test;

namespace {
class Run : public BattleTest {
protected:
  // Plays to the end overlay, taps its back button once shown, and returns
  // the frames the battle took (-1 if it never ended).
  int play(Battle_engine& b, int limit = 24 * 60 * 30) {
    for (int i = 1; i <= limit; ++i) {
      step(b);
      if (b.ending_back_yn) b.ending_back();
      if (b.fun_on == 2) return i;
    }
    return -1;
  }
  static int count(const Battle_engine& b, Battle_event::Kind k) {
    int n = 0;
    for (const auto& e : b.events()) n += e.kind == k;
    return n;
  }
};
}  // namespace

TEST_F(Run, NewGameTeamWinsTheFirstStage) {
  Battle_engine b(new_game_data());
  const int frames = play(b);
  ASSERT_GT(frames, 0);
  EXPECT_TRUE(b.victory_yn());
  EXPECT_EQ(b.now_wave, 3);
  EXPECT_TRUE(b.boss_yn);
  EXPECT_TRUE(b.settlement.done);
  EXPECT_EQ(count(b, Battle_event::wave_start), 3);
  EXPECT_EQ(count(b, Battle_event::boss_banner_on), 1);
  EXPECT_EQ(count(b, Battle_event::victory), 1);
  EXPECT_GT(b.exp_count(), 0);
  std::printf("stage 1-1 won in %d frames (%.1f s of play)\n", frames, frames / 24.0);
}
