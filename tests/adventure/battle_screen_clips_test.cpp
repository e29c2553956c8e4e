// The battle's clips on their own: name popups in turn, numbers and misses that rise and fade by side, the hit spark,
// the status icon, the wave walker; and drops that reach their counter.
#include "adventure/atk_single_mc.hpp"
#include "adventure/battle_under_mc.hpp"
#include "adventure/drop_item_mc.hpp"
#include "adventure/game_monster_info_mc.hpp"
#include "adventure/hero_battle_mc.hpp"
#include "adventure/monster_battle_mc.hpp"
#include "battle_screen_fixture.hpp"
#include "heroes/skill.hpp"
#include "records/run_state.hpp"

using namespace battle_screen_test;

namespace {

// Frames of a clip's own work.
void tick(Battle_combatant_clip& c, int n) {
  for (int i = 0; i < n; ++i) c.tick();
}

int sparks(const Battle_combatant_clip& c) {
  int n = 0;
  for (const auto& ch : c.sp_game->children()) n += dynamic_cast<const Atk_single_mc*>(ch.get()) != nullptr;
  return n;
}

const plat::DisplayObject* named(const plat::Container& c, const std::string& name) {
  return c.child_by_name(name).get();
}

}  // namespace

TEST_F(Screen, SkillNamesRiseTenFramesApartAndAWaitingRepeatIsDropped) {
  Hero_battle_mc h(1, 2);
  // A critical on each of three monsters in one attack on all, then another skill.
  h.show_skill(81);
  h.show_skill(81);
  h.show_skill(81);
  h.show_skill(32);
  EXPECT_EQ(h.popup_count(), 1);
  EXPECT_EQ(h.waiting_count(), 2);  // 81 once more (the third was dropped), then 32
  tick(h, 9);
  EXPECT_EQ(h.popup_count(), 1);
  tick(h, 1);
  EXPECT_EQ(h.popup_count(), 2);
  tick(h, 10);
  ASSERT_EQ(h.popup_count(), 3);
  const auto texts = h.popup_texts();
  EXPECT_EQ(texts[0], Skill::base_skill_arr[81].namee);
  EXPECT_EQ(texts[1], Skill::base_skill_arr[81].namee);
  EXPECT_EQ(texts[2], Skill::base_skill_arr[32].namee);
  tick(h, 10);  // the first has risen 30 pixels
  EXPECT_EQ(h.popup_count(), 2);
  tick(h, 20);
  EXPECT_EQ(h.popup_count(), 0);
}

TEST_F(Screen, AnAbilityQueuedAfterTheTenthFrameWaitsForTheNextQueueing) {
  Monster_battle_mc m(1);
  m.show_sp_atk(2, 0);
  tick(m, 12);
  m.show_sp_atk(1, 0);  // the only rising label is past its tenth frame
  EXPECT_EQ(m.popup_count(), 1);
  tick(m, 18);  // the first label leaves
  EXPECT_EQ(m.popup_count(), 0);
  EXPECT_EQ(m.waiting_count(), 1);
  m.show_sp_atk(3, 2);  // finds none rising: the oldest waiting goes first
  ASSERT_EQ(m.popup_count(), 1);
  EXPECT_EQ(m.popup_texts()[0], Lang::text_att_accatk);
  tick(m, 10);
  ASSERT_EQ(m.popup_count(), 2);
  EXPECT_EQ(m.popup_texts()[1], Lang::text_stat_accatk_arr[2]);
}

