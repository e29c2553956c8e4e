// A vertical scroll bar bound to a text field beside it: dragging the thumb scrolls the text, scrolling the text moves
// the thumb.
#pragma once
#include <memory>
#include <string>

#include "platform/container.hpp"
#include "platform/picture.hpp"
#include "platform/text_field.hpp"

// Built from four pictures inside sp_control, which stands 10 pixels right
// of and 10 pixels above the point where the bar is placed: the up arrow at
// (0, 0), the track at (0, U), the thumb at (0, U) and the down arrow at
// (0, U + T), U the up arrow's height, T the track's. The thumb travels
// between topY (U) and bottomY (T - 10). The arrows are pictures only.
//
// Use: add the bar to the container that holds the text field, then set
// scrollTargetName to the field's name. Taken off the display, it stops
// listening to the stage (a drag under way ends there).
class MyTextScroll : public plat::Container {
public:
  MyTextScroll();
  ~MyTextScroll() override;

  // Binds the bar to the text field of that name among the children of the
  // bar's parent; a name no sibling bears leaves the bar unbound.
  void scrollTargetName(const std::string& target_name);

  // The thumb's travel, in sp_control's pixels, lower end first (topY and
  // bottomY in order, whichever is larger).
  double travel_low() const;
  double travel_high() const;
  bool dragging() const { return dragging_; }

  plat::ContainerRef sp_control;
  plat::ContainerRef sp_scroll_bg;
  plat::PictureRef scroll_bg_mc;
  plat::ContainerRef sp_scroll_bar;  // the thumb; what is dragged
  plat::PictureRef scroll_bar_mc;
  plat::ContainerRef sp_scroll_up;
  plat::PictureRef scroll_up_mc;
  plat::ContainerRef sp_scroll_down;
  plat::PictureRef scroll_down_mc;
  std::string _scrollTargetName;
  plat::TextFieldRef _txt;
  double topY = 0;
  double bottomY = 0;

private:
  void start_scroll();
  void drag_move();
  void stop_scroll();
  void follow_text();
  void drop_stage_listeners();
  void unbind();
  // The thumb's travel for one line of scrolling; 0 when there is none.
  double step() const;

  bool dragging_ = false;
  std::weak_ptr<plat::DisplayObject> drag_stage_;
  plat::ListenerId up_id_ = 0;
  plat::ListenerId move_id_ = 0;
  plat::ListenerId scroll_id_ = 0;
};
