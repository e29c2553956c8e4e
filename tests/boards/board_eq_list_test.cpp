// Arms board lists: opening, new marks, pages, locking, selling one piece and selling all.
#include <algorithm>
#include <cstdio>

#include "board_eq_fixture.hpp"
#include "records/run_state.hpp"

namespace eq_test {
namespace {

using Eq_list = Eq_fixture;

// Drives the arms board by taps on named children, then checks the sound, the shown children, the
// board's fields and the static weapon and armor lists. A test fills the lists first and calls
// open() to draw them; taps change those same lists, so they are read directly afterwards. Entry 0
// of a list holds no piece, so n pieces give size n + 1 and cell numbers equal list indexes.
// heard() gives the last sound and forgets it, and saved() looks back to forget_save(), so a test
// clears either one where an earlier step would blur the check.
TEST_F(Eq_list, OpensOnTheWeaponsWithTheKitMarkedAndTheHintOnce) {
  open();
  EXPECT_EQ(board->fun_on, Run::running);
  EXPECT_EQ(board->point_arr, 1);
  for (int i = 1; i <= 4; ++i) {
    const std::string cell = "item_00" + std::to_string(i);
    EXPECT_TRUE(shown(cell + "/eq_pic")) << cell;
    EXPECT_TRUE(shown(cell + "/new_mark")) << cell;
    EXPECT_EQ(text_of(cell + "/lv_text"), "Lv 1");
  }
  EXPECT_FALSE(shown("item_005/eq_pic"));
  EXPECT_TRUE(board->new_mark_yn);
  EXPECT_TRUE(board->now_have_new_yn);
  // The caption names the list a tap leads to, not the one on show; the weapons are shown here.
  EXPECT_EQ(text_of("btn_change_sort/caption_text"), "ARMOR");
  EXPECT_TRUE(shown("btn_change_sort/new_mark"));  // the armor kit is marked too
  EXPECT_EQ(text_of("btn_sell_all/caption_text"), "SELL ALL");
  EXPECT_EQ(text_of("page_text"), "1");
  // Set once the hint has been shown; the second open() below finds it set and stays quiet.
  EXPECT_EQ(Main::new_event_arr[6], 1);
  EXPECT_EQ(Message_many::global()->msg_on, 1);
  EXPECT_FALSE(shown("btn_sell"));  // no info panel before a selection

  // A second board shows no hint again.
  close();
  // Drops the message left by the first board, so msg_on can be 1 below only if the second board
  // raised it.
  Message_many::reset_global();
  open();
  EXPECT_EQ(Message_many::global()->msg_on, 0);
}

// Marks live at three levels: new_yn on the piece, weapon_new_yn or armor_new_yn for a list, and
// now_have_new_yn on the board for both lists. The taps clear them from the bottom up.
TEST_F(Eq_list, SelectingTheLastMarkedPiecesClearsTheBadgesWithoutSaving) {
  forget_save();
  open();
  click("item_002");
  EXPECT_EQ(heard(), "ok_sound");
  EXPECT_FALSE(shown("item_002/new_mark"));
  EXPECT_TRUE(shown("item_001/new_mark"));
  EXPECT_FALSE(Weapon::weapon_arr[2].new_yn);
  EXPECT_TRUE(Weapon::weapon_arr[1].new_yn);
  EXPECT_TRUE(shown("content_box_mc"));
  EXPECT_EQ(text_of("info_name_text"), "Weapon 9");
  // The list flag stays up while one piece is still marked; here 1, 3 and 4 are.
  EXPECT_TRUE(Weapon::weapon_new_yn);
  EXPECT_TRUE(board->now_have_new_yn);

  for (const char* c : {"item_001", "item_003", "item_004"}) click(c);
  EXPECT_FALSE(Weapon::weapon_new_yn);
  EXPECT_TRUE(board->now_have_new_yn);  // the armor is still marked

  click("btn_change_sort");
  EXPECT_EQ(text_of("btn_change_sort/caption_text"), "WEAPONS");
  EXPECT_FALSE(shown("btn_change_sort/new_mark"));  // no weapon is marked any more
  for (const char* c : {"item_001", "item_002", "item_003", "item_004"}) click(c);
  EXPECT_FALSE(Armor::armor_new_yn);
  EXPECT_FALSE(board->now_have_new_yn);
  // Unlike now_have_new_yn, this flag does not fall with the last mark.
  EXPECT_TRUE(board->new_mark_yn);
  EXPECT_FALSE(saved());
}

TEST_F(Eq_list, AMarkOnALaterPageGoesOnlyFromThatPiece) {
  many_weapons(20);
  // Marks 18 and 19 sit on page 2, which holds indexes 17 to 32, so a mark off the first page has
  // to be counted too.
  Weapon::weapon_arr[18].new_yn = true;
  Weapon::weapon_arr[19].new_yn = true;
  // Writing new_yn directly does not touch the list flag, so it is raised by hand.
  Weapon::weapon_new_yn = true;
  open();
  click("btn_add_page");
  click("item_018");
  EXPECT_FALSE(Weapon::weapon_arr[18].new_yn);
  EXPECT_TRUE(Weapon::weapon_arr[19].new_yn);
  EXPECT_TRUE(shown("item_019/new_mark"));
  EXPECT_TRUE(Weapon::weapon_new_yn);
}

// A page holds 16 cells, so pages is count / 16 rounded up, but at least 1 for an empty list.
struct Page_case {
  int count;
  int pages;  // how far the right arrow goes
};

class Eq_pages : public Eq_fixture, public ::testing::WithParamInterface<Page_case> {};

TEST_P(Eq_pages, TheRightArrowTurnsOnlyWhileEntriesFollow) {
  const Page_case c = GetParam();
  many_weapons(c.count);
  open();
  // Makes pages + 1 taps, two more than can succeed. With 3 pages, p runs from 1 to 4: the first
  // two taps turn to pages 2 and 3, the last two are refused.
  for (int p = 1; p < c.pages + 2; ++p) {
    click("btn_add_page");
    const int expect = std::min(p + 1, c.pages);
    EXPECT_EQ(board->page_num, expect);
    // A refused tap must leave no sound; the read in the round before has already emptied heard().
    EXPECT_EQ(heard(), p + 1 <= c.pages ? "ok_sound" : "");
  }
  // The last page holds what is left after the full pages.
  const int last_first = (c.pages - 1) * 16 + 1;
  // With 33 pieces and 3 pages this walks cells 33 to 48, and only 33 may show a picture.
  for (int i = last_first; i <= c.pages * 16; ++i) {
    char n[32];
    // Cell names carry the list index padded to three digits, so page 3 starts at item_033, not
    // item_001.
    std::snprintf(n, sizeof n, "item_%03d/eq_pic", i);
    EXPECT_EQ(shown(n), i <= c.count) << n;
  }
  // Left back to page 1, never beyond.
  for (int p = 1; p < c.pages; ++p) click("btn_min_page");
  EXPECT_EQ(board->page_num, 1);
  // Forgets the sound of the last successful turn, so the refused tap that follows is judged
  // alone.
  heard();
  click("btn_min_page");
  EXPECT_EQ(board->page_num, 1);
  EXPECT_EQ(heard(), "");
}

// Covers the edges: no piece at all, exactly one full page, one piece more, and one piece on a
// third page.
INSTANTIATE_TEST_SUITE_P(Counts, Eq_pages,
                         ::testing::Values(Page_case{0, 1}, Page_case{16, 1}, Page_case{17, 2}, Page_case{33, 3}));

TEST_F(Eq_list, APageTurnDropsTheSelectionAndItsPanels) {
  many_weapons(20);
  open();
  click("item_003");
  ASSERT_TRUE(shown("btn_sell"));
  click("btn_add_page");
  EXPECT_EQ(board->point_item_order, 0);
  EXPECT_FALSE(shown("btn_sell"));
  EXPECT_FALSE(shown("hero_1"));
  EXPECT_FALSE(shown("content_box_mc"));
  EXPECT_EQ(text_of("page_text"), "2");
  EXPECT_EQ(dynamic_cast<plat::TextField*>(find("page_text"))->format().size, Text::textfo20_whi.size);
  click("btn_min_page");
  // Returning to page 1 does not bring the old selection back.
  EXPECT_FALSE(shown("content_box_mc"));
}

TEST_F(Eq_list, SwitchingListsStartsAgainOnPageOneWithNothingSelected) {
  many_weapons(20);
  // Each pair is the catalogue number and the value: {4, 5} reads as "Armor 4" and "DEF 5" below.
  set_armor({{1, 3}, {4, 5}});
  open();
  click("btn_add_page");
  // Selects index 17, which the armor list of two pieces does not have, so a selection kept across
  // the switch would point past its end.
  click("item_017");
  click("btn_change_sort");
  EXPECT_EQ(heard(), "system_sound");
  EXPECT_EQ(board->point_arr, 2);
  EXPECT_EQ(board->page_num, 1);
  EXPECT_EQ(board->point_item_order, 0);
  EXPECT_FALSE(shown("btn_sell"));
  EXPECT_TRUE(shown("item_002/eq_pic"));
  EXPECT_FALSE(shown("item_003/eq_pic"));
  click("item_002");
  EXPECT_EQ(text_of("info_value_text"), "DEF 5");
  EXPECT_EQ(text_of("info_name_text"), "Armor 4");
}

TEST_F(Eq_list, ALockedPieceIsNeverSoldAndTheLockLasts) {
  set_weapons({{1, 4}, {2, 5}});
  const int before = coins();
  open();
  click("item_001");
  // Placed after the selection, so the save seen below can only come from the lock tap.
  forget_save();
  click("btn_lock");
  EXPECT_EQ(heard(), "system_sound");
  EXPECT_TRUE(Weapon::weapon_arr[1].lock_yn);
  EXPECT_TRUE(shown("item_001/mark_lock"));
  // The button pictures what the next tap does, so a locked piece shows the unlock picture.
  EXPECT_TRUE(shown("btn_lock/unlock_pic"));
  EXPECT_TRUE(saved());

  click("btn_sell");
  EXPECT_EQ(heard(), "forbid_sound");
  EXPECT_EQ(coins(), before);
  EXPECT_EQ(Weapon::weapon_arr.size(), 3u);

  // Through the armor list and back, and through a restart.
  click("btn_change_sort");
  click("btn_change_sort");
  EXPECT_TRUE(shown("item_001/mark_lock"));
  close();
  EXPECT_EQ(board->fun_on, Run::finished);
  // Starts from fresh state before loading, so a lock found afterwards comes from the saved data
  // and not from memory.
  new_game();
  Data::Load_game(Data::now_data);
  EXPECT_TRUE(Weapon::weapon_arr[1].lock_yn);
  EXPECT_FALSE(Weapon::weapon_arr[2].lock_yn);

  open();
  click("item_001");
  click("btn_lock");
  EXPECT_FALSE(shown("item_001/mark_lock"));
  EXPECT_TRUE(shown("btn_lock/lock_pic"));
  click("btn_sell");
  EXPECT_EQ(heard(), "money_sound");
  // The price is 10 whatever the value of the piece; this one has value 4.
  EXPECT_EQ(coins(), before + 10);
}

TEST_F(Eq_list, SellingOnePaysTenClosesGapsAndKeepsTheIndex) {
  set_weapons({{1, 2}, {2, 3}, {3, 4}});
  const int before = coins();
  open();
  click("item_002");
  EXPECT_EQ(text_of("btn_sell/price_text"), "10");
  forget_save();
  click("btn_sell");
  EXPECT_EQ(heard(), "money_sound");
  EXPECT_EQ(coins(), before + 10);
  ASSERT_EQ(Weapon::weapon_arr.size(), 3u);
  EXPECT_EQ(Weapon::weapon_arr[1].no, 1);
  // The third piece moves from index 3 to 2 but keeps its serial 3. Heroes refer to pieces by
  // serial, so closing the gap leaves their references intact.
  EXPECT_EQ(Weapon::weapon_arr[2].no, 3);
  EXPECT_TRUE(saved());
  // The box now marks the piece that moved up; no panel is shown.
  EXPECT_EQ(board->point_item_order, 2);
  EXPECT_TRUE(shown("content_box_mc"));
  EXPECT_FALSE(shown("btn_sell"));
  EXPECT_FALSE(shown("hero_1"));
  // A sold serial never comes back.
  EXPECT_EQ(Weapon::weapon_no, 3);
}

// Seventeen pieces put only index 17 on page 2. After the sale 16 are left, yet the page stays 2
// and the box stays on index 17, one past the last piece, so each use of the selection must allow
// for an index without a piece.
TEST_F(Eq_list, SellingTheOnlyPieceOfTheLastPageLeavesAnEmptyBoxedCell) {
  many_weapons(17);
  open();
  click("btn_add_page");
  click("item_017");
  click("btn_sell");
  EXPECT_EQ(Weapon::weapon_arr.size(), 17u);
  EXPECT_EQ(board->page_num, 2);
  EXPECT_TRUE(shown("content_box_mc"));
  EXPECT_FALSE(shown("item_017/eq_pic"));
  // The boxed empty cell takes the tap and nothing happens.
  heard();
  click("item_017");
  EXPECT_EQ(heard(), "");
  EXPECT_FALSE(shown("btn_sell"));
  EXPECT_TRUE(shown("content_box_mc"));
  // Another empty cell takes no taps at all.
  EXPECT_NE(tap_hits("item_018"), "item_018");
  click("btn_min_page");
  EXPECT_EQ(board->page_num, 1);
}

TEST_F(Eq_list, AWornPieceIsNeverSold) {
  set_weapons({{1, 4}});
  // Wearing is recorded twice, as a flag on the piece and as a serial on the hero; both are set so
  // the data agree.
  Weapon::weapon_arr[1].eq_yn = true;
  Hero::hero_arr[2].weapon = 1;  // a reserve hero wears it
  const int before = coins();
  open();
  EXPECT_TRUE(shown("item_001/mark_eq"));
  click("item_001");
  forget_save();
  click("btn_sell");
  EXPECT_EQ(heard(), "forbid_sound");
  EXPECT_EQ(coins(), before);
  EXPECT_EQ(Weapon::weapon_arr.size(), 2u);
  EXPECT_FALSE(saved());
}

TEST_F(Eq_list, AnIndexBeyondNineHundredNinetyNineActsOnItsOwnPiece) {
  many_weapons(1001);
  const int before = coins();
  open();
  while (board->page_num < 63) board->add_page();
  // Cell 8 of page 63 stands for index 1000; it has no name, so tap its place.
  const plat::Rect r = board->cell_arr[8]->global_bounds();
  // Page 63 starts at index 62 * 16 + 1 = 993, so its eighth cell is index 1000. The tap goes to
  // the middle of that cell.
  stage().pointer_down(r.x + r.w / 2, r.y + r.h / 2);
  stage().pointer_up(r.x + r.w / 2, r.y + r.h / 2);
  EXPECT_EQ(board->point_item_order, 1000);
  EXPECT_EQ(text_of("info_value_text"), "ATK 1000");
  click("btn_sell");
  EXPECT_EQ(coins(), before + 10);
  ASSERT_EQ(Weapon::weapon_arr.size(), 1001u);
  // The piece with value 1001 has moved up into the sold one's index.
  EXPECT_EQ(Weapon::weapon_arr[1000].atk, 1001);
  // Index 1000 cut to its first three digits would be 100, so this piece shows that the full
  // number was used.
  EXPECT_EQ(Weapon::weapon_arr[100].atk, 100);
}

// ---------------------------------------------------------------- sell all

TEST_F(Eq_list, SellAllSellsOnlyFreePiecesOfTheShownListAndPaysOnce) {
  // Piece 2 gets locked and piece 4 worn, which leaves 1, 3 and 5 free: three sales at 10 each
  // make the 30 checked below.
  set_weapons({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}});
  Weapon::weapon_arr[2].lock_yn = true;
  Weapon::weapon_arr[4].eq_yn = true;
  Hero::team_arr[1].weapon = 4;
  set_armor({{1, 1}, {2, 2}});
  const int before = coins();
  open();
  // Selects a piece that is about to be sold, so the sale must also drop the selection and its
  // panels.
  click("item_003");
  forget_save();
  click("btn_sell_all");
  EXPECT_EQ(heard(), "ok_sound");
  ASSERT_TRUE(board->Loading_confirm);
  EXPECT_TRUE(shown("Loading_confirm"));
  // The question's cover keeps taps from the board.
  EXPECT_NE(tap_hits("btn_change_sort"), "btn_change_sort");
  // Lets time pass with the question open, to show that only an answer starts the sale.
  frames(3);
  EXPECT_EQ(Weapon::weapon_arr.size(), 6u);  // nothing until it is answered

