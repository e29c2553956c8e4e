// The pay box: offers to refill TP for 10 gems, and answers Yes only while at least 10 gems are owned.
#include "ui/message_gem_mc.hpp"

#include <string>

#include "formats/text.hpp"
#include "heroes/func.hpp"
#include "localisation/lang.hpp"
#include "pictures/game_prepare_pic.hpp"
#include "pictures/other_pic.hpp"
#include "platform/build.hpp"
#include "platform/numbers.hpp"
#include "records/run_state.hpp"
#include "ui/box_kit.hpp"
#include "ui/message_free.hpp"
#include "ui/sud.hpp"
#include "ui/tap_guard.hpp"
#include "world/shop.hpp"

// Asks whether to spend gems and reports the answer without changing the gem count. The
// constructor builds the board, the Yes area with its price label, and the close button. A tap on
// Yes reads the count afresh and either finishes the box with check_var 1 or pushes a notice on
// the shared stack; the close button finishes it with check_var still 0. Both endings empty the
// display first and then set fun_on, which also turns away later taps.
int Message_gem_mc::gems_owned() { return plat::to_int(Func::Loading_func.get_value(Shop::gem_num)); }

Message_gem_mc::Message_gem_mc(int kind) : msg_type(kind) {
  name = "Message_gem_mc";
  sp_game = add_child(std::make_shared<plat::Container>());
  sp_game->name = "sp_game";
  cover_mc = sp_game->add_child(Box_kit::cover(0.4));
  cover_mc->name = "cover_mc";

  sp_control = sp_game->add_child(std::make_shared<plat::Container>());
  sp_control->name = "sp_control";
  control_board_mc = sp_control->add_child(Box_kit::copy(Other_pic::board_2_pic, 300, 150));
  control_board_mc->name = "control_board_mc";
  const double bw = control_board_mc->width(), bh = control_board_mc->height();
  const double bx = (Build::s_width - bw) / 2, by = (Build::s_height - bh) / 2;
  control_board_mc->x = bx;
  control_board_mc->y = by;

  // Only kind 2 selects the gem wording; 1 and every other value get the TP text.
  control_text = sp_control->add_child(std::make_shared<plat::TextField>(
      Text::textfo18_whi, msg_type == 2 ? Lang::text_need_gem : Lang::text_need_more_tp));
  control_text->name = "control_text";
  control_text->set_selectable(false);
  control_text->set_word_wrap(true);
  control_text->set_width(bw - 25);
  control_text->x = bx + 5;
  control_text->y = by + 5;

  sp_ok = sp_control->add_child(std::make_shared<plat::Container>());
  sp_ok->name = "sp_ok";
  sp_ok->x = bx;
  sp_ok->y = by + bh - 50;
  // The tap area has a fixed width and does not follow the board: it covers x 5 to 255 of the row,
  // over its full 50 pixels of height, so both text lines and the icon lie above it.
  ok_under_mc = sp_ok->add_child(std::make_shared<plat::Shape>(5, 0, 250, 50, 0xFFFFFF));
  ok_under_mc->name = "ok_under_mc";
  ok_under_mc->alpha = 0.01;
  ok_text = sp_ok->add_child(std::make_shared<plat::TextField>(Text::textfo18_whi, Lang::text_yes));
  ok_text->name = "ok_text";
  ok_text->set_selectable(false);
  ok_text->set_width(bw - 20);
  ok_text->x = 15;
  // Built once: with 7 gems it reads "10/7" and keeps that text while the box is open, even if the
  // count changes. The decision in ok_click does not rely on it.
  gem_num_text = sp_ok->add_child(std::make_shared<plat::TextField>(
      Text::textfo18_whi, std::to_string(gem_price) + "/" + std::to_string(gems_owned())));
  gem_num_text->name = "gem_num_text";
  gem_num_text->set_selectable(false);
  gem_num_text->set_width(250);
  gem_num_text->x = 40;
  gem_num_text->y = 22;
  gem_num_mc = sp_ok->add_child(Box_kit::copy(Other_pic::gem_pic, 40, 40));
  gem_num_mc->name = "gem_num_mc";
  // Half scale brings a 40-pixel picture down to 20, so it spans x 10 to 30 and ends before the
  // label at x 40.
  gem_num_mc->scale_x = gem_num_mc->scale_y = 0.5;
  gem_num_mc->x = 10;
  gem_num_mc->y = 24;
  Box_kit::as_button(sp_ok);
  sp_ok->on_click([this](plat::Event& e) {
    e.stop_propagation();
    ok_click();
  });

  sp_btn_cancel = sp_control->add_child(std::make_shared<plat::Container>());
  sp_btn_cancel->name = "sp_btn_cancel";
  btn_cancel_mc = sp_btn_cancel->add_child(Box_kit::copy(Game_prepare_pic::btn_cancel_x_pic, 30, 30));
  btn_cancel_mc->name = "btn_cancel_mc";
  const double cw = btn_cancel_mc->width(), ch = btn_cancel_mc->height();
  // A third of the button sticks out past the right edge and above the top. For a 30-pixel picture
  // that puts it 20 pixels left of the right edge and 10 above the board.
  sp_btn_cancel->x = bx + bw - cw * 2 / 3;
  sp_btn_cancel->y = by - ch / 3;
  Box_kit::as_button(sp_btn_cancel);
  sp_btn_cancel->on_click([this](plat::Event& e) {
    e.stop_propagation();
    cancel_click();
  });
}

void Message_gem_mc::ok_click() {
  // The guard is a named local, so it lasts until the handler returns and spans the notice branch
  // too.
  Tap_guard guard(check_open_yn);
  if (!guard || fun_on != Run::running) return;
  // Exactly 10 gems is enough; 9 leads to the notice. That branch leaves fun_on, check_var and the
  // display alone, so Yes can be tapped again once more gems are owned.
  if (gems_owned() >= gem_price) {
    check_var = 1;
    take_down();
    fun_on = Run::finished;
  } else {
    Message_free::global()->show_message(Lang::text_need_gem);
  }
}

void Message_gem_mc::cancel_click() {
  // Without this test a second call would replay the sound and take the box down again.
  if (fun_on != Run::running) return;
  Sud::play_sound(Sud::cancel_sound);
  take_down();
  fun_on = Run::finished;
}

// Drops the click handlers, then empties the layers from the inside out. The member references
// still hold the objects, so they stay valid though off the display. It does not touch fun_on; the
// callers set that afterwards, so a finished state means the display is already empty.
void Message_gem_mc::take_down() {
  sp_ok->off_all();
  sp_btn_cancel->off_all();
  sp_control->remove_children();
  sp_game->remove_children();
  remove_children();
}
