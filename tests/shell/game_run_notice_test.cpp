// The screen flow tells the player once when the save was damaged or could not be written.
#include <fstream>

#include "game_fixture.hpp"
#include "localisation/lang.hpp"
#include "save/data.hpp"
#include "shell/game_run.hpp"
#include "ui/message_free.hpp"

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

}  // namespace
