// The yes-or-no box: a question on a board with a Yes row and a close button, answering through check_var.
#include "ui/confirm_click.hpp"

#include "formats/text.hpp"
#include "localisation/lang.hpp"
#include "pictures/other_pic.hpp"
#include "platform/build.hpp"
#include "records/run_state.hpp"
#include "ui/box_kit.hpp"
#include "ui/sud.hpp"

// Lays a question out on a board centred on the stage and turns the first tap on either button
// into a result the owner can poll. Layers are added back to front, so the cover lies beneath the
// board and the buttons above it. Both click handlers end in answer(), which records the choice,
// empties the display tree and changes fun_on last.
Confirm_click::Confirm_click(const std::string& text) {
  name = "Confirm_click";
  sp_game = add_child(std::make_shared<plat::Container>());
  sp_game->name = "sp_game";
  cover_mc = sp_game->add_child(Box_kit::cover(0.1));
  cover_mc->name = "cover_mc";
  content_text = text;

  sp_control = sp_game->add_child(std::make_shared<plat::Container>());
  sp_control->name = "sp_control";
  control_board = sp_control->add_child(Box_kit::copy(Other_pic::board_1_pic, 400, 150));
  control_board->name = "control_board";
  const double bw = control_board->width(), bh = control_board->height();
  const double bx = (Build::s_width - bw) / 2, by = (Build::s_height - bh) / 2;
  control_board->x = bx;
  control_board->y = by;

  control_board_text = sp_control->add_child(std::make_shared<plat::TextField>(Text::textfo20_whi, content_text));
  control_board_text->name = "control_board_text";
  control_board_text->set_selectable(false);
  control_board_text->set_word_wrap(true);
  control_board_text->set_width(bw - 25);
  control_board_text->x = bx + 15;
  control_board_text->y = by + 10;

  sp_ok = sp_control->add_child(std::make_shared<plat::Container>());
  sp_ok->name = "sp_ok";
  sp_ok->x = bx;
  // The 30-pixel row ends 10 pixels above the board's lower edge: on a 150-high board it spans 110
  // to 140.
  sp_ok->y = by + bh - 40;
  ok_under_mc = sp_ok->add_child(std::make_shared<plat::Shape>(5, 0, bw - 10, 30, 0xFFFFFF));
  ok_under_mc->name = "ok_under_mc";
  // Almost invisible, but it gives the row a tap area nearly as wide as the board, so a tap beside
  // the word also counts.
  ok_under_mc->alpha = 0.01;
  ok_text = sp_ok->add_child(std::make_shared<plat::TextField>(Text::textfo20_whi, Lang::text_yes));
  ok_text->name = "ok_text";
  ok_text->set_selectable(false);
  ok_text->set_width(bw - 20);
  ok_text->x = 15;
  Box_kit::as_button(sp_ok);
  sp_ok->on_click([this](plat::Event& e) {
    e.stop_propagation();
    answer(1);
  });

  sp_cancel = sp_control->add_child(std::make_shared<plat::Container>());
  sp_cancel->name = "sp_cancel";
  // The button overhangs the corner: a 30-pixel picture reaches 5 pixels past the board's right
  // edge and 15 above its top.
  sp_cancel->x = bx + bw - 25;
  sp_cancel->y = by - 15;
  btn_cancel_mc = sp_cancel->add_child(Box_kit::copy(Other_pic::cancel_x_pic, 30, 30));
  btn_cancel_mc->name = "btn_cancel_mc";
  Box_kit::as_button(sp_cancel);
  sp_cancel->on_click([this](plat::Event& e) {
    e.stop_propagation();
    answer(2);
  });
}

void Confirm_click::answer(int which) {
  // The flag is cleared on the first answer and not set again, so a later call cannot change
  // check_var or replay the sound.
  if (!check_open_yn) return;
  check_open_yn = false;
  // A value other than 1 is stored as 2, so check_var cannot still be 0 once fun_on reports an
  // answer.
  check_var = which == 1 ? 1 : 2;
  Sud::play_sound(Sud::cancel_sound);
  sp_ok->off_all();
  sp_cancel->off_all();
  sp_control->remove_children();
  sp_game->remove_children();
  remove_children();
  fun_on = Run::finished;
}
