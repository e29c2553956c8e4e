// The settings board on the home screen: SETTING opens it, a language change rebuilds the screen in the new language,
// and leaving mid-change is safe.
#include <gtest/gtest.h>

#include <string>

#include "board_skill_fixture.hpp"
#include "boards/board_setting_mc.hpp"
#include "home/game_prepare_mc.hpp"
#include "records/run_state.hpp"

namespace {

struct Board_setting_home_test : Home_board_fixture {
  std::shared_ptr<Game_prepare_mc> home;

  void SetUp() override {
    Home_board_fixture::SetUp();
    for (int p = 1; p <= 6; ++p) Game_prepare_mc::set_board_maker(p, {});
    home = std::make_shared<Game_prepare_mc>();
    root->add_child(home);
    frames();
    Message_many::reset_global();  // the team board's first tutorial
  }
  void TearDown() override {
    if (home && home->parent()) root->remove_child(home.get());
    home.reset();
    Game_prepare_mc::set_board_maker(5, {});
    Home_board_fixture::TearDown();
  }
  std::shared_ptr<Board_setting_mc> setting() {
    return std::dynamic_pointer_cast<Board_setting_mc>(home->Loading_board_mc);
  }
  std::string text_in(const std::string& path) {
    auto* o = find(path);
    auto* c = dynamic_cast<plat::Container*>(o);
    if (auto* t = dynamic_cast<plat::TextField*>(o)) return t->text();
    if (c)
      for (const auto& ch : c->children())
        if (auto t = std::dynamic_pointer_cast<plat::TextField>(ch)) return t->text();
    return "<none>";
  }
  void wait_lang() {
    for (int i = 0; i < 200 && Board_setting_mc::lang_waiting(); ++i) frames();
    ASSERT_FALSE(Board_setting_mc::lang_waiting());
    frames();
  }
};

TEST_F(Board_setting_home_test, SettingOpensTheBoardBesideTheMenu) {
  click("part_5");
  auto b = setting();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(home->prepare_no, 5);
  EXPECT_FALSE(b->show_info_yn);
  click("sort_2");
  EXPECT_NE(find("music_num"), nullptr);
  // Another part removes it; it takes itself down.
  click("part_1");
  EXPECT_EQ(b->fun_on, Run::finished);
  EXPECT_EQ(find("sort_1"), nullptr);
}

TEST_F(Board_setting_home_test, ALanguageChangeRebuildsMenuAndBoardInTheNewLanguage) {
  click("part_5");
  auto old = setting();
  click("sort_1");
  EXPECT_EQ(text_in("part_1"), "TEAM");
  click("lang_2");
  wait_lang();
  EXPECT_EQ(old->fun_on, Run::finished);
  auto now = setting();
  ASSERT_NE(now, nullptr);
  EXPECT_NE(now, old);
  EXPECT_EQ(home->prepare_no, 5);
  EXPECT_EQ(text_in("part_1"), Lang::text_team);
  EXPECT_NE(Lang::text_team, "TEAM");
  // The new board opened on its language page, ticking the new language.
  EXPECT_TRUE(now->show_info_yn);
  EXPECT_EQ(now->point_order, 1);
  EXPECT_EQ(text_in("page_title"), Lang::text_choose_lang);
  auto* row2 = dynamic_cast<plat::Container*>(find("lang_2"));
  ASSERT_NE(row2, nullptr);
  EXPECT_NE(row2->child_by_name("choice_square_2"), nullptr);
  EXPECT_EQ(saved("which_lang"), "2");
  // And it works as after a tap on icon 1.
  click("sort_3");
  EXPECT_EQ(now->point_order, 3);
}

TEST_F(Board_setting_home_test, LeavingDuringTheWaitStillSavesTheLanguage) {
  click("part_5");
  auto old = setting();
  click("sort_1");
  click("lang_1");
  click("part_1");  // the menu stays live while the file loads
  EXPECT_EQ(old->fun_on, Run::finished);
  wait_lang();
  EXPECT_EQ(home->prepare_no, 1);
  EXPECT_EQ(Skill::row(44)->namee, Lang::skill_name_arr[44]);
  EXPECT_EQ(saved("which_lang"), "1");
  EXPECT_FALSE(old->change_lang_yn) << "a torn-down board raises nothing";
}

}  // namespace
