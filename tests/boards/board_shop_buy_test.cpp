// The shop board on its own: the grid in display order, pages, details, buying items and coins, refusals and the save.
#include "board_shop_fixture.hpp"
#include "records/run_state.hpp"

namespace shop_test {
namespace {

struct Shop_board : Shop_fixture {
  std::shared_ptr<Board_shop_mc> board;
  void SetUp() override {
    Shop_fixture::SetUp();
    board = root->add_child(std::make_shared<Board_shop_mc>());
    frames(1);
  }
  void select(int k) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "item_%03d", k);
    click(buf);
  }
  bool cell_takes_taps(int k) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "item_%03d", k);
    auto* c = dynamic_cast<plat::Container*>(find(buf));
    return c && c->num_children() > 0;
  }
};

TEST_F(Shop_board, CountersShowTheNewGameBalances) {
  EXPECT_EQ(text_of("gem_text"), "30");
  EXPECT_EQ(text_of("coin_text"), "20");
  EXPECT_EQ(text_of("page_text"), "1");
}

TEST_F(Shop_board, TheGridFollowsTheDisplayOrderOverTwoPages) {
  const std::vector<int> order{0, 1, 13, 14, 2, 15, 16, 3, 17, 4, 18, 5, 6, 7, 8, 9, 10, 11, 12};
  for (int k = 1; k <= 16; ++k) {
    ASSERT_TRUE(cell_takes_taps(k)) << k;
    select(k);
    EXPECT_EQ(board->point_item_order, k);
    EXPECT_EQ(text_of("info_name_text"), "ShopName" + std::to_string(order[static_cast<std::size_t>(k)])) << k;
    EXPECT_EQ(
        text_of("price_text"),
        std::to_string(Shop::base_shop_item_arr[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])].price));
  }
  click("btn_add_page");
  EXPECT_EQ(board->page_num, 2);
  EXPECT_EQ(board->point_item_order, 0);  // the turn drops the selection
  EXPECT_EQ(find("info_name_text"), nullptr);
  select(17);
  EXPECT_EQ(text_of("info_name_text"), "ShopName11");
  select(18);
  EXPECT_EQ(text_of("info_name_text"), "ShopName12");
  // The other fourteen cells of page 2 are empty and take no taps.
  for (int k = 19; k <= 32; ++k) EXPECT_FALSE(cell_takes_taps(k)) << k;
  board->show_info_m(19);
  EXPECT_EQ(board->point_item_order, 18);
}

TEST_F(Shop_board, ArrowsAtTheEndsOfTheirRangeDoNothing) {
  heard();
  click("btn_min_page");
  EXPECT_EQ(board->page_num, 1);
  EXPECT_EQ(heard(), "");
  click("btn_add_page");
  EXPECT_EQ(heard(), "ok_sound");
  EXPECT_EQ(text_of("page_text"), "2");
  click("btn_add_page");
  EXPECT_EQ(board->page_num, 2);
  EXPECT_EQ(heard(), "");
  click("btn_min_page");
  EXPECT_EQ(board->page_num, 1);
  EXPECT_EQ(heard(), "ok_sound");
}

TEST_F(Shop_board, DetailsShowTheAmountLineOnlyForItemsAndCoins) {
  select(1);  // a book draw
  EXPECT_EQ(find("info_effect_text"), nullptr);
  EXPECT_NE(find("btn_buy/coin_mc"), nullptr);
  select(12);  // row 6: item 8, five more skill slots
  EXPECT_EQ(text_of("info_effect_text"), "Effect: 5");
  EXPECT_NE(find("btn_buy/gem_mc"), nullptr);
  select(14);  // row 8: item 3, 10000 experience
  EXPECT_EQ(text_of("info_effect_text"), "Effect: 10000");
  click("btn_add_page");
  select(18);  // row 12: 3500 coins
  EXPECT_EQ(text_of("info_effect_text"), "Effect: 3500");
  // The same cell again opens its panel again, with its sound.
  heard();
  select(18);
  EXPECT_EQ(heard(), "ok_sound");
  EXPECT_EQ(text_of("info_effect_text"), "Effect: 3500");
  EXPECT_NE(find("content_box_mc"), nullptr);
}

// Items and coins: the balance, the grant, the counters and one save.
struct Purchase {
  int position;
  int coins, gems;  // before
  int coins_after, gems_after;
  int item, item_after;  // item id and its count afterwards (0: none)
  bool bought;
};

