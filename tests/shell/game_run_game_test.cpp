// The road of the screen flow in the whole game, from START through the screens built so far and the stand-ins of the
// others.
#include <memory>

#include "game_fixture.hpp"
#include "platform/sound.hpp"
#include "shell/game_run.hpp"
#include "ui/sud.hpp"
#include "world/stagee.hpp"

namespace {

struct Game_run_game : GameTest {
  Game_run* flow() { return dynamic_cast<Game_run*>(main->Loading_game.get()); }
  bool shown(const char* name) { return find(name) != nullptr; }
  // Frames until the screen is shown; the transitions of the map and the
  // stage list are let through first, since their covers take the taps.
  void reach(const char* name, int max = 300) {
    ASSERT_TRUE(until([&] { return shown(name); }, max)) << name << " never showed";
    frames(13);
  }
};

TEST_F(Game_run_game, FromStartThroughTheMapTheHomeAndAStageToTheBattle) {
  start();
  to_title();
  click("btn_start");
  frames(1);
  ASSERT_NE(flow(), nullptr);
  reach("Hero_select_mc");
  EXPECT_EQ(Sud::now_bg, 1) << "the hero choice runs under the title music";

  click("sp_ok");
  frames(1);
  ASSERT_TRUE(shown("Game_map_mc"));
  EXPECT_EQ(Sud::now_bg, 2);
  ASSERT_TRUE(flow()->Loading_trans_mc) << "the map opens under the transition";
  EXPECT_EQ(Main::new_event_arr[1], 1);
  EXPECT_EQ(Game_run::Msg_many->msg_on, 2) << "its first tutorial is up in the same frame";
  EXPECT_GT(flow()->get_child_index(Game_run::Msg_many.get()), flow()->get_child_index(flow()->Loading_trans_mc));
  frames(12);
  EXPECT_FALSE(flow()->Loading_trans_mc);
  for (int page = 1; page <= Message_many::page_count(1); ++page) click("board_text");
  frames(1);
  EXPECT_FALSE(Game_run::Msg_many->parent());

  click("location_00");  // the home
  frames(1);
  EXPECT_FALSE(shown("Game_map_mc"));
  EXPECT_TRUE(shown("Game_prepare_mc"));
  // The home opens on the team board under its first tutorial; once read,
  // the locations open.
  frames(1);
  ASSERT_EQ(Game_run::Msg_many->msg_on, 2);
  for (int page = 1; page <= Message_many::page_count(2); ++page) click("board_text");
  frames(1);
  EXPECT_EQ(Main::new_event_arr[2], 1);
  click("part_7");  // BATTLE
  frames(1);
  reach("Game_map_mc");
  // Back on the map, its second tutorial shows once.
  for (int page = 1; page <= Message_many::page_count(7); ++page) click("board_text");
  frames(1);

  Sud::bg_sc = "marked";
  click("location_01");
  frames(1);
  reach("Game_stage_mc");
  click("sp_btn_back");
  frames(1);
  reach("Game_map_mc");
  EXPECT_EQ(Sud::bg_sc, "marked") << "no change of music on the way";

  click("location_01");
  frames(1);
  reach("Game_stage_mc");
  click("stage_1");
  frames(1);
  ASSERT_TRUE(shown("Battle_loading_mc"));
  ASSERT_TRUE(until([&] { return shown("Game_battle_mc"); }, 400));
  EXPECT_EQ(Sud::now_bg, 3);
  EXPECT_EQ(plat::Sound::current_music(), Sud::battle_sound);
}

}  // namespace
