// Saved games prepared for tests that start the real game from them: the
// owners are set to a played game's state, changed where the test needs it,
// and written through the game's own writer, so that every number is masked
// as the game masks it and the file loads without a notice.
#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "heroes/hero.hpp"
#include "localisation/lang.hpp"
#include "records/masked.hpp"
#include "save/data.hpp"
#include "shell/main.hpp"
#include "support/masked_values.hpp"
#include "support/new_game.hpp"
#include "ui/sud.hpp"

namespace test_support {

// A number as the save holds it.

// The owners as after a hero choice: the new game's starting heroes team
// (four ids of 1 to 10) in the team slots and reserve in the reserve, main
// hero main_hero; in English, at the default volumes, with every first-time
// hint seen and the rate prompt never asked. Tests change the owners further
// before writing.
inline void prepared_game(const std::vector<int>& team = {1, 8, 9, 10}, const std::vector<int>& reserve = {},
                          int main_hero = 1) {
  init_catalogues();
  const std::vector<c_hero> starting = Hero::hero_arr;  // heroes 1 to 10, serials 1 to 10
  auto pick = [&](int idd) {
    for (std::size_t i = 1; i < starting.size(); ++i)
      if (starting[i].idd == idd) return starting[i];
    ADD_FAILURE() << "hero " << idd << " is not a starting hero";
    return c_hero{};
  };
  Hero::team_arr = {c_hero{}};
  for (int idd : team) Hero::team_arr.push_back(pick(idd));
  EXPECT_EQ(Hero::team_arr.size(), 5u) << "a team of four slots";
  Hero::hero_arr = {c_hero{}};
  for (int idd : reserve) Hero::hero_arr.push_back(pick(idd));
  Hero::main_char_idd = main_hero;
  count_formation();
  Lang::which_lang = 3;
  Main::rank_yn = 0;
  Main::new_event_arr.fill(1);
  Sud::vocontrol_sound = 5;
  Sud::vocontrol_music = 5;
}

// Writes the owners as a saved game into the store "tollenmark_0" of the
// store folder set now (plat::Store::set_folder), replacing what it held.
inline void write_prepared_save() {
  Data::init_vars();
  ASSERT_TRUE(Data::Save_game(Data::now_data)) << Data::save_problem;
  Data::savedata_arr.clear();
}

// A script from the title of a saved game to the home screen.
inline constexpr const char* to_home_script = R"(
until btn_start 2000
click btn_start
until location_00 48
frames 14
click location_00
until Game_prepare_mc 10
frames 14
)";

}  // namespace test_support
