// A new game played end to end: hero choice, map, home and team board, location 1 from its first stage to its boss,
// location 2 opening; display tree and save checked on the way, a picture of each screen kept.
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "road_fixture.hpp"
#include "save/data.hpp"
#include "ui/message_many.hpp"

namespace {

struct Road : RoadTest {
  Road() { check_tap_areas = true; }
  // The stage button shows its number and cost only while the stage is open.
  bool stage_shown_open(int s) { return shown("stage_" + std::to_string(s) + "/stage_num_text"); }
  int tp_cost(int s) {
    return Stagee::base_stage_arr[static_cast<std::size_t>(Stagee::now_location)][static_cast<std::size_t>(s)].tp;
  }
};

TEST_F(Road, NewGameFromHeroChoiceThroughLocationOneToLocationTwo) {
  // Every save of the road is written off the game thread, as the game writes them.
  const std::thread::id game_thread = std::this_thread::get_id();
  std::atomic<int> written{0}, on_game_thread{0};
  plat::Store::set_write_hook([&](const char* step) {
    if (std::string(step) != "renamed") return;
    ++written;
    if (std::this_thread::get_id() == game_thread) ++on_game_thread;
  });
  start();
  to_flow();

  // ---- hero choice ----
  ASSERT_TRUE(until_shown("Hero_select_mc", 50));
  settle(2);
  EXPECT_TRUE(shown("sp_ok"));
  EXPECT_TRUE(shown("sp_arrow_l"));
  EXPECT_TRUE(shown("sp_arrow_r"));
  screenshot("01_hero_select");
  ASSERT_TRUE(click("sp_arrow_r"));
  frames(2);
  ASSERT_TRUE(click("sp_ok"));
  frames(1);
  EXPECT_EQ(Hero::main_char_idd, 2) << "one step right of the first candidate";
  EXPECT_FALSE(Data::saved_game_yn()) << "the choice saves nothing";
  plat::Store::wait_writes();
  EXPECT_FALSE(std::filesystem::exists(save_dir / "tollenmark_0.json"));

  // ---- the map under its first tutorial ----
  ASSERT_TRUE(until_shown("Game_map_mc", 5));
  ASSERT_TRUE(until_shown("Msg_many/board_text", 5));
  settle(13);
  screenshot("02_map_tutorial");
  EXPECT_TRUE(shown("location_00"));
  EXPECT_TRUE(shown("location_01"));
  EXPECT_FALSE(shown("location_02")) << "a new game opens location 1 only";
  EXPECT_EQ(close_tutorial(), Message_many::page_count(1));
  screenshot("03_map");

  // Location 1 stays shut until the team board has been opened once.
  ASSERT_TRUE(click("location_01"));
  frames(2);
  EXPECT_TRUE(shown("Game_map_mc"));
  EXPECT_FALSE(shown("Game_stage_mc"));

  // ---- home: the team board first, under its tutorial ----
  enter_location(0);
  ASSERT_TRUE(until_shown("Board_hero_mc", 5));
  EXPECT_EQ(Main::new_event_arr[2], 1);
  ASSERT_TRUE(shown("Msg_many/board_text")) << "the team board's first tutorial";
  screenshot("04_home_tutorial");
  EXPECT_EQ(close_tutorial(), Message_many::page_count(2));
  for (const char* part : {"TEAM", "ITEM", "ARMS", "COLLECTION", "SETTING", "SHOP", "BATTLE"})
    EXPECT_TRUE(shows_text(part)) << part << " missing from the menu: " << texts_joined();
  for (int n = 1; n <= 7; ++n) EXPECT_TRUE(shown("part_" + std::to_string(n)));
  // TEAM again: a fresh team board.
  ASSERT_TRUE(click("part_1"));
  frames(2);
  ASSERT_TRUE(shown("Board_hero_mc"));
  for (int i = 1; i <= 4; ++i) EXPECT_TRUE(shown("team_1_00" + std::to_string(i))) << "team slot " << i;
  EXPECT_FALSE(shown("Msg_many/board_text")) << "its tutorial shows once";
  screenshot("05_team_board");

  // ---- BATTLE: back to the map, whose second tutorial shows once ----
  ASSERT_TRUE(click("part_7"));
  frames(1);
  ASSERT_TRUE(until_shown("Game_map_mc", 5));
  EXPECT_FALSE(shown("Game_prepare_mc"));
  settle(2);
  EXPECT_EQ(close_tutorial(), Message_many::page_count(7));
  EXPECT_EQ(Main::new_event_arr[7], 1);

  // ---- location 1 ----
  enter_location(1);
  EXPECT_EQ(Stagee::now_location, 1);
  EXPECT_TRUE(shows_text("TP 100 / 100")) << texts_joined();
  EXPECT_TRUE(stage_shown_open(1));
  for (int s = 2; s <= Stagee::stage_count_arr[1]; ++s) EXPECT_FALSE(stage_shown_open(s)) << "stage " << s;
  EXPECT_FALSE(shown("stage_6")) << "location 1 has five stages";
  screenshot("06_stage_list");

  // ---- stage 1: paid, saved, the loading card for four seconds ----
  const std::int64_t entered_at = plat::Clock::wall_ms();
  const int cost = tp_cost(1);
  ASSERT_TRUE(click("stage_1"));
  frames(1);
  ASSERT_TRUE(shown("Battle_loading_mc"));
  EXPECT_TRUE(shown("Battle_loading_mc/hero_mc"));
  EXPECT_TRUE(shown("Battle_loading_mc/hint_text"));
  {
    const plat::Json save = save_json();
    ASSERT_TRUE(save.is_object()) << "the stage entry saves the game";
    EXPECT_EQ(save["main_char_idd"], 2);
    EXPECT_DOUBLE_EQ(plain(save["now_tp"]), 100 - cost);
    EXPECT_DOUBLE_EQ(save["tp_full_time"].get<double>(), static_cast<double>(entered_at) + cost * 60000.0);
    EXPECT_EQ(save["new_event_arr"][2], 1);
    EXPECT_EQ(save["team_arr"][1]["idd"], 2);
  }
  screenshot("07_loading_card");
  long card = 1;
  while (shown("Battle_loading_mc") && card < 1000) {
    frames(1);
    ++card;
  }
  EXPECT_GE(card, 4 * Main::fps) << "the card shows at least four seconds";
  EXPECT_LE(card, 4 * Main::fps + 2);
  ASSERT_NE(battle(), nullptr);

  // ---- the battle, fought to victory ----
  frames(60);
  screenshot("08_battle");
  const road::Battle_end first = fight();
  ASSERT_TRUE(first.reached) << "the first battle never ended";
  ASSERT_TRUE(first.won) << "the new-game team lost stage 1";
  screenshot("09_victory");
  leave_battle();
  EXPECT_TRUE(stage_shown_open(2)) << "stage 2 opens with the first victory";
  EXPECT_FALSE(stage_shown_open(3));
  EXPECT_TRUE(shows_text("until TP is full")) << "TP counts back after the entry: " << texts_joined();
  screenshot("10_stage_list_after_victory");
  {
    const plat::Json save = save_json();
    EXPECT_TRUE(stage_passed_in(save, 1, 1));
    EXPECT_TRUE(stage_open_in(save, 1, 2));
    EXPECT_FALSE(stage_open_in(save, 1, 3));
    EXPECT_GT(plain(save["coin_num"]), 0);
  }

  // ---- on through location 1 to its boss ----
  // Between stages the player spends the ability points of the level-ups on
  // the team board, on attack. A stage lost opens nothing; the player then
  // plays the stage before it once more for experience and tries again.
  const int last = Stagee::stage_count_arr[1];
  int spent = 0, battles = 1, losses = 0;
  for (int s = 2; s <= last; ++s) {
    for (;;) {
      if (s >= 3) {
        spent += spend_points_at_home(2);
        ASSERT_FALSE(HasFatalFailure());
      }
      const road::Battle_end end = play_stage(s, true, s == 2 ? "10b_battle_stage_2" : "");
      ++battles;
      ASSERT_FALSE(HasFatalFailure());
      ASSERT_TRUE(end.reached) << "stage " << s << " never ended";
      if (end.won) break;
      ++losses;
      const plat::Json save = save_json();
      EXPECT_FALSE(stage_passed_in(save, 1, s)) << "a lost stage " << s << " is not passed";
      if (s < last) {
        EXPECT_FALSE(stage_open_in(save, 1, s + 1)) << "a lost stage opens nothing";
        EXPECT_FALSE(stage_shown_open(s + 1));
      }
      ASSERT_LE(battles, 16) << "location 1 not cleared in 16 battles (stage " << s << ")";
      play_stage(s - 1);
      ++battles;
      ASSERT_FALSE(HasFatalFailure());
    }
    EXPECT_TRUE(stage_passed_in(save_json(), 1, s)) << "stage " << s;
    if (s < last) { EXPECT_TRUE(stage_shown_open(s + 1)) << "stage " << s + 1; }
  }
  std::printf("road: location 1 cleared in %d battles (%d lost), %d ability points spent\n", battles, losses, spent);
  EXPECT_GT(spent, 0) << "level-ups give ability points";
  screenshot("11_location_1_cleared");
  const plat::Json cleared = save_json();
  EXPECT_TRUE(stage_open_in(cleared, 2, 1)) << "the boss of location 1 opens location 2";
  EXPECT_FALSE(stage_open_in(cleared, 2, 2));
  EXPECT_FALSE(stage_open_in(cleared, 3, 1));

  // ---- back to the map: location 2 has its marker ----
  ASSERT_TRUE(click("sp_btn_back"));
  frames(1);
  ASSERT_TRUE(until_shown("Game_map_mc", 5));
  settle();
  EXPECT_TRUE(shown("location_02"));
  EXPECT_FALSE(shown("location_03"));
  screenshot("12_map_location_2");
  enter_location(2);
  EXPECT_TRUE(stage_shown_open(1));
  EXPECT_FALSE(stage_shown_open(2));
  screenshot("13_stage_list_location_2");

  plat::Store::wait_writes();
  plat::Store::set_write_hook(nullptr);
  EXPECT_GT(written.load(), 0);
  EXPECT_EQ(on_game_thread.load(), 0) << "of " << written.load() << " saves";
}

}  // namespace
