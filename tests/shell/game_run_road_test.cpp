// The road of the screen flow with the screens it makes: first screen, music at each step, the transition after the
// hero choice, the stage handed to the battle.
#include <memory>
#include <string>

#include "game_run_fixture.hpp"
#include "records/run_state.hpp"

namespace {

using Road = Game_run::Road;
using Game_run_road = Game_run_fixture;

// The title music is started and marked before the flow exists, so a restart while the flow is
// built or on its first frame would show in music_restarted(). Checking now_bg alone would miss
// it, since a restart of the same music leaves it at 1.
TEST_F(Game_run_road, WithoutASavedGameTheHeroChoiceRunsUnderTheTitleMusic) {
  Sud::start_music_id(1);
  mark_music();
  start();
  frames();
  EXPECT_EQ(screen(), "Hero_select_mc");
  EXPECT_TRUE(find("Hero_select_mc"));
  EXPECT_FALSE(music_restarted());
  EXPECT_EQ(Sud::now_bg, 1);
  EXPECT_EQ(run->fun_on, Run::running);
}

// The checks follow start() with no frames() between, so the map and its music must already be in
// place by then. The title music is started first so that the 2 in now_bg can only come from the
// flow.
TEST_F(Game_run_road, WithASavedGameTheMapComesFirstUnderTheMapMusic) {
  save_a_game();
  Sud::start_music_id(1);
  start();
  EXPECT_EQ(screen(), "Game_map_mc");
  EXPECT_EQ(Sud::now_bg, 2) << "the title music is replaced at once";
  EXPECT_EQ(plat::Sound::current_music(), Sud::map_sound);
}

TEST_F(Game_run_road, AfterTheHeroChoiceTheMapOpensUnderTheTransitionWithItsTutorialAbove) {
  // A map that asks for its first tutorial while it is built, as the real
  // one does on a new game.
  Game_run::set_screen_maker(Road::game_map, [](int) {
    // The flag is set before the message goes up, so a map built again later in the run does not
    // ask for the tutorial a second time.
    if (Main::new_event_arr[1] == 0) {
      Main::new_event_arr[1] = 1;
      Game_run::Msg_many->show_message(1);
    }
    return Game_run::Road_screen::of(
        std::make_shared<Stand_in_mc>("Game_map_mc", std::vector<Stand_in_mc::Choice>{{0, "Home"}}));
  });
  // All the event flags go back to zero so that the maker above takes its tutorial branch.
  Main::new_event_arr = {};
  start();
  frames();
  // Puts the title music back on just before the choice, so the change to 2 below belongs to the
  // step from the hero choice to the map.
  Sud::start_music_id(1);
  choose(0);
  EXPECT_EQ(screen(), "Game_map_mc");
  EXPECT_EQ(Sud::now_bg, 2);
  ASSERT_TRUE(run->Loading_trans_mc);
  EXPECT_EQ(run->Loading_trans_mc->parent(), run.get()) << "on the flow itself, above both layers";
  // A higher child index is drawn later and so lies on top. The order checked from here on is
  // sp_game_2, then the transition, then the tutorial.
  EXPECT_GT(index_on_run(run->Loading_trans_mc), index_on_run(run->sp_game_2));
  EXPECT_EQ(Game_run::Msg_many->msg_on, 2) << "put up in the same frame";
  EXPECT_GT(index_on_run(Game_run::Msg_many.get()), index_on_run(run->Loading_trans_mc));
  // The transition must last through these 11 frames and be gone after the one that follows, so
  // both edges of its length are pinned.
  frames(11);
  EXPECT_TRUE(run->Loading_trans_mc) << "still dissolving after 11 ticks";
  frames();
  EXPECT_FALSE(run->Loading_trans_mc) << "taken off on the frame it reports 2";
  // The tutorial must still be the topmost child after the transition is taken off, or its taps
  // would go to something else.
  EXPECT_EQ(run->get_child_index(Game_run::Msg_many.get()), run->num_children() - 1);
}

TEST_F(Game_run_road, HomeAndBackPlaysTheSystemSoundOnceAndKeepsTheMapMusic) {
  save_a_game();
  start();
  frames();
  mark_music();
  // Reading the sounds also forgets them, so this call throws away what start-up played and the
  // next one reports the home tap alone.
  heard();
  choose(0);  // the home
  EXPECT_EQ(screen(), "Game_prepare_mc");
  EXPECT_EQ(heard(), Sud::system_sound);
  EXPECT_FALSE(music_restarted());
  EXPECT_FALSE(find("Game_map_mc")) << "the map was taken off";
  choose(0);  // BATTLE
  EXPECT_EQ(screen(), "Game_map_mc");
  EXPECT_EQ(heard(), "");
  EXPECT_FALSE(music_restarted());
  // One child means the finished screens were taken off and not left stacked under the map.
  EXPECT_EQ(run->sp_control->num_children(), 1);
}

TEST_F(Game_run_road, LeavingAStageListByItsExitReturnsToTheMapWithoutAChangeOfMusic) {
  save_a_game();
  start();
  frames();
  mark_music();
  choose(1);  // location 1
  EXPECT_EQ(screen(), "Game_stage_mc");
  EXPECT_EQ(Stagee::now_location, 1);
  choose(0);  // the exit
  EXPECT_EQ(screen(), "Game_map_mc");
  EXPECT_FALSE(music_restarted());
  // The flow must let go of the finished list, otherwise its old answer could be read again when a
  // list is next opened.
  EXPECT_FALSE(run->Loading_game_stage_mc) << "dropped after its exit";
}

// Follows one full round: location 2, stage 2, loading card, battle, and back to the list of
// location 2. The location has to survive the battle in Stagee::now_location, because the maker of
// the battle is handed only the stage number.
TEST_F(Game_run_road, AStageLeadsThroughTheLoadingCardAndTheBattleBackToTheSameStageList) {
  save_a_game();
  open_stage(2, 1);
  open_stage(2, 2);
  // Starts at a value no choice gives, so the later check for 2 also proves that the maker was
  // called.
  int battle_stage = -1;
  // The maker holds battle_stage by reference, so it may run only while this test body is active.
  // The check inside it pins the order of music and battle, which could not be told apart once the
  // frame is over.
  Game_run::set_screen_maker(Road::game_battle, [&](int stage) {
    battle_stage = stage;
    EXPECT_EQ(Sud::now_bg, 3) << "the battle music starts before the battle is made";
    return Game_run::Road_screen::of(
        std::make_shared<Stand_in_mc>("Game_battle_mc", std::vector<Stand_in_mc::Choice>{{0, "End"}}));
  });
  start();
  frames();
  choose(2);  // location 2
  ASSERT_EQ(screen(), "Game_stage_mc");
  mark_music();
  choose(2);  // stage 2
  EXPECT_EQ(screen(), "Battle_loading_mc");
  EXPECT_FALSE(music_restarted()) << "the map music plays on through the loading card";
  EXPECT_TRUE(run->Loading_game_stage_mc) << "held until the loading card has finished";
  choose(0);
  EXPECT_EQ(screen(), "Game_battle_mc");
  EXPECT_EQ(battle_stage, 2);
  EXPECT_EQ(Sud::now_bg, 3);
  EXPECT_EQ(plat::Sound::current_music(), Sud::battle_sound);
  // Marks the battle music, so the return to the list must replace it and not merely leave now_bg
  // at 2.
  mark_music();
  choose(0);  // the battle ends, however
  EXPECT_EQ(screen(), "Game_stage_mc");
  EXPECT_EQ(Stagee::now_location, 2);
  EXPECT_TRUE(music_restarted()) << "the map music from its beginning";
  EXPECT_EQ(Sud::now_bg, 2);
  EXPECT_TRUE(find("choice_2")) << "the stage list of location 2 again";
  EXPECT_EQ(run->sp_control->num_children(), 1);
}

TEST_F(Game_run_road, TheNextScreenIsMadeInTheFrameTheLastOneFinished) {
  save_a_game();
  std::shared_ptr<Stand_in_mc> map;
  Game_run::set_screen_maker(Road::game_map, [&](int) {
    map = std::make_shared<Stand_in_mc>("Game_map_mc", std::vector<Stand_in_mc::Choice>{{0, "Home"}});
    return Game_run::Road_screen::of(map);
  });
  start();
  frames();
  map->choose(0);  // finishes between frames
  EXPECT_EQ(screen(), "Game_map_mc");
  frames();
  EXPECT_EQ(screen(), "Game_prepare_mc");
  EXPECT_EQ(run->Loading_game_map_mc.view, nullptr);
}

TEST_F(Game_run_road, EveryKindHasAStandInNamedAfterItsScreen) {
  // The names stand in the order of the Road values, because the loop turns its index into a Road;
  // a new kind needs its name at the same position.
  const char* names[Game_run::road_count] = {"Hero_select_mc", "Game_map_mc",       "Game_prepare_mc",
                                             "Game_stage_mc",  "Battle_loading_mc", "Game_battle_mc"};
  for (int k = 0; k < Game_run::road_count; ++k) {
    Game_run::Road_screen s = test_support::stand_in_screen(static_cast<Road>(k), 1);
    ASSERT_TRUE(s) << k;
    EXPECT_EQ(s.view->name, names[k]);
    ASSERT_TRUE(s.run_state && s.answer) << k;
    EXPECT_EQ(s.run_state(), Run::running) << k;
  }
}

}  // namespace
