// The home screen: its menu and badges, one board at a time, the flags it answers, and BATTLE.
#include <filesystem>

#include "boards/board_setting_mc.hpp"
#include "platform/fonts.hpp"
#include "platform/xliff.hpp"
#include "records/run_state.hpp"
#include "support/home_fixture.hpp"

namespace home_test {
namespace {

// A board that stands for one not yet built: it only carries the flags.
struct Fake_board : Board_mc {
  // The shape is 520 wide, so it ends where the menu entries begin and leaves them free to be
  // clicked.
  Fake_board() {
    name = "fake_board";
    add_child(std::make_shared<plat::Shape>(0, 0, 520, 360, 0, 0));
    listen_removal();
  }
  // Counts the requests for the language page, so a test can tell a board reopened after a
  // language change from one opened by a click.
  int lang_pages = 0;
  void show_info_lang() override { ++lang_pages; }
};

// Lets tests swap real boards for fakes and keep hold of every fake made. The usual course is to
// show the home screen, click a part, set a flag on the board and run frames, since the home
// screen answers board flags while polling, not at the moment they are set.
struct Home_test : Home_fixture {
  std::vector<std::shared_ptr<Fake_board>> made;
  // Part p opens a fake board (full screen when cover is set).
  void fake_part(int p, bool cover = false) {
    // The maker runs when the part is opened, not here, and adds a new board to made on each
    // opening. So made.back() is the latest board and made[0] the first. It captures this fixture
    // and may run only while the test is alive.
    Game_prepare_mc::set_board_maker(p, [this, cover] {
      auto b = std::make_shared<Fake_board>();
      // At 640 wide this shape also reaches over the menu entries, which start at x 520.
      if (cover) b->add_child(std::make_shared<plat::Shape>(0, 0, 640, 360, 0, 0));
      made.push_back(b);
      return b;
    });
  }
  bool part_marked(int n) {
    auto* part = find("part_" + std::to_string(n));
    // A part that is not shown counts as unmarked, so a false result alone does not prove that the
    // menu is there. The cast relies on every part being a Container.
    return part && static_cast<plat::Container*>(part)->child_by_name("new_mark") != nullptr;
  }
  int boards_shown(const Game_prepare_mc& home) {
    int n = 0;
    // The menu is a child of sp_control too. The cast leaves it out and counts boards alone.
    for (const auto& c : home.sp_control->children())
      if (std::dynamic_pointer_cast<Board_mc>(c)) ++n;
    return n;
  }
};

TEST_F(Home_test, MenuHasSevenPartsDownTheRightEdgeWithTheirLabels) {
  show<Game_prepare_mc>();
  const char* labels[] = {"TEAM", "ITEM", "ARMS", "COLLECTION", "SETTING", "SHOP", "BATTLE"};
  for (int n = 1; n <= 7; ++n) {
    auto* part = find("part_" + std::to_string(n));
    ASSERT_NE(part, nullptr) << n;
    const plat::Rect r = part->global_bounds();
    EXPECT_EQ(r.x, 520) << n;
    // Entries are 50 high and stacked without gaps: part 1 starts at 0, part 7 at (7 - 1) * 50 =
    // 300.
    EXPECT_EQ(r.y, (n - 1) * 50) << n;
    EXPECT_EQ(text_in("part_" + std::to_string(n)), labels[n - 1]);
  }
  EXPECT_NE(find("world_map"), nullptr);
}

// Each line of a menu label as drawn: its left and right edge in the entry.
std::vector<std::pair<double, double>> label_lines(const plat::TextField& label) {
  std::vector<std::pair<double, double>> v;
  for (const auto& line : label.layout().lines) {
    // With the field at x 40, a box 70 wide and a line of 50, the line runs from 40 + (70 - 50) /
    // 2 = 50 to 100.
    const double left = label.x + (label.box_width() - line.width) / 2;  // centred in the field
    v.emplace_back(left, left + line.width);
  }
  return v;
}

plat::TextField* label_of(plat::DisplayObject* part) {
  // The cast gives null for a missing part as well as for one that is no container, so callers
  // need only check the returned label.
  auto* c = dynamic_cast<plat::Container*>(part);
  return c ? c->child_by_name_as<plat::TextField>("part_label").get() : nullptr;
}

TEST_F(Home_test, LabelsStayInTheirAreaRightOfTheIcon) {
  // The area runs from 40 pixels into the entry to 10 before its right edge,
  // clear of the icon and of the new mark's corner; labels are centred in it.
  Hero::hero_new_yn = true;
  show<Game_prepare_mc>();
  for (int n = 1; n <= 7; ++n) {
    plat::TextField* label = label_of(find("part_" + std::to_string(n)));
    ASSERT_NE(label, nullptr) << n;
    for (const auto& [left, right] : label_lines(*label)) {
      EXPECT_GE(left, 40) << n;
      EXPECT_LE(right, 110) << n;
      // 75 is the middle of the area, (40 + 110) / 2, with one pixel allowed for rounding.
      EXPECT_NEAR((left + right) / 2, 75, 1) << n << " is centred in its area";
    }
  }
}

// The labels of the three language files, each in its own face: one or two
// lines inside the label area and the entry's face.
TEST_F(Home_test, EveryLanguagesLabelsStayInsideTheirEntries) {
  for (const char* code : {"zh-TW", "zh-CN", "en"}) {
    SCOPED_TRACE(code);
    // The face is chosen before the screen is built, because the labels are measured and wrapped
    // with it.
    plat::Fonts::set_language(code);
    const auto file = std::filesystem::path(TOLLENMARK_RUNTIME_DIR) / plat::language_file_for_code(code);
    // The texts are read straight from the file into Lang, so no frames are needed to wait for a
    // load.
    Lang::fill_from(plat::load_xliff(file), file.string());
    // The previous language's screen has to go first, or find() could return its parts instead of
    // the new ones.
    root->remove_children();
    show<Game_prepare_mc>();
    for (int n = 1; n <= 7; ++n) {
      plat::TextField* label = label_of(find("part_" + std::to_string(n)));
      ASSERT_NE(label, nullptr) << n;
      EXPECT_LE(label->num_lines(), 2) << label->text();
      EXPECT_GE(label->y, 0) << label->text();
      // The limit is 46 pixels from the entry's top: a label at y 0 may have 44 pixels of text,
      // one at y 12 only 32.
      EXPECT_LE(label->y + 2 + label->text_height(), 50 - 4) << label->text();
      for (const auto& [left, right] : label_lines(*label)) {
        EXPECT_GE(left, 40) << label->text();
        EXPECT_LE(right, 110) << label->text();
      }
    }
  }
  // Puts the face back for the tests that follow, since the loop ends on "en".
  plat::Fonts::set_language("zh-TW");
}

TEST_F(Home_test, ALongLabelWrapsToTwoLinesAndOnlyWhatTwoLinesCannotHoldIsSmaller) {
  struct Case {
    std::string* field;
    std::string text;
    int lines;
    int size;  // 0: below 18 pixels
  };
  // The order matters: entry n - 1 is checked against part n, so the fields must stand in menu
  // order.
  const Case cases[] = {
      {&Lang::text_team, "TEAM", 1, 18},
      // Two short words: wrapped, at the largest size whose two lines stay
      // inside the entry's face, clear of its rim (two lines of 18 pixels
      // are taller than the entry, two of 16 reach its rim).
      {&Lang::text_item, "SKILL BOOKS", 2, 15},
      {&Lang::text_eq, "COLLECTION", 1, 0},  // one word wider than the area: smaller, never cut
      {&Lang::text_collection, "A B C D E F G H I J K L M N", 2, 0},  // more than two lines at 16
      {&Lang::text_setting, "隊伍", 1, 18},
      {&Lang::text_shop, "英雄收集家", 2, 15},  // Chinese breaks between characters
      {&Lang::text_battle, "BATTLE", 1, 18},
  };
  // All texts are replaced before the screen is shown, because the labels are laid out when the
  // menu is built.
  for (const Case& c : cases) *c.field = c.text;
  show<Game_prepare_mc>();
  for (int n = 1; n <= 7; ++n) {
    const Case& c = cases[n - 1];
    SCOPED_TRACE(c.text);
    plat::TextField* label = label_of(find("part_" + std::to_string(n)));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), c.text);
    EXPECT_EQ(label->num_lines(), c.lines);
    // Size 0 stands for no exact size, only one below 15, the size at which the wrapped cases
    // still fit. "COLLECTION" has to shrink for its width, the row of letters for its number of
    // lines.
    if (c.size == 0) {
      EXPECT_LT(label->format().size, 15);
    } else {
      EXPECT_EQ(label->format().size, c.size);
    }
    // A two-line label starts at the entry's top, a one-line label 12 below;
    // its lines end inside the entry's face, 4 pixels above the entry's end
    // (the picture's 2-pixel margin and its 2-pixel rim).
    EXPECT_EQ(label->y, c.lines == 2 ? 0 : 12);
    EXPECT_LE(label->y + 2 + label->text_height(), 50 - 4);
    for (const auto& [left, right] : label_lines(*label)) {
      EXPECT_GE(left, 40);
      EXPECT_LE(right, 110);
    }
    // No word is cut between its letters.
    if (c.text.find(' ') != std::string::npos || c.text == "COLLECTION") {
      for (const auto& line : label->layout().lines) {
        // Each drawn line is looked up in the full text and must begin and end at a space or at an
        // end of the text. In "SKILL BOOKS", "BOOKS" is found at 6, after the space at 5, and ends
        // at 11, the length of the text. The Chinese labels stay out of this check, as they may
        // break between any two characters.
        const std::size_t at = c.text.find(line.text);
        ASSERT_NE(at, std::string::npos) << line.text;
        const std::size_t end = at + line.text.size();
        EXPECT_TRUE(at == 0 || c.text[at - 1] == ' ') << line.text;
        EXPECT_TRUE(end == c.text.size() || c.text[end] == ' ') << line.text;
      }
    }
  }
}

