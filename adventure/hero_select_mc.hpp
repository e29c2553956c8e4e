// The new-game hero choice: a carousel of the seven main-hero candidates and OK.
#pragma once
#include <array>
#include <memory>

#include "adventure/hero_info_mc.hpp"
#include "platform/container.hpp"
#include "platform/picture.hpp"
#include "platform/text_field.hpp"
#include "records/run_state.hpp"
#include "ui/hero_mc.hpp"

// The first screen of a new game. The arrows turn the carousel (wrapping
// round the seven), the board under it shows the middle candidate's info
// block, and OK makes that candidate the main hero, builds the first team
// from the new-game reserve (the main hero, then heroes 8, 9 and 10), empties
// the reserve, recounts the team's formation and ends the screen (fun_on 2).
// Nothing is saved here: the team reaches the save store with the first
// stage entry.
class Hero_select_mc : public plat::Container {
public:
  static constexpr std::array<int, 7> hero_idd_arr{1, 2, 3, 4, 5, 6, 7};
  static constexpr int candidate_num = static_cast<int>(hero_idd_arr.size());

  Hero_select_mc();
  ~Hero_select_mc() override;

  int fun_on = Run::idle;  // 1 from creation, 2 after OK
  int now_choose = 0;      // position 0..6 of the candidate in the middle

  std::shared_ptr<plat::Container> sp_game;      // the screen's layer
  std::shared_ptr<plat::Container> sp_carousel;  // the figures and the board, rebuilt per arrow
  std::shared_ptr<Hero_mc> hero_mc;              // the middle candidate
  std::shared_ptr<Hero_mc> hero_mc_l;            // the previous one, faded
  std::shared_ptr<Hero_mc> hero_mc_r;            // the next one, faded
  std::shared_ptr<Hero_info_mc> hero_info_mc;
  std::shared_ptr<plat::Container> sp_arrow_l;
  std::shared_ptr<plat::Container> sp_arrow_r;
  std::shared_ptr<plat::Container> sp_ok;

  // The positions beside p, wrapping round.
  static int prev_of(int p) { return p - 1 < 0 ? candidate_num - 1 : p - 1; }
  static int next_of(int p) { return p + 1 >= candidate_num ? 0 : p + 1; }

  void arrow_l_click();
  void arrow_r_click();
  void ok_click();
  void clear_screen();

  // Builds the first team around main hero idd (1..7) from the reserve.
  static void make_team(int main_idd);

private:
  void show_carousel();
};
