// The title screen: background, title and START in the current language,
// the version, and the language button that opens the chooser.
#pragma once
#include <memory>
#include <string>

#include "platform/container.hpp"
#include "platform/picture.hpp"
#include "platform/text_field.hpp"
#include "records/run_state.hpp"

class Lang_click;

// Made by the start-up once every picture is in and the volumes are set;
// stage_start starts the title music and draws the screen. START takes the
// screen down and sets fun_on 2 (the music goes on); the start-up then hands
// over to the screen flow. Elements: "open_bg", "title", "btn_start",
// "version_text", "btn_set_lang" with "lang_name" on it.
class Open : public plat::Container {
public:
  Open();
  ~Open() override;

  // Run state: 1 shown, 2 finished.
  int fun_on = Run::idle;

  void stage_start();
  // Builds the control layer for the current which_lang.
  void show_board();
  // Takes the control layer down; the background stays.
  void clear_screen();

  // "1.01.38": the major number, then minor and patch with two digits.
  static std::string version_text(int major, int minor, int patch);

  std::shared_ptr<Lang_click> Loading_lang_click;
  std::shared_ptr<plat::Container> sp_game;     // the screen layer
  std::shared_ptr<plat::Container> sp_control;  // title, START, version, language button

private:
  void lang_click();
  void start_click();
  void lang_click_active();

  bool check_open_yn = false;
  plat::ListenerId chooser_poll_id_ = 0;
};
