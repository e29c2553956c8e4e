// The game's start-up headless: loader texts, the walking figure, the title, saved games.
#include <set>

#include <nlohmann/json.hpp>

#include "game_fixture.hpp"
#include "heroes/hero.hpp"
#include "localisation/lang.hpp"
#include "pictures/open_pic.hpp"
#include "pictures/picture_manifest.hpp"
#include "platform/picture.hpp"
#include "platform/sound.hpp"
#include "records/run_state.hpp"
#include "save/data.hpp"
#include "shell/open.hpp"
#include "ui/hero_mc.hpp"
#include "ui/sud.hpp"

namespace {

// The loader word of a shown progress text ("Loading hero...0%" gives
// "hero"), or "" when no progress text is shown.
std::string shown_loader(const std::vector<std::string>& texts, std::string* percent = nullptr) {
  // Worked through "Loading hero...0%": the prefix takes 8 characters and the dots start at 12, so
  // the word is substr(8, 4) = "hero" and the percent is everything from 15, "0%". With no match,
  // percent keeps the caller's value.
  for (const auto& t : texts) {
    if (t.rfind("Loading ", 0) != 0) continue;
    const auto dots = t.find("...");
    if (percent) *percent = t.substr(dots + 3);
    return t.substr(8, dots - 8);
  }
  return "";
}

}  // namespace

TEST_F(GameTest, LoadersShowTheirTextsOneAfterAnotherThenTheTitle) {
  start();
  std::vector<std::string> words;
  bool figure_checked = false;
  // The limit of 300 frames makes a start-up that stalls fail at the ASSERT after the loop instead
  // of hanging the test.
  for (int n = 0; n < 300 && !title_shown(); ++n) {
    app->step_frame();
    std::string percent;
    const std::string word = shown_loader(texts(), &percent);
    int shown = 0;
    for (const auto& t : texts()) shown += t.rfind("Loading ", 0) == 0;
    // Zero passes too, since the frame that brings up the title must have no progress text left.
    ASSERT_LE(shown, 1) << "exactly one progress text at a time";
    // A loader seen over several frames is noted once, so the 0 % check applies to its first seen
    // frame only. A loader that came back later would be noted again and break the comparison with
    // the manifest.
    if (!word.empty() && (words.empty() || words.back() != word)) {
      words.push_back(word);
      EXPECT_EQ(percent, "0%") << word << " starts at 0 %";
    }
    if (word == "open" && !figure_checked) {
      // The walking figure stands centred 30 pixels above the middle.
      figure_checked = true;
      ASSERT_TRUE(main->hero_mc);
      EXPECT_TRUE(main->hero_mc->on_stage());
      EXPECT_EQ(main->hero_mc->parent(), main->sp_game_2.get());
      // For a 32 x 48 figure on the 640 x 360 stage: 320 - 16 = 304 across, and 180 - 30 - 24 =
      // 126 down, which puts its centre at height 150.
      EXPECT_DOUBLE_EQ(main->hero_mc->x, 304);
      EXPECT_DOUBLE_EQ(main->hero_mc->y, 126);
      EXPECT_GE(main->hero_mc->hero_idd, 1);
      EXPECT_LE(main->hero_mc->hero_idd, 49);
      EXPECT_EQ(main->hero_mc->hero_dir, 1);
    }
    if (title_shown()) { EXPECT_EQ(word, "") << "the last loader is gone when the title shows"; }
  }
  ASSERT_TRUE(title_shown());
  // Without this the position checks would be skipped unnoticed if the "open" loader never came
  // up.
  EXPECT_TRUE(figure_checked);
  std::vector<std::string> expected;
  for (const auto& l : Picture_manifest::loaders()) expected.push_back(l.word);
  // Compares order as well as content: each manifest loader must have been seen, in the manifest's
  // sequence.
  EXPECT_EQ(words, expected);
  EXPECT_EQ(main->hero_mc->fun_on, Run::finished) << "the figure is taken down as the title shows";
  EXPECT_EQ(Main::judge_on, 2);
  // A new game at the default volumes, in the device's language.
  EXPECT_FALSE(Data::saved_game_yn());
  EXPECT_EQ(Sud::vocontrol_music, 5);
  EXPECT_EQ(Sud::vocontrol_sound, 5);
  // The volume steps are tenths of the full level, so 5 gives 0.5.
  EXPECT_DOUBLE_EQ(Sud::vocontrol_music_tran, 0.5);
  EXPECT_DOUBLE_EQ(Sud::vocontrol_sound_tran, 0.5);
  EXPECT_EQ(Lang::which_lang, 3);
  // Ids 1 to 49 plus the entry at index 0.
  EXPECT_EQ(Hero::base_hero_arr.size(), 50u);
}

