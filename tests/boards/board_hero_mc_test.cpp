// The team board: slots and reserve pages, selection and new marks, modes, detail pages, ability points, formation,
// adjustment, release and refunds.
#include "records/run_state.hpp"
#include "support/home_fixture.hpp"

namespace home_test {
namespace {

// Drives the team board by taps on named slots and checks the board's fields, the texts and the
// hero lists. List 1 is the team with four fixed slots, where no = 0 means empty; list 2 is the
// reserve, shown 16 to a page. point_arr and point_order name the selected list and place, and 0
// means nothing is selected. A tap selects in normal mode, picks two heroes to trade in adjust
// mode, and chooses whom to let go in release mode. Tests that change heroes end with a save check
// and reload(), so that the stored data is checked too.
struct Team_board_test : Home_fixture {
  std::shared_ptr<Board_hero_mc> board;
  // Runs a frame so the board is drawn, then drops the sounds made so far, so heard() reports only
  // what the test does next.
  void open() {
    board = show<Board_hero_mc>();
    frames();
    heard();
  }
  bool has(const std::string& path) { return find(path) != nullptr; }
  // The index is the slot number, since entry 0 holds no hero.
  static c_hero& team(int i) { return Hero::team_arr[static_cast<size_t>(i)]; }
  static c_hero& reserve(int i) { return Hero::hero_arr[static_cast<size_t>(i)]; }
  // Value i goes to layer i + 1 and the rest become 0: {10, 0, 0, -12.25} sets layer 1 to 10 and
  // layer 4 to -12.25. There are five layers, so at most four values fit.
  static void set_layers(std::vector<Masked>& L, std::vector<double> v) {
    L.assign(5, masked(0));
    for (size_t i = 0; i < v.size(); ++i) L[i + 1] = masked(v[i]);
  }
};

// ---------------------------------------------------------------- frame

TEST_F(Team_board_test, OpensOnTheFirstFilledSlotWithItsBasicPage) {
  // Empties slot 1, so the selection on opening has to skip to slot 2.
  team(1).no = 0;
  open();
  EXPECT_EQ(board->point_arr, 1);
  EXPECT_EQ(board->point_order, 2);
  EXPECT_TRUE(has("team_1_002/select_box"));
  EXPECT_FALSE(has("team_1_001/hero_mc")) << "an empty slot shows nothing";
  click("team_1_001");
  EXPECT_EQ(board->point_order, 2) << "and takes no tap in normal mode";
  EXPECT_TRUE(has("base_1"));
  EXPECT_EQ(text_in("page_num"), "1");
  EXPECT_EQ(text_in("btn_adj_team"), "ADJUST");
  EXPECT_EQ(text_in("btn_release_hero"), "RELEASE");
}

TEST_F(Team_board_test, SlotTextsStayInsideTheSlotFrameAndTheColumn) {
  // The frames run along a slot's edges, and the column ends where the
  // menu begins: the level line ends above a frame's bottom edge, and the
  // widest formation lines end inside the column.
  set_layers(team(1).atk_arr, {10, 0, 0, -12.25});
  // The longest usual lines have a sign, two digits and a decimal, so both formation lines are
  // given one.
  set_layers(team(1).def_arr, {10, 0, 0, -12.25});
  open();
  for (int i = 1; i <= 4; ++i) {
    auto* slot = static_cast<plat::Container*>(find(Board_hero_mc::slot_name(1, i)));
    ASSERT_NE(slot, nullptr) << i;
    auto lv = slot->child_by_name_as<plat::TextField>("lv_text");
    // Stops here if the text is absent, because the next lines use the pointer.
    ASSERT_NE(lv, nullptr) << i;
    EXPECT_GE(lv->y, 0) << i;
    EXPECT_LE(lv->y + lv->height(), 53 - 4) << i;
    for (const char* line : {"formation_a_", "formation_d_"}) {
      auto* t = find(line + std::to_string(i));
      ASSERT_NE(t, nullptr) << line << i;
      EXPECT_LE(t->x + t->width(), 150) << line << i;
    }
  }
  EXPECT_EQ(text_in("formation_a_1"), "A-12.2%");
}

TEST_F(Team_board_test, AnEmptyTeamSelectsNothing) {
  // Every slot is empty, so there is no hero to fall back on and no detail page to draw.
  for (int i = 1; i <= 4; ++i) team(i).no = 0;
  open();
  EXPECT_EQ(board->point_order, 0);
  EXPECT_FALSE(board->show_info_yn);
  EXPECT_FALSE(has("base_1"));
}

// Halves round upwards, not away from zero: 12.25 gives 12.3, while -12.25 gives -12.2. A whole
// number shows no decimal, and 0 takes a plus sign.
TEST_F(Team_board_test, FormationLinesRoundToOneDecimalWithTheirSign) {
  struct Case {
    double x;
    const char* text;
  };
  // The far ends saturate at the int range instead of wrapping.
  const Case cases[] = {{20, "+20%"},
                        {-20, "-20%"},
                        {12.25, "+12.3%"},
                        {-12.25, "-12.2%"},
                        {0, "+0%"},
                        {2.5, "+2.5%"},
                        {1e308, "+2147483647%"},
                        {-1e308, "-2147483647%"},
                        {2147483646.5, "+2147483646.5%"}};
  for (const Case& c : cases) EXPECT_EQ(Board_hero_mc::formation_text(c.x), c.text) << c.x;

  Hero::temp_hero_arr = Hero::team_arr;
  // The front row gives attack +20% and defence -20%; the hero in slot 2 keeps 0.
  Hero::temp_hero_arr[1].formation = 1;
  // re_count_formation() reads and writes temp_hero_arr, so the team goes in before the call and
  // comes back after it.
  Main::Loading_func.re_count_formation();
  Hero::team_arr = Hero::temp_hero_arr;
  open();
  EXPECT_EQ(text_in("formation_a_1"), "A+20%");
  EXPECT_EQ(text_in("formation_d_1"), "D-20%");
  EXPECT_EQ(text_in("formation_a_2"), "A+0%");
}

TEST_F(Team_board_test, ReservePagesOfSixteen) {
  reserve_of(16);
  open();
  EXPECT_TRUE(has("hero_2_016"));
  click("arrow_r");
  EXPECT_EQ(board->page_num, 1) << "16 heroes make one page";
  EXPECT_EQ(heard(), "") << "a refused turn plays nothing";

  reserve_of(17);
  // Takes the first board off the stage, so that names are not found on two boards at once.
  root->remove_children();
  open();
  click("arrow_r");
  EXPECT_EQ(board->page_num, 2);
  EXPECT_EQ(heard(), "ok_sound");
  EXPECT_EQ(text_in("page_num"), "2");
  // Page 2 starts at reserve hero 17; the names carry the place in the list, not the cell on the
  // page.
  EXPECT_TRUE(has("hero_2_017"));
  EXPECT_FALSE(has("hero_2_018")) << "cells past the end show nothing and take no taps";
  EXPECT_FALSE(has("hero_2_001"));
  click("arrow_r");
  EXPECT_EQ(board->page_num, 2);
  click("arrow_l");
  EXPECT_EQ(board->page_num, 1);
  click("arrow_l");
  EXPECT_EQ(board->page_num, 1);
}

TEST_F(Team_board_test, APageTurnDropsOnlyAReserveSelection) {
  reserve_of(20);
  open();
  click("arrow_r");
  // The team column is the same on every page, so its selection survives a turn.
  EXPECT_EQ(board->point_order, 1) << "the team hero stays selected";
  EXPECT_TRUE(board->show_info_yn);
  // Hero 18 is on page 2 only. After turning back his cell is gone, so the selection and the
  // detail page must go too.
  click("hero_2_018");
  EXPECT_EQ(board->point_arr, 2);
  EXPECT_EQ(board->point_order, 18);
  EXPECT_TRUE(has("hero_2_018/select_box"));
  click("arrow_l");
  EXPECT_EQ(board->point_order, 0);
  EXPECT_FALSE(board->show_info_yn);
  EXPECT_FALSE(has("base_1"));
}

TEST_F(Team_board_test, SelectingAMarkedHeroClearsHisMarkAndTheMenuFollowsWhenNoneIsLeft) {
  // Both the heroes' marks and the list flag are set, as the menu follows the flag.
  reserve(2).new_yn = true;
  reserve(4).new_yn = true;
  Hero::hero_new_yn = true;
  // Opens the board inside the menu, because the mark on the menu entry is part of what is
  // checked.
  auto home = show<Game_prepare_mc>();
  frames();
  auto* part = static_cast<plat::Container*>(find("part_1"));
  ASSERT_NE(part->child_by_name("new_mark"), nullptr);
  EXPECT_TRUE(has("hero_2_002/new_mark"));
  click("hero_2_002");
  // Checked before any frame runs, so the cell itself must redraw within the tap.
  EXPECT_FALSE(has("hero_2_002/new_mark")) << "gone at once";
  EXPECT_FALSE(reserve(2).new_yn);
  frames();
  // Looked up again after the frame, so the check does not rest on a pointer taken before the menu
  // was updated.
  part = static_cast<plat::Container*>(find("part_1"));
  EXPECT_NE(part->child_by_name("new_mark"), nullptr) << "another hero is still marked";
  click("hero_2_004");
  EXPECT_FALSE(Hero::hero_new_yn);
  frames();
  part = static_cast<plat::Container*>(find("part_1"));
  EXPECT_EQ(part->child_by_name("new_mark"), nullptr);
  // The menu drops its mark without leaving the page it is on.
  EXPECT_EQ(home->prepare_no, 1) << "the board stays open";
  EXPECT_FALSE(saved_game()) << "clearing marks saves nothing";
}

TEST_F(Team_board_test, AMarkedHeroInTheTeamShowsNoMarkButSelectingClearsIt) {
  team(3).new_yn = true;
  Hero::hero_new_yn = true;
  open();
  // Team slots never draw the mark, yet the hero still counts for now_have_new_yn, and selecting
  // him clears it as it does for the reserve.
  EXPECT_FALSE(has("team_1_003/new_mark"));
  EXPECT_TRUE(board->now_have_new_yn);
  click("team_1_003");
  EXPECT_FALSE(team(3).new_yn);
  EXPECT_FALSE(board->now_have_new_yn);
  EXPECT_FALSE(Hero::hero_new_yn);
}

TEST_F(Team_board_test, AModeSwitchKeepsThePageAndThePageKind) {
  // Forty heroes make three pages; page 3 starts with hero 33, who is tapped at the end.
  reserve_of(40);
  open();
  click("tab_status");
  EXPECT_EQ(board->info_page_num, 2);
  click("arrow_r");
  click("arrow_r");
  heard();
  click("btn_adj_team");
  EXPECT_EQ(heard(), "system_sound");
  EXPECT_EQ(board->page_num, 3);
  // A mode switch drops the selection, but page_num and the chosen kind of detail page are kept.
  EXPECT_EQ(board->point_order, 0);
  EXPECT_FALSE(board->show_info_yn);
  EXPECT_EQ(text_in("btn_adj_team"), "CANCEL ADJUST");
  click("btn_adj_team");
  EXPECT_EQ(text_in("btn_adj_team"), "ADJUST");
  click("hero_2_033");
  EXPECT_TRUE(has("stat_1_1")) << "the status page, as last chosen";
}

TEST_F(Team_board_test, ReleaseModeFramesEveryoneButTheMainHeroWhoCannotBeSelected) {
  // Re-arms the first-time message, so the switch to release mode must show it and set the entry
  // to 1.
  Main::new_event_arr[4] = 0;
  reserve(3).new_yn = true;
  open();
  click("btn_release_hero");
  EXPECT_EQ(Message_many::global()->message_x, 4) << "series 4 at the first switch to release mode";
  EXPECT_EQ(Main::new_event_arr[4], 1);
  EXPECT_EQ(text_in("btn_release_hero"), "CANCEL RELEASE");
  // The main hero may not be released, so he gets no frame, and the tap on him below is refused
  // with a sound.
  EXPECT_FALSE(has("team_1_001/frame_red")) << "slot 1 holds the main hero";
  for (int i = 2; i <= 4; ++i) EXPECT_TRUE(has("team_1_00" + std::to_string(i) + "/frame_red")) << i;
  for (int j = 1; j <= 6; ++j) EXPECT_TRUE(has(Board_hero_mc::slot_name(2, j) + "/frame_red")) << j;
  EXPECT_FALSE(has("order_1")) << "no formation arrows outside normal mode";
  {
    // A marked hero's mark is not hidden under his frame.
    auto* cell = static_cast<plat::Container*>(find(Board_hero_mc::slot_name(2, 3)));
    ASSERT_NE(cell, nullptr);
    const auto& kids = cell->children();
    // Gives a child's place in the cell, or -1 if there is none. Later children are drawn on top,
    // so a higher place means in front.
    auto at = [&](const char* nm) {
      for (size_t i = 0; i < kids.size(); ++i)
        if (kids[i]->name == nm) return static_cast<int>(i);
      return -1;
    };
    // Without this, a missing frame would give -1 and the comparison below could pass for the
    // wrong reason.
    ASSERT_GE(at("frame_red"), 0);
    EXPECT_GT(at("new_mark"), at("frame_red"));
  }
  heard();
  click("team_1_001");
  EXPECT_EQ(heard(), "forbid_sound");
  EXPECT_EQ(board->point_order, 0);
  EXPECT_FALSE(board->show_info_yn);
  click("team_1_002");
  EXPECT_TRUE(has("btn_release_check"));
  click("tab_status");
  EXPECT_FALSE(has("btn_release_check")) << "only the basic page carries it";
}

TEST_F(Team_board_test, AdjustModeFramesAllFourSlotsAndOnlyShownEntries) {
  // An empty slot is still framed in adjust mode, since a hero can be moved into it.
  team(4).no = 0;
  open();
  click("btn_adj_team");
  for (int i = 1; i <= 4; ++i) EXPECT_TRUE(has("team_1_00" + std::to_string(i) + "/frame_gre")) << i;
  for (int j = 1; j <= 6; ++j) EXPECT_TRUE(has(Board_hero_mc::slot_name(2, j) + "/frame_gre")) << j;
  // The reserve has six heroes; cells behind them are no target.
  EXPECT_FALSE(has("hero_2_007"));
}

TEST_F(Team_board_test, RemovalTakesTheBoardDownOnce) {
  open();
  root->remove_child(board);
  EXPECT_EQ(board->fun_on, Run::finished);
  EXPECT_EQ(board->num_children(), 0);
  // Puts the finished board back and removes it again, so the second teardown meets a board
  // without children.
  root->add_child(board);
  root->remove_child(board);
  EXPECT_EQ(board->fun_on, Run::finished);
}

// ---------------------------------------------------------------- detail pages

TEST_F(Team_board_test, BasicPageShowsStatsWithTheirBonusAndTheLevelThreshold) {
  // The last value is layer 4, a percentage: -10 on attack 25.
  set_layers(team(1).atk_arr, {25, 0, 0, -10});
  set_layers(team(1).def_arr, {15, 0, 10, 0});
  set_layers(team(1).hp_arr, {200, 0, 10, 0});
  team(1).expp = masked(3);
  open();
  // The bonus is the percentage of layers 3 and 4 on the base: 10% of 200 is 20.
  EXPECT_EQ(text_in("base_1/value"), "200+(20)");
  // -10% of 25 is -2.5, which shows as -2, while 10% of 15 is 1.5 and shows as 2; halves go
  // upwards here as well.
  EXPECT_EQ(text_in("base_2/value"), "25-(2)");
  EXPECT_EQ(text_in("base_3/value"), "15+(2)");
  EXPECT_EQ(text_in("base_6/value"), "1");
  // Experience so far, then the amount the next level needs.
  EXPECT_EQ(text_in("base_7/value"), "3/5");
  EXPECT_EQ(text_in("base_9"), "AP 0");
  EXPECT_FALSE(has("abi_1")) << "no add buttons without points";
  EXPECT_TRUE(has("base_5/att_icon"));
  EXPECT_FALSE(has("cell_weapon/icon")) << "no weapon worn";
}

TEST_F(Team_board_test, TheWornWeaponShowsInItsCell) {
  // Serial 77 links the weapon to the hero below; its value 7 is the text expected beside the
  // cell.
  Weapon::weapon_arr.push_back(c_weapon{3, 77, 7, 1, true, false, false});
  team(1).weapon = 77;
  open();
  EXPECT_TRUE(has("cell_weapon/icon"));
  EXPECT_EQ(text_in("weapon_value"), "7");
}

TEST_F(Team_board_test, SpendingTheLastPointRaisesHpAndSaves) {
  team(1).ap = masked(1);
  open();
  EXPECT_EQ(text_in("base_1/value"), "200+(0)");
  EXPECT_EQ(text_in("base_9"), "AP 1");
  click("abi_1");
  // One point is worth 10 HP, added to the base and not to the bonus in brackets.
  EXPECT_EQ(text_in("base_1/value"), "210+(0)");
  EXPECT_EQ(text_in("base_9"), "AP 0");
  // The buttons go with the last point, so the tap cannot be repeated on screen.
  EXPECT_FALSE(has("abi_1"));
  // The add button sits by a row that opens an explanation itself, so its tap must not reach the
  // row.
  EXPECT_EQ(Message_free::global()->msg_on, 0) << "an add button opens no explanation";
  ASSERT_TRUE(saved_game());
  reload();
  EXPECT_EQ(plain(team(1).hp_arr[1]), 210);
  EXPECT_EQ(plain(team(1).ap), 0);
}

TEST_F(Team_board_test, AStaleAddTapSpendsNothing) {
  team(1).ap = masked(1);
  open();
  // Calls the method directly, as a tap queued before the buttons vanished would. The second call
  // finds no point left, so attack rises once, to 11, and the points do not fall below 0.
  board->abi_up(2);
  board->abi_up(2);
  EXPECT_EQ(plain(team(1).atk_arr[1]), 11);
  EXPECT_EQ(plain(team(1).ap), 0);
}

TEST_F(Team_board_test, RowsAndCellsOpenTheirExplanation) {
  open();
  click("base_8");
  EXPECT_EQ(Message_free::global()->message_content_arr.back(), "About skill experience");
  click("tab_status");
  for (int g = 1; g <= 3; ++g)
    for (int n = 1; n <= (g == 3 ? 5 : 7); ++n) {
      const std::string cell = "stat_" + std::to_string(g) + "_" + std::to_string(n);
      EXPECT_EQ(text_in(cell + "/value"), "0") << cell;
    }
  // Group and number choose the text; the last cell of group 2 is asked for to catch a shifted
  // table.
  board->show_stat_message(2, 7);
  EXPECT_EQ(Message_free::global()->message_content_arr.back(), "About darkness resistance");
  board->show_stat_message(3, 4);
  EXPECT_EQ(Message_free::global()->message_content_arr.back(), "About weakness resistance");
}

TEST_F(Team_board_test, TabsLeadThroughTheBasicPageAndTheKindFollowsTheNextHero) {
  open();
  click("tab_hero_skill");
  // Page kinds are 1 for basic, 2 for status and 3 for the special attack.
  EXPECT_EQ(board->info_page_num, 3);
  EXPECT_TRUE(has("Hero_info_mc"));
  EXPECT_FALSE(has("base_1"));
  click("team_1_002");
  // A new selection keeps the chosen kind of page and fills it for the new hero.
  EXPECT_TRUE(has("Hero_info_mc")) << "the next hero's special-attack page";
  click("tab_basic");
  EXPECT_EQ(board->info_page_num, 1);
  EXPECT_TRUE(has("base_1"));
}

// ---------------------------------------------------------------- formation and adjustment

TEST_F(Team_board_test, FormationArrowsMoveTheRowRecountAndSave) {
  // Slot 1 is selected on opening, so the move of the selection to slot 2 below comes from the
  // arrow tap.
  open();
  EXPECT_TRUE(has("arrow_front_2/order_2"));
  EXPECT_TRUE(has("arrow_back_2/order_2"));
  // The arrow acts on the hero of its own slot and also selects him; formation 1 is the front row.
  click("arrow_front_2/order_2");
  EXPECT_EQ(team(2).formation, 1);
  EXPECT_EQ(board->point_order, 2);
  EXPECT_TRUE(has("team_1_002/select_box"));
  EXPECT_FALSE(has("team_1_001/select_box"));
  EXPECT_EQ(text_in("formation_a_2"), "A+20%");
  // The row decides which arrows are drawn: from the front there is no further step forward.
  EXPECT_FALSE(has("arrow_front_2")) << "no left arrow in the front row";
  ASSERT_TRUE(saved_game());
  reload();
  EXPECT_EQ(team(2).formation, 1);
  // After the reload the +20 is there once; a layer added on top of the saved one would read 40.
  EXPECT_EQ(plain(team(2).atk_arr[4]), 20);
}

TEST_F(Team_board_test, AdjustMovesAReserveHeroIntoAnEmptySlot) {
  team(4).no = 0;
  open();
  click("btn_adj_team");
  // Heroes are followed by serial, because their places change in the trade.
  const int serial = reserve(3).no;
  click("hero_2_003");
  EXPECT_TRUE(has("hero_2_003/select_box"));
  click("team_1_004");
  EXPECT_EQ(team(4).no, serial);
  // The trade first puts the empty hero in the reserve, where he would leave a blank cell, so he
  // is removed: entry 0 and five heroes remain.
  EXPECT_EQ(Hero::hero_arr.size(), 6u) << "the empty slot that went to the reserve left it";
  // Back to 0 after the second pick, so the next tap starts a new pair.
  EXPECT_EQ(board->choosed_num, 0);
  ASSERT_TRUE(saved_game());
  reload();
  EXPECT_EQ(team(4).no, serial);
}

TEST_F(Team_board_test, ATeamAndAReserveHeroTradePlacesAndTheLeaverLosesHisFormationLayer) {
  Hero::temp_hero_arr = Hero::team_arr;
  Hero::temp_hero_arr[2].formation = 1;
  // Gives hero 2 a real formation layer, so the zeros checked at the end are not there from the
  // start.
  Main::Loading_func.re_count_formation();
  Hero::team_arr = Hero::temp_hero_arr;
  open();
  click("btn_adj_team");
  const int t = team(2).no, r = reserve(1).no;
  click("team_1_002");
  click("hero_2_001");
  EXPECT_EQ(team(2).no, r);
  EXPECT_EQ(reserve(1).no, t);
  // Only the layer values are cleared; the row stays with the hero for when he returns to the
  // team.
  EXPECT_EQ(reserve(1).formation, 1) << "he keeps his row";
  // Formation counts for the team alone, so a hero in the reserve must carry none of it in attack,
  // defence, hit or dodge.
  for (auto* L : {&reserve(1).atk_arr, &reserve(1).def_arr, &reserve(1).hit_arr, &reserve(1).dodge_arr})
    EXPECT_EQ(plain((*L)[4]), 0);
}

TEST_F(Team_board_test, LeavingAdjustModeDropsAPendingPick) {
  open();
  click("btn_adj_team");
  click("team_1_001");
  EXPECT_EQ(board->choosed_num, 1);
  // Leaves adjust mode and enters it again. If the first pick survived, the next tap would
  // complete a trade with slot 1.
  click("btn_adj_team");
  click("btn_adj_team");
  EXPECT_EQ(board->choosed_num, 0);
  const int a = team(1).no;
  click("team_1_002");
  EXPECT_EQ(board->choosed_num, 1) << "a first pick again";
  EXPECT_EQ(team(1).no, a);
}

// ---------------------------------------------------------------- release

int item_count(int idd) {
  // Starts at 1, as entry 0 is no item. An item that is not held counts as 0.
  for (size_t i = 1; i < Item::item_arr.size(); ++i)
    if (Item::item_arr[i].idd == idd) return static_cast<int>(plain(Item::item_arr[i].num));
  return 0;
}

TEST_F(Team_board_test, ReleasingAReserveHeroRefundsUnequipsAndSaves) {
  // Empties the bag, so the counts below come from the refund alone.
  Item::item_arr = {c_item{}};
  Weapon::weapon_arr.push_back(c_weapon{3, 77, 7, 1, true, false, false});
  reserve(2).weapon = 77;
  // Remembers the serial, since the heroes behind him move up one place.
  const int gone = reserve(2).no;
  open();
  click("btn_release_hero");
  click("hero_2_002");
  heard();
  click("btn_release_check");
  EXPECT_EQ(heard(), "system_sound");
  // A hero at level 1 with nothing gained still gives the smallest refund, one item of each of the
  // two kinds.
  EXPECT_EQ(item_count(1), 1);
  EXPECT_EQ(item_count(4), 1);
  EXPECT_TRUE(Item::item_new_yn);
  // The weapon stays in the list and only stops being worn; otherwise it would be bound to a hero
  // who no longer exists.
  EXPECT_FALSE(Weapon::weapon_arr.back().eq_yn);
  EXPECT_EQ(Hero::hero_arr.size(), 6u);
  for (const auto& h : Hero::hero_arr) EXPECT_NE(h.no, gone);
  EXPECT_TRUE(board->release_yn);
  // Release mode stays on but the selection is dropped, since its place now belongs to the next
  // hero.
  EXPECT_EQ(board->point_order, 0);
  EXPECT_EQ(board->release_mode_type, 1);
  EXPECT_EQ(Message_free::global()->message_content_arr.back(), "You got items back");
  ASSERT_TRUE(saved_game());
  reload();
  EXPECT_EQ(Hero::hero_arr.size(), 6u);
}

TEST_F(Team_board_test, ReleasingTeamHeroesEmptiesTheirSlotsDownToTheLastOne) {
  // The main hero waits in the reserve, so every team slot holds a hero
  // that may go.
  Hero::main_char_idd = 2;
  open();
  click("btn_release_hero");
  // Releases the slots one after another without leaving release mode, so the board must be ready
  // for the next choice each time.
  for (int i = 1; i <= 4; ++i) {
    heard();
    click("team_1_00" + std::to_string(i));
    click("btn_release_check");
    EXPECT_EQ(heard(), "system_sound") << i;
    // A team slot is emptied and not erased, so the other heroes keep their slot numbers; only the
    // reserve closes its gaps.
    EXPECT_EQ(team(i).no, 0) << i;
    EXPECT_FALSE(has("team_1_00" + std::to_string(i) + "/select_box"));
    EXPECT_FALSE(board->show_info_yn) << i;
  }
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(team(i).no, 0) << "the last hero of the team went too";
  ASSERT_TRUE(saved_game());
  reload();
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(team(i).no, 0) << i;
}

// An amount and the expected numbers of the one, ten and hundred items.
struct Refund_case {
  long long n;
  std::vector<int> counts;  // items a, b, c
};
struct Item_refund_test : Home_fixture, ::testing::WithParamInterface<Refund_case> {};

// Amounts are traded up only beyond ten of a kind: 10 stays ten ones, while 11 becomes one ten and
// one. The same holds for tens: 105 has ten tens and keeps them, but 110 has eleven and becomes
// one hundred and one ten. Hundreds have no larger item, so 1000 is simply ten of them.
TEST_P(Item_refund_test, SplitsIntoOnesTensAndHundreds) {
  Item::item_arr = {c_item{}};
  Board_hero_mc::item_refund(GetParam().n, 1, 2, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(item_count(i + 1), GetParam().counts[static_cast<size_t>(i)]) << GetParam().n;
}
// The amounts stand on both sides of each step, at 10 and 11 and at 105 and 110, plus one that
// fills all three kinds.
INSTANTIATE_TEST_SUITE_P(Amounts, Item_refund_test,
                         ::testing::Values(Refund_case{7, {7, 0, 0}}, Refund_case{10, {10, 0, 0}},
                                           Refund_case{11, {1, 1, 0}}, Refund_case{20, {0, 2, 0}},
                                           Refund_case{100, {0, 10, 0}}, Refund_case{105, {5, 10, 0}},
                                           Refund_case{110, {0, 1, 1}}, Refund_case{1000, {0, 0, 10}},
                                           Refund_case{2345, {5, 4, 23}}));

TEST_F(Team_board_test, RefundCountsOfARelease) {
  struct Case {
    int lv;
    double exp;
    int idd;
    long long n;
  };
  // Heroes 1 (star 3), 8 (star 1); find a star-2 id in the catalogue.
  int star2 = 0;
  // Takes the first hero with two stars from the catalogue, so the test does not depend on a fixed
  // number for him.
  for (int i = 1; i <= 49 && !star2; ++i)
    if (Hero::star_of(i) == 2) star2 = i;
  ASSERT_GT(star2, 0);
  // The refund grows with the stars as well as the level: at level 20 hero 1 gives 98 and hero 8
  // gives 74. The last case adds experience gained within a level.
  const Case cases[] = {{1, 0, 1, 1}, {20, 0, 1, 98}, {20, 0, 8, 74}, {10, 400, star2, 13}};
  for (const Case& c : cases) {
    c_hero h = team(1);
    h.idd = c.idd;
    h.lv = masked(c.lv);
    h.expp = masked(c.exp);
    EXPECT_EQ(Board_hero_mc::exp_refund_num(h), c.n) << c.lv << " " << c.exp << " " << c.idd;
  }
  c_hero h = team(1);
  // Entry 0 and two skills; the refund of 199 is for levels 10 and 3 together.
  h.skill_arr.resize(3);
  h.skill_arr[1].lv = masked(10);
  h.skill_arr[2].lv = masked(3);
  EXPECT_EQ(Board_hero_mc::sexp_refund_num(h), 199);
  // Leaves a single skill at level 1, which still gives 1 and not 0.
  h.skill_arr.resize(2);
  h.skill_arr[1].lv = masked(1);
  EXPECT_EQ(Board_hero_mc::sexp_refund_num(h), 1);
}

// ---------------------------------------------------------------- skill board

struct Fake_skill_board : plat::Container {
  // The board asks for this value through the function handed over with the fake; setting it to
  // finished is how the test closes the skill board.
  int fun_on = Run::running;
  int list = 0, index = 0;
};

TEST_F(Team_board_test, TheSkillBoardCoversTheBoardAndItsCloseRedrawsPageAndColumn) {
  std::shared_ptr<Fake_skill_board> skill;
  // Replaces the maker, so the test sees which list and index the board passes and decides itself
  // when the skill board ends.
  Board_hero_mc::set_skill_board_maker([&](int l, int i) {
    skill = std::make_shared<Fake_skill_board>();
    skill->list = l;
    skill->index = i;
    skill->name = "fake_skill_board";
    // The function holds a plain pointer, which stays valid because the test keeps its own shared
    // pointer to the fake.
    return Board_hero_mc::Skill_board{skill, [s = skill.get()] { return s->fun_on; }};
  });
  open();
  // Release mode is on, so the redraw after closing must also bring back the release button
  // checked at the end.
  click("btn_release_hero");
  click("team_1_003");
  click("btn_skill");
  ASSERT_NE(skill, nullptr);
  EXPECT_EQ(skill->list, 1);
  EXPECT_EQ(skill->index, 3);
  EXPECT_TRUE(board->start_skill_yn);
  EXPECT_FALSE(board->show_info_yn);
  // The team column is taken away while the skill board is open, but the reserve cells are not.
  EXPECT_FALSE(has("team_1_003"));
  EXPECT_TRUE(has("hero_2_001")) << "the reserve stays beneath";
  // Changes the hero behind the board's back; the new value can show on the page only if closing
  // draws it afresh.
  team(3).sexp = masked(5);  // what the skill board saved
  frames(2);
  // Frames pass, but the board waits as long as the skill board still reports running.
  EXPECT_FALSE(board->end_skill_yn);
  skill->fun_on = Run::finished;
  frames();
  EXPECT_TRUE(board->end_skill_yn);
  // The board also has to take the finished skill board off the stage.
  EXPECT_EQ(skill->parent(), nullptr);
  EXPECT_EQ(text_in("base_8/value"), "5");
  EXPECT_TRUE(has("team_1_003/select_box"));
  EXPECT_TRUE(has("btn_release_check"));
}

TEST_F(Team_board_test, TheRealSkillBoardOpensAndClosesThroughItsCloseButton) {
  // Marks this entry as already seen, so no first-time message is due when the skill board opens.
  Main::new_event_arr[3] = 1;
  open();
  click("team_1_002");
  click("btn_skill");
  EXPECT_TRUE(has("Board_skill_mc"));
  EXPECT_TRUE(board->start_skill_yn);
  click("btn_cancel_x");
  // Gives the board time to notice that the skill board has finished, as it learns this from a
  // frame and not from the tap.
  frames(2);
  EXPECT_FALSE(has("Board_skill_mc"));
  EXPECT_TRUE(board->end_skill_yn);
  EXPECT_TRUE(has("base_1"));
  EXPECT_TRUE(has("team_1_002/select_box"));
}

}  // namespace
}  // namespace home_test
