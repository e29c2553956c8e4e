// The world map: its markers, their pulse, the first-visit tutorials and the taps that end it.
#include "adventure/game_map_mc.hpp"

#include "records/run_state.hpp"
#include "screen_fixture.hpp"

namespace road_test {
namespace {

// Checks that the world map builds its markers from the run state and that taps on them record a
// place and end the map. A test sets the stage and tutorial flags first and shows the map
// afterwards, since what appears at showing is the thing under test. Results are then read from
// the global run state, the message box and the map's own run flag.
struct Map_test : Screen_fixture {
  void open_location(int L) { Stagee::stage_stat_arr[static_cast<size_t>(L)][1].app_yn = true; }
  std::vector<int> markers(const Game_map_mc& m) {
    std::vector<int> shown;
    for (int L = 0; L <= 10; ++L)
      if (m.location_mc_arr[static_cast<size_t>(L)]) shown.push_back(L);
    return shown;
  }
};

// A new game has no tutorial flag set, so showing the map alone must set flag 1 and start series
// 1. Flag 7 stays 0 because the team board has not been opened.
TEST_F(Map_test, NewGameShowsHomeAndFirstLocationAndTheFirstTutorial) {
  auto map = show<Game_map_mc>();
  EXPECT_EQ(markers(*map), (std::vector<int>{0, 1}));
  auto* home = find("location_00");
  auto* first = find("location_01");
  ASSERT_NE(home, nullptr);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(home->x, 360);
  EXPECT_EQ(home->y, 194);
  EXPECT_EQ(first->x, 290);
  EXPECT_EQ(first->y, 195);
  EXPECT_EQ(find("location_02"), nullptr);
  EXPECT_EQ(Main::new_event_arr[1], 1);
  EXPECT_EQ(Main::new_event_arr[7], 0);
  EXPECT_EQ(Message_many::global()->msg_on, 1);
  EXPECT_EQ(Message_many::global()->message_x, 1);
}

TEST_F(Map_test, LocationsWaitForTheTeamBoardButHomeIsAlwaysOpen) {
  // Marks the first tutorial as seen, so only the missing team board flag, entry 2, holds the
  // locations back.
  Main::new_event_arr[1] = 1;
  auto map = show<Game_map_mc>();
  frames();
  click("location_01");
  EXPECT_EQ(map->fun_on, Run::running) << "no location before the team board was opened";
  EXPECT_EQ(Stagee::now_location, 1) << "the tap still records the place";
  click("location_00");
  EXPECT_EQ(map->fun_on, Run::finished);
  EXPECT_EQ(Stagee::now_location, 0);
  EXPECT_EQ(map->num_children(), 0) << "the map takes itself down";
}

TEST_F(Map_test, SeriesSevenShowsOnceAfterTheTeamBoardAndLocationsOpen) {
  Main::new_event_arr[1] = 1;
  Main::new_event_arr[2] = 1;
  auto map = show<Game_map_mc>();
  EXPECT_EQ(Main::new_event_arr[7], 1);
  EXPECT_EQ(Message_many::global()->message_x, 7);
  frames();
  click("location_01");
  EXPECT_EQ(map->fun_on, Run::finished);
  EXPECT_EQ(Stagee::now_location, 1);

  // Clears the message left by the first map; otherwise msg_on would still be 1 and say nothing
  // about the second map.
  Message_many::reset_global();
  root->remove_children();
  show<Game_map_mc>();
  EXPECT_EQ(Message_many::global()->msg_on, 0) << "neither series comes twice";
}

TEST_F(Map_test, OnlyLocationsWithTheirFirstStageOpenHaveMarkers) {
  Main::new_event_arr[1] = 1;
  Main::new_event_arr[2] = 1;
  open_location(4);
  open_location(10);
  auto map = show<Game_map_mc>();
  // Location 1 is listed although the test never opened it, as a new game already has its first
  // stage open.
  EXPECT_EQ(markers(*map), (std::vector<int>{0, 1, 4, 10}));
  auto* ten = find("location_10");
  ASSERT_NE(ten, nullptr);
  EXPECT_EQ(ten->x, 87);
  EXPECT_EQ(ten->y, 316);
  frames();
  click("location_10");
  EXPECT_EQ(Stagee::now_location, 10);
  EXPECT_EQ(map->fun_on, Run::finished);
}

TEST(Map_names, MarkerNamesReadBackAsTheirPlace) {
  for (int L = 0; L <= 10; ++L) EXPECT_EQ(Game_map_mc::place_of(Game_map_mc::marker_name(L)), L);
  EXPECT_EQ(Game_map_mc::marker_name(0), "location_00");
  EXPECT_EQ(Game_map_mc::marker_name(7), "location_07");
  EXPECT_EQ(Game_map_mc::marker_name(10), "location_10");
  // Covers a number past 10, too few digits, too many digits, a letter among the digits and a
  // wrong prefix.
  for (const char* bad : {"location_11", "location_1", "location_100", "location_a1", "stage_01", ""})
    EXPECT_EQ(Game_map_mc::place_of(bad), -1) << bad;
}

TEST_F(Map_test, MarkersPulseInAnEightStepCycleWithoutDrift) {
  auto m = show<Location_mc>();
  struct Step {
    double sx, sy;
  };
  // Height is width plus 0.05 while growing and width minus 0.05 while shrinking, so it jumps by
  // 0.15 at each turn: 1.25 to 1.10 after step 4, and 0.95 to 1.10 when the next round starts.
  const Step cycle[8] = {{1.05, 1.10}, {1.10, 1.15}, {1.15, 1.20}, {1.20, 1.25},
                         {1.15, 1.10}, {1.10, 1.05}, {1.05, 1.00}, {1.00, 0.95}};
  for (int round = 0; round < 50; ++round) {
    for (int k = 0; k < 8; ++k) {
      frames(3);
      // Read after three ticks: a step that came early would already be in this value, and the
      // comparison after the fourth tick would fail.
      const double before = m->location_mc->scale_x;
      frames();
      EXPECT_NE(m->location_mc->scale_x, before) << "a step every fourth tick";
      EXPECT_NEAR(m->location_mc->scale_x, cycle[k].sx, 1e-9) << "round " << round << " step " << k;
      EXPECT_NEAR(m->location_mc->scale_y, cycle[k].sy, 1e-9) << "round " << round << " step " << k;
    }
    EXPECT_EQ(m->location_mc->x, 0) << "back at its origin after every cycle";
    EXPECT_EQ(m->location_mc->y, 0);
    EXPECT_EQ(m->effect_on, 1);
  }
  EXPECT_EQ(m->fun_on, Run::running);
  root->remove_child(m);
  EXPECT_EQ(m->fun_on, Run::finished);
}

}  // namespace
}  // namespace road_test
