// The item and collection boards hosted by the home screen: the ITEM badge, the upgrade question's cover, closing the
// collection.
#include "board_item_fixture.hpp"
#include "boards/board_collection_mc.hpp"
#include "boards/board_item_mc.hpp"
#include "home/game_prepare_mc.hpp"
#include "records/run_state.hpp"

namespace {

// Taps through a live Game_prepare_mc and checks how it and the board in its Loading_board_mc slot
// affect each other. SetUp adds the home to the root on top of the base fixture's new game and
// runs a frame before any test taps. A tap on a menu part swaps the board in the slot, so tests
// fetch it again after such a tap. Several results are read only after a further frame.
struct Hosted : Board_fixture {
  std::shared_ptr<Game_prepare_mc> home;
  void SetUp() override {
    Board_fixture::SetUp();
    // Must follow the base SetUp, whose new_game() fills this array with 0.
    Main::new_event_arr.fill(1);  // every tutorial seen
    test_support::menu_labels();
    home = root->add_child(std::make_shared<Game_prepare_mc>());
    frames(1);
  }
  void TearDown() override {
    // The makers are set on the class, not on home, so they would outlast this test; an empty one
    // is put back for parts 1 to 6.
    for (int p = 1; p <= 6; ++p) Game_prepare_mc::set_board_maker(p, {});
    Board_fixture::TearDown();
  }
  // Also false when the part is not found, so a true result beforehand gives a later false its
  // meaning.
  bool part_marked(int n) {
    auto* part = dynamic_cast<plat::Container*>(find("part_" + std::to_string(n)));
    return part && part->child_by_name("new_mark") != nullptr;
  }
  // Null when the slot holds another kind of board. The returned pointer shares ownership, so a
  // test can still inspect a board the home has dropped.
  std::shared_ptr<Board_item_mc> item_board() {
    return std::dynamic_pointer_cast<Board_item_mc>(home->Loading_board_mc);
  }
};

TEST_F(Hosted, SelectingTheLastMarkedBookTakesTheMarkOffItem) {
  ASSERT_TRUE(part_marked(2));
  click("part_2");
  auto board = item_board();
  ASSERT_NE(board, nullptr);
  click("item_001");
  frames(1);
  // Two books start marked, so one selection leaves the badge up.
  EXPECT_TRUE(part_marked(2));
  click("item_002");
  frames(1);
  EXPECT_FALSE(part_marked(2));
  EXPECT_FALSE(board->new_mark_yn);  // answered once
  // ITEM again: a fresh board, and the old one has taken itself down.
  click("part_2");
  EXPECT_EQ(board->fun_on, Run::finished);
  EXPECT_EQ(board->num_children(), 0);
  ASSERT_NE(item_board(), nullptr);
  EXPECT_NE(item_board(), board);
  EXPECT_FALSE(item_board()->new_mark_yn);
}

TEST_F(Hosted, TheUpgradeQuestionCoversTheMenu) {
  // Hero 1 gets skill 107 through the temp array: the team is cloned into it, the skill added, and
  // the result cloned back before the board opens.
  Hero::temp_hero_arr = Func::clone(Hero::team_arr);
  Main::Loading_func.add_new_skill(1, 107, 2);
  Hero::team_arr = Func::clone(Hero::temp_hero_arr);
  // Entry 0 is a placeholder, as stacks count from 1; the single book of 114 is therefore
  // item_001.
  Item::item_skill_arr = {c_item_skill{}, c_item_skill{114, M(1), false}};
  click("part_2");
  click("item_001");
  click("hero_1");
  auto board = item_board();
  ASSERT_NE(board->Loading_confirm, nullptr);
  // The menu lies under the cover: a tap on TEAM does nothing.
  plat::DisplayObject* team = find("part_1");
  ASSERT_NE(team, nullptr);
  tap(team->global_bounds().x + 10, team->global_bounds().y + 10);
  EXPECT_EQ(home->prepare_no, 2);
  click("Confirm_click/sp_ok");
  frames(1);
  // Confirming replaces 107 with 114 and uses up the book, so the count goes from 1 to 0.
  EXPECT_TRUE(has_skill(Hero::team_arr[1], 114));
  EXPECT_FALSE(has_skill(Hero::team_arr[1], 107));
  EXPECT_EQ(book_count(114), 0);
}

TEST_F(Hosted, TheCollectionHidesTheMenuAndClosingItReturnsToTheTeam) {
  click("part_2");
  click("part_4");
  EXPECT_EQ(find("part_1"), nullptr);
  auto board = std::dynamic_pointer_cast<Board_collection_mc>(home->Loading_board_mc);
  ASSERT_NE(board, nullptr);
  click("sort_3");
  click("btn_close");
  frames(1);
  EXPECT_EQ(board->fun_on, Run::finished);
  EXPECT_EQ(home->prepare_no, 1);
  EXPECT_NE(find("part_1"), nullptr);
  EXPECT_EQ(board->parent(), nullptr);
  // The cast below gives null for an empty slot too, so this check shows that another board really
  // took the place.
  EXPECT_NE(home->Loading_board_mc, nullptr);
  EXPECT_EQ(std::dynamic_pointer_cast<Board_collection_mc>(home->Loading_board_mc), nullptr);
}

}  // namespace
