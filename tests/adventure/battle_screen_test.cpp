// The battle screen shown headless: the board by name, the opening and the slide-in, bars and strikes, special attacks,
// pause, leaving, monster information, victory and defeat, and no wait after teardown.
#include <algorithm>

#include "adventure/battle_under_mc.hpp"
#include "adventure/game_battle_lose_mc.hpp"
#include "adventure/game_battle_win_mc.hpp"
#include "adventure/game_monster_info_mc.hpp"
#include "adventure/game_pause_mc.hpp"
#include "adventure/hero_battle_mc.hpp"
#include "adventure/monster_battle_mc.hpp"
#include "adventure/sp_atk_mc.hpp"
#include "battle_screen_fixture.hpp"
#include "localisation/lang.hpp"
#include "records/run_state.hpp"

using namespace battle_screen_test;

namespace {

double fill_x(const Bar_mc& b) { return b.moving_bar->x; }

// Every hero's action-bar fill as drawn.
std::vector<double> hero_fills(const Game_battle_mc& g) {
  std::vector<double> v;
  for (int s = 1; s <= 4; ++s) v.push_back(fill_x(*g.hero_mc_arr[static_cast<std::size_t>(s)]->hero_active_bar));
  return v;
}

}  // namespace

TEST_F(Screen, TheBoardCarriesItsNamesAndNoMonsterComesBeforeTheTransitionEnds) {
  open(1, 1);
  for (const char* n :
       {"bg_mc", "map_effect_mc", "sp_control", "under_bar_mc", "wave_bar_mc", "wave_man_mc", "exp_text", "sexp_text",
        "battle_coin_mc", "coin_num_text", "battle_arms_mc", "arms_num_text", "sp_btn_pause", "Loading_trans_mc"})
    EXPECT_NE(find(n), nullptr) << n;
  // One clip and one special button per team hero, in its row and slot.
  const double row_x[4] = {490, 520, 550};
  for (int s = 1; s <= 4; ++s) {
    auto* clip = find("hero_mc_" + std::to_string(s));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->x, row_x[Hero::team_arr[static_cast<std::size_t>(s)].formation - 1]);
    EXPECT_EQ(clip->y, 45 + (s - 1) * 70);
    auto* btn = find("hero_" + std::to_string(s));
    ASSERT_NE(btn, nullptr);
    EXPECT_EQ(btn->x, 400 + (s - 1) * 50);
    EXPECT_EQ(btn->y, 323);
  }
  EXPECT_EQ(find("sp_btn_pause")->x, 600);
  EXPECT_EQ(find("sp_btn_monster_info"), nullptr);  // nobody has the skill
  EXPECT_EQ(static_cast<plat::TextField*>(find("exp_text"))->text(), "Exp:0");

  // A tap on a special button under the opening does nothing.
  frames(3);
  tap(417, 340);
  EXPECT_EQ(battle->Loading_sp_atk_mc, nullptr);
  frames(8);  // 11 frames
  EXPECT_NE(find("Loading_trans_mc"), nullptr);
  EXPECT_EQ(find("monster_mc_1"), nullptr);
  frames(1);  // the 12th: the transition goes, the wave comes in from the left
  EXPECT_EQ(find("Loading_trans_mc"), nullptr);
  ASSERT_NE(find("monster_mc_1"), nullptr);
  const double start_x = find("monster_mc_1")->x;
  ASSERT_GE(battle->monster_mc_arr.size(), 3u);
  until_fighting();
  const double end_x = find("monster_mc_1")->x;
  EXPECT_DOUBLE_EQ(end_x - start_x, 320);  // 10 pixels a frame over 32 frames
  // A wave of two or three: slot 1 stands in the left half.
  const auto& m1 = *battle->monster_mc_arr[1];
  EXPECT_LT(end_x + m1.figure_w(), 320 + 1);
  EXPECT_EQ(battle->under_bar_mc->now_wave, 1);
  EXPECT_EQ(battle->under_bar_mc->total_wave, 3);
}

