// The yes-or-no box: a question on a board with a Yes row and a close button, answering through check_var.
#pragma once
#include <string>

#include "platform/container.hpp"
#include "platform/picture.hpp"
#include "platform/shape.hpp"
#include "platform/text_field.hpp"
#include "records/run_state.hpp"

// Use: make it with the question, add it on yourself at (0, 0) as your last
// child, and poll fun_on each frame; once it is 2, read check_var (1 Yes, 2
// the close button), remove the box and drop it. The box takes its own
// display down before it reports; it accepts exactly one answer.
class Confirm_click : public plat::Container {
public:
  explicit Confirm_click(const std::string& text);

  // Taps on the Yes row and on the close button land here.
  void answer(int which);

  int fun_on = Run::running;  // 1 open, 2 answered
  bool check_open_yn = true;
  int check_var = 0;  // 0 none yet, 1 Yes, 2 close button
  plat::ContainerRef sp_game;
  plat::ShapeRef cover_mc;
  plat::ContainerRef sp_control;
  plat::PictureRef control_board;
  plat::TextFieldRef control_board_text;
  std::string content_text;
  plat::ContainerRef sp_ok;  // the Yes row
  plat::ShapeRef ok_under_mc;
  plat::TextFieldRef ok_text;
  plat::ContainerRef sp_cancel;  // the close button
  plat::PictureRef btn_cancel_mc;
};