TEST_F(Home_test, BadgesFollowTheFlagsOfTheMoment) {
  struct Case {
    bool* flag;
    int part;
  };
  // Parts 2 and 3 each answer to two flags, so each flag is tried alone to show that it is enough
  // by itself.
  const Case cases[] = {{&Hero::hero_new_yn, 1},
                        {&Item::item_new_yn, 2},
                        {&Item::item_skill_new_yn, 2},
                        {&Weapon::weapon_new_yn, 3},
                        {&Armor::armor_new_yn, 3}};
  for (const Case& c : cases) {
    // All five flags are cleared first, or the one set by the previous case would still mark its
    // part.
    Hero::hero_new_yn = Item::item_new_yn = Item::item_skill_new_yn = false;
    Weapon::weapon_new_yn = Armor::armor_new_yn = false;
    *c.flag = true;
    root->remove_children();
    show<Game_prepare_mc>();
    // Checks all seven parts, so a mark on a wrong part fails just as a missing one does.
    for (int n = 1; n <= 7; ++n) EXPECT_EQ(part_marked(n), n == c.part) << "flag of part " << c.part << ", part " << n;
  }
}

TEST_F(Home_test, EnteringShowsTheTeamBoardWithTheFirstHeroAndTheTutorialOnce) {
  // Zero makes this the first visit, which is the condition for the tutorial series to show.
  Main::new_event_arr[2] = 0;
  auto home = show<Game_prepare_mc>();
  auto board = std::dynamic_pointer_cast<Board_hero_mc>(home->Loading_board_mc);
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(home->prepare_no, 1);
  EXPECT_EQ(board->point_arr, 1);
  EXPECT_EQ(board->point_order, 1);
  EXPECT_NE(find("base_1"), nullptr) << "the basic page is open";
  EXPECT_EQ(Main::new_event_arr[2], 1) << "the first-time flag the map waits for";
  EXPECT_EQ(Message_many::global()->message_x, 2);
  EXPECT_EQ(Message_many::global()->msg_on, 1);
  EXPECT_FALSE(saved_game()) << "the flag reaches the store with the next save";

  // With msg_on back at 0, a second showing of the series by the next click would be noticed.
  Message_many::reset_global();
  click("part_1");
  EXPECT_EQ(Message_many::global()->msg_on, 0) << "series 2 shows only once";
}

