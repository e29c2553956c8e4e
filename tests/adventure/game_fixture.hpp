// A new game built by the game's own catalogues and rules, with the team the
// hero choice makes (main hero 1, then heroes 8, 9, 10), standing on location 1.
#pragma once

#include <filesystem>
#include <string>

#include "battle_fixture.hpp"
#include "heroes/hero.hpp"
#include "heroes/hero_skill.hpp"
#include "heroes/skill.hpp"
#include "platform/store.hpp"
#include "save/data.hpp"
#include "world/armor.hpp"
#include "world/item.hpp"
#include "world/monster.hpp"
#include "world/shop.hpp"
#include "world/stagee.hpp"
#include "world/weapon.hpp"

namespace battle_test {

inline void new_game(int main_hero = 1) {
  Skill().init_vars();
  Hero_skill().init_vars();
  Monster::init_vars();
  Hero().init_vars();
  Item::init_vars();
  Stagee::init_vars();
  Weapon::init_vars();
  Armor::init_vars();
  Shop::init_vars();
  Main::new_event_arr.fill(0);
  Hero::team_arr = {c_hero{}, Hero::hero_arr[static_cast<std::size_t>(main_hero)], Hero::hero_arr[8],
                    Hero::hero_arr[9], Hero::hero_arr[10]};
  Hero::hero_arr = {c_hero{}};
  Hero::temp_hero_arr = Func::clone(Hero::team_arr);
  Main::Loading_func.re_count_formation();
  Hero::team_arr = Func::clone(Hero::temp_hero_arr);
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
