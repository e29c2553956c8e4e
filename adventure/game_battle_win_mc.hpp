// The victory overlay: the victory title over the nearly clear cover, the treasure found, and the back button after a
// while.
#pragma once
#include "platform/container.hpp"
#include "platform/picture.hpp"
#include "platform/shape.hpp"
#include "platform/text_field.hpp"
#include "records/run_state.hpp"

// The battle times the wait before the back button (show_back); a tap on
// the button takes the content down and sets fun_on 2.
class Game_battle_win_mc : public plat::Container {
public:
  explicit Game_battle_win_mc(int treasure_type);
  ~Game_battle_win_mc() override;
  // The treasure line and picture (when one was found) and the back button.
  void show_back();
  void close();

  int fun_on = Run::running;
  int treasure_type;
  plat::ContainerRef sp_game;
  plat::ShapeRef cover_mc;
  plat::ContainerRef sp_control;
  plat::PictureRef ending_mc;
  plat::TextFieldRef get_treasure_text;
  plat::PictureRef treasure_mc;
  plat::ContainerRef sp_btn_back;
};