TEST_F(Home_test, TeamAgainReplacesTheBoardByAFreshOne) {
  // The reserve must be large enough for a second page, which the arrow click below turns to.
  reserve_of(20);
  auto home = show<Game_prepare_mc>();
  frames();
  auto first = std::dynamic_pointer_cast<Board_hero_mc>(home->Loading_board_mc);
  click("btn_adj_team");
  click("arrow_r");
  ASSERT_EQ(first->page_num, 2);
  // Drops the sounds made so far, so the next call reports only those of the click on part_1.
  heard();
  click("part_1");
  EXPECT_EQ(heard(), "ok_sound") << "system_sound, then the new basic page's ok_sound";
  auto second = std::dynamic_pointer_cast<Board_hero_mc>(home->Loading_board_mc);
  // The test still holds the first board, so its state can be read after the home screen has let
  // go of it.
  ASSERT_NE(second, first);
  EXPECT_EQ(first->fun_on, Run::finished) << "the old board took itself down on removal";
  EXPECT_EQ(first->num_children(), 0);
  // The old board was left in team adjustment on page 2. These values show that nothing of that
  // carries over to the new one.
  EXPECT_EQ(second->mode_type, 1);
  EXPECT_EQ(second->page_num, 1);
  EXPECT_EQ(second->point_order, 1);
  EXPECT_EQ(boards_shown(*home), 1);
}

