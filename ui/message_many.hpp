// The tutorial strip shown above every screen: a numbered series of pages in a band along the bottom, each tap turning
// the page.
#pragma once
#include <memory>

#include "platform/container.hpp"
#include "platform/picture.hpp"
#include "platform/shape.hpp"
#include "platform/text_field.hpp"

// Like the notice stack, the strip only sets msg_on and the screen flow puts
// it up (1 -> 2) or takes it down (3 -> 0). The pages are the texts of
// Lang::text_new_arr[series]. Callers test and set the series' first-time
// flag in Saved_flags::new_event_arr before they ask for it.
class Message_many : public plat::Container {
public:
  Message_many();

  // The one tutorial strip of the run (Game_run::Msg_many), made on first use.
  static const std::shared_ptr<Message_many>& global();
  // Tests: a fresh strip in place of the run's one (the old one is taken off).
  static void reset_global();

  // Starts series 1 to 8 at its first page. A series still on the strip is
  // taken down first. A series without texts shows one empty page.
  void show_message(int series);
  // A tap anywhere on the strip: ok_sound, then the next page, or after the
  // last one the strip empties and msg_on becomes 3.
  void next_message();

  // The pages of a series (its list length less the placeholder), 0 for a
  // series that has no texts.
  static int page_count(int series);

  int msg_on = 0;              // 0 idle, 1 show requested, 2 shown, 3 emptied
  int count_i = 0;             // the page shown, from 1
  plat::ContainerRef sp_game;  // cover and current page of the series shown
  plat::ShapeRef cover_mc;
  plat::ContainerRef sp_control;  // the current page
  plat::ShapeRef msg_box_1_mc;    // white band
  plat::ShapeRef msg_box_2_mc;    // black band
  plat::ContainerRef sp_point_arrow;
  plat::ContainerRef sp_point_arrow_2;
  plat::PictureRef point_arrow_mc;
  plat::PictureRef point_arrow_2_mc;
  plat::PictureRef head_mc;
  plat::TextFieldRef board_text;
  int msg_num = 0;    // pages of the series
  int message_x = 0;  // the series

private:
  void build_page();

  bool listening_ = false;
};
