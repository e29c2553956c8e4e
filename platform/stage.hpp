// The root of the display tree: turns pointer, key and lifecycle input into
// events, runs the frame handlers, and drags elements.
//
// Pointer rules. The target of a press, release or move is found top-most
// first: the last child is tried before the ones below it, a hidden element
// (and all in it) is skipped, as is an element used as a mask and any part
// outside an element's mask. An element with mouse_enabled false is not a
// target, but its children still are, unless mouse_children is false as
// well, in which case the whole subtree lets the pointer through to what
// lies below. A container with mouse_children false takes every hit on its
// children itself. A point that hits nothing targets the stage.
// The event then bubbles: the target's listeners run, then its parent's, up
// to the stage's own listeners (stage-wide listeners, e.g. for drags), unless
// one calls stop_propagation. A click is sent when the release targets the
// very element that the press targeted.
// Key and lifecycle events (key_down, activate, deactivate) go only to the
// stage's listeners.
#pragma once
#include <memory>
#include <optional>

#include "platform/build.hpp"
#include "platform/container.hpp"

namespace plat {

class Stage : public Container {
public:
  explicit Stage(int width = Build::s_width, int height = Build::s_height);

  int stage_width() const { return width_; }
  int stage_height() const { return height_; }

  // Pointer input, in stage pixels.
  void pointer_down(double x, double y);
  void pointer_up(double x, double y);
  void pointer_move(double x, double y);
  Point pointer() const { return pointer_; }
  // The element that a press at (x, y) would target; the stage itself when
  // nothing is hit.
  DisplayObject* hit_test(double x, double y);

  // Delivers a key press to the stage's listeners; true when one of them
  // called prevent_default.
  bool key_down(Key key, int key_code = 0);
  // Lifecycle: sent only on a change (two deactivations send one event).
  void activate();
  void deactivate();
  bool active() const { return active_; }

  // One frame's handlers, for every element on this stage.
  void tick_frame();

  // Moves obj with the pointer until stop_drag, keeping the offset between
  // them (or its origin under the pointer with lock_center), its position
  // held within bounds (in its parent's pixels; zero width or height locks
  // that axis).
  void start_drag(const DisplayRef& obj, std::optional<Rect> bounds = std::nullopt, bool lock_center = false);
  void stop_drag();
  DisplayObject* dragged() const { return drag_.lock().get(); }

private:
  void deliver(EventType type, DisplayObject* target, double x, double y);
  void drag_to(double x, double y);

  int width_, height_;
  Point pointer_;
  std::weak_ptr<DisplayObject> pressed_;
  bool active_ = true;
  std::weak_ptr<DisplayObject> drag_;
  std::optional<Rect> drag_bounds_;
  Point drag_offset_;
};

using StageRef = std::shared_ptr<Stage>;

}  // namespace plat