TEST_F(Screen, BarsFillAndAHeroStepsForwardToItsStrike) {
  open(1, 1);
  frames(20);
  const auto frozen = hero_fills(*battle);
  frames(5);
  EXPECT_EQ(hero_fills(*battle), frozen);  // nothing moves during the slide-in
  until_fighting();
  const auto before = hero_fills(*battle);
  frames(3);
  const auto after = hero_fills(*battle);
  int grew = 0;
  for (std::size_t i = 0; i < 4; ++i) grew += after[i] > before[i];
  EXPECT_GT(grew, 0);

  // Some hero swings: its figure steps left and shows the next walk frame.
  int swinging = 0;
  ASSERT_GT(frames_until(
                [&] {
                  for (int s = 1; s <= 4; ++s)
                    if (battle->hero_mc_arr[static_cast<std::size_t>(s)]->hero_mc->x < 0) swinging = s;
                  return swinging > 0;
                },
                600),
            0);
  const auto& clip = *battle->hero_mc_arr[static_cast<std::size_t>(swinging)];
  EXPECT_EQ(clip.hero_mc->x, -5);
  EXPECT_EQ(clip.hero_mc->bitmap(), Hero_pic::hero_pic_arr[static_cast<std::size_t>(clip.hero_idd)][2][2]);
  // The strike shows a number or a miss over a monster.
  ASSERT_GT(frames_until(
                [&] {
                  for (std::size_t m = 1; m < battle->monster_mc_arr.size(); ++m)
                    if (battle->monster_mc_arr[m]->rising_count() > 0) return true;
                  return false;
                },
                30),
            0);
  EXPECT_TRUE(heard(Sud::punch_atk_1_sound) || heard(Sud::battle_miss_sound));
}

TEST_F(Screen, ASpecialButtonFiresWhenReadyAndCoolsDown) {
  open(1, 1);
  until_fighting();
  const auto& star = battle->hero_skill_star_mc[1];
  ASSERT_TRUE(star->visible);
  click("hero_1");
  ASSERT_NE(battle->Loading_sp_atk_mc, nullptr);
  EXPECT_NE(find("Loading_sp_atk_mc"), nullptr);
  EXPECT_TRUE(heard(Sud::sp_sound));
  EXPECT_FALSE(star->visible);
  EXPECT_TRUE(battle->engine->hold_on(Battle_engine::hold_special));
  // The animation's cover takes taps: the pause button lies under it.
  tap(615, 20);
  EXPECT_EQ(battle->Loading_pause_mc, nullptr);

  const int pictures = Sp_atk_mc::picture_count(battle->engine->sp_atk_type);
  ASSERT_GT(pictures, 0);
  const int took = frames_until([&] { return battle->Loading_sp_atk_mc == nullptr; }, 200);
  EXPECT_EQ(took, 2 * pictures);
  EXPECT_TRUE(heard(Sud::sp_slash_sound));  // hero 1's special has the slash sound
  EXPECT_TRUE(heard(Sud::sp_atk_sound));
  // Every monster that was alive took the hit: a number over each.
  int shown = 0;
  for (std::size_t m = 1; m < battle->monster_mc_arr.size(); ++m)
    shown += battle->monster_mc_arr[m]->rising_count() > 0;
  EXPECT_EQ(shown, battle->engine->random_monster_num);

  // Cooling down: the cover rises from the bottom; a tap does nothing.
  const double h = battle->sp_atk_under_mc_arr[1]->height();
  EXPECT_EQ(battle->hero_sp_black_cover_mc_arr[1]->y, h);
  frames(24);
  const double y = battle->hero_sp_black_cover_mc_arr[1]->y;
  EXPECT_LT(y, h);
  EXPECT_GT(y, 0);
  click("hero_1");
  EXPECT_EQ(battle->Loading_sp_atk_mc, nullptr);
}

TEST_F(Screen, PauseFreezesTheBattleAndContinueResumesIt) {
  open(1, 1);
  until_fighting();
  click("sp_btn_pause");
  ASSERT_NE(find("Loading_pause_mc"), nullptr);
  EXPECT_NE(find("active_1"), nullptr);
  EXPECT_NE(find("active_2"), nullptr);
  const auto paused = hero_fills(*battle);
  frames(30);
  EXPECT_EQ(hero_fills(*battle), paused);
  // The cover keeps taps from the special buttons.
  tap(417, 340);
  EXPECT_EQ(battle->Loading_sp_atk_mc, nullptr);
  // The choice's click is heard at the tap; the battle resumes in its next frame.
  const std::size_t sounds = battle->sound_log.size();
  click("active_1");
  ASSERT_EQ(battle->sound_log.size(), sounds + 1);
  EXPECT_EQ(battle->sound_log.back(), Sud::system_sound);
  EXPECT_FALSE(battle->engine->running());
  frames(1);
  EXPECT_EQ(find("Loading_pause_mc"), nullptr);
  EXPECT_TRUE(battle->engine->running());
  frames(3);
  EXPECT_NE(hero_fills(*battle), paused);
}

