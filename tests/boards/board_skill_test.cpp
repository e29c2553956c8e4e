// The skill board: level-up costs and effects, removal refunds and their notice, pages, the tutorial and closing.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "board_skill_fixture.hpp"
#include "boards/board_skill_mc.hpp"
#include "records/c_base_skill.hpp"
#include "records/run_state.hpp"

namespace {

// ---------------------------------------------------------------- rules

TEST(Board_skill_rules, LevelCostsFromLevelTwoToTen) {
  // Entry lv - 1 is the price of going from lv to lv + 1, and the row follows 10 * (lv + 1)^2: 40
  // from level 1, 1000 from level 9. Level 10 is the top, so the loop ends at 9.
  const int want[] = {40, 90, 160, 250, 360, 490, 640, 810, 1000};
  for (int lv = 1; lv <= 9; ++lv) EXPECT_EQ(Board_skill_mc::lv_up_cost(lv), want[lv - 1]) << "from level " << lv;
}

TEST(Board_skill_rules, RemovalRefundByLevelWithAndWithoutDevourer) {
  // From level 2 up, each entry is a twentieth of the experience spent to get there, rounded up:
  // level 3 took 40 + 90 = 130, which gives 7. Level 1 cost nothing and still returns 1.
  const int plain_m[] = {1, 2, 7, 15, 27, 45, 70, 102, 142, 192};
  // One and a half times the plain refund, halves rounded up: 7 becomes 11, 192 becomes 288.
  const int devour_m[] = {2, 3, 11, 23, 41, 68, 105, 153, 213, 288};
  for (int lv = 1; lv <= 10; ++lv) {
    EXPECT_EQ(Board_skill_mc::remove_refund(lv, false), plain_m[lv - 1]) << "level " << lv;
    EXPECT_EQ(Board_skill_mc::remove_refund(lv, true), devour_m[lv - 1]) << "level " << lv << " devourer";
  }
}

// An amount to refund and the count expected in each of the three item sizes.
struct Refund_case {
  int n, ones, tens, hundreds;
};

// Runs the split on the static item list alone, with no app or board. SetUp empties the list for
// each case, so the counts are exactly what one refund added.
class Board_skill_item_refund : public ::testing::TestWithParam<Refund_case> {
protected:
  void SetUp() override {
    Item::init_vars();
    Item::item_arr = {c_item{}};
    Item::item_new_yn = false;
  }
  static int count_of(int idd) {
    // Slot 0 of item_arr is a placeholder, so the search starts at 1; an item without a stack
    // counts as 0.
    for (std::size_t i = 1; i < Item::item_arr.size(); ++i)
      if (Item::item_arr[i].idd == idd) return static_cast<int>(Main::Loading_func.get_value(Item::item_arr[i].num));
    return 0;
  }
};

TEST_P(Board_skill_item_refund, SplitsIntoThreeSizes) {
  const Refund_case c = GetParam();
  // 4, 5 and 6 are the item ids that receive the ones, the tens and the hundreds.
  Board_skill_mc::item_refund(c.n, 4, 5, 6);
  EXPECT_EQ(count_of(4), c.ones);
  EXPECT_EQ(count_of(5), c.tens);
  EXPECT_EQ(count_of(6), c.hundreds);
  // Checks the table row itself: the three sizes must add up to the amount, so that a mistyped
  // case cannot pass.
  EXPECT_EQ(c.ones + 10 * c.tens + 100 * c.hundreds, c.n);
  EXPECT_TRUE(Item::item_new_yn);
}

// The cases sit around the points where the split changes. 10 stays ten single items while 11
// becomes one ten and a one; 105 still comes as ten tens, while 110 uses a hundred. 2345 gives 23
// hundreds, 4 tens and 5 ones.
INSTANTIATE_TEST_SUITE_P(Amounts, Board_skill_item_refund,
                         ::testing::Values(Refund_case{1, 1, 0, 0}, Refund_case{7, 7, 0, 0}, Refund_case{10, 10, 0, 0},
                                           Refund_case{11, 1, 1, 0}, Refund_case{20, 0, 2, 0},
                                           Refund_case{100, 0, 10, 0}, Refund_case{105, 5, 10, 0},
                                           Refund_case{110, 0, 1, 1}, Refund_case{192, 2, 9, 1},
                                           Refund_case{1000, 0, 0, 10}, Refund_case{2345, 5, 4, 23}));

TEST(Board_skill_rules, EffectAndNextLines) {
  Lang::text_effect = "Effect";
  c_base_skill s;
  // With sort_own 0 the value is num times the level: 0.3 at level 3 shows 0.9, and the next line
  // uses level 4 for 1.2. app_count 2 adds the percent sign; app_plus_yn picks plus (1), minus (2)
  // or no sign (0).
  s.sort_own = 0;
  s.app_plus_yn = 1;
  s.app_count = 2;
  s.num = 0.3;
  EXPECT_EQ(Board_skill_mc::effect_text(s, 3), "Effect: +0.9%");
  EXPECT_EQ(Board_skill_mc::next_text(s, 3), "Next: +1.2%");
  EXPECT_EQ(Board_skill_mc::next_text(s, 10), "");
  s.app_plus_yn = 2;
  s.app_count = 1;
  s.num = 1.5;
  EXPECT_EQ(Board_skill_mc::effect_text(s, 2), "Effect: -3");
  EXPECT_EQ(Board_skill_mc::next_text(s, 2), "Next: +4.5");  // always a plus
  s.app_plus_yn = 0;
  EXPECT_EQ(Board_skill_mc::effect_text(s, 1), "Effect: 1.5");
  // Fixed skills: the value is num; num 0 has no line and never a next line.
  s.sort_own = 1;
  s.num = 10;
  s.app_count = 2;
  s.app_plus_yn = 1;
  EXPECT_EQ(Board_skill_mc::effect_text(s, 1), "Effect: +10%");
  EXPECT_EQ(Board_skill_mc::next_text(s, 1), "");
  s.num = 0;
  EXPECT_EQ(Board_skill_mc::effect_text(s, 1), "");
  // Halves go up at one decimal.
  EXPECT_EQ(Board_skill_mc::value_text(0.25), "0.3");
  // Up means towards plus infinity, not away from zero, so -0.25 becomes -0.2 and not -0.3.
  EXPECT_EQ(Board_skill_mc::value_text(-0.25), "-0.2");
  EXPECT_EQ(Board_skill_mc::value_text(2.0), "2");
}

// ---------------------------------------------------------------- the board

struct Board_skill_test : Home_board_fixture {
  std::shared_ptr<Board_skill_mc> board;

