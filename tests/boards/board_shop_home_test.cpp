// The shop board hosted by the home screen: SHOP opens it, a bought item and a finished draw bring the menu's marks,
// the overlay covers the menu.
#include "board_shop_fixture.hpp"
#include "home/game_prepare_mc.hpp"
#include "records/run_state.hpp"

namespace shop_test {
namespace {

struct Shop_home : Shop_fixture {
  std::shared_ptr<Game_prepare_mc> home;
  void SetUp() override {
    Shop_fixture::SetUp();
    test_support::menu_labels();
    home = root->add_child(std::make_shared<Game_prepare_mc>());
    frames(1);
    click("part_6");
    frames(1);
  }
  void TearDown() override {
    for (int p = 1; p <= 6; ++p) Game_prepare_mc::set_board_maker(p, {});
    Shop_fixture::TearDown();
  }
  std::shared_ptr<Board_shop_mc> shop() { return std::dynamic_pointer_cast<Board_shop_mc>(home->Loading_board_mc); }
  bool part_marked(int n) {
    auto* part = dynamic_cast<plat::Container*>(find("part_" + std::to_string(n)));
    return part && part->child_by_name("new_mark") != nullptr;
  }
};

TEST_F(Shop_home, ShopOpensTheBoardLeftOfTheMenu) {
  ASSERT_NE(shop(), nullptr);
  EXPECT_EQ(home->prepare_no, 6);
  EXPECT_NE(find("item_001"), nullptr);
  EXPECT_LE(find("Board_shop_mc")->global_bounds().x + find("Board_shop_mc")->global_bounds().w,
            Game_prepare_mc::menu_x);
}

TEST_F(Shop_home, ANewItemStackMarksItem) {
  set_balance(0, 10);
  ASSERT_FALSE(part_marked(2));
  click("item_011");
  click("btn_buy");
  frames(1);
  EXPECT_TRUE(part_marked(2));
  EXPECT_FALSE(shop()->refresh_menu_yn);  // answered
  // A second one of the same item: no new stack, the mark stays as it was.
  Item::item_new_yn = false;
  click("btn_buy");
  frames(1);
  EXPECT_FALSE(part_marked(2));
}

TEST_F(Shop_home, HeroesDrawnMarkTeamOnlyOnceTheOverlayHasClosed) {
  set_balance(40, 0);
  click("item_007");
  click("btn_buy");
  ASSERT_GT(frames_until([&] { return find("btn_stop") != nullptr; }, 40), 0);
  // The overlay lies over the menu: TEAM takes no tap.
  plat::DisplayObject* team = find("part_1");
  ASSERT_NE(team, nullptr);
  tap(team->global_bounds().x + 10, team->global_bounds().y + 10);
  EXPECT_EQ(home->prepare_no, 6);
  click("btn_stop");
  ASSERT_GT(frames_until([&] { return find("btn_ok") != nullptr; }, 200), 0);
  EXPECT_TRUE(Hero::hero_new_yn);
  EXPECT_FALSE(part_marked(1));  // not while the results show
  click("btn_ok");
  frames(2);
  EXPECT_TRUE(part_marked(1));
  EXPECT_FALSE(shop()->start_draw_yn);
  EXPECT_FALSE(shop()->end_draw_yn);
  EXPECT_EQ(Sud::now_bg, 2);
}

TEST_F(Shop_home, AnotherPartTakesTheShopDown) {
  auto board = shop();
  click("item_001");
  click("part_1");
  EXPECT_EQ(board->fun_on, Run::finished);
  EXPECT_EQ(board->num_children(), 0);
}

}  // namespace
}  // namespace shop_test
