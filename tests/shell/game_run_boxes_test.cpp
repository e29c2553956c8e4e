// The box step of the screen flow: the two global boxes put up above every screen on 1, taken down on 3, the later one
// on top.
#include <memory>
#include <string>

#include "game_run_fixture.hpp"

namespace {

struct Game_run_boxes : Game_run_fixture {
  void begin() {
    save_a_game();
    start();
    frames();
  }
  int top_index() const { return run->num_children() - 1; }
};

TEST_F(Game_run_boxes, ANoticeIsPutUpAboveTheScreenOnTheNextBoxStepAndTakenDownWhenEmptied) {
  begin();
  Game_run::Msg_free->show_message("refused");
  EXPECT_FALSE(Game_run::Msg_free->parent()) << "asked for while idle: shown only at the poll";
  frames();
  EXPECT_EQ(Game_run::Msg_free->msg_on, 2);
  EXPECT_EQ(Game_run::Msg_free->parent(), run.get());
  EXPECT_EQ(run->get_child_index(Game_run::Msg_free.get()), top_index());
  tap_at("choice_0");  // the map lies under the notice's cover
  frames();
  EXPECT_EQ(screen(), "Game_map_mc");
  click("sp_ok");
  EXPECT_EQ(Game_run::Msg_free->msg_on, 3);
  frames();
  EXPECT_EQ(Game_run::Msg_free->msg_on, 0);
  EXPECT_FALSE(Game_run::Msg_free->parent());
  choose(0);
  EXPECT_EQ(screen(), "Game_prepare_mc") << "taps reach the screen again";
}

TEST_F(Game_run_boxes, BothAskedForInOneFrameTheStripLiesAboveTheNotices) {
  begin();
  Game_run::Msg_many->show_message(2);
  Game_run::Msg_free->show_message("notice");
  frames();
  EXPECT_GT(run->get_child_index(Game_run::Msg_many.get()), run->get_child_index(Game_run::Msg_free.get()));
  // The strip takes the taps: two pages, then it empties and goes.
  click("Msg_many");
  click("Msg_many");
  EXPECT_EQ(Game_run::Msg_many->msg_on, 3);
  frames();
  EXPECT_FALSE(Game_run::Msg_many->parent());
  EXPECT_EQ(Game_run::Msg_free->msg_on, 2) << "the notice stays up";
}

TEST_F(Game_run_boxes, ABoxAskedForAgainIsRaisedAboveTheOther) {
  begin();
  Game_run::Msg_free->show_message("first");
  frames();
  Game_run::Msg_many->show_message(3);
  frames();
  ASSERT_EQ(run->get_child_index(Game_run::Msg_many.get()), top_index());
  // Emptied and asked for again before the next poll: still up, and raised.
  Game_run::Msg_free->dis_message();
  Game_run::Msg_free->show_message("again");
  frames();
  EXPECT_EQ(run->get_child_index(Game_run::Msg_free.get()), top_index());
  EXPECT_EQ(Game_run::Msg_free->msg_on, 2);
}

TEST_F(Game_run_boxes, ABoxAskedForByAScreenMadeLaterInTheFrameWaitsForTheNextFrame) {
  begin();
  // The first screen's poller runs before the box step, every later one
  // after it: take the road to a later map first.
  choose(0);
  choose(0);
  ASSERT_EQ(screen(), "Game_map_mc");
  // The home menu asks for a notice while it is built.
  Game_run::set_screen_maker(Game_run::Road::game_prepare, [](int) {
    Game_run::Msg_free->show_message("welcome home");
    return Game_run::Road_screen::of(
        std::make_shared<Stand_in_mc>("Game_prepare_mc", std::vector<Stand_in_mc::Choice>{{0, "BATTLE"}}));
  });
  choose(0);
  EXPECT_EQ(screen(), "Game_prepare_mc");
  EXPECT_EQ(Game_run::Msg_free->msg_on, 1);
  EXPECT_FALSE(Game_run::Msg_free->parent());
  frames();
  EXPECT_EQ(Game_run::Msg_free->msg_on, 2);
}

TEST_F(Game_run_boxes, TheBoxesOutliveAFlowThatIsDropped) {
  begin();
  Game_run::Msg_free->show_message("up");
  frames();
  ASSERT_EQ(Game_run::Msg_free->parent(), run.get());
  root->remove_child(run);
  run.reset();
  EXPECT_EQ(Game_run::Msg_free->parent(), nullptr);
  Game_run::Msg_free->show_message("still usable");
  EXPECT_EQ(Game_run::Msg_free->msg_num, 2);
}

}  // namespace