  // Answer 1 agrees and 2 declines.
  answer_sell_all(1);
  EXPECT_EQ(heard(), "money_sound");
  EXPECT_FALSE(board->Loading_confirm);
  EXPECT_FALSE(shown("Loading_confirm"));
  ASSERT_EQ(Weapon::weapon_arr.size(), 3u);
  EXPECT_EQ(Weapon::weapon_arr[1].no, 2);
  EXPECT_EQ(Weapon::weapon_arr[2].no, 4);
  EXPECT_EQ(coins(), before + 30);
  EXPECT_EQ(Armor::armor_arr.size(), 3u);
  EXPECT_EQ(board->point_item_order, 0);
  EXPECT_FALSE(shown("btn_sell"));
  EXPECT_FALSE(shown("content_box_mc"));
  EXPECT_TRUE(saved());
  // Further frames would reveal an answer that is acted on more than once.
  frames(5);
  EXPECT_EQ(coins(), before + 30);  // paid once
}

TEST_F(Eq_list, SellAllDeclinedSellsNothing) {
  set_weapons({{1, 1}, {2, 2}});
  const int before = coins();
  open();
  forget_save();
  click("btn_sell_all");
  answer_sell_all(2);
  EXPECT_EQ(heard(), "cancel_sound");
  EXPECT_EQ(Weapon::weapon_arr.size(), 3u);
  EXPECT_EQ(coins(), before);
  EXPECT_FALSE(saved());
  EXPECT_FALSE(board->Loading_confirm);
  // A selection is possible again only if the question's cover went with it.
  click("item_001");  // the board takes taps again
  EXPECT_TRUE(shown("btn_sell"));
}

TEST_F(Eq_list, SellAllWithNothingFreeStillSoundsAndSaves) {
  set_weapons({{1, 1}, {2, 2}});
  Weapon::weapon_arr[1].lock_yn = true;
  Weapon::weapon_arr[2].eq_yn = true;
  const int before = coins();
  open();
  forget_save();
  click("btn_sell_all");
  answer_sell_all(1);
  // Agreeing plays the money sound and saves even when the sale brings nothing.
  EXPECT_EQ(heard(), "money_sound");
  EXPECT_EQ(Weapon::weapon_arr.size(), 3u);
  EXPECT_EQ(coins(), before);
  EXPECT_TRUE(saved());
}

TEST_F(Eq_list, SellAllOnAnEmptyListSellsNothing) {
  set_weapons({});
  const int before = coins();
  open();
  click("btn_sell_all");
  answer_sell_all(1);
  // Only entry 0 is left, and the sale must not remove it.
  EXPECT_EQ(Weapon::weapon_arr.size(), 1u);
  EXPECT_EQ(coins(), before);
}

TEST_F(Eq_list, SellAllOnPageThreeLeavesThatPageEmpty) {
  many_weapons(40);
  // Keeps 5 of 40 pieces, so 35 are sold and the list ends at size 6, far below page 3, where the
  // cells start at index 33.
  for (int i = 1; i <= 5; ++i) Weapon::weapon_arr[static_cast<std::size_t>(i)].lock_yn = true;
  open();
  click("btn_add_page");
  click("btn_add_page");
  click("btn_sell_all");
  answer_sell_all(1);
  EXPECT_EQ(Weapon::weapon_arr.size(), 6u);
  EXPECT_EQ(board->page_num, 3);
  EXPECT_FALSE(shown("item_033/eq_pic"));
  // The left arrow still works from a page that no longer has pieces.
  click("btn_min_page");
  EXPECT_EQ(board->page_num, 2);
}

TEST_F(Eq_list, SellAllThatTakesTheLastMarkedPiecesClearsTheBadge) {
  set_weapons({{1, 1}, {2, 2}});
  Weapon::weapon_arr[2].new_yn = true;
  Weapon::weapon_new_yn = true;
  // now_have_new_yn covers both lists, so the armor marks are cleared to leave the weapons as its
  // only cause.
  Armor::armor_new_yn = false;
  for (auto& a : Armor::armor_arr) a.new_yn = false;
  open();
  ASSERT_TRUE(board->new_mark_yn);
  click("btn_sell_all");
  answer_sell_all(1);
  EXPECT_FALSE(Weapon::weapon_new_yn);
  EXPECT_FALSE(board->now_have_new_yn);
}

// The pending question must go down with the board, and no later frame may treat it as answered.
TEST_F(Eq_list, RemovalWhileTheQuestionWaitsSellsNothing) {
  set_weapons({{1, 1}});
  const int before = coins();
  open();
  click("btn_sell_all");
  close();
  EXPECT_EQ(board->fun_on, Run::finished);
  EXPECT_EQ(board->num_children(), 0);
  frames(2);
  EXPECT_EQ(Weapon::weapon_arr.size(), 2u);
  EXPECT_EQ(coins(), before);
  // A second removal does nothing.
  board->leave_active();
  // The state must still read finished after leave_active() has run again on a board that is
  // already down.
  EXPECT_EQ(board->fun_on, Run::finished);
}

}  // namespace
}  // namespace eq_test
