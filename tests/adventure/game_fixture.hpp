// A new game built by the game's own catalogues and rules, with the team the
// hero choice makes (main hero 1, then heroes 8, 9, 10), standing on location 1.
#pragma once

#include <filesystem>
#include <string>

#include "battle_fixture.hpp"
#include "platform/store.hpp"
#include "save/data.hpp"
#include "support/new_game.hpp"

namespace battle_test {

inline void new_game(int main_hero = 1) {
  test_support::init_catalogues();
  Main::new_event_arr.fill(0);
  test_support::choose_team(main_hero);
  test_support::count_formation();
  Main::Loading_func.re_count_formation();
  Stagee::now_location = 1;
}

inline double plain(const Masked& m) { return Main::Loading_func.get_value(m); }

class GameTest : public BattleTest {
protected:
  void SetUp() override {
    BattleTest::SetUp();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           (std::string("tm_battle_") + info->test_suite_name() + "_" + info->name());
    std::filesystem::remove_all(dir_);
    plat::Store::set_folder(dir_);
    Data::init_vars();
    new_game();
  }
  void TearDown() override {
    BattleTest::TearDown();
    Data::savedata_arr.clear();
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
};

}  // namespace battle_test