TEST_F(Home_test, SettingIsBuiltIn) {
  auto home = show<Game_prepare_mc>();
  frames();
  click("part_5");
  EXPECT_EQ(home->prepare_no, 5);
  EXPECT_NE(std::dynamic_pointer_cast<Board_setting_mc>(home->Loading_board_mc), nullptr);
}

TEST_F(Home_test, EveryPartHasItsBoardBuiltIn) {
  // The home menu builds all six boards itself; nothing registers them from above.
  for (int n = 1; n <= 6; ++n) EXPECT_TRUE(Game_prepare_mc::has_board(n)) << n;
  EXPECT_FALSE(Game_prepare_mc::has_board(7)) << "BATTLE ends the screen";
}

TEST_F(Home_test, OneBoardAtATimeAboveTheMenu) {
  // Parts 2 and 6 get fakes while part 1 keeps its real board, so switching is tried between both
  // sorts.
  fake_part(2);
  fake_part(6);
  auto home = show<Game_prepare_mc>();
  frames();
  auto team = home->Loading_board_mc;
  click("part_2");
  EXPECT_EQ(team->fun_on, Run::finished);
  EXPECT_EQ(home->prepare_no, 2);
  EXPECT_EQ(boards_shown(*home), 1);
  // Index 0 is the bottom of the layer, so a board added later is drawn above the menu and gets
  // taps first.
  EXPECT_EQ(home->sp_control->get_child_index(home->sp_menu), 0) << "the menu lies beneath the board";
  click("part_6");
  // made is in order of opening: made[0] belongs to part 2 and made[1] to part 6.
  EXPECT_EQ(made[0]->fun_on, Run::finished);
  EXPECT_EQ(boards_shown(*home), 1);
  click("part_1");
  EXPECT_EQ(made[1]->fun_on, Run::finished);
  EXPECT_NE(std::dynamic_pointer_cast<Board_hero_mc>(home->Loading_board_mc), nullptr);
}

TEST_F(Home_test, NewMarksLeaveTheMenuOnceTheBoardHasNoneLeft) {
  fake_part(2);
  Item::item_new_yn = true;
  auto home = show<Game_prepare_mc>();
  frames();
  click("part_2");
  auto& b = *made.back();
  // new_mark_yn asks the home screen to look at the marks, and now_have_new_yn says that some
  // remain. While both are true the request stays open. Once now_have_new_yn falls, the menu is
  // rebuilt and the request is cleared.
  b.new_mark_yn = b.now_have_new_yn = true;
  frames();
  EXPECT_TRUE(part_marked(2)) << "marks remain";
  // The item flag has to fall as well, because a rebuilt menu draws its badges from such flags.
  Item::item_new_yn = false;
  b.now_have_new_yn = false;
  frames();
  EXPECT_FALSE(part_marked(2));
  EXPECT_FALSE(b.new_mark_yn) << "answered once";
}

TEST_F(Home_test, CollectionTakesTheMenuDownAndItsCloseBringsTheTeamBoard) {
  fake_part(4, true);
  fake_part(6);
  auto home = show<Game_prepare_mc>();
  frames();
  // Another board is opened first, so the collection replaces a board as well as taking down the
  // menu.
  click("part_6");
  click("part_4");
  EXPECT_EQ(find("sp_menu"), nullptr);
  EXPECT_EQ(home->sp_menu, nullptr);
  // Leaving only changes the board's state. The menu and the team board come back in the frames
  // that follow.
  made.back()->leave_active();  // its close button
  frames();
  EXPECT_EQ(home->prepare_no, 1);
  EXPECT_NE(find("part_1"), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<Board_hero_mc>(home->Loading_board_mc), nullptr);
  EXPECT_EQ(boards_shown(*home), 1);
}