TEST_F(GameTest, TheTitleShowsVersionLanguageAndPlaysTheTitleMusic) {
  start();
  to_title();
  EXPECT_TRUE(shows_text("1.01.38"));
  EXPECT_TRUE(shows_text("English"));
  EXPECT_EQ(Sud::now_bg, 1);
  EXPECT_TRUE(plat::Sound::is_music_playing());
  EXPECT_EQ(plat::Sound::current_music(), Sud::op_sound);
  auto* title = dynamic_cast<plat::Picture*>(find("title"));
  // Null both when no such element is shown and when it is not a picture, so one check covers both
  // before the dereferences below.
  ASSERT_TRUE(title);
  EXPECT_EQ(title->bitmap(), Open_pic::title_en_pic);
  // Its lower edge on the middle line; START 20 pixels below it.
  EXPECT_DOUBLE_EQ(title->y + title->height(), 180);
  EXPECT_DOUBLE_EQ(find("btn_start")->y, 200);
  EXPECT_DOUBLE_EQ(find("version_text")->x, 540);
  EXPECT_DOUBLE_EQ(find("version_text")->y, 325);
  EXPECT_DOUBLE_EQ(find("btn_set_lang")->x, 10);
  EXPECT_DOUBLE_EQ(find("btn_set_lang")->y, 320);
}

TEST(OpenVersion, MinorAndPatchHaveTwoDigitsTheMajorNone) {
  EXPECT_EQ(Open::version_text(1, 1, 38), "1.01.38");
  // 12 already fills two digits and stays, while 5 is padded to 05.
  EXPECT_EQ(Open::version_text(1, 12, 5), "1.12.05");
  EXPECT_EQ(Open::version_text(10, 0, 0), "10.00.00");
}

TEST_F(GameTest, ASavedGameHasItsVolumesAndLanguageInForceWhenTheTitleShows) {
  // The save has to be in place before start(), because its values must already apply when the
  // title appears.
  write_save({{"version_num_1", 1},
              {"version_num_2", 1},
              {"version_num_3", 38},
              {"vocontrol_music", 2},
              {"vocontrol_sound", 7},
              {"which_lang", 2}});
  start();
  to_title();
  EXPECT_TRUE(Data::saved_game_yn());
  EXPECT_EQ(Sud::vocontrol_music, 2);
  EXPECT_EQ(Sud::vocontrol_sound, 7);
  // Differs from the default 0.5, so a derived level left over from a new game would show up here.
  EXPECT_DOUBLE_EQ(Sud::vocontrol_music_tran, 0.2);
  EXPECT_DOUBLE_EQ(Sud::vocontrol_sound_tran, 0.7);
  EXPECT_EQ(Lang::which_lang, 2);
  EXPECT_TRUE(shows_text("简体中文"));
  EXPECT_EQ(Lang::text_choose_lang, "选择语言") << "the saved language's file is the one loaded";
  auto* title = dynamic_cast<plat::Picture*>(find("title"));
  ASSERT_TRUE(title);
  EXPECT_EQ(title->bitmap(), Open_pic::title_zh_cn_pic);
  EXPECT_TRUE(plat::Sound::is_music_playing());
}

TEST_F(GameTest, ASavedLanguageOutOfRangeFallsBackToEnglish) {
  write_save({{"version_num_1", 1}, {"version_num_2", 1}, {"version_num_3", 38}, {"which_lang", 7}});
  start();
  to_title();
  // The stored number itself must be corrected from 7 to 3, not just the label and the picture.
  EXPECT_EQ(Lang::which_lang, 3);
  EXPECT_TRUE(shows_text("English"));
  EXPECT_EQ(dynamic_cast<plat::Picture*>(find("title"))->bitmap(), Open_pic::title_en_pic);
}

TEST_F(GameTest, StartTakesTheTitleDownWithTheMusicGoingOn) {
  start();
  to_title();
  click("btn_start");
  frames(1);
  EXPECT_EQ(Sud::now_bg, 1);
  EXPECT_TRUE(plat::Sound::is_music_playing());
  // Checking the track as well matters: music that had been swapped for another piece would still
  // count as playing.
  EXPECT_EQ(plat::Sound::current_music(), Sud::op_sound);
}