TEST_F(Screen, LeavingThroughThePauseEndsTheBattleAndSavesNothing) {
  open(1, 1);
  until_fighting();
  const std::size_t sounds = battle->sound_log.size();
  click("sp_btn_pause");
  click("active_2");
  ASSERT_EQ(battle->sound_log.size(), sounds + 1) << "the click is heard at the tap";
  click("active_1");  // the first choice counts
  frames(1);
  EXPECT_EQ(battle->fun_on, Run::finished);
  EXPECT_EQ(battle->sp_game->parent(), nullptr);
  EXPECT_EQ(find("sp_control"), nullptr);
  EXPECT_EQ(find("Loading_pause_mc"), nullptr);
  EXPECT_FALSE(Data::saved_game_yn(Data::now_data));
  EXPECT_FALSE(Stagee::stage_stat_arr[1][1].pass_yn);
  // Only the choice's click was heard; the music plays on.
  ASSERT_EQ(battle->sound_log.size(), sounds + 1);
  EXPECT_EQ(battle->sound_log.back(), Sud::system_sound);
}

TEST_F(Screen, NoWaitOfTheBattleRunsAfterItsParentTakesItAway) {
  open(1, 1);
  until_fighting();
  // Win the first wave, then take the battle away during the wait before
  // the next one.
  ASSERT_GT(frames_until([&] { return battle->engine->who_all_die == 2; }, 24 * 120), 0);
  const int wave = battle->engine->now_wave;
  battle->parent()->remove_child(battle);
  EXPECT_EQ(battle->fun_on, Run::finished);
  EXPECT_EQ(battle->engine->fun_on, Run::finished);
  const long shown = battle->frames_shown();
  frames(24 * 5);
  plat::Clock::advance(10000);
  battle->game_process();  // even driven by hand, nothing runs any more
  EXPECT_EQ(battle->frames_shown(), shown);
  EXPECT_EQ(battle->engine->now_wave, wave);
  EXPECT_EQ(battle->sp_game->parent(), nullptr);
  EXPECT_EQ(battle->monster_mc_arr.size(), static_cast<std::size_t>(battle->engine->random_monster_num) + 1);
  EXPECT_FALSE(Data::saved_game_yn(Data::now_data));
}

TEST_F(Screen, TheMonsterInfoOverlayShowsTheWaveAndClosesWhereItOpened) {
  Hero::team_arr[2].monster_info_yn = true;
  open(1, 1);
  ASSERT_NE(find("sp_btn_monster_info"), nullptr);
  EXPECT_EQ(find("sp_btn_monster_info")->x, 555);
  until_fighting();
  click("sp_btn_monster_info");
  ASSERT_NE(battle->Loading_monster_info_mc, nullptr);
  const int n = battle->engine->random_monster_num;
  for (int m = 1; m <= n; ++m) {
    auto* hp = static_cast<plat::TextField*>(find("hp_text_" + std::to_string(m)));
    ASSERT_NE(hp, nullptr);
    const std::string want =
        "Lv:" + std::to_string(battle->engine->monster_lv_arr[static_cast<std::size_t>(m)]) + "    " +
        std::to_string(static_cast<int>(battle->engine->monster_hp_arr[static_cast<std::size_t>(m)]));
    EXPECT_EQ(hp->text().substr(0, want.size()), want);
    EXPECT_NE(find("race_text_" + std::to_string(m)), nullptr);
  }
  EXPECT_EQ(find("info_board_mc_" + std::to_string(n + 1)), nullptr);
  EXPECT_TRUE(battle->engine->hold_on(Battle_engine::hold_info));
  const auto still = hero_fills(*battle);
  frames(10);
  EXPECT_EQ(hero_fills(*battle), still);
  click("sp_btn_back");
  frames(1);
  EXPECT_EQ(battle->Loading_monster_info_mc, nullptr);
  EXPECT_TRUE(battle->engine->running());
}

