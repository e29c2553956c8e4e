// A save killed at any moment of its write leaves a save or its backup that
// loads: with and without hard links, written in the caller or in the background.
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

struct Write_setup {
  bool hard_links;
  bool background;
};

class InterruptedSaveTest : public SaveTest, public ::testing::WithParamInterface<Write_setup> {
protected:
  void SetUp() override {
    SaveTest::SetUp();
    ASSERT_TRUE(Data::Save_game(0));  // a good save to begin with
    ASSERT_TRUE(plat::Store::wait_writes());
  }
  // In the child: the file system and the way of writing under test.
  static void use_setup() {
    plat::Store::set_hard_links(GetParam().hard_links);
    plat::Store::set_background_writes(GetParam().background);
  }
  // After the kill, a fresh start finds a complete saved game.
  void expect_loadable() {
    restart();
    ASSERT_TRUE(Data::saved_game_yn());
    const auto opened = Data::store()->opened();
    EXPECT_TRUE(opened == plat::Store::Opened::loaded || opened == plat::Store::Opened::recovered_from_backup);
    if (opened == plat::Store::Opened::loaded) { EXPECT_FALSE(Data::load_notice_yn) << Data::load_problem_arr.front(); }
    EXPECT_GE(Shop::coins(), 20);
    expect_playable();
  }
};

TEST_P(InterruptedSaveTest, KilledAtEachStepOfTheWrite) {
  for (const char* step : {"temp_written", "backup_kept", "renamed"}) {
    SCOPED_TRACE(step);
    run_and_kill(
        [step] {
          use_setup();
          plat::Store::set_write_hook([step](const char* now) {
            if (std::strcmp(now, step) == 0) raise(SIGKILL);
          });
          Shop::add_coins(7);
          Data::Save_game(0);
          plat::Store::wait_writes();
        },
        -1);
    expect_loadable();
    ASSERT_TRUE(Data::Save_game(0));
  }
}

TEST_P(InterruptedSaveTest, KilledAtRandomMomentsManyTimes) {
  plat::Random::seed(2024);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    run_and_kill(
        [] {
          use_setup();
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

INSTANTIATE_TEST_SUITE_P(Writes, InterruptedSaveTest,
                         ::testing::Values(Write_setup{true, false}, Write_setup{false, false}, Write_setup{true, true},
                                           Write_setup{false, true}),
                         [](const ::testing::TestParamInfo<Write_setup>& i) {
                           return std::string(i.param.hard_links ? "HardLinks" : "NoHardLinks") +
                                  (i.param.background ? "Background" : "InTheCaller");
                         });
