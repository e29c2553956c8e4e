// A yes-or-no box used for the exit question until the shared confirm box is in.
#pragma once
#include <memory>
#include <string>

#include "localisation/lang.hpp"
#include "pictures/other_pic.hpp"
#include "platform/container.hpp"
#include "platform/picture.hpp"
#include "platform/shape.hpp"
#include "platform/text_field.hpp"
#include "ui/sud.hpp"
#include "ui/text.hpp"

// Question on the shared board, a Yes row (sp_ok) and a close button
// (sp_cancel) over the board's top-right corner; a faint full-screen cover
// swallows every other tap. fun_on 2 once answered; check_var 1 Yes, 2 close.
class Confirm_click : public plat::Container {
public:
  int fun_on = 0;
  int check_var = 0;

  explicit Confirm_click(std::string text) {
    fun_on = 1;
    sp_game = add_child(std::make_shared<plat::Container>());
    sp_game->add_child(std::make_shared<plat::Shape>(0, 0, 640, 360, 0x000000, 0.1));
    check_open_yn = true;
    auto control = sp_game->add_child(std::make_shared<plat::Container>());
    auto board = control->add_child(std::make_shared<plat::Picture>(Other_pic::board_1_pic, true));
    const double bw = board->width(), bh = board->height();
    board->x = (640 - bw) / 2;
    board->y = (360 - bh) / 2;
    auto question = control->add_child(std::make_shared<plat::TextField>(Text::textfo20_whi, text));
    question->set_width(bw - 25);
    question->set_word_wrap(true);
    question->x = board->x + 15;
    question->y = board->y + 10;
    question->set_format(Text::textfo20_whi);
    auto ok = control->add_child(std::make_shared<plat::Container>());
    ok->name = "sp_ok";
    ok->mouse_children = false;
    ok->x = board->x;
    ok->y = board->y + bh - 40;
    ok->add_child(std::make_shared<plat::Shape>(5, 0, bw - 10, 30, 0xFFFFFF, 0.01));
    auto yes = ok->add_child(std::make_shared<plat::TextField>(Text::textfo20_whi, Lang::text_yes));
    yes->x = 15;
    yes->set_width(bw - 20);
    yes->set_format(Text::textfo20_whi);
    auto cancel = control->add_child(std::make_shared<plat::Container>());
    cancel->name = "sp_cancel";
    cancel->mouse_children = false;
    cancel->x = board->x + bw - 25;
    cancel->y = board->y - 15;
    cancel->add_child(std::make_shared<plat::Picture>(Other_pic::cancel_x_pic, true));
    ok->on_click([this](plat::Event&) { answer(1); });
    cancel->on_click([this](plat::Event&) { answer(2); });
  }

private:
  void answer(int v) {
    if (!check_open_yn) return;
    check_open_yn = false;
    check_var = v;
    Sud::play_sound(Sud::cancel_sound);
    sp_game->remove_children();
    remove_child(sp_game);
    sp_game.reset();
    fun_on = 2;
  }

  bool check_open_yn = false;
  std::shared_ptr<plat::Container> sp_game;
};