TEST_F(Screen, VictoryShowsItsOverlayAndItsBackButtonEndsTheBattle) {
  open(1, 1);
  // The boss banner stands over the wait before the boss wave and goes as it comes in.
  int banner_frames = 0;
  ASSERT_GT(frames_until(
                [&] {
                  if (find("boss_battle_mc")) {
                    ++banner_frames;
                    EXPECT_EQ(battle->engine->now_wave, 2);
                  }
                  return battle->Loading_win_mc != nullptr;
                },
                24 * 60 * 5),
            0);
  EXPECT_EQ(banner_frames, 36);  // 1500 ms
  EXPECT_EQ(find("boss_battle_mc"), nullptr);
  EXPECT_EQ(Sud::now_bg, 5);
  EXPECT_TRUE(heard(Sud::battle_boss_sound));
  EXPECT_TRUE(heard(Sud::battle_win_sound));
  EXPECT_TRUE(Data::saved_game_yn(Data::now_data));  // settled and saved before the overlay
  EXPECT_NE(find("Loading_ending_battle_mc"), nullptr);
  // The back button comes 2.5 s later, not before.
  frames(59);
  EXPECT_EQ(find("sp_btn_back"), nullptr);
  ASSERT_GT(frames_until([&] { return find("sp_btn_back") != nullptr; }, 3), 0);
  EXPECT_EQ(battle->fun_on, Run::running);
  const double back_y = find("sp_btn_back")->y;
  EXPECT_EQ(back_y, battle->Loading_win_mc->treasure_mc ? 260 : 200);
  // Heroes that rose a level carry their mark.
  for (int s = 1; s <= 4; ++s) {
    const auto i = static_cast<std::size_t>(s);
    const bool rose = battle->engine->settlement.lv_after[i] > battle->engine->settlement.lv_before[i];
    EXPECT_EQ(find("hero_lv_up_" + std::to_string(s)) != nullptr, rose) << s;
  }
  click("sp_btn_back");
  frames(1);
  EXPECT_EQ(battle->fun_on, Run::finished);
  EXPECT_EQ(Sud::now_bg, 1);
  EXPECT_EQ(battle->sound_log.back(), Sud::op_sound);
  EXPECT_EQ(find("Loading_ending_battle_mc"), nullptr);
  EXPECT_TRUE(Stagee::stage_stat_arr[1][1].pass_yn);
}

TEST_F(Screen, DefeatLetsItsPictureFallBeforeTheBackButton) {
  open(10, 8);
  ASSERT_GT(frames_until([&] { return battle->Loading_lose_mc != nullptr; }, 24 * 60 * 5), 0);
  EXPECT_EQ(Sud::now_bg, 6);
  // The last hero to fall is still fading when the overlay comes; 1.5 s
  // after its fall its clip is gone.
  int fading = 0;
  for (int s = 1; s <= 4; ++s) {
    const auto& c = battle->hero_mc_arr[static_cast<std::size_t>(s)];
    if (c->parent()) {
      ++fading;
      EXPECT_LT(c->alpha, 1);
      EXPECT_GT(c->alpha, 0);
    }
  }
  EXPECT_GE(fading, 1);
  frames(13);
  for (int s = 1; s <= 4; ++s) EXPECT_EQ(battle->hero_mc_arr[static_cast<std::size_t>(s)]->parent(), nullptr) << s;
  const auto& lose = *battle->Loading_lose_mc;
  const int fell = 13 + frames_until([&] { return find("sp_btn_back") != nullptr; }, 200);
  EXPECT_GE(fell, 84);
  EXPECT_LE(fell, 85);
  EXPECT_GE(lose.ending_mc->y, 50);
  EXPECT_NEAR(lose.cover_mc->alpha, 0.05 + 0.01 * 84, 1e-9);  // darker by 0.01 each frame of the fall
  // A dead hero's button is sealed.
  int sealed = 0;
  for (int s = 1; s <= 4; ++s) sealed += battle->hero_skill_seal_mc_arr[static_cast<std::size_t>(s)] != nullptr;
  EXPECT_EQ(sealed, 4);
  click("sp_btn_back");
  frames(1);
  EXPECT_EQ(battle->fun_on, Run::finished);
  EXPECT_FALSE(Data::saved_game_yn(Data::now_data));
}

TEST_F(Screen, AMonstersAbilityLabelRisesOverThatMonster) {
  open(1, 1);
  until_fighting();
  const int n = battle->engine->random_monster_num;
  ASSERT_GE(n, 2);
  // Only the last slot carries an attribute attack; the others wait.
  for (int m = 1; m <= n; ++m) {
    battle->engine->monster_att_atk_arr[static_cast<std::size_t>(m)] = m == n ? 30 : 0;
    battle->engine->monster_mc_arr[static_cast<std::size_t>(m)].active_bar_move_num = m == n ? 20 : 0;
  }
  ASSERT_GT(frames_until([&] { return battle->monster_mc_arr[static_cast<std::size_t>(n)]->popup_count() > 0; }, 240),
            0);
  const auto texts = battle->monster_mc_arr[static_cast<std::size_t>(n)]->popup_texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), Lang::text_att_accatk), texts.end());
  for (int m = 1; m < n; ++m) EXPECT_EQ(battle->monster_mc_arr[static_cast<std::size_t>(m)]->popup_count(), 0) << m;
}
