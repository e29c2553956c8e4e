// The language of a saved game, started on a device of one language: the
// texts loaded, the title's language button, the damage notice and copy,
// and the language the next save names. A saved 0 names no language, so
// the device's decides; a saved number that is no language is damage.
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "localisation/lang.hpp"
#include "road_fixture.hpp"
#include "support/app_fixture.hpp"
#include "support/prepared_save.hpp"

namespace {

struct Language_case {
  const char* name;
  int saved;
  const char* device;
  const char* team;    // the TEAM text loaded
  const char* button;  // the title's language button
  bool notice;         // the damage notice, and the damaged copy
  int saved_after;
};

// Names the case in the test's listing.
void PrintTo(const Language_case& c, std::ostream* os) { *os << c.name; }

struct Saved_language : RoadTest, ::testing::WithParamInterface<Language_case> {};

bool damaged_copy_in(const std::filesystem::path& dir) {
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().find(".damaged-") != std::string::npos) return true;
  return false;
}

}  // namespace

TEST_P(Saved_language, DecidesTheTextsTheTitleTheNoticeAndTheNextSave) {
  const Language_case& c = GetParam();
  test_support::prepared_game();
  test_support::write_prepared_save();
  {
    // The language goes into the save as the test gives it, 0 and 7 too.
    plat::Json save = save_json();
    ASSERT_TRUE(save.is_object());
    save["which_lang"] = c.saved;
    std::ofstream(save_dir / "tollenmark_0.json") << save.dump();
  }
  plat::set_device_language(c.device);
  start();
  ASSERT_TRUE(until_shown("btn_start", 2000));
  EXPECT_EQ(Lang::text_team, c.team);
  EXPECT_EQ(test_support::text_of(app->stage(), "btn_set_lang/lang_name"), c.button);

  // START: a damaged save is told above the first screen, once.
  ASSERT_TRUE(click("btn_start"));
  ASSERT_TRUE(until_shown("location_01", 48));
  frames(2);
  EXPECT_EQ(shown("Msg_free/message_text"), c.notice) << texts_joined();
  EXPECT_EQ(damaged_copy_in(save_dir), c.notice);

  // Entering stage 1 saves the game.
  if (c.notice) {
    ASSERT_TRUE(click("Msg_free/sp_ok"));
    frames(2);
  }
  frames(14);
  ASSERT_TRUE(click("location_01"));
  ASSERT_TRUE(until_shown("stage_1/stage_num_text", 20));
  frames(14);
  ASSERT_TRUE(click("stage_1"));
  ASSERT_TRUE(until_shown("Battle_loading_mc", 5));
  EXPECT_EQ(save_json().value("which_lang", -1), c.saved_after);
}

INSTANTIATE_TEST_SUITE_P(SavedTimesDevice, Saved_language,
                         ::testing::Values(Language_case{"none_on_zh_TW", 0, "zh-TW", "隊伍", "繁體中文", false, 1},
                                           Language_case{"none_on_en", 0, "en", "TEAM", "English", false, 3},
                                           Language_case{"Simplified_on_zh_TW", 2, "zh-TW", "队伍", "简体中文", false,
                                                         2},
                                           Language_case{"seven_on_zh_TW", 7, "zh-TW", "TEAM", "English", true, 3}),
                         [](const auto& info) { return std::string(info.param.name); });
