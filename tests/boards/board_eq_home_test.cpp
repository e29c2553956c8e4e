// The arms board hosted by the home menu: ARMS opens it, its marks reach the menu, another part takes it down.
#include "board_eq_fixture.hpp"
#include "home/game_prepare_mc.hpp"
#include "records/run_state.hpp"

namespace eq_test {
namespace {

struct Eq_home : Eq_fixture {
  std::shared_ptr<Game_prepare_mc> home;

  void SetUp() override {
    Eq_fixture::SetUp();
    Main::new_event_arr.fill(1);  // no tutorials in the way
    test_support::menu_labels();
    home = root->add_child(std::make_shared<Game_prepare_mc>());
    frames(1);
  }
  void TearDown() override {
    if (home && home->parent()) root->remove_child(home);
    home.reset();
    Game_prepare_mc::set_board_maker(3, {});
    Eq_fixture::TearDown();
  }
  Board_eq_mc* eq() { return dynamic_cast<Board_eq_mc*>(home->Loading_board_mc.get()); }
};

TEST_F(Eq_home, TheLastMarkSeenTakesTheArmsMarkOffTheMenuOnce) {
  ASSERT_TRUE(shown("part_3/new_mark"));
  click("part_3");
  ASSERT_NE(eq(), nullptr);
  Board_eq_mc* board_seen = eq();
  for (const char* c : {"item_001", "item_002", "item_003", "item_004"}) click(c);
  frames(1);
  EXPECT_TRUE(shown("part_3/new_mark"));  // the armor is still marked
  click("btn_change_sort");
  for (const char* c : {"item_001", "item_002", "item_003"}) click(c);
  frames(1);
  EXPECT_TRUE(shown("part_3/new_mark"));
  click("item_004");
  frames(1);
  EXPECT_FALSE(shown("part_3/new_mark"));
  EXPECT_EQ(eq(), board_seen);  // the board stays open
  EXPECT_FALSE(board_seen->new_mark_yn);
  EXPECT_EQ(board_seen->fun_on, Run::running);
}

TEST_F(Eq_home, AnotherPartTakesTheBoardDownAndNothingIsSaved) {
  forget_save();
  click("part_3");
  std::shared_ptr<Board_mc> kept = home->Loading_board_mc;
  ASSERT_TRUE(eq());
  click("item_001");
  ASSERT_TRUE(shown("hero_1"));
  click("part_1");
  frames(1);
  EXPECT_EQ(kept->fun_on, Run::finished);
  EXPECT_EQ(kept->num_children(), 0);
  EXPECT_FALSE(shown("hero_1/eq_text"));
  EXPECT_FALSE(saved());
  // ARMS again opens a fresh board: page 1, weapons, nothing selected.
  click("part_3");
  ASSERT_TRUE(eq());
  EXPECT_EQ(eq()->point_item_order, 0);
  EXPECT_EQ(eq()->point_arr, 1);
  click("part_7");
  EXPECT_EQ(home->fun_on, Run::finished);
  EXPECT_FALSE(saved());
}

TEST_F(Eq_home, TheSellAllQuestionKeepsTapsFromTheMenu) {
  click("part_3");
  click("btn_sell_all");
  ASSERT_TRUE(eq()->Loading_confirm);
  EXPECT_NE(tap_hits("part_1"), "part_1");
  answer_sell_all(2, eq());
  EXPECT_EQ(tap_hits("part_1"), "part_1");
}

}  // namespace
}  // namespace eq_test
