// The monster-information overlay: one board per monster of the wave with its race, attribute, level, HP and attack
// abilities.
#pragma once
#include <vector>

#include "platform/container.hpp"
#include "platform/picture.hpp"
#include "platform/shape.hpp"
#include "platform/text_field.hpp"
#include "records/run_state.hpp"

// Shows the values as they were when it opened. Its back button lies where
// the battle's info button lies, so the same spot opens and closes it.
class Game_monster_info_mc : public plat::Container {
public:
  struct Row {
    int lv = 0, hp = 0, max_hp = 0, race = 0, att = 0, att_atk = 0, stat_atk = 0, atk_type = 0;
  };
  // rows [1..n] by monster slot ([0] unused).
  Game_monster_info_mc(int n, const std::vector<Row>& rows);
  ~Game_monster_info_mc() override;
  void close();
  // The abilities text of one monster: attribute attack, status attack and
  // attack on all, in that order, joined by ", ".
  static std::string abilities(const Row& r);

  int fun_on = Run::running;
  plat::ContainerRef sp_game;
  plat::ShapeRef cover_mc;
  plat::ContainerRef sp_control;
  plat::ContainerRef sp_btn_back;
  std::vector<plat::PictureRef> info_board_mc_arr;          // [1..n]
  std::vector<plat::TextFieldRef> race_text_arr;            // [1..n]
  std::vector<plat::PictureRef> att_mc_arr;                 // [1..n]
  std::vector<plat::TextFieldRef> hp_text_arr;              // [1..n]
  std::vector<plat::TextFieldRef> sp_atk_content_text_arr;  // [1..n]
};
