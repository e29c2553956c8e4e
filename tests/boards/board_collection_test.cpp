// Collection board: tabs, pages, owned counters, placeholders, treasure percentages and bonuses, details, closing.
#include "board_item_fixture.hpp"
#include "boards/board_collection_mc.hpp"
#include "records/run_state.hpp"

namespace {

// Opens the board over static collections that the tests set up beforehand. The fixture keeps its
// own pointer to the board, so fun_on and the children can still be read after the board has
// closed.
struct Collection : Board_fixture {
  std::shared_ptr<Board_collection_mc> board;
  void open() {
    board = root->add_child(std::make_shared<Board_collection_mc>());
    frames(1);
  }
  // Treasure stars of location L, stage by stage.
  static void stars(int L, const std::vector<int>& s) {
    // s starts with stage 1, so index 0 of the location's row is skipped: {0, 2} gives two stars
    // to stage 2. Stages past the end of s keep their value.
    for (std::size_t i = 0; i < s.size(); ++i)
      Stagee::stage_stat_arr[static_cast<std::size_t>(L)][i + 1].get_item_type = s[i];
  }
};

TEST_F(Collection, ANewBoardShowsTheTreasureTabWithNothingChosen) {
  open();
  EXPECT_EQ(board->fun_on, Run::running);
  EXPECT_EQ(board->point_sort, 1);
  for (int i = 1; i <= 10; ++i) {
    char n[16];
    std::snprintf(n, sizeof n, "skill_%03d", i);
    EXPECT_NE(find(std::string(n) + "/unknow_mc"), nullptr) << n;
  }
  EXPECT_EQ(find("owned_text"), nullptr);
  EXPECT_EQ(text_of("page_text"), "1");
  EXPECT_NE(find("btn_close"), nullptr);
  EXPECT_EQ(find("info_name_text"), nullptr);
  // One page only: neither arrow does anything.
  click("btn_add_page");
  click("btn_min_page");
  EXPECT_EQ(heard(), "");
  EXPECT_EQ(board->page_num, 1);
}

TEST_F(Collection, TabCaptionsStayOnTheirPlates) {
  Lang::text_stage_item = "TREASURES OF EVERY LOCATION";
  Lang::text_hero = "HEROES";
  open();
  auto* wide = dynamic_cast<plat::TextField*>(find("sort_1/caption_text"));
  ASSERT_NE(wide, nullptr);
  EXPECT_GE(wide->x, 0);
  // box_width() is taken before scaling, so the drawn width is its product with scale_x; a long
  // caption has to end within the plate.
  EXPECT_LE(wide->x + wide->box_width() * wide->scale_x, 90);  // the plate's width
  auto* fits = dynamic_cast<plat::TextField*>(find("sort_3/caption_text"));
  ASSERT_NE(fits, nullptr);
  EXPECT_EQ(fits->format().size, Text::textfo18_whi.size);
  EXPECT_EQ(fits->scale_x, 1);
}

TEST_F(Collection, TreasurePercentagesAndBonusesMatchTheSettlement) {
  struct Case {
    int L;
    std::vector<int> s;
    int degree;
    int bonus;
  };
  // The degree is the stars gained out of three per stage, rounded: location 1 has five stages, so
  // one star is 1 / 15 = 6.67%, shown as 7. The bonus has its own scale: 50% in location 3 gives
  // 8%, and one star in location 7 gives 0.
  const Case cases[] = {
      {1, {1}, 7, 7},      {1, {3, 3, 3, 3, 3}, 100, 100}, {3, {3, 3, 3}, 50, 8}, {4, {1}, 5, 1},
      {5, {3, 3}, 29, 14}, {5, {3, 3, 3, 3}, 57, 28},      {6, {3}, 13, 2},       {7, {1}, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.L);
    // The stars are static and outlive a pass of the loop, so they are reset to let each degree
    // come from its own case.
    Stagee::init_vars();
    stars(c.L, c.s);
    root->remove_children();
    open();
    char n[16];
    std::snprintf(n, sizeof n, "skill_%03d", c.L);
    EXPECT_NE(find(std::string(n) + "/stage_item_mc"), nullptr);
    click(n);
    EXPECT_EQ(heard(), "ok_sound");
    EXPECT_EQ(text_of("info_name_text"), Stagee::base_stage_item_arr[static_cast<std::size_t>(c.L)].namee);
    EXPECT_EQ(text_of("info_degree_text"), "Perfect  " + std::to_string(c.degree) + "%");
    EXPECT_EQ(text_of("info_effect_text"), "Effect: " + std::to_string(c.bonus) + "%");
    // The settlement's stored bonus for the same stars.
    Stagee::count_stage_item_effect(c.L);
    EXPECT_EQ(V(*Stagee::stage_item_effect(c.L)), c.bonus);
  }
}

TEST_F(Collection, AnEntryNotOwnedIsRefusedButMarked) {
  stars(2, {0, 2});
  open();
  EXPECT_NE(find("skill_002/stage_item_mc"), nullptr);
  click("skill_003");
  EXPECT_EQ(heard(), "forbid_sound");
  EXPECT_NE(find("select_mc"), nullptr);
  EXPECT_EQ(find("info_name_text"), nullptr);
  EXPECT_NE(find("btn_close"), nullptr);
  click("skill_002");
  EXPECT_EQ(heard(), "ok_sound");
  EXPECT_EQ(text_of("info_degree_text"), "Perfect  11%");
}

TEST_F(Collection, SkillTabCountsPagesAndDetails) {
  // Index 0 stands for no skill, so 234 entries cover skills 1 to 233, the total that owned_text
  // shows.
  Skill::skill_collection_arr.assign(234, false);
  Skill::skill_collection_arr[208] = true;
  Skill::skill_collection_arr[22] = true;
  Skill::skill_collection_arr[1] = true;
  Skill::skill_collection_arr[233] = true;
  open();
  click("sort_2");
  EXPECT_EQ(heard(), "ok_sound");
  EXPECT_EQ(board->per_page_num, 10);
  EXPECT_EQ(text_of("owned_text"), "4/233");
  EXPECT_EQ(text_of("skill_001/name_text"), Skill::base_skill_arr[1].namee);
  EXPECT_EQ(text_of("skill_002/name_text"), "????");
  click("skill_001");
  EXPECT_EQ(find("info_effect_text"), nullptr);  // a weapon permission
  EXPECT_EQ(text_of("star_text"), "1");
  EXPECT_EQ(text_of("info_dsc_text"), "SkillDsc1");
  // Turning a page drops the choice.
  click("btn_add_page");
  EXPECT_EQ(board->point_order, 0);
  EXPECT_EQ(find("info_dsc_text"), nullptr);
  EXPECT_EQ(find("select_mc"), nullptr);
  click("btn_add_page");
  // With ten skills a page, the two turns have reached page 3, which holds 21 to 30.
  click("skill_022");
  EXPECT_EQ(text_of("info_effect_text"), "Effect: +10%");
  // Page 24 holds three names and seven empty slots.
  for (int p = 3; p < 24; ++p) click("btn_add_page");
  EXPECT_EQ(board->page_num, 24);
  EXPECT_EQ(text_of("page_text"), "24");
  EXPECT_EQ(text_of("skill_233/name_text"), Skill::base_skill_arr[233].namee);
  EXPECT_EQ(text_of("skill_234/name_text"), "");
  // Drops whatever sound the turns above left, so that the empty reading below belongs to the
  // arrow on the last page.
  heard();
  click("btn_add_page");
  EXPECT_EQ(heard(), "");
  EXPECT_EQ(board->page_num, 24);
  // Skill 208: 0.05 a level, no sign.
  click("sort_2");
  EXPECT_EQ(board->page_num, 1);
  // Twenty turns from page 1 reach page 21, with skills 201 to 210.
  for (int p = 1; p < 21; ++p) click("btn_add_page");
  click("skill_208");
  EXPECT_EQ(text_of("info_effect_text"), "Effect: (Lv x 0.1)%");
}

TEST_F(Collection, HeroTabOfANewGameCountsTheTenStartingHeroes) {
  open();
  click("sort_3");
  EXPECT_EQ(board->per_page_num, 18);
  EXPECT_EQ(text_of("owned_text"), "10/49");
  EXPECT_NE(find("skill_001/hero_mc"), nullptr);
  EXPECT_NE(find("skill_011/unknow_mc"), nullptr);
  click("skill_008");
  EXPECT_EQ(heard(), "ok_sound");
  EXPECT_NE(find("Hero_info_mc"), nullptr);
  click("skill_011");
  EXPECT_EQ(heard(), "forbid_sound");
  // Refusing hero 11 must also take away the info block that hero 8 opened.
  EXPECT_EQ(find("Hero_info_mc"), nullptr);
  click("btn_add_page");
  click("btn_add_page");
  EXPECT_EQ(board->page_num, 3);
  // At 18 a page, page 3 covers slots 37 to 54, but the heroes end at 49, so slot 50 has not even
  // an unknown mark.
  EXPECT_NE(find("skill_049/unknow_mc"), nullptr);
  EXPECT_EQ(find("skill_050/unknow_mc"), nullptr);
  // A tab click, also on the open tab, goes back to page 1.
  click("sort_3");
  EXPECT_EQ(board->page_num, 1);
}

TEST_F(Collection, TheCloseButtonEndsTheBoardOnce) {
  open();
  click("sort_2");
  // Drops the tab's sound, so the next reading can come only from the close button.
  heard();
  click("btn_close");
  EXPECT_EQ(heard(), "system_sound");
  EXPECT_EQ(board->fun_on, Run::finished);
  EXPECT_EQ(board->num_children(), 0);
  EXPECT_EQ(find("btn_close"), nullptr);
}

}  // namespace