  // Team hero 1 with exactly these skills (id, level) and that skill experience.
  static void give_skills(const std::vector<std::pair<int, int>>& skills, double sexp) {
    // The hero is rebuilt in temp_hero_arr and copied back at the end, so team_arr changes in one
    // step.
    Hero::temp_hero_arr = Func::clone(Hero::team_arr);
    c_hero& h = Hero::temp_hero_arr[1];
    // Runs from the last skill down to slot 1, leaving out the placeholder in slot 0. It must come
    // before the list is emptied, because it reads the old skill ids.
    for (std::size_t i = h.skill_arr.size(); i-- > 1;) Main::Loading_func.count_skill_abi(2, 1, h.skill_arr[i].idd, 0);
    Hero::temp_hero_arr[1].skill_arr = {c_skill{}};
    for (const auto& [id, lv] : skills) Main::Loading_func.add_new_skill(1, id, lv);
    Hero::temp_hero_arr[1].sexp = masked(sexp);
    Hero::team_arr = Func::clone(Hero::temp_hero_arr);
  }
  // List 1 is the team and list 2 the reserve; index is the hero's slot in that list.
  void open(int list = 1, int index = 1) {
    board = std::make_shared<Board_skill_mc>(list, index);
    root->add_child(board);
    frames();
  }
  // Looks the hero up on every call, since reload() replaces team_arr and a kept reference would
  // dangle.
  static c_hero& hero() { return Hero::team_arr[1]; }
  static int level_of(int index) {
    return static_cast<int>(plain(hero().skill_arr[static_cast<std::size_t>(index)].lv));
  }
  static int item_count(int idd) {
    for (std::size_t i = 1; i < Item::item_arr.size(); ++i)
      if (Item::item_arr[i].idd == idd) return static_cast<int>(plain(Item::item_arr[i].num));
    return 0;
  }
  // Taps the left end of the cell of skill index on the page shown.
  void tap_cell(int k) {
    // k counts cells on the page shown, from 1, so on page 2 cell 1 is skill 11. A failed ASSERT
    // here leaves only this helper, not the test.
    ASSERT_LT(static_cast<std::size_t>(k), board->skill_cell_arr.size());
    // A point near the corner selects the skill without hitting the level-up button, which lies on
    // top of the cell.
    const plat::Point p = board->skill_cell_arr[static_cast<std::size_t>(k)]->local_to_global({5, 5});
    tap(p.x, p.y);
  }
  // What the save store holds is what a fresh load gives back.
  void reload() {
    // Memory is wiped first, so whatever the tests read afterwards can only have come from the
    // store.
    Hero::team_arr = {c_hero{}};
    Item::item_arr = {c_item{}};
    Data::savedata_arr.clear();
    Data::init_vars();
    Data::Load_game(Data::now_data);
  }
};

TEST_F(Board_skill_test, OpensWithTheHeaderCellsAndTheFirstTutorialOnce) {
  give_skills({{44, 3}, {1, 1}}, 123);
  open();
  EXPECT_EQ(board->fun_on, Run::running);
  EXPECT_EQ(board->point_skill, 0);
  EXPECT_EQ(board->skill_page_num, 1);
  EXPECT_TRUE(shows_text("SEXP 123"));
  const std::string count = "2/" + Board_skill_mc::value_text(plain(hero().max_skill_num));
  EXPECT_TRUE(shows_text(count));
  EXPECT_NE(find("skill_001"), nullptr);
  EXPECT_NE(find("skill_002"), nullptr);
  EXPECT_EQ(find("skill_003"), nullptr);
  EXPECT_NE(find("btn_cancel_x"), nullptr);
  EXPECT_EQ(find("btn_remove"), nullptr);  // only while a skill is selected
  EXPECT_EQ(Main::new_event_arr[3], 1);
  EXPECT_EQ(Message_many::global()->message_x, 3);

  // The full-screen board takes a tap anywhere, the menu area included.
  const plat::DisplayObject* hit = stage().hit_test(600, 300);
  bool on_board = false;
  // The hit may be a child deep inside the board, so the walk goes up through the parents until it
  // meets the board.
  for (const plat::DisplayObject* p = hit; p; p = p->parent())
    if (p == board.get()) on_board = true;
  EXPECT_TRUE(on_board);

  board->leave_active();
  // Clears the message left by the first opening; otherwise msg_on could not show whether the
  // second one raised its own.
  Message_many::reset_global();
  open();
  EXPECT_EQ(Message_many::global()->msg_on, 0);  // series 3 only once
}

TEST_F(Board_skill_test, LevelledCellShowsLevelCostAndButtonOnlyWhenAffordable) {
  // Skill 44 (levelled, +0.5 % HP a level): level 3 costs 160 for level 4.
  give_skills({{44, 3}, {10, 8}, {11, 10}, {1, 1}}, 160);
  open();
  const auto cell_texts = [&](int k) {
    std::vector<std::string> out;
    for (const auto& c : board->skill_cell_arr[static_cast<std::size_t>(k)]->children())
      if (auto t = std::dynamic_pointer_cast<plat::TextField>(c)) out.push_back(t->text());
    return out;
  };
  // Order after sorting: 1 (kind 1), 10 and 11 (kind 3), 44 (kind 7).
  ASSERT_EQ(hero().skill_arr[4].idd, 44);
  // Slot 0 is a placeholder here too, so a size of 2 means one button.
  EXPECT_EQ(board->skill_btn_arr.size(), 2u) << "one button: skill 44 (160 of 160)";
  // The button is named after the skill's index, not after its own place in skill_btn_arr.
  EXPECT_EQ(board->skill_btn_arr[1]->name, "skill_004");
  // Skill 10 at level 8 needs 810; skill 11 at level 10 shows no cost.
  const auto t2 = cell_texts(2);
  EXPECT_NE(std::find(t2.begin(), t2.end(), "Lv 8"), t2.end());
  EXPECT_NE(std::find(t2.begin(), t2.end(), "810"), t2.end());
  const auto t3 = cell_texts(3);
  EXPECT_NE(std::find(t3.begin(), t3.end(), "Lv 10"), t3.end());
  EXPECT_EQ(t3.size(), 2u) << "name and level only";
  EXPECT_EQ(cell_texts(1).size(), 1u) << "a fixed skill shows its name only";
}

TEST_F(Board_skill_test, LevelUpSpendsTheCostMovesTheEffectSelectsAndSaves) {
  give_skills({{44, 3}}, 160);
  const double hp3 = plain(hero().hp_arr[3]);
  open();
  heard();
  click("skill_001");  // the level-up button lies on top of its cell
  EXPECT_EQ(level_of(1), 4);
  EXPECT_EQ(plain(hero().sexp), 0);
  // One level of skill 44 is worth 0.5, so only the difference between levels 3 and 4 may be
  // added, not the whole effect again.
  EXPECT_DOUBLE_EQ(plain(hero().hp_arr[3]), hp3 + 0.5);
  EXPECT_EQ(plain(hero().skill_arr[1].num), 2);  // whole part of 4 x 0.5
  // The same tap selects the skill: the info panel shows the new level.
  EXPECT_EQ(board->point_skill, 1);
  EXPECT_TRUE(shows_text(": +2%"));
  EXPECT_TRUE(shows_text("Next: +2.5%"));
  EXPECT_NE(find("btn_remove"), nullptr);
  EXPECT_TRUE(board->skill_btn_arr.size() == 1u) << "no skill experience left for another level";
  const auto h = heard();
  EXPECT_FALSE(h.empty());
  EXPECT_EQ(h.back(), "ok_sound");
  // A second, stale call cannot overspend.
  board->skill_lv_up(1);
  EXPECT_EQ(level_of(1), 4);
  EXPECT_EQ(plain(hero().sexp), 0);

  reload();
  // A failed load would leave only the placeholder, and hero() would then read past the end.
  ASSERT_GE(Hero::team_arr.size(), 2u);
  EXPECT_EQ(level_of(1), 4);
  EXPECT_EQ(plain(hero().sexp), 0);
}

TEST_F(Board_skill_test, SelectingShowsStarNameDescriptionAndLines) {
  give_skills({{44, 10}}, 0);
  open();
  tap_cell(1);
  EXPECT_EQ(board->point_skill, 1);
  const c_base_skill* row = Skill::row(44);
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(shows_text(row->namee));
  EXPECT_TRUE(shows_text(Lang::skill_dsc_arr[44]));
  EXPECT_TRUE(shows_text(Lang::text_effect + ": +5%"));
  EXPECT_EQ(find("next_text"), nullptr) << "no next line at level 10";
  EXPECT_EQ(dynamic_cast<plat::TextField*>(find("star_text"))->text(), std::to_string(row->star));
  EXPECT_EQ(heard().back(), "ok_sound");
}

TEST_F(Board_skill_test, RemovingALevelTenSkillRefundsItemsQueuesTheNoticeAndSaves) {
  give_skills({{1, 1}, {44, 10}}, 0);
  const double hp3 = plain(hero().hp_arr[3]);
  Item::item_arr = {c_item{}};
  open();
  tap_cell(2);
  click("btn_remove");
  // Level 10 refunds 192, split into 2 ones, 9 tens and 1 hundred.
  EXPECT_EQ(item_count(4), 2);
  EXPECT_EQ(item_count(5), 9);
  EXPECT_EQ(item_count(6), 1);
  ASSERT_EQ(hero().skill_arr.size(), 2u);
  EXPECT_EQ(hero().skill_arr[1].idd, 1);
  // Ten levels at 0.5 each are taken back.
  EXPECT_DOUBLE_EQ(plain(hero().hp_arr[3]), hp3 - 5);
  EXPECT_EQ(board->point_skill, 0);
  EXPECT_EQ(find("btn_remove"), nullptr);
  EXPECT_EQ(find("skill_002"), nullptr);
  EXPECT_EQ(Message_free::global()->msg_num, 1);
  EXPECT_EQ(Message_free::global()->message_content_arr[1], Lang::text_get_remove_item);

  reload();
  EXPECT_EQ(hero().skill_arr.size(), 2u);
  EXPECT_EQ(item_count(5), 9);
}

TEST_F(Board_skill_test, DevourerDoublesASmallRefundButNotItsOwnRemoval) {
  give_skills({{44, 1}, {223, 1}}, 0);
  ASSERT_TRUE(hero().devourer);
  Item::item_arr = {c_item{}};
  open();
  // Sorting decides which slot each skill lands in, so the slot is looked up; 3 minus it gives the
  // other one of 1 and 2.
  int devourer_at = hero().skill_arr[1].idd == 223 ? 1 : 2;
  tap_cell(3 - devourer_at);  // skill 44
  click("btn_remove");
  // The plain refund of 1 becomes 1.5 and rounds up to 2.
  EXPECT_EQ(item_count(4), 2);
  EXPECT_TRUE(hero().devourer);
  tap_cell(1);  // now the devourer skill itself
  ASSERT_EQ(hero().skill_arr[1].idd, 223);
  click("btn_remove");
  EXPECT_EQ(item_count(4), 3);  // 1 more: its removal cleared the flag first
  EXPECT_FALSE(hero().devourer);
  EXPECT_EQ(hero().skill_arr.size(), 1u);
}

TEST_F(Board_skill_test, PagesOfTenAndAnEmptyLastPage) {
  std::vector<std::pair<int, int>> eleven;
  for (int id = 10; id <= 20; ++id) eleven.push_back({id, 1});
  give_skills(std::vector<std::pair<int, int>>(eleven.begin(), eleven.begin() + 10), 0);
  open();
  heard();
  click("arrow_r_s");
  EXPECT_EQ(board->skill_page_num, 1) << "ten skills fit one page";
  EXPECT_TRUE(heard().empty());
  board->leave_active();

  give_skills(eleven, 0);
  open();
  tap_cell(3);
  ASSERT_EQ(board->point_skill, 3);
  click("arrow_r_s");
  EXPECT_EQ(board->skill_page_num, 2);
  EXPECT_EQ(board->point_skill, 0) << "a turn drops the selection";
  EXPECT_EQ(find("btn_remove"), nullptr);
  // The placeholder and one cell, for the eleventh skill.
  EXPECT_EQ(board->skill_cell_arr.size(), 2u);
  EXPECT_NE(find("skill_011"), nullptr);
  EXPECT_EQ(dynamic_cast<plat::TextField*>(find("page_text"))->text(), "2");

  tap_cell(1);
  click("btn_remove");
  EXPECT_EQ(board->skill_page_num, 2) << "the emptied page stays";
  EXPECT_EQ(board->skill_cell_arr.size(), 1u);
  click("arrow_l_s");
  EXPECT_EQ(board->skill_page_num, 1);
  EXPECT_EQ(board->skill_cell_arr.size(), 11u);
  click("arrow_l_s");
  EXPECT_EQ(board->skill_page_num, 1);
}

TEST_F(Board_skill_test, ReserveHeroChangesOnlyTheReserve) {
  give_skills({{44, 2}}, 90);
  Hero::hero_arr = {c_hero{}, Hero::team_arr[1]};
  // Empties the team hero after the copy went into the reserve, so a level-up written to the wrong
  // list would show.
  give_skills({}, 0);
  open(2, 1);
  // Level 2 to 3 costs 90, exactly what the reserve hero has.
  click("skill_001");
  EXPECT_EQ(plain(Hero::hero_arr[1].skill_arr[1].lv), 3);
  EXPECT_EQ(plain(Hero::hero_arr[1].sexp), 0);
  EXPECT_EQ(Hero::team_arr[1].skill_arr.size(), 1u);
}

TEST_F(Board_skill_test, CloseTakesEverythingDownAndRemovalAloneDoesNot) {
  give_skills({{44, 3}}, 500);
  open();
  root->remove_child(board.get());
  EXPECT_EQ(board->fun_on, Run::running) << "removal does not end the skill board";
  // Put back on the stage, the same board must still answer its close button.
  root->add_child(board);
  heard();
  click("btn_cancel_x");
  EXPECT_EQ(board->fun_on, Run::finished);
  EXPECT_EQ(board->num_children(), 0);
  EXPECT_FALSE(board->has_listeners(plat::EventType::click));
  EXPECT_EQ(heard().back(), "system_sound");
  // A level-up was affordable at 160, yet closing spends nothing.
  EXPECT_EQ(plain(hero().sexp), 500);
}

}  // namespace
