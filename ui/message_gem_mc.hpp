// The pay box: offers to refill TP for 10 gems, and answers Yes only while at least 10 gems are owned.
#pragma once
#include "platform/container.hpp"
#include "platform/picture.hpp"
#include "platform/shape.hpp"
#include "platform/text_field.hpp"
#include "records/run_state.hpp"

// Use as the confirm box: add it on yourself as your last child, poll
// fun_on, and on 2 read check_var: 1 (Yes with at least 10 gems owned) or
// 0 (closed). The box takes no gems: paying is the caller's work. A Yes
// with fewer than 10 gems pushes the need-gem notice and keeps the box open.
class Message_gem_mc : public plat::Container {
public:
  // kind 1: TP is short; 2: gems are short.
  explicit Message_gem_mc(int kind);

  // The price, in gems.
  static constexpr int gem_price = 10;

  // Taps on the Yes area and on the close button land here.
  void ok_click();
  void cancel_click();

  int fun_on = Run::running;  // 1 open, 2 closed
  bool check_open_yn = true;
  int msg_type;
  int check_var = 0;  // 1 Yes with enough gems; stays 0 when closed
  plat::ContainerRef sp_game;
  plat::ShapeRef cover_mc;
  plat::ContainerRef sp_control;
  plat::PictureRef control_board_mc;
  plat::TextFieldRef control_text;
  plat::ContainerRef sp_ok;
  plat::ShapeRef ok_under_mc;
  plat::TextFieldRef ok_text;
  plat::TextFieldRef gem_num_text;  // "10/" and the gems owned when the box was built
  plat::PictureRef gem_num_mc;
  plat::ContainerRef sp_btn_cancel;
  plat::PictureRef btn_cancel_mc;

  // The gems owned now (a masked number, read plainly).
  static int gems_owned();

private:
  void take_down();
};
