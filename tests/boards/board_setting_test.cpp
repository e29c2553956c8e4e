// The settings board: pages and their box, the language change with its wait, volumes heard and saved, and the outside
// links.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "board_skill_fixture.hpp"
#include "boards/board_setting_mc.hpp"
#include "records/run_state.hpp"

namespace {

// Runs the settings board alone under the root, without the home menu, and checks it through named
// taps and direct calls. Each test calls open() to get a board, taps its icons, then reads back
// the board's fields, the global language and volume values, the saved text and the sounds heard.
// A language change spans several frames, so its tests go through wait_lang() before they read the
// result. Addresses meant for the browser end up in the fixture's own list, where they can be
// compared in order.
struct Board_setting_test : Home_board_fixture {
  std::shared_ptr<Board_setting_mc> board;
  std::vector<std::string> opened;  // addresses handed to the browser

  // The opener takes the browser's place: it records the address and returns true, which reports
  // the link as opened.
  void SetUp() override {
    Home_board_fixture::SetUp();
    plat::set_link_opener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  // Replaces the pointer but leaves an earlier board under the root. Tests that open a second
  // board remove the first, or find() could meet the same names twice.
  void open() {
    board = std::make_shared<Board_setting_mc>();
    root->add_child(board);
    frames();
  }
  // Icons that carry the selection box.
  std::vector<int> boxed() {
    // Collects every boxed icon instead of stopping at the first, so a box left behind on an old
    // icon shows up as an extra number.
    std::vector<int> out;
    for (int k = 1; k <= 3; ++k) {
      auto* icon = dynamic_cast<plat::Container*>(find("sort_" + std::to_string(k)));
      if (icon && icon->child_by_name("box")) out.push_back(k);
    }
    return out;
  }
  std::string text_of(const std::string& name) {
    auto* t = dynamic_cast<plat::TextField*>(find(name));
    return t ? t->text() : std::string("<none>");
  }
  // Runs frames until the language change has ended.
  void wait_lang() {
    // The limit of 200 rounds turns a load that never ends into a failure instead of a hang. The
    // assertion leaves only this helper; the calling test still runs on.
    for (int i = 0; i < 200 && Board_setting_mc::lang_waiting(); ++i) frames();
    ASSERT_FALSE(Board_setting_mc::lang_waiting());
  }
  // Looks at the object itself first, then depth-first through its children. The kind check is
  // what makes the cast to Container valid.
  static bool clickable_left(const plat::DisplayObject& o) {
    if (o.has_listeners(plat::EventType::click)) return true;
    if (o.kind() == plat::DisplayObject::Kind::container)
      for (const auto& c : static_cast<const plat::Container&>(o).children())
        if (clickable_left(*c)) return true;
    return false;
  }
};

TEST_F(Board_setting_test, ANewBoardShowsTheIconStripOnly) {
  open();
  EXPECT_EQ(board->fun_on, Run::running);
  EXPECT_FALSE(board->show_info_yn);
  EXPECT_FALSE(board->change_lang_yn);
  // The order is 1 even with no page open, so show_info_yn, not point_order, tells whether a page
  // is showing.
  EXPECT_EQ(board->point_order, 1);
  for (int k = 1; k <= 3; ++k) EXPECT_NE(find("sort_" + std::to_string(k)), nullptr);
  EXPECT_TRUE(boxed().empty());
  EXPECT_EQ(find("page_title"), nullptr);
}

TEST_F(Board_setting_test, EveryIconTapLeavesOneBoxOnTheOpenPage) {
  open();
  // The sequence moves forwards and backwards and repeats 1 and 2, since a second tap on the open
  // page must neither add a box nor close the page.
  for (int k : {2, 3, 1, 1, 3, 2, 2}) {
    // Discards the sounds recorded so far, so the check below sees only those of this tap.
    heard();
    click("sort_" + std::to_string(k));
    EXPECT_EQ(boxed(), std::vector<int>{k});
    EXPECT_EQ(board->point_order, k);
    EXPECT_TRUE(board->show_info_yn);
    EXPECT_EQ(heard(), std::vector<std::string>{"ok_sound"}) << "system_sound, then ok_sound last";
  }
  // The empty entry at index 0 lets titles[k] match icon sort_k.
  const std::string titles[] = {"", Lang::text_choose_lang, Lang::text_adj_volume, Lang::text_web};
  for (int k = 1; k <= 3; ++k) {
    click("sort_" + std::to_string(k));
    EXPECT_EQ(text_of("page_title"), titles[k]);
  }
}

TEST_F(Board_setting_test, TheLanguagePageTicksOnlyTheLanguageInUse) {
  open();
  click("sort_1");
  // The loop expects the tick on row 3, which holds only while language 3 is in use.
  ASSERT_EQ(Lang::which_lang, 3);
  for (int i = 1; i <= 3; ++i) {
    auto* row = dynamic_cast<plat::Container*>(find("lang_" + std::to_string(i)));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->child_by_name("choice_square_2") != nullptr, i == 3) << "row " << i;
    EXPECT_EQ(dynamic_cast<plat::TextField*>(row->child_by_name("lang_name").get())->text(), Lang::lang_arr[i]);
  }
  EXPECT_EQ(find("lang_4"), nullptr);
}

TEST_F(Board_setting_test, ALanguageChangeRebuildsTheNamesSavesAndEndsTheBoard) {
  open();
  click("sort_1");
  // These are copies, so they keep the old wording after the change has rewritten the globals.
  const std::string english_title = Lang::text_choose_lang;
  const std::string english_skill = Skill::row(44)->namee;
  const std::string english_hero = Hero::row(1)->namee;
  c_hero before = Hero::team_arr[1];

  click("lang_2");
  EXPECT_TRUE(Board_setting_mc::lang_waiting());
  // The language number switches with the tap, while lang_waiting() stays true until the load is
  // done.
  EXPECT_EQ(Lang::which_lang, 2);
  // While the file loads every control of the board ignores taps.
  board->show_info_m(2);
  EXPECT_EQ(board->point_order, 1);
  EXPECT_EQ(boxed(), std::vector<int>{1});
  // Called directly, so the refusal has to come from the method itself. Outside the wait this
  // would take the volume from 5 to 6.
  board->music_adj_up();
  EXPECT_EQ(Sud::vocontrol_music, 5);

  wait_lang();
  EXPECT_EQ(board->fun_on, Run::finished);
  // The raised flag sets this ending apart from a plain removal, which also leaves fun_on
  // finished.
  EXPECT_TRUE(board->change_lang_yn);
  EXPECT_EQ(board->num_children(), 0);
  EXPECT_NE(Lang::text_choose_lang, english_title);
  // The catalogue names follow the new language; the player's heroes stay.
  EXPECT_EQ(Skill::row(44)->namee, Lang::skill_name_arr[44]);
  EXPECT_NE(Skill::row(44)->namee, english_skill);
  EXPECT_NE(Hero::row(1)->namee, english_hero);
  EXPECT_EQ(Hero::team_arr[1], before);
  EXPECT_EQ(saved("which_lang"), "2");

  // The home menu's new board opens on the language page in that language.
  root->remove_child(board.get());
  open();
  heard();
  board->show_info_lang();
  EXPECT_EQ(heard(), std::vector<std::string>{"ok_sound"});
  EXPECT_EQ(text_of("page_title"), Lang::text_choose_lang);
  EXPECT_EQ(boxed(), std::vector<int>{1});
  auto* row2 = dynamic_cast<plat::Container*>(find("lang_2"));
  ASSERT_NE(row2, nullptr);
  EXPECT_NE(row2->child_by_name("choice_square_2"), nullptr);
  // The box must move from 1 to 2, which shows that a page opened by show_info_lang() is tracked
  // like a tapped one.
  click("sort_2");
  EXPECT_EQ(boxed(), std::vector<int>{2});
}

TEST_F(Board_setting_test, ARemovedBoardStillFinishesTheLanguageChange) {
  open();
  click("sort_1");
  click("lang_1");
  root->remove_child(board.get());
  EXPECT_EQ(board->fun_on, Run::finished) << "torn down at once on removal";
  EXPECT_EQ(board->num_children(), 0);
  // Once the test drops its own pointer, expiry proves that the pending load does not keep the
  // board alive. The names and the save below must therefore be completed without it.
  std::weak_ptr<Board_setting_mc> gone = board;
  board.reset();
  EXPECT_TRUE(gone.expired());
  wait_lang();
  EXPECT_EQ(Skill::row(44)->namee, Lang::skill_name_arr[44]);
  EXPECT_EQ(saved("which_lang"), "1");
}

TEST_F(Board_setting_test, VolumeArrowsChangeHearAndSaveAtOnce) {
  open();
  click("sort_2");
  EXPECT_EQ(text_of("music_num"), "5");
  EXPECT_EQ(text_of("sound_num"), "5");

  click("music_adj_down");
  EXPECT_EQ(Sud::vocontrol_music, 4);
  // The second value is the step divided by ten: 4 gives 0.4, and 6 gives 0.6 for the sound below.
  EXPECT_DOUBLE_EQ(Sud::vocontrol_music_tran, 0.4);
  EXPECT_EQ(text_of("music_num"), "4");
  EXPECT_EQ(Sud::bg_sc, "map_sound") << "the map music starts again";
  EXPECT_EQ(Sud::now_bg, 2);
  EXPECT_EQ(saved("vocontrol_music"), "4");

  click("sound_adj_up");
  EXPECT_EQ(Sud::vocontrol_sound, 6);
  EXPECT_DOUBLE_EQ(Sud::vocontrol_sound_tran, 0.6);
  EXPECT_EQ(text_of("sound_num"), "6");
  // Only the last sound is compared, because the tap may record others before the sample.
  EXPECT_EQ(heard().back(), "manyhappen_sound");
  EXPECT_EQ(saved("vocontrol_sound"), "6");
}

TEST_F(Board_setting_test, ATapBeyondABoundStillRestartsOrSamplesAndSaves) {
  Sud::set_music_setting(10);
  Sud::set_sound_setting(0);
  open();
  click("sort_2");
  // Emptied first, so "map_sound" can only come from the tap that follows.
  Sud::bg_sc.clear();
  click("music_adj_up");
  EXPECT_EQ(Sud::vocontrol_music, 10);
  EXPECT_EQ(text_of("music_num"), "10");
  EXPECT_EQ(Sud::bg_sc, "map_sound");
  EXPECT_EQ(saved("vocontrol_music"), "10");
  heard();
  click("sound_adj_down");
  EXPECT_EQ(Sud::vocontrol_sound, 0);
  EXPECT_EQ(heard().back(), "manyhappen_sound");
  EXPECT_EQ(saved("vocontrol_sound"), "0");
  // The values survive the board: a new one shows them.
  root->remove_child(board.get());
  open();
  click("sort_2");
  EXPECT_EQ(text_of("music_num"), "10");
  EXPECT_EQ(text_of("sound_num"), "0");
}

TEST_F(Board_setting_test, EachLinkOpensItsOwnHttpsAddress) {
  open();
  click("sort_2");
  click("music_resource");
  click("sort_3");
  for (const char* link : {"web_link", "hero_resource", "monster_resource", "icon_resource"}) click(link);
  // Listed in tap order, the music link of page 2 first, so the comparison also catches a swapped,
  // missing or doubled opening.
  const std::vector<std::string> want = {Board_setting_mc::music_resource_url, Board_setting_mc::web_url,
                                         Board_setting_mc::hero_resource_url, Board_setting_mc::monster_resource_url,
                                         Board_setting_mc::icon_resource_url};
  EXPECT_EQ(opened, want);
  EXPECT_EQ(std::set<std::string>(opened.begin(), opened.end()).size(), 5u) << "five different sites";
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // prefix test.
  for (const auto& u : opened) EXPECT_EQ(u.rfind("https://", 0), 0u) << u;
  EXPECT_TRUE(shows_text("FB"));
  EXPECT_TRUE(shows_text(std::string("Monster Resource: ") + Board_setting_mc::monster_author));
  EXPECT_EQ(boxed(), std::vector<int>{3}) << "a link leaves the board as it was";
  // The page stays clear of the icons, so they keep their taps.
  EXPECT_LE(find("icon_resource")->global_bounds().bottom(), find("sort_1")->global_bounds().y);
}

TEST_F(Board_setting_test, TheAboutPageFitsItsPanelUnderATwoLineInvitation) {
  // Set before the page is opened, so that its title is built from the long text.
  Lang::text_web = "Tap the button below to reach us, to talk or to report a fault";
  open();
  click("sort_3");
  // The page panel: 370 x 220 from the board's origin, the icon strip below it.
  const plat::Rect panel{0, 0, 370, 220};
  // These two limits guard the premise: with a title of one line the panel checks below would pass
  // without testing the tight case.
  ASSERT_GT(find("page_title")->global_bounds().h, 40) << "the invitation takes two lines";
  ASSERT_LT(find("page_title")->global_bounds().h, 70) << "and no more";
  for (const char* el : {"page_title", "web_link", "hero_resource", "monster_resource", "icon_resource"}) {
    const plat::Rect r = find(el)->global_bounds();
    EXPECT_LE(r.bottom(), panel.bottom()) << el;
    EXPECT_LE(r.x + r.w, panel.x + panel.w) << el;
  }
}

TEST_F(Board_setting_test, AddressesThatAreNotHttpsAreRefused) {
  // Covers other schemes, an empty string, a leading blank, and a capitalised scheme with nothing
  // after it.
  for (const std::string bad : {"http://tollenmark.example.org/", "", "ftp://example.org/x", "javascript:alert(1)",
                                "file:///etc/passwd", " https://tollenmark.example.org/", "HTTPS://"}) {
    EXPECT_FALSE(Board_setting_mc::open_outside(bad)) << bad;
  }
  // A refused address must not reach the opener at all, besides returning false.
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(Board_setting_mc::open_outside("https://tollenmark.example.org/community"));
  EXPECT_EQ(opened.size(), 1u);
}

TEST_F(Board_setting_test, RemovalWithAPageOpenLeavesNothingLive) {
  for (int k = 1; k <= 3; ++k) {
    open();
    click("sort_" + std::to_string(k));
    root->remove_child(board.get());
    EXPECT_EQ(board->fun_on, Run::finished);
    EXPECT_EQ(board->num_children(), 0);
    // With the children gone, this still catches a click listener left on the board itself.
    EXPECT_FALSE(clickable_left(*board));
    // A second removal does nothing.
    root->add_child(board);
    root->remove_child(board.get());
    // Adding a finished board back does not set it running again.
    EXPECT_EQ(board->fun_on, Run::finished);
  }
  EXPECT_EQ(find("sort_1"), nullptr);
}

}  // namespace
