// A save killed at any moment of its write leaves a save or its backup that loads.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "save_fixture.hpp"

namespace {

// Runs body in a child process and kills it: after delay_us, or when the
// body kills itself. Returns once the child is gone.
template <class Fn>
void run_and_kill(Fn body, int delay_us) {
  fflush(nullptr);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    body();
    _exit(0);
  }
  if (delay_us >= 0) {
    usleep(static_cast<useconds_t>(delay_us));
    kill(pid, SIGKILL);
  }
  int status = 0;
  waitpid(pid, &status, 0);
}

}  // namespace

class InterruptedSaveTest : public SaveTest {
protected:
  void SetUp() override {
    SaveTest::SetUp();
    ASSERT_TRUE(Data::Save_game(0));  // a good save to begin with
  }
  // After the kill, a fresh start finds a complete saved game.
  void expect_loadable() {
    restart();
    ASSERT_TRUE(Data::saved_game_yn());
    const auto opened = Data::store()->opened();
    EXPECT_TRUE(opened == plat::Store::Opened::loaded || opened == plat::Store::Opened::recovered_from_backup);
    if (opened == plat::Store::Opened::loaded) {
      EXPECT_FALSE(Data::load_notice_yn) << Data::load_problem_arr.front();
    }
    EXPECT_GE(Shop::coins(), 20);
    expect_playable();
  }
};

TEST_F(InterruptedSaveTest, KilledAtEachStepOfTheWrite) {
  for (const char* step : {"temp_written", "backup_kept", "renamed"}) {
    SCOPED_TRACE(step);
    run_and_kill(
        [step] {
          plat::Store::set_write_hook([step](const char* now) {
            if (std::strcmp(now, step) == 0) raise(SIGKILL);
          });
          Shop::add_coins(7);
          Data::Save_game(0);
        },
        -1);
    expect_loadable();
    ASSERT_TRUE(Data::Save_game(0));
  }
}

TEST_F(InterruptedSaveTest, KilledAtRandomMomentsManyTimes) {
  plat::Random::seed(2024);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    run_and_kill(
        [] {
          for (;;) {
            Shop::add_coins(1);
            Item::get_item(1 + Shop::coins() % 8, 1);
            Data::Save_game(0);
          }
        },
        plat::Random::uniform_int(0, 4000));
    expect_loadable();
    if (HasFailure()) break;
  }
}
