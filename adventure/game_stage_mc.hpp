// The stage list of one location: a button per open stage with its TP cost and treasure mark, the exit, and TP.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "adventure/tp_mc.hpp"
#include "platform/container.hpp"
#include "platform/picture.hpp"
#include "platform/text_field.hpp"
#include "records/run_state.hpp"

class Message_gem_mc;
class Trans;

// The location is Stagee::now_location (1..10). A tap on an open stage pays
// its TP, moves the TP-full time on by a minute a point, saves, and ends the
// list with choosed_stage_num = the stage; the exit ends it with 0. Short TP
// opens the pay box, whose Yes refills TP for 10 gems. A team without a
// single hero is refused with a notice before anything is paid. The screen
// flow reads fun_on each frame and, at 2, choosed_stage_num.
class Game_stage_mc : public plat::Container {
public:
  // Button places: x 80 + (s - 1) x 60; odd stages on the upper row.
  static constexpr int stage_x0 = 80;
  static constexpr int stage_dx = 60;
  static constexpr int upper_y = 80;
  static constexpr int lower_y = 180;

  Game_stage_mc();
  ~Game_stage_mc() override;

  int fun_on = Run::idle;      // 1 from creation, 2 once the list has taken itself down
  int choosed_stage_num = 0;   // 0 back to the map, 1..8 the stage paid for
  bool check_open_yn = false;  // click guard of the stage buttons

  std::shared_ptr<plat::Container> sp_game;  // the list's layer
  plat::PictureRef stage_bg_mc;
  plat::TextFieldRef location_text;
  // [1..n] the stage buttons "stage_1".."stage_8"; a closed stage's is empty.
  std::vector<std::shared_ptr<plat::Container>> stage_btn_arr;
  std::shared_ptr<plat::Container> sp_btn_back;
  std::shared_ptr<Tp_mc> Loading_tp_mc;
  std::shared_ptr<Message_gem_mc> Loading_message_gem_mc;
  std::shared_ptr<Trans> Loading_trans;

  // A tap on stage s of the location.
  void stage_click(int s);
  // A tap on the exit.
  void back_click();
  void clear_screen();

  // Whether the team has a hero to fight with (a filled slot of a known hero).
  static bool team_ready();
  // The notice shown when a stage is refused for want of a hero.
  static std::string no_hero_text();

private:
  void frame_process();
  void gem_answer();
  void build_stage(int s);
  int location_ = 0;
};
