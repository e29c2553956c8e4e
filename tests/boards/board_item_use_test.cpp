// Item board, hero panel: items on heroes, a skill book's refusals, the upgrade confirmation, panel pages.
#include <cmath>

#include "board_item_fixture.hpp"
#include "boards/board_item_mc.hpp"
#include "ui/confirm_click.hpp"

namespace {

struct Item_use : Board_fixture {
  std::shared_ptr<Board_item_mc> board;
  void open() {
    board = root->add_child(std::make_shared<Board_item_mc>());
    frames(1);
  }
  // Opens the board on the normal items and selects the stack of idd.
  void select_item(int idd) {
    open();
    click("btn_change_sort");
    for (std::size_t i = 1; i < Item::item_arr.size(); ++i)
      if (Item::item_arr[i].idd == idd) {
        char n[32];
        std::snprintf(n, sizeof n, "item_%03d", static_cast<int>(i % 1000));
        click(n);
      }
  }
  // Books: only one stack, of skill idd.
  void select_book(int idd, int count = 3) {
    Item::item_skill_arr = {c_item_skill{}, c_item_skill{idd, M(count), false}};
    open();
    click("item_001");
  }
  static c_hero& team(int k) { return Hero::team_arr[static_cast<std::size_t>(k)]; }
  // Gives team hero k exactly these skills at these levels.
  static void set_skills(int k, const std::vector<std::pair<int, int>>& skills) {
    Hero::temp_hero_arr = Func::clone(Hero::team_arr);
    c_hero& h = Hero::temp_hero_arr[static_cast<std::size_t>(k)];
    while (h.skill_arr.size() > 1) {
      Main::Loading_func.count_skill_abi(2, k, h.skill_arr[1].idd, 0);
      h.skill_arr.erase(h.skill_arr.begin() + 1);
    }
    for (auto [id, lv] : skills) Main::Loading_func.add_new_skill(k, id, lv);
    Hero::team_arr = Func::clone(Hero::temp_hero_arr);
  }
};

TEST_F(Item_use, ExperienceItemsRaiseLevelsAndTheSlotShowsIt) {
  struct Case {
    int item;
    int level;
    double left;
  };
  // 100: thresholds 5, 20, 45 give level 4 with 30 left. 10000: seventeen
  // thresholds 5 x 1^2 .. 5 x 17^2 give level 18.
  double seventeen = 0;
  for (int l = 1; l <= 17; ++l) seventeen += 5.0 * l * l;
  const Case cases[] = {{1, 4, 30}, {3, 18, 10000 - seventeen}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    new_game();
    root->remove_children();
    give_items(c.item, 2);
    select_item(c.item);
    forget_save();
    EXPECT_EQ(text_of("hero_1/lv_text"), "Lv 1");
    click("hero_1");
    EXPECT_EQ(heard(), "manyhappen_sound");
    EXPECT_EQ(V(team(1).lv), c.level);
    EXPECT_DOUBLE_EQ(V(team(1).expp), c.left);
    EXPECT_EQ(text_of("hero_1/lv_text"), "Lv " + std::to_string(c.level));
    EXPECT_EQ(item_count(c.item), 1);
    EXPECT_EQ(text_of("item_001/num_text"), "1");
    EXPECT_GT(V(team(1).ap), 0);
    EXPECT_TRUE(saved());
    // The selection and both panels stay while items remain.
    EXPECT_NE(find("info_name_text"), nullptr);
    EXPECT_NE(find("content_box_mc"), nullptr);
  }
}

TEST_F(Item_use, SkillExperienceAndSlotItemsAddWithoutCap) {
  team(2).max_skill_num = M(999);
  give_items(5, 1);
  give_items(8, 1);
  open();
  click("btn_change_sort");
  click("item_001");  // item 5
  click("hero_1");
  EXPECT_EQ(V(team(1).sexp), 100);
  // The last item of the stack: the stack leaves, details and panel close.
  EXPECT_EQ(item_count(5), 0);
  EXPECT_EQ(Item::item_arr.size(), 2u);
  EXPECT_EQ(board->point_item_order, 0);
  EXPECT_EQ(find("hero_1"), nullptr);
  EXPECT_EQ(find("info_name_text"), nullptr);
  EXPECT_EQ(find("content_box_mc"), nullptr);
  EXPECT_EQ(text_of("item_001/num_text"), "1");  // item 8 moved up
  click("item_001");
  click("hero_2");
  EXPECT_EQ(V(team(2).max_skill_num), 1004);
}

TEST_F(Item_use, ATapAfterTheStackRanOutUsesNothing) {
  give_items(1, 1);
  select_item(1);
  board->use_item_m(1);
  const double lv = V(team(1).lv);
  // The panel is gone; a stale tap on a slot must not use the placeholder.
  board->use_item_m(2);
  EXPECT_EQ(V(team(2).lv), 1);
  EXPECT_EQ(V(team(1).lv), lv);
  EXPECT_EQ(Item::item_arr.size(), 1u);
}

TEST_F(Item_use, SkillBookRefusalsComeInOrderAndChangeNothing) {
  // Skill 107 is tier 1, 114 tier 2 and 121 tier 3 of the same family.
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> held;
    int slots;
    int book;
    const char* notice;
  };
  const Case cases[] = {
      {"full: even an upgrade is refused", {{107, 1}, {28, 1}}, 2, 121, "NEED_SPACE"},
      {"the same skill", {{114, 1}}, 20, 114, "ALREADY_HAVE"},
      {"a better tier", {{121, 2}}, 20, 107, "HAVE_BETTER"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    new_game();
    root->remove_children();
    Message_free::reset_global();
    set_skills(1, c.held);
    team(1).max_skill_num = M(c.slots);
    const c_hero before = team(1);
    select_book(c.book);
    forget_save();
    click("hero_1");
    EXPECT_EQ(top_notice(), c.notice);
    EXPECT_EQ(Message_free::global()->msg_num, 1);
    EXPECT_EQ(team(1), before);
    EXPECT_EQ(book_count(c.book), 3);
    EXPECT_FALSE(saved());
    EXPECT_EQ(board->Loading_confirm, nullptr);
  }
}

TEST_F(Item_use, ABookOfANewSkillIsLearntAtLevelOneAndOneOfTheSameTierBesideIt) {
  set_skills(1, {{28, 1}});
  select_book(32);  // kind 6 sub-kind 2 tier 1; 28 is sub-kind 1
  click("hero_1");
  EXPECT_TRUE(has_skill(team(1), 32));
  EXPECT_EQ(book_count(32), 2);
  // Skills 28 and 29 (kind 6, sub-kind 1) share a tier: both stay.
  root->remove_children();
  select_book(29);
  click("hero_1");
  EXPECT_TRUE(has_skill(team(1), 28));
  EXPECT_TRUE(has_skill(team(1), 29));
  EXPECT_EQ(V(team(1).hp_arr[2]), 5 + 10);
}

TEST_F(Item_use, AnUpgradeAsksAndYesReplacesTheLowerTierAtItsLevel) {
  set_skills(1, {{28, 1}, {107, 5}, {212, 1}});
  EXPECT_EQ(V(team(1).att_arr[1]), 15);
  select_book(121);
  forget_save();
  click("hero_1");
  ASSERT_NE(board->Loading_confirm, nullptr);
  EXPECT_EQ(board->trans_skill_idd, 107);
  EXPECT_EQ(board->trans_skill_lv, 5);
  EXPECT_EQ(board->trans_skill_order, 2);
  EXPECT_TRUE(shows_text("UPGRADE?"));
  // The cover takes the taps meant for the board.
  tap(find("hero_2")->global_bounds().x + 5, find("hero_2")->global_bounds().y + 5);
  EXPECT_EQ(V(team(2).sexp), 0);
  EXPECT_EQ(book_count(121), 3);
  click("Confirm_click/sp_ok");
  frames(1);
  EXPECT_EQ(board->Loading_confirm, nullptr);
  const c_hero& h = team(1);
  ASSERT_EQ(h.skill_arr.size(), 4u);
  EXPECT_FALSE(has_skill(h, 107));
  // In sorted place (kind 6, kind 9, kind 25), at level 5 with 5 x 10.
  EXPECT_EQ(h.skill_arr[2].idd, 121);
  EXPECT_EQ(V(h.skill_arr[2].lv), 5);
  EXPECT_EQ(V(h.skill_arr[2].num), 50);
  EXPECT_EQ(V(h.att_arr[1]), 50);
  EXPECT_EQ(book_count(121), 2);
  EXPECT_TRUE(saved());
}

TEST_F(Item_use, ClosingTheUpgradeQuestionChangesNothing) {
  set_skills(1, {{107, 5}});
  const c_hero before = team(1);
  select_book(121);
  forget_save();
  click("hero_1");
  ASSERT_NE(board->Loading_confirm, nullptr);
  board->Loading_confirm->answer(2);
  frames(1);
  EXPECT_EQ(board->Loading_confirm, nullptr);
  EXPECT_EQ(team(1), before);
  EXPECT_EQ(book_count(121), 3);
  EXPECT_FALSE(saved());
  // The board answers taps again.
  click("hero_2");
  EXPECT_TRUE(has_skill(team(2), 121));
}

TEST_F(Item_use, ReservePagesShowAndChangeTheReserveHeroes) {
  for (int id = 11; id <= 18; ++id) Hero().create_hero(id);  // reserve heroes 1..8
  Hero::hero_arr[7].lv = M(7);
  give_items(1, 5);
  select_item(1);
  heard();
  click("btn_hero_pre");  // page 1: nothing
  EXPECT_EQ(heard(), "");
  click("btn_hero_next");
  EXPECT_EQ(heard(), "ok_sound");
  EXPECT_EQ(board->team_page_num, 2);
  click("btn_hero_next");
  EXPECT_EQ(board->team_page_num, 3);
  EXPECT_EQ(text_of("hero_3/lv_text"), "Lv 7");  // reserve hero 7
  heard();
  click("btn_hero_next");  // (3 - 2) x 4 + 4 is not below 8
  EXPECT_EQ(heard(), "");
  click("hero_1");  // reserve hero 5
  EXPECT_EQ(V(Hero::hero_arr[5].lv), 4);
  EXPECT_EQ(text_of("hero_1/lv_text"), "Lv 4");
  EXPECT_EQ(V(team(1).lv), 1);
  // The panel page outlives a new selection and a list switch.
  click("btn_change_sort");
  click("btn_change_sort");
  click("item_001");
  EXPECT_EQ(board->team_page_num, 3);
  EXPECT_EQ(text_of("hero_1/lv_text"), "Lv 4");
}

TEST_F(Item_use, AReserveOfFourHasOnePageAndAnEmptyReserveNone) {
  give_items(1, 1);
  select_item(1);
  click("btn_hero_next");
  EXPECT_EQ(board->team_page_num, 1);
  root->remove_children();
  for (int id = 11; id <= 14; ++id) Hero().create_hero(id);
  select_item(1);
  click("btn_hero_next");
  EXPECT_EQ(board->team_page_num, 2);
  click("btn_hero_next");
  EXPECT_EQ(board->team_page_num, 2);
  EXPECT_NE(find("hero_4/lv_text"), nullptr);
}

TEST_F(Item_use, EmptyTeamSlotsShowNothingAndTakeNoTaps) {
  Hero::team_arr[3] = c_hero{};
  give_items(1, 1);
  select_item(1);
  EXPECT_EQ(find("hero_3/lv_text"), nullptr);
  board->use_item_m(3);
  EXPECT_EQ(item_count(1), 1);
}

TEST_F(Item_use, AUseReachesTheSaveStore) {
  give_items(2, 1);
  select_item(2);
  click("hero_2");
  const double lv = V(team(2).lv);
  ASSERT_GT(lv, 1);
  team(2).lv = M(1);
  Item::item_arr = {c_item{}, c_item{2, M(9), false}};
  Data::Load_game(Data::now_data);
  EXPECT_EQ(V(Hero::team_arr[2].lv), lv);
  EXPECT_EQ(item_count(2), 0);
}

}  // namespace
