// The real game started headless from prepared saves and driven by scripts:
// the last hero of the team released and the stage list refusing the empty
// team; the shop's balance counters for small and huge balances; a saved
// language whose file cannot be read.
#include <filesystem>
#include <fstream>
#include <string>

#include "boards/board_shop_mc.hpp"
#include "localisation/lang.hpp"
#include "pictures/open_pic.hpp"
#include "platform/container.hpp"
#include "platform/picture.hpp"
#include "platform/text_field.hpp"
#include "road_fixture.hpp"
#include "support/app_fixture.hpp"
#include "support/prepared_save.hpp"
#include "support/runtime_folder.hpp"
#include "world/shop.hpp"

namespace {

struct Prepared : RoadTest {
  // Plays a script against the running game; false (with the failing line
  // on stderr) when a line failed.
  bool play(const std::string& script) {
    plat::Script s;
    std::string error;
    const std::string source = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    EXPECT_TRUE(s.parse(script, source, error)) << error;
    return s.run(*app) == 0;
  }
};

const char* const to_home = test_support::to_home_script;

}  // namespace

TEST_F(Prepared, TheLastHeroOfTheTeamIsReleasedAndTheStageListRefusesTheEmptyTeam) {
  // The main hero waits in the reserve; the team holds four heroes who may go.
  test_support::prepared_game({2, 8, 9, 10}, {1});
  test_support::write_prepared_save();
  start();
  ASSERT_TRUE(play(to_home));
  std::string release = "click btn_release_hero\nframes 1\n";
  for (int i = 1; i <= 4; ++i) {
    release += "click team_1_00" + std::to_string(i) + "\n";
    release += "until btn_release_check 2\nclick btn_release_check\nuntil message_text 2\nclick sp_ok\nframes 2\n";
  }
  ASSERT_TRUE(play(release));
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(Hero::team_arr[static_cast<std::size_t>(i)].no, 0) << i;
  const plat::Json saved = save_json();
  ASSERT_TRUE(saved.contains("team_arr"));
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(saved["team_arr"][i]["no"], 0) << "saved slot " << i;
  const double tp = plain(saved["now_tp"]);

  // BATTLE, location 1, stage 1: refused with its notice, no TP paid.
  ASSERT_TRUE(play(R"(
click part_7
until location_01 10
frames 14
click location_01
until stage_1/stage_num_text 20
frames 14
click stage_1
frames 2
)"));
  EXPECT_TRUE(shows_text(Lang::text_no_team_hero)) << texts_joined();
  EXPECT_TRUE(shown("Game_stage_mc"));
  EXPECT_FALSE(shown("Battle_loading_mc"));
  EXPECT_EQ(plain(save_json()["now_tp"]), tp);
}

// The shop's counters for a balance: each number lies right of its icon and
// inside its plate.
struct Balance_case {
  int balance;
};
struct Shop_counters : Prepared, ::testing::WithParamInterface<Balance_case> {};

TEST_P(Shop_counters, EachNumberStaysRightOfItsIconAndInsideItsPlate) {
  const int n = GetParam().balance;
  test_support::prepared_game();
  Shop::coin_num = test_support::masked(n);
  Shop::gem_num = test_support::masked(n);
  test_support::write_prepared_save();
  start();
  ASSERT_TRUE(play(std::string(to_home) + "click part_6\nuntil Board_shop_mc 5\nframes 2\n"));
  for (const char* counter : {"gem_counter", "coin_counter"}) {
    const std::string c = counter;
    plat::DisplayObject* plate = find(c + "/plate");
    plat::DisplayObject* icon = find(c + (c == "gem_counter" ? "/gem_mc" : "/coin_mc"));
    auto* text = dynamic_cast<plat::TextField*>(find(c + (c == "gem_counter" ? "/gem_text" : "/coin_text")));
    ASSERT_TRUE(plate && icon && text) << c;
    EXPECT_EQ(text->text(), std::to_string(n)) << c;
    // The glyphs' extent: the field's box less its gutter, at the field's scale.
    const plat::Rect box = text->global_bounds();
    const double k = box.w / text->box_width();
    const double left = box.x + 2 * k, right = left + text->text_width() * k;
    const plat::Rect p = plate->global_bounds(), i = icon->global_bounds();
    EXPECT_GE(left, i.x + i.w) << c << " " << n << " runs into its icon";
    EXPECT_LE(right, p.x + p.w) << c << " " << n << " leaves its plate";
    if (n < 10000) {
      EXPECT_EQ(text->format().size, 18) << c << " " << n << " fits at full size";
      EXPECT_EQ(text->scale_x, 1) << c << " " << n;
    }
  }
}
INSTANTIATE_TEST_SUITE_P(Balances, Shop_counters,
                         ::testing::Values(Balance_case{9}, Balance_case{99999}, Balance_case{100000},
                                           Balance_case{2147483647}),
                         [](const auto& info) { return std::to_string(info.param.balance); });

namespace {

// The game's installed files with the Traditional Chinese language file
// broken: pictures, sounds and the other two files as the build wrote them.
struct Broken_lang_file : Prepared {
  void SetUp() override {
    Prepared::SetUp();
    runtime = save_dir.string() + "_runtime";
    test_support::lay_runtime_without_zh_tw(runtime);
    std::ofstream(runtime / "lang/tollenmark_zh_tw.xml") << "<xliff><file><body><trans-unit resname=\"IDS";
    plat::set_runtime_dir(runtime);
  }
  void TearDown() override {
    Prepared::TearDown();
    Lang::english_instead_yn = false;
    std::filesystem::remove_all(runtime);
  }
  // The title's pictures and the language button name English.
  void expect_english_title() {
    auto* title = dynamic_cast<plat::Picture*>(find("title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->bitmap(), Open_pic::title_en_pic);
    auto* start = dynamic_cast<plat::Container*>(find("btn_start"));
    ASSERT_TRUE(start && !start->children().empty());
    auto* face = dynamic_cast<plat::Picture*>(start->children().front().get());
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->bitmap(), Open_pic::btn_start_en_pic);
    EXPECT_EQ(test_support::text_of(app->stage(), "btn_set_lang/lang_name"), "English");
  }
  std::filesystem::path runtime;
};

}  // namespace

TEST_F(Broken_lang_file, ASavedLanguageThatCannotBeReadIsEnglishEverywhere) {
  test_support::prepared_game();
  Lang::which_lang = 1;
  test_support::write_prepared_save();
  ::testing::internal::CaptureStderr();
  start();
  ASSERT_TRUE(until_shown("btn_start", 2000));
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("tollenmark_zh_tw.xml"), std::string::npos) << err;
  EXPECT_EQ(Lang::which_lang, 3);
  EXPECT_EQ(Lang::text_team, "TEAM");
  expect_english_title();

  // The chooser marks English; choosing Traditional Chinese again meets the
  // same broken file and ends on English as well.
  ASSERT_TRUE(play("click btn_set_lang\nuntil lang_3 5\n"));
  EXPECT_TRUE(shown("lang_3/choice_square_2"));
  EXPECT_FALSE(shown("lang_1/choice_square_2"));
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(play("click lang_1\nframes 10\n"));
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(Lang::which_lang, 3);
  EXPECT_TRUE(shown("lang_3/choice_square_2"));
  EXPECT_FALSE(shown("lang_1/choice_square_2"));
  ASSERT_TRUE(play("click cancel_x\nuntil btn_start 5\n"));
  expect_english_title();

  // The next save names English: entering stage 1 saves.
  ASSERT_TRUE(play(R"(
click btn_start
until location_01 48
frames 14
click location_01
until stage_1/stage_num_text 20
frames 14
click stage_1
until Battle_loading_mc 5
)"));
  EXPECT_EQ(save_json().value("which_lang", 0), 3);
}
