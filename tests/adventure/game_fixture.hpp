// The battle fixture's new game with a save store of its own in a temporary
// folder, for battles that are saved (the battle screen's settlement).
#pragma once

#include <filesystem>
#include <string>

#include "platform/store.hpp"
#include "save/data.hpp"
#include "shell/main.hpp"
#include "support/battle_fixture.hpp"

namespace battle_test {

class GameTest : public NewGameTest {
protected:
  void SetUp() override {
    NewGameTest::SetUp();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           (std::string("tm_battle_") + info->test_suite_name() + "_" + info->name());
    std::filesystem::remove_all(dir_);
    plat::Store::set_folder(dir_);
    Data::init_vars();
  }
  void TearDown() override {
    NewGameTest::TearDown();
    Data::savedata_arr.clear();
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
};

}  // namespace battle_test
