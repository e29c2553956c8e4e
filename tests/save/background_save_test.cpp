// Saves written by the store's own thread: the game reads back what it saved,
// and a save that could not be written still reaches the player's notice.
#include <algorithm>
#include <chrono>
#include <iostream>
#include <vector>

#include "save_fixture.hpp"

namespace {

// Median milliseconds of seven calls of Save_game, printed for the record.
double median_save_ms(const char* what) {
  std::vector<double> ms;
  for (int i = 0; i < 7; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    Data::Save_game(0);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    plat::Store::wait_writes();
  }
  std::sort(ms.begin(), ms.end());
  std::cout << "[ timing   ] Save_game " << what << ": median " << ms[3] << " ms, max " << ms.back() << " ms\n";
  return ms[3];
}

}  // namespace

class BackgroundSaveTest : public SaveTest {
protected:
  void SetUp() override {
    SaveTest::SetUp();
    plat::Store::set_background_writes(true);
    plat::Store::take_write_report();
    Data::save_failed_yn = false;
    Data::save_problem.clear();
  }
};

TEST_F(BackgroundSaveTest, ASavedGameIsReadBackAtTheNextStart) {
  Shop::add_coins(11);
  const int coins = Shop::coins();
  EXPECT_TRUE(Data::Save_game(0));
  Shop::add_coins(3);
  EXPECT_TRUE(Data::Save_game(0));  // follows the first, or replaces it if it had not begun
  restart();                        // opening the store waits for the writes
  EXPECT_EQ(plat::Store::take_write_report().value_or(plat::Store::Write_report{false, "none"}).ok, true);
  EXPECT_EQ(Shop::coins(), coins + 3);
  EXPECT_FALSE(Data::load_notice_yn);
  expect_playable();
}

// The same bytes reach the file either way; the game thread only pays for
// the copy when the write is in the background.
TEST_F(BackgroundSaveTest, WritesTheSameFileAsAWriteInTheCaller) {
  Shop::add_coins(9);
  median_save_ms("in the background (game thread)");
  const std::string background = read_text(save_file());
  plat::Store::set_background_writes(false);
  median_save_ms("in the caller");
  EXPECT_EQ(read_text(save_file()), background);
}

TEST_F(BackgroundSaveTest, AFailedWriteReachesTheGameThreadAndIsToldUntilASaveSucceeds) {
  ASSERT_TRUE(Data::Save_game(0));
  ASSERT_TRUE(plat::Store::wait_writes());
  Data::check_saves();
  EXPECT_FALSE(Data::save_failed_yn);
  const std::string good = read_text(save_file());

  const fs::path blocker = dir / "blocked";
  write_text(blocker, "a file where the folder should be");
  plat::Store::set_folder(blocker / "sub");
  Shop::add_coins(5);
  const int coins = Shop::coins();
  EXPECT_TRUE(Data::Save_game(0));  // handed to the writer; nothing is known yet
  EXPECT_FALSE(plat::Store::wait_writes());
  Data::check_saves();
  EXPECT_TRUE(Data::save_failed_yn);
  EXPECT_NE(Data::save_problem.find("blocked"), std::string::npos) << Data::save_problem;

  // Failing again keeps the flag up, so the notice is not told twice.
  EXPECT_FALSE(Data::Save_game(0));
  EXPECT_TRUE(Data::save_failed_yn);
  plat::Store::wait_writes();
  Data::check_saves();
  EXPECT_TRUE(Data::save_failed_yn);

  plat::Store::set_folder(dir);
  EXPECT_EQ(read_text(save_file()), good);
  Data::Save_game(0);
  EXPECT_TRUE(plat::Store::wait_writes());
  Data::check_saves();
  EXPECT_FALSE(Data::save_failed_yn);
  EXPECT_TRUE(Data::save_problem.empty());
  restart();
  EXPECT_EQ(Shop::coins(), coins);
}
