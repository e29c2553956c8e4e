// The language chooser of the title screen: three rows, the current one ticked.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/container.hpp"
#include "platform/picture.hpp"
#include "platform/shape.hpp"
#include "platform/text_field.hpp"
#include "records/run_state.hpp"

// Open as soon as it exists. A tap on a row ("lang_1" to "lang_3") asks
// Main for that language and, once its texts are in and the catalogue names
// rebuilt, redraws the box in it; taps on rows are ignored meanwhile. The
// close button ("cancel_x") ends the box (fun_on 2) at any time: the wait
// for the language belongs to Main and goes on without the box.
class Lang_click : public plat::Container {
public:
  Lang_click();
  ~Lang_click() override;

  // Run state: 1 open, 2 closed.
  int fun_on = Run::idle;

  void show_board();
  void clear_screen();

  // Rows [1..3]: the tappable containers, their squares and their names.
  std::vector<std::shared_ptr<plat::Container>> lang_btn_arr;
  std::vector<plat::PictureRef> lang_square_arr;
  std::vector<plat::TextFieldRef> lang_text_arr;

  std::shared_ptr<plat::Container> sp_game;   // cover and board layer
  std::shared_ptr<plat::Shape> cover_mc;      // swallows taps
  std::shared_ptr<plat::Container> sp_board;  // board, heading, rows, close

  // True while a chosen language is loading (row taps are ignored).
  bool loading() const { return !check_open_yn; }

private:
  void choose(const std::string& row_name);
  void wait_lang();
  void close();

  bool check_open_yn = false;
  plat::ListenerId wait_id_ = 0;
};