TEST_F(Shop_board, ItemAndCoinPurchasesPayOnceAndSave) {
  const std::vector<Purchase> cases{
      {11, 0, 5, 0, 0, 7, 1, true},             // exactly the price
      {11, 0, 4, 0, 4, 7, 0, false},            // one gem short
      {13, 7, 60, 7, 55, 2, 1, true},           // row 7: item 2 for 5 gems
      {16, 0, 10, 0, 0, 6, 1, true},            // row 10: item 6 for 10 gems
      {17, 20, 100, 370, 0, 0, 0, true},        // row 11: 350 coins for 100 gems
      {18, 5, 1000, 3505, 0, 0, 0, true},       // row 12: 3500 coins for 1000 gems
      {18, 5000, 999, 5000, 999, 0, 0, false},  // coins do not pay for gem rows
      // Coins bought must fit under the cap of the balance, 2147483647.
      {17, 2147483647, 1000, 2147483647, 1000, 0, 0, false},
      {18, 2147483647 - 3499, 1000, 2147483647 - 3499, 1000, 0, 0, false},
      {18, 2147483647 - 3500, 1000, 2147483647, 0, 0, 0, true},
  };
  for (const Purchase& c : cases) {
    SCOPED_TRACE(c.position);
    new_game();
    set_balance(c.coins, c.gems);
    root->remove_children();
    board = root->add_child(std::make_shared<Board_shop_mc>());
    frames(1);
    if (c.position > 16) click("btn_add_page");
    select(c.position);
    forget_save();
    heard_sp();
    click("btn_buy");
    EXPECT_EQ(Shop::coins(), c.coins_after);
    EXPECT_EQ(Shop::gems(), c.gems_after);
    EXPECT_EQ(text_of("coin_text"), std::to_string(c.coins_after));
    EXPECT_EQ(text_of("gem_text"), std::to_string(c.gems_after));
    if (c.item) { EXPECT_EQ(item_count(c.item), c.item_after); }
    EXPECT_EQ(saved(), c.bought);
    if (c.bought) {
      EXPECT_EQ(saved_number("coin_num"), c.coins_after);
      EXPECT_EQ(saved_number("gem_num"), c.gems_after);
      EXPECT_EQ(heard_sp(), c.item ? "happen_sound" : "money_sound");
    } else {
      EXPECT_EQ(heard_sp(), "forbid_sound");
      EXPECT_FALSE(board->refresh_menu_yn);
    }
    // The page, the selection and the panel stay as they were.
    EXPECT_EQ(board->point_item_order, c.position);
    EXPECT_TRUE(board->show_info_yn);
  }
}

TEST_F(Shop_board, AnOwnedItemGrowsItsStackWithoutANewMark) {
  Item::get_item(7, 2);
  Item::item_arr[1].new_yn = false;
  Item::item_new_yn = false;
  select(11);
  click("btn_buy");
  EXPECT_EQ(item_count(7), 3);
  EXPECT_FALSE(Item::item_arr[1].new_yn);
  EXPECT_FALSE(Item::item_new_yn);
  EXPECT_TRUE(board->refresh_menu_yn);
  // A first stack of another item comes with its mark.
  select(12);
  click("btn_buy");
  EXPECT_EQ(item_count(8), 1);
  EXPECT_TRUE(Item::item_new_yn);
}

TEST_F(Shop_board, EachTapOnBuyIsOnePurchase) {
  set_balance(0, 12);
  select(13);  // 5 gems each
  const plat::Point p = centre("btn_buy");
  tap(p.x, p.y);
  tap(p.x, p.y);
  tap(p.x, p.y);  // the third finds 2 gems: refused
  EXPECT_EQ(item_count(2), 2);
  EXPECT_EQ(Shop::gems(), 2);
  EXPECT_EQ(heard_sp(), "forbid_sound");
}

TEST_F(Shop_board, RemovalTakesTheBoardDownOnce) {
  select(3);
  root->remove_child(board);
  EXPECT_EQ(board->fun_on, Run::finished);
  EXPECT_EQ(board->num_children(), 0);
  board->buy_item();  // a stale call changes nothing
  EXPECT_EQ(Shop::coins(), 20);
  root->add_child(board);
  root->remove_child(board);
  EXPECT_EQ(board->fun_on, Run::finished);
}

}  // namespace
}  // namespace shop_test
