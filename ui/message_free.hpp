// The notice stack shown above every screen: each notice is one more panel with a scrollable text and a close button.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/container.hpp"
#include "platform/picture.hpp"
#include "platform/shape.hpp"
#include "platform/text_field.hpp"
#include "ui/my_text_scroll.hpp"

// The box never puts itself on the display: it sets msg_on and the screen
// flow, polling it each frame, adds it above every screen (1 -> 2) or takes
// it down (3 -> 0). Panels close one at a time, the newest first; each
// panel's faint cover keeps taps from everything beneath it.
class Message_free : public plat::Container {
public:
  Message_free();

  // The one notice stack of the run (Game_run::Msg_free), made on first use.
  static const std::shared_ptr<Message_free>& global();
  // Tests: a fresh stack in place of the run's one (the old one is taken off).
  static void reset_global();

  // Pushes one panel with text on top of the open ones. A new stack (state
  // 0 or 3) asks to be shown and plays system_sound at its first panel.
  void show_message(const std::string& text);
  // Closes the top panel (its close button does this): ok_sound, the panel
  // goes; after the last one msg_on becomes 3.
  void dis_message();

  int msg_on = 0;   // 0 idle, 1 show requested, 2 shown, 3 emptied
  int msg_num = 0;  // open panels; also the index of the top one
  // Parallel lists, 1-based, one entry per open panel; entries above
  // msg_num are left by closed panels and reused by the next one.
  std::vector<plat::ContainerRef> sp_message_arr{nullptr};
  std::vector<plat::ShapeRef> cover_mc_arr{nullptr};
  std::vector<plat::PictureRef> board_mc_arr{nullptr};
  std::vector<std::string> message_content_arr{std::string()};
  std::vector<plat::TextFieldRef> message_text_arr{nullptr};
  std::vector<std::shared_ptr<MyTextScroll>> text_scroll_arr{nullptr};
  std::vector<plat::ContainerRef> sp_ok_arr{nullptr};
  std::vector<plat::PictureRef> btn_ok_mc_arr{nullptr};

private:
  template <class T>
  static void put(std::vector<T>& v, int i, T value);
};
