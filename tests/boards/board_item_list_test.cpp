// Item board lists: opening, new marks, list switch, pages and selection, selling books, teardown.
#include "board_item_fixture.hpp"
#include "boards/board_item_mc.hpp"
#include "records/run_state.hpp"

namespace {

struct Item_board : Board_fixture {
  std::shared_ptr<Board_item_mc> board;
  void open() {
    board = root->add_child(std::make_shared<Board_item_mc>());
    frames(1);
  }
  // Books of skills 101.. so that the list has n stacks in all.
  static void fill_books(int n) {
    Item::item_skill_arr = {c_item_skill{}};
    for (int i = 1; i <= n; ++i) Item::item_skill_arr.push_back(c_item_skill{100 + i, M(1), false});
    Item::item_skill_new_yn = false;
  }
};

TEST_F(Item_board, NewGameOpensOnTwoMarkedBooksAndClearsTheBadgeOneSelectionAtATime) {
  open();
  EXPECT_EQ(board->fun_on, Run::running);
  EXPECT_EQ(board->point_sort, 2);
  EXPECT_TRUE(board->new_mark_yn);
  EXPECT_TRUE(board->now_have_new_yn);
  EXPECT_EQ(text_of("item_001/name_text"), "SkillName81");
  EXPECT_EQ(text_of("item_002/name_text"), "SkillName32");
  EXPECT_EQ(text_of("item_001/num_text"), "1");
  EXPECT_NE(find("item_001/new_mark"), nullptr);
  EXPECT_NE(find("item_002/new_mark"), nullptr);
  EXPECT_EQ(text_of("page_text"), "1");
  // No selection: no details, no hero panel.
  EXPECT_EQ(find("hero_1"), nullptr);
  EXPECT_EQ(find("info_name_text"), nullptr);
  // First-time hint 5, once.
  EXPECT_EQ(Main::new_event_arr[5], 1);
  EXPECT_EQ(Message_many::global()->msg_on, 1);

  click("item_001");
  EXPECT_EQ(heard(), "ok_sound");
  EXPECT_EQ(find("item_001/new_mark"), nullptr);
  EXPECT_FALSE(Item::item_skill_arr[1].new_yn);
  EXPECT_TRUE(Item::item_skill_new_yn);
  EXPECT_TRUE(board->now_have_new_yn);
  EXPECT_EQ(text_of("info_name_text"), "SkillName81");
  EXPECT_NE(find("hero_1"), nullptr);

  click("item_002");
  EXPECT_FALSE(Item::item_skill_new_yn);
  EXPECT_FALSE(board->now_have_new_yn);
  EXPECT_TRUE(board->new_mark_yn);  // the home menu clears it after its rebuild
  EXPECT_EQ(text_of("info_name_text"), "SkillName32");
  // Selections save nothing.
  EXPECT_FALSE(saved());
}

TEST_F(Item_board, MarksOfTheOtherListKeepNowHaveNewUp) {
  give_items(1, 2);  // a marked item stack
  open();
  click("item_001");
  click("item_002");
  EXPECT_FALSE(Item::item_skill_new_yn);
  EXPECT_TRUE(board->now_have_new_yn);  // the item stack is still marked
  // The switch button carries the mark of the items.
  EXPECT_NE(find("btn_change_sort/new_mark"), nullptr);
  click("btn_change_sort");
  EXPECT_EQ(heard(), "system_sound");
  EXPECT_EQ(board->point_sort, 1);
  EXPECT_EQ(board->per_page_num, 16);
  EXPECT_EQ(text_of("btn_change_sort/caption_text"), "BOOKS");
  EXPECT_EQ(find("btn_change_sort/new_mark"), nullptr);  // no book is marked now
  EXPECT_EQ(find("hero_1"), nullptr);                    // the switch dropped the selection
  EXPECT_EQ(text_of("item_001/num_text"), "2");
  click("item_001");
  EXPECT_FALSE(Item::item_new_yn);
  EXPECT_FALSE(board->now_have_new_yn);
  EXPECT_NE(find("content_box_mc"), nullptr);
  EXPECT_EQ(text_of("info_effect_text"), "Effect: 100");
  EXPECT_EQ(find("btn_sell"), nullptr);  // items are not sold
}

TEST_F(Item_board, PagesTurnOnlyWithinTheListAndDropTheSelection) {
  fill_books(25);
  open();
  EXPECT_EQ(text_of("item_010/name_text"), "SkillName110");
  click("item_003");
  ASSERT_NE(find("hero_1"), nullptr);
  heard();
  click("btn_min_page");  // page 1: nothing
  EXPECT_EQ(heard(), "");
  EXPECT_EQ(board->page_num, 1);
  click("btn_add_page");
  EXPECT_EQ(heard(), "ok_sound");
  EXPECT_EQ(board->page_num, 2);
  EXPECT_EQ(board->point_item_order, 0);
  EXPECT_EQ(find("hero_1"), nullptr);
  EXPECT_EQ(find("info_name_text"), nullptr);
  EXPECT_EQ(find("content_under_mc"), nullptr);
  EXPECT_EQ(text_of("page_text"), "2");
  EXPECT_EQ(text_of("item_011/name_text"), "SkillName111");
  click("btn_add_page");
  EXPECT_EQ(board->page_num, 3);
  EXPECT_EQ(text_of("item_025/name_text"), "SkillName125");
  // Cells past the end are empty and take no taps.
  EXPECT_EQ(text_of("item_026/name_text"), "");
  heard();
  click("btn_add_page");  // 3 x 10 is not below 25
  EXPECT_EQ(heard(), "");
  EXPECT_EQ(board->page_num, 3);
  tap(find("item_025")->global_bounds().x + 10, find("item_025")->global_bounds().y + 40);  // the empty cell below
  EXPECT_EQ(board->point_item_order, 0);
}

TEST_F(Item_board, AListSwitchCaptionTooWideForItsPlateIsSetSmaller) {
  Lang::text_item_normal = "NORMAL ITEMS OF EVERY KIND";
  open();
  auto* cap = dynamic_cast<plat::TextField*>(find("btn_change_sort/caption_text"));
  ASSERT_NE(cap, nullptr);
  EXPECT_LT(cap->format().size, Text::textfo16_whi.size);
  EXPECT_GE(cap->x, 0);
  EXPECT_LE(cap->x + cap->box_width() * cap->scale_x, 90);  // the plate's width
  // A caption that fits keeps its size.
  Lang::text_item_skill = "BOOKS";
  click("btn_change_sort");
  cap = dynamic_cast<plat::TextField*>(find("btn_change_sort/caption_text"));
  ASSERT_NE(cap, nullptr);
  EXPECT_EQ(cap->format().size, Text::textfo16_whi.size);
}

TEST_F(Item_board, AnEmptyListShowsAnEmptyFirstPageAndItsSwitchStillWorks) {
  Item::item_skill_arr = {c_item_skill{}};
  Item::item_skill_new_yn = false;
  open();
  EXPECT_FALSE(board->new_mark_yn);
  EXPECT_EQ(text_of("item_001/name_text"), "");
  click("btn_add_page");
  click("btn_min_page");
  EXPECT_EQ(board->page_num, 1);
  EXPECT_EQ(heard(), "");
  click("btn_change_sort");
  EXPECT_EQ(board->point_sort, 1);
}

TEST_F(Item_board, SellingPaysTheStarAndTheLastBookLeavesThePageEmpty) {
  // Skill 127 has 5 stars, skill 1 one star.
  Item::item_skill_arr = {c_item_skill{}};
  for (int i = 1; i <= 10; ++i) Item::item_skill_arr.push_back(c_item_skill{100 + i, M(1), false});
  Item::item_skill_arr.push_back(c_item_skill{127, M(2), false});
  Item::item_skill_arr.push_back(c_item_skill{1, M(1), false});
  Shop::coin_num = M(20);
  open();
  click("btn_add_page");
  click("item_011");
  EXPECT_EQ(text_of("btn_sell/price_text"), "5");
  forget_save();
  click("btn_sell");
  EXPECT_EQ(heard(), "money_sound");
  EXPECT_EQ(Shop::coins(), 25);
  EXPECT_EQ(book_count(127), 1);
  EXPECT_EQ(text_of("item_011/num_text"), "1");
  EXPECT_TRUE(saved());
  EXPECT_NE(find("btn_sell"), nullptr);  // books left: the selection stays
  click("btn_sell");
  EXPECT_EQ(Shop::coins(), 30);
  EXPECT_EQ(book_count(127), 0);
  EXPECT_EQ(Item::item_skill_arr.size(), 12u);
  EXPECT_EQ(board->point_item_order, 0);
  EXPECT_EQ(find("btn_sell"), nullptr);
  EXPECT_EQ(find("hero_1"), nullptr);
  // The later stack moved up into the emptied place.
  EXPECT_EQ(text_of("item_011/name_text"), "SkillName1");
  click("item_011");
  EXPECT_EQ(text_of("btn_sell/price_text"), "1");
  EXPECT_EQ(find("info_effect_text"), nullptr);  // a fixed skill has no effect line
  click("btn_sell");
  EXPECT_EQ(Shop::coins(), 31);
  EXPECT_EQ(board->page_num, 2);  // the page stays, empty
  EXPECT_EQ(text_of("item_011/name_text"), "");
  EXPECT_EQ(text_of("page_text"), "2");
  click("btn_min_page");
  EXPECT_EQ(board->page_num, 1);
}

TEST_F(Item_board, AStackLoadedWithoutBooksSellsNothing) {
  // A damaged save may hold a stack of 0: it has no book to pay for.
  Item::item_skill_arr = {c_item_skill{}, c_item_skill{127, M(0), false}};
  Shop::coin_num = M(20);
  open();
  click("item_001");
  heard();
  forget_save();
  click("btn_sell");
  EXPECT_EQ(heard(), "");
  EXPECT_EQ(Shop::coins(), 20);
  EXPECT_FALSE(saved());
}

TEST_F(Item_board, InfoOfALevelledBookShowsItsPerLevelLine) {
  Item::item_skill_arr = {c_item_skill{}, c_item_skill{208, M(1), false}, c_item_skill{36, M(1), false}};
  open();
  click("item_001");
  EXPECT_EQ(text_of("info_effect_text"), "Effect: +(Lv x 0.1)%");  // 0.05 a level, sign 0
  EXPECT_EQ(text_of("star_text"), "2");
  EXPECT_EQ(text_of("info_dsc_text"), "SkillDsc208");
  click("item_002");
  EXPECT_EQ(text_of("info_effect_text"), "Effect: +(Lv x 1)");  // app_count 1: no "%"
}

TEST_F(Item_board, RemovalTakesTheBoardDownOnceAndSavesNothing) {
  open();
  click("item_001");
  forget_save();
  root->remove_child(board);
  EXPECT_EQ(board->fun_on, Run::finished);
  EXPECT_EQ(board->num_children(), 0);
  EXPECT_FALSE(saved());
  // A second removal (after re-adding) does nothing more.
  root->add_child(board);
  root->remove_child(board);
  EXPECT_EQ(board->fun_on, Run::finished);
  // Cleared marks live in memory until the next save.
  EXPECT_FALSE(Item::item_skill_arr[1].new_yn);
}

TEST_F(Item_board, ReopeningStartsFreshAndTheHintShowsOnce) {
  open();
  click("item_001");
  click("btn_change_sort");
  root->remove_child(board);
  Message_many::reset_global();
  open();
  EXPECT_EQ(board->point_sort, 2);
  EXPECT_EQ(board->page_num, 1);
  EXPECT_EQ(board->team_page_num, 1);
  EXPECT_EQ(Message_many::global()->msg_on, 0);
}

}  // namespace