TEST_F(Screen, NumbersAndMissesRiseTwentyFramesAndFadeBySide) {
  struct Case {
    bool hero;
    int kind, colour;
    bool spark, number_fades;
  };
  for (const Case c : {Case{true, 1, 0, true, false}, Case{true, 0, 1, false, false}, Case{true, 0, 2, false, false},
                       Case{false, 1, 0, true, true}, Case{false, 2, 0, true, true}}) {
    std::unique_ptr<Battle_combatant_clip> clip;
    if (c.hero)
      clip = std::make_unique<Hero_battle_mc>(1, 2);
    else
      clip = std::make_unique<Monster_battle_mc>(1);
    clip->show_damage(c.kind, 12, c.colour);
    EXPECT_EQ(sparks(*clip), c.spark ? 1 : 0) << c.hero << c.kind << c.colour;
    const auto* t = static_cast<const plat::TextField*>(named(*clip->sp_game, "damage_text"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->text(), "12");
    tick(*clip, 10);
    EXPECT_EQ(sparks(*clip), 0);  // the spark lives 10 frames
    EXPECT_EQ(t->alpha < 1, c.number_fades);
    tick(*clip, 9);
    EXPECT_EQ(clip->rising_count(), 1);
    tick(*clip, 1);
    EXPECT_EQ(clip->rising_count(), 0);

    clip->show_miss();
    tick(*clip, 5);
    EXPECT_EQ(clip->miss_mc->alpha < 1, c.hero);  // a hero's miss fades, a monster's does not
  }
}

TEST_F(Screen, TheStatusIconShowsEachStatusAndHaste) {
  Hero_battle_mc h(1, 2);
  EXPECT_EQ(h.hero_stat_mc, nullptr);
  h.add_stat_mc();
  ASSERT_NE(h.hero_stat_mc, nullptr);
  EXPECT_EQ(h.hero_stat_mc->bitmap(), nullptr);  // empty until the first change
  EXPECT_EQ(h.hero_stat_mc->x, 35);
  EXPECT_EQ(h.hero_stat_mc->y, -10);
  h.refresh_stat(2, 2);
  EXPECT_EQ(h.hero_stat_mc->bitmap(), Stat_pic::stat_pic_arr[2][2]);
  h.refresh_stat(6, 1);
  EXPECT_EQ(h.hero_stat_mc->bitmap(), Buff_pic::buff_pic_arr[1][1]);
  h.remove_stat_mc();
  EXPECT_EQ(h.hero_stat_mc, nullptr);
  EXPECT_EQ(named(*h.sp_game, "hero_stat_mc"), nullptr);
}

TEST_F(Screen, TheWalkerStopsAtEachWavesShareAndWalksOnFromThere) {
  Battle_under_mc u;
  const double bw = u.wave_bar_mc->width();
  const double start = u.wave_man_mc->x;
  auto walk = [&](int k, int total) {
    u.move_man(k, total);
    int n = 0;
    while (u.walking_yn && n < 1000) {
      u.tick();
      ++n;
    }
    return n;
  };
  for (int k = 1; k <= 3; ++k) {
    walk(k, 3);
    // The first even distance whose share of the bar reaches k / 3.
    int want = 0;
    while (want / bw < k / 3.0) want += 2;
    EXPECT_EQ(u.man_move_dist, want) << k;
    EXPECT_EQ(u.wave_man_mc->x, start - want);
  }
}

TEST_F(Screen, ACoinFliesToItsCounterWhichCountsItOnlyWhenItLands) {
  open(1, 1);
  auto flying = [&] {
    int n = 0;
    for (const auto& ch : battle->sp_control->children()) n += dynamic_cast<Drop_item_mc*>(ch.get()) != nullptr;
    return n;
  };
  ASSERT_GT(frames_until([&] { return flying() > 0; }, 24 * 120), 0);
  const std::string before = battle->coin_num_text->text() + "/" + battle->arms_num_text->text();
  const int took = frames_until([&] { return flying() == 0; }, 60);
  EXPECT_GE(took, 18);
  EXPECT_LE(took, 22);
  const std::string after = battle->coin_num_text->text() + "/" + battle->arms_num_text->text();
  EXPECT_NE(after, before);
  EXPECT_TRUE(battle->coin_num_text->text() == std::to_string(static_cast<int>(battle->engine->coin_count())) ||
              battle->arms_num_text->text() == std::to_string(static_cast<int>(battle->engine->arms_count())));
}

TEST_F(Screen, MonsterInfoBoardsStandByTheirCountAndNameTheAbilitiesInOrder) {
  using Row = Game_monster_info_mc::Row;
  const std::string att = Lang::text_att_accatk, poison = Lang::text_stat_accatk_arr[2], all = Lang::text_multi_accatk;
  struct Case {
    Row r;
    std::string want;
  };
  for (const Case& c :
       {Case{{3, 10, 40, 4, 3, 30, 2, 2}, att + ", " + poison + ", " + all}, Case{{3, 10, 40, 4, 3, 0, 0, 1}, ""},
        Case{{3, 10, 40, 4, 3, 0, 5, 2}, Lang::text_stat_accatk_arr[5] + ", " + all}})
    EXPECT_EQ(Game_monster_info_mc::abilities(c.r), c.want);

  // A wave of three with slot 2 dead: its board shows 0 HP.
  std::vector<Row> rows(1);
  rows.push_back({2, 30, 50, 2, 3, 0, 0, 1});
  rows.push_back({2, 0, 50, 12, 4, 0, 0, 1});
  rows.push_back({3, 60, 60, 4, 3, 0, 0, 2});
  Game_monster_info_mc info(3, rows);
  const double want[4][2] = {{}, {30, 30}, {220, 120}, {30, 210}};
  for (int m = 1; m <= 3; ++m) {
    EXPECT_EQ(info.info_board_mc_arr[static_cast<std::size_t>(m)]->x, want[m][0]);
    EXPECT_EQ(info.info_board_mc_arr[static_cast<std::size_t>(m)]->y, want[m][1]);
  }
  EXPECT_EQ(info.hp_text_arr[2]->text(), "Lv:2    0/50");
  EXPECT_EQ(info.race_text_arr[2]->text(), Lang::text_race_arr[12]);
  EXPECT_EQ(info.sp_btn_back->x, 555);
  info.close();
  EXPECT_EQ(info.fun_on, Run::finished);
  EXPECT_EQ(info.num_children(), 0);
}