TEST_F(Home_test, LanguageChangeBuildsTheControlLayerAgain) {
  fake_part(5);
  auto home = show<Game_prepare_mc>();
  frames();
  click("part_5");
  auto old = made.back();
  // The new text reaches the screen only when the menu is built again, so finding it in part_1
  // below proves the rebuild.
  Lang::text_team = "TEAM2";
  old->change_lang_yn = true;
  frames();
  EXPECT_EQ(old->fun_on, Run::finished);
  // Two boards show that the maker ran again for part 5, and that the old settings board was not
  // put back.
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made.back()->lang_pages, 1) << "the new settings board opens its language page";
  EXPECT_EQ(text_in("part_1"), "TEAM2");
  EXPECT_EQ(home->prepare_no, 5);
}

TEST_F(Home_test, ShopAndReleaseFlagsRebuildTheMenu) {
  fake_part(6);
  auto home = show<Game_prepare_mc>();
  frames();
  click("part_6");
  auto& shop = *made.back();
  Item::item_new_yn = true;
  // A started draw holds the menu as it is, even though an item flag is already set. Only the end
  // flag lets the rebuild happen, and both flags are then cleared together.
  shop.start_draw_yn = true;
  frames();
  EXPECT_FALSE(part_marked(2)) << "not while the draw shows";
  shop.end_draw_yn = true;
  frames();
  EXPECT_TRUE(part_marked(2));
  EXPECT_FALSE(shop.start_draw_yn || shop.end_draw_yn);
  Weapon::weapon_new_yn = true;
  // This request needs no start and end pair: one flag, answered and cleared in the next frame.
  shop.refresh_menu_yn = true;
  frames();
  EXPECT_TRUE(part_marked(3));
  EXPECT_FALSE(shop.refresh_menu_yn);
}

TEST_F(Home_test, AReleaseWhoseRefundFormsANewStackMarksItemWhileTheBoardStaysOpen) {
  // Only the blank entry 0 is left, so the refund has no stack to join and must form a new one.
  Item::item_arr = {c_item{}};
  auto home = show<Game_prepare_mc>();
  frames();
  auto board = home->Loading_board_mc;
  EXPECT_FALSE(part_marked(2));
  click("btn_release_hero");
  click("hero_2_001");
  click("btn_release_check");
  EXPECT_FALSE(part_marked(2)) << "the menu is rebuilt by the poller, not in place";
  // The click has only raised release_yn. This frame lets the home screen see it and rebuild the
  // menu.
  frames();
  EXPECT_TRUE(part_marked(2));
  EXPECT_FALSE(board->release_yn) << "answered";
  // Being the same object shows that only the menu was rebuilt and the release page stays open.
  EXPECT_EQ(home->Loading_board_mc, board);
}

TEST_F(Home_test, TheSkillBoardsCloseRebuildsTheMenuOnce) {
  auto home = show<Game_prepare_mc>();
  frames();
  auto board = home->Loading_board_mc;
  // Holding the old part keeps it alive, so a new part cannot get the same address and the
  // comparisons below are sound.
  const plat::ContainerRef before = home->part_mc_arr[1];
  board->start_skill_yn = true;
  frames();
  EXPECT_EQ(home->part_mc_arr[1], before) << "not while the skill board is open";
  board->end_skill_yn = true;
  frames();
  EXPECT_NE(home->part_mc_arr[1], before);
  // The array and the screen must agree: the part stored at index 1 is the one now shown.
  EXPECT_EQ(find("part_1"), home->part_mc_arr[1].get());
  EXPECT_FALSE(board->start_skill_yn || board->end_skill_yn);
}

TEST_F(Home_test, BattleEndsTheScreenFromAnyStateAndSavesNothing) {
  reserve_of(20);
  auto home = show<Game_prepare_mc>();
  frames();
  auto board = home->Loading_board_mc;
  // Leaves the team board in release mode on its second page, so BATTLE is pressed in the middle
  // of something unfinished.
  click("btn_release_hero");
  click("arrow_r");
  heard();
  click("part_7");
  EXPECT_EQ(heard(), "system_sound");
  EXPECT_EQ(home->fun_on, Run::finished);
  EXPECT_EQ(board->fun_on, Run::finished);
  EXPECT_EQ(home->num_children(), 0);
  EXPECT_FALSE(saved_game());
  // Further frames must not revive the screen or open another board after it has ended.
  frames(3);
  EXPECT_EQ(home->fun_on, Run::finished);
}

}  // namespace
}  // namespace home_test
