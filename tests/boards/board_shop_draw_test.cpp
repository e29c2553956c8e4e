// Draws bought on the shop board: music, payment once at the roll, books and heroes granted, the save, closing, and
// taps that come too fast.
#include <map>

#include "board_shop_fixture.hpp"
#include "records/run_state.hpp"

namespace shop_test {
namespace {

struct Shop_draw_board : Shop_fixture {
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
  Shop_draw_mc* overlay() { return board->Loading_draw_mc.get(); }
  // Buys the entry at display position k and presses STOP once it shows.
  void buy_and_stop(int k) {
    if (k > 16) click("btn_add_page");
    select(k);
    click("btn_buy");
    ASSERT_NE(overlay(), nullptr);
    ASSERT_GT(frames_until([&] { return find("btn_stop") != nullptr; }, 40), 0);
    click("btn_stop");
  }
  void until_rolled() {
    ASSERT_GT(frames_until([&] { return overlay() && overlay()->done_yn; }, 200), 0);
  }
  void until_ok() {
    ASSERT_GT(frames_until([&] { return find("btn_ok") != nullptr; }, 200), 0);
  }
};

TEST_F(Shop_draw_board, ABookDrawPaysAtTheRollAndGrantsEveryBook) {
  set_balance(100, 0);
  const int before = books_total();
  select(3);  // row 14: ten books for 100 coins
  click("btn_buy");
  ASSERT_NE(overlay(), nullptr);
  EXPECT_EQ(overlay()->typee, 1);
  EXPECT_EQ(overlay()->level, 1);
  EXPECT_EQ(overlay()->draw_num, 10);
  EXPECT_EQ(Sud::now_bg, 7);
  EXPECT_EQ(Sud::bg_sc, "draw_sound");
  EXPECT_TRUE(board->start_draw_yn);
  forget_save();
  // Nothing is paid or granted while the roulette turns.
  ASSERT_GT(frames_until([&] { return find("btn_stop") != nullptr; }, 40), 0);
  frames(100);
  EXPECT_EQ(Shop::coins(), 100);
  EXPECT_EQ(books_total(), before);
  EXPECT_FALSE(saved());
  click("btn_stop");
  until_rolled();
  frames(1);  // the board sees done_yn in the same frame or the next
  EXPECT_EQ(Shop::coins(), 0);
  EXPECT_EQ(text_of("Board_shop_mc/coin_text"), "0");
  EXPECT_EQ(books_total(), before + 10);
  for (int k = 1; k <= 10; ++k) {
    const int id = overlay()->gain_idd_arr[static_cast<std::size_t>(k)];
    EXPECT_GE(book_count(id), 1);
    EXPECT_TRUE(Skill::skill_collection_arr[static_cast<std::size_t>(id)]);
  }
  EXPECT_TRUE(saved());
  EXPECT_EQ(saved_number("coin_num"), 0);
  // Still the draw music while the results show; the map's after OK.
  EXPECT_EQ(Sud::now_bg, 7);
  until_ok();
  EXPECT_FALSE(board->end_draw_yn);
  click("btn_ok");
  frames(1);
  EXPECT_EQ(board->Loading_draw_mc, nullptr);
  EXPECT_EQ(find("Shop_draw_mc"), nullptr);
  EXPECT_EQ(Sud::now_bg, 2);
  EXPECT_EQ(Sud::bg_sc, "map_sound");
  EXPECT_TRUE(board->end_draw_yn);
  // Paid once: nothing more leaves afterwards, and the board answers taps again.
  frames(30);
  EXPECT_EQ(Shop::coins(), 0);
  EXPECT_EQ(books_total(), before + 10);
  select(1);
  EXPECT_EQ(board->point_item_order, 1);
}

TEST_F(Shop_draw_board, ARepeatedBookAddsToItsStack) {
  // Seeds until a ten-book draw repeats a skill: the stack holds the count.
  set_balance(100 * 40, 0);
  bool repeated = false;
  for (int attempt = 0; attempt < 40 && !repeated; ++attempt) {
    Item::item_skill_arr = {c_item_skill{}};
    buy_and_stop(3);
    until_rolled();
    frames(1);
    std::map<int, int> counts;
    for (int k = 1; k <= 10; ++k) ++counts[overlay()->gain_idd_arr[static_cast<std::size_t>(k)]];
    for (const auto& [id, n] : counts) {
      EXPECT_EQ(book_count(id), n);
      if (n > 1) repeated = true;
    }
    EXPECT_EQ(static_cast<int>(Item::item_skill_arr.size()) - 1, static_cast<int>(counts.size()));
    until_ok();
    click("btn_ok");
    frames(1);
  }
  EXPECT_TRUE(repeated);
}

TEST_F(Shop_draw_board, AFiveHeroDrawAddsFiveHeroesToTheReserve) {
  set_balance(0, 100);
  const int serial = Hero::hero_no;
  buy_and_stop(10);  // row 18: five heroes for 100 gems
  EXPECT_EQ(overlay()->typee, 2);
  EXPECT_EQ(overlay()->level, 2);
  until_rolled();
  frames(1);
  EXPECT_EQ(Shop::gems(), 0);
  ASSERT_EQ(Hero::hero_arr.size(), 6u);
  for (int k = 1; k <= 5; ++k) {
    const c_hero& h = Hero::hero_arr[static_cast<std::size_t>(k)];
    EXPECT_EQ(h.idd, overlay()->gain_idd_arr[static_cast<std::size_t>(k)]);
    EXPECT_EQ(h.no, serial + k);  // repeats are separate heroes
    EXPECT_TRUE(h.new_yn);
    EXPECT_GE(Hero::star_of(h.idd), 2);  // the gem grade gives no 1-star hero
    EXPECT_TRUE(Hero::hero_collection_arr[static_cast<std::size_t>(h.idd)]);
  }
  EXPECT_TRUE(Hero::hero_new_yn);
  EXPECT_TRUE(saved());
}

TEST_F(Shop_draw_board, AShortBalanceOpensNoDraw) {
  set_balance(39, 1000);
  select(7);  // row 3: one hero for 40 coins
  heard_sp();
  click("btn_buy");
  EXPECT_EQ(overlay(), nullptr);
  EXPECT_EQ(heard_sp(), "forbid_sound");
  EXPECT_EQ(Sud::now_bg, 2);
  EXPECT_FALSE(board->start_draw_yn);
  EXPECT_EQ(Shop::coins(), 39);
  EXPECT_EQ(Shop::gems(), 1000);
}

TEST_F(Shop_draw_board, FastTapsOpenOneDrawAndPayOnce) {
  set_balance(20, 0);
  select(1);  // one book for 10 coins
  const plat::Point buy = centre("btn_buy");
  tap(buy.x, buy.y);
  auto first = board->Loading_draw_mc;
  tap(buy.x, buy.y);  // lands on the overlay's cover
  board->buy_item();  // and a call past the cover finds the guard shut
  EXPECT_EQ(board->Loading_draw_mc, first);
  int overlays = 0;
  for (const auto& c : board->children())
    if (dynamic_cast<Shop_draw_mc*>(c.get())) ++overlays;
  EXPECT_EQ(overlays, 1);
  ASSERT_GT(frames_until([&] { return find("btn_stop") != nullptr; }, 40), 0);
  const plat::Point stop = centre("btn_stop");
  tap(stop.x, stop.y);
  tap(stop.x, stop.y);
  until_rolled();
  frames(3);
  board->draw_done_process();  // a stale poll settles nothing more
  EXPECT_EQ(Shop::coins(), 10);
  EXPECT_EQ(books_total(), 3);  // two new-game books and the one drawn
  until_ok();
  const plat::Point ok = centre("btn_ok");
  tap(ok.x, ok.y);
  tap(ok.x, ok.y);
  frames(2);
  EXPECT_EQ(Shop::coins(), 10);
  EXPECT_EQ(books_total(), 3);
  EXPECT_EQ(board->Loading_draw_mc, nullptr);
}

TEST_F(Shop_draw_board, TakenDownDuringTheRouletteCostsNothing) {
  set_balance(40, 0);
  buy_and_stop(7);
  frames(5);  // still slowing down
  ASSERT_FALSE(overlay()->done_yn);
  auto draw = board->Loading_draw_mc;
  root->remove_child(board);
  EXPECT_EQ(board->fun_on, Run::finished);
  EXPECT_EQ(draw->num_children(), 0);
  frames(200);
  EXPECT_EQ(Shop::coins(), 40);
  EXPECT_EQ(Hero::hero_arr.size(), 1u);
  EXPECT_EQ(Sud::now_bg, 2);
}

TEST_F(Shop_draw_board, ResultsRolledStayPaidAndOwnedWithoutOk) {
  set_balance(40, 0);
  buy_and_stop(7);
  until_rolled();
  frames(1);
  root->remove_child(board);
  EXPECT_EQ(Shop::coins(), 0);
  EXPECT_EQ(Hero::hero_arr.size(), 2u);
  EXPECT_TRUE(saved());
  EXPECT_EQ(saved_number("coin_num"), 0);
}

TEST_F(Shop_draw_board, ABalanceGoneShortByTheRollPaysAndGrantsNothing) {
  set_balance(10, 0);
  buy_and_stop(1);
  // Spent behind the cover's back (nothing in the game can do this).
  Shop::coin_num = M(3);
  forget_save();
  until_rolled();
  frames(1);
  EXPECT_EQ(Shop::coins(), 3);
  EXPECT_EQ(books_total(), 2);
  EXPECT_FALSE(saved());
}

}  // namespace
}  // namespace shop_test
