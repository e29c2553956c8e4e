// The stand-in screens of the road, for tests that walk the screen flow without the real screens.
#include "support/stand_in_screen.hpp"
#include "records/run_state.hpp"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/stand_in_mc.hpp"
#include "world/stagee.hpp"

namespace test_support {
namespace {

// Both indexes are checked before the table is read, and rows may differ in length. Entry 0 is
// refused in both directions, since places and stages count from 1.
bool stage_open(int location, int stage) {
  const auto& arr = Stagee::stage_stat_arr;
  if (location < 1 || static_cast<std::size_t>(location) >= arr.size()) return false;
  const auto& row = arr[static_cast<std::size_t>(location)];
  return stage >= 1 && static_cast<std::size_t>(stage) < row.size() && row[static_cast<std::size_t>(stage)].app_yn;
}

// The road screen gets its answer through the pointer to choosed_num, so the number of the tapped
// button is the result.
Game_run::Road_screen stand_in(const std::string& screen, std::vector<Stand_in_mc::Choice> choices) {
  return Game_run::Road_screen::of(std::make_shared<Stand_in_mc>(screen, std::move(choices)),
                                   &Stand_in_mc::choosed_num);
}

}  // namespace

Game_run::Road_screen stand_in_screen(Game_run::Road kind, int stage_num) {
  using Road = Game_run::Road;
  using Road_screen = Game_run::Road_screen;
  switch (kind) {
    case Road::hero_select:
      return stand_in("Hero_select_mc", {{0, "OK"}});
    case Road::game_map: {
      // The map records the place tapped in Stagee::now_location before it ends.
      std::vector<Stand_in_mc::Choice> choices{{0, "Home"}};
      // A location is offered once its first stage is open.
      for (int l = 1; l <= Stagee::location_num; ++l)
        if (stage_open(l, 1)) choices.emplace_back(l, "Location " + std::to_string(l));
      auto s = std::make_shared<Stand_in_mc>("Game_map_mc", std::move(choices));
      Road_screen r = Road_screen::of(s);
      r.run_state = [s] {
        if (s->fun_on == Run::finished && s->choosed_num >= 0) Stagee::now_location = s->choosed_num;
        return s->fun_on;
      };
      return r;
    }
    case Road::game_prepare:
      return stand_in("Game_prepare_mc", {{0, "BATTLE"}});
    case Road::game_stage: {
      // choice 0 is the exit; a stage number enters that stage.
      std::vector<Stand_in_mc::Choice> choices{{0, "Back"}};
      // Read while the list is built, so the map's run_state must have been asked after its tap.
      // With location 0 (Home), n is 0 and only Back is offered.
      const int l = Stagee::now_location;
      const int n = l >= 1 && l <= Stagee::location_num ? Stagee::stage_count_arr[static_cast<std::size_t>(l)] : 0;
      for (int st = 1; st <= n; ++st)
        if (stage_open(l, st)) choices.emplace_back(st, "Stage " + std::to_string(st));
      return stand_in("Game_stage_mc", std::move(choices));
    }
    case Road::battle_loading:
      return stand_in("Battle_loading_mc", {{0, "Go on"}});
    case Road::game_battle:
      // stage_num shows only in the label; the answer is 0 for whichever stage.
      return stand_in("Game_battle_mc", {{0, "End stage " + std::to_string(stage_num)}});
  }
  // Reached only by a kind that no case names.
  return {};
}

}  // namespace test_support
