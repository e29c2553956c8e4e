// The screen flow tells the player once when the save was damaged or could not be written.
#include <fstream>

#include "game_fixture.hpp"
#include "localisation/lang.hpp"
#include "save/data.hpp"
#include "shell/game_run.hpp"
#include "support/save_writer.hpp"
#include "ui/message_free.hpp"
#include "world/item.hpp"

namespace {

struct Game_run_notice : GameTest {
  void to_road() {
    // The notice stack lives for the run; each test starts with a fresh one.
    Message_free::reset_global();
    start();
    to_title();
    click("btn_start");
    frames(2);
  }
};

TEST_F(Game_run_notice, AnUnreadableSaveIsToldOnceAndKeptOnDisk) {
  std::filesystem::create_directories(save_dir);
  std::ofstream(save_dir / "tollenmark_0.json") << "{\"which_lang\": 3, \"version_num_1\": ";  // cut short
  to_road();
  ASSERT_FALSE(Lang::text_save_reset.empty());
  EXPECT_TRUE(shows_text(Lang::text_save_reset));
  EXPECT_FALSE(Data::load_notice_yn) << "the notice is shown once";
  bool kept = false;
  for (const auto& e : std::filesystem::directory_iterator(save_dir))
    kept = kept || e.path().filename().string().rfind("tollenmark_0.json.corrupt-", 0) == 0;
  EXPECT_TRUE(kept) << "the damaged file stays on disk";
}

TEST_F(Game_run_notice, AGoodStartTellsNothing) {
  to_road();
  EXPECT_FALSE(shows_text(Lang::text_save_reset));
  EXPECT_FALSE(shows_text(Lang::text_save_failed));
}

TEST_F(Game_run_notice, AFailedSaveIsToldOnceUntilASaveSucceeds) {
  to_road();
  const int before = Message_free::global()->msg_num;
  Data::save_failed_yn = true;
  frames(3);
  EXPECT_TRUE(shows_text(Lang::text_save_failed));
  EXPECT_EQ(Message_free::global()->msg_num, before + 1) << "told once, not every frame";
  Data::save_failed_yn = false;
  frames(1);
  Data::save_failed_yn = true;
  frames(1);
  EXPECT_EQ(Message_free::global()->msg_num, before + 2) << "a new failure is told again";
  Data::save_failed_yn = false;
}

// Prepared saves started to the map: only a save that was really damaged is
// told; an older version's save is simply the game, and the first tap on the
// map reaches it.
struct Prepared_case {
  const char* name;
  void (*prepare)(test_support::Save_writer&);
  bool told;
};

const Prepared_case kPrepared[] = {
    {"this_build", [](test_support::Save_writer&) {}, false},
    {"version_1_1_19", [](test_support::Save_writer& w) { w.version(1, 1, 19); }, false},
    {"version_1_0_5", [](test_support::Save_writer& w) { w.version(1, 0, 5); }, false},
    {"version_1_1_19_one_bad_value", [](test_support::Save_writer& w) { w.version(1, 1, 19).set("coin_num", "lots"); },
     true},
};

struct Game_run_prepared : Game_run_notice, ::testing::WithParamInterface<Prepared_case> {};

TEST_P(Game_run_prepared, OnlyADamagedSaveIsToldAndTheFirstTapReachesTheMap) {
  const Prepared_case& c = GetParam();
  test_support::Save_writer w;
  Item::get_item(3, 2);
  w.set("item_arr", Save_codec::record_list(Item::item_arr));
  w.values()["item_arr"][1]["new_yn"] = false;
  c.prepare(w);
  w.write(save_dir);

  to_road();
  ASSERT_TRUE(until([this] { return find("location_00") != nullptr; }));
  frames(2);
  EXPECT_EQ(shows_text(Lang::text_save_repaired), c.told);
  EXPECT_EQ(Message_free::global()->parent() != nullptr, c.told);
  const int minor = w.values()["version_num_2"], patch = w.values()["version_num_3"];
  EXPECT_EQ(Main::last_version_num_2, minor);
  EXPECT_EQ(Main::last_version_num_3, patch);
  // Saves from 1.1.20 on mark every item stack new; older ones keep the mark stored.
  ASSERT_EQ(Item::item_arr.size(), 2u);
  EXPECT_EQ(Item::item_arr[1].new_yn, minor * 100 + patch >= 120);
  if (c.told) return;

  plat::Point at;
  const std::string miss = test_support::tap_point(app->stage(), "location_00", at);
  ASSERT_TRUE(miss.empty()) << miss;
  app->stage().pointer_down(at.x, at.y);
  app->stage().pointer_up(at.x, at.y);
  EXPECT_TRUE(until([this] { return find("Game_prepare_mc") != nullptr; }, 3)) << "the first tap opens the home";
}

INSTANTIATE_TEST_SUITE_P(Saves, Game_run_prepared, ::testing::ValuesIn(kPrepared),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
