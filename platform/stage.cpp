// Pointer dispatch with bubbling, clicks, key and lifecycle events, frame
// handlers and dragging.
#include "platform/stage.hpp"

#include <algorithm>
#include <vector>

namespace plat {

Stage::Stage(int width, int height) : width_(width), height_(height) {
  is_stage_ = true;
  name = "stage";
}

// Children are tried from last to first, since later ones lie on top, and the first hit ends the
// search. Never returns null.
DisplayObject* Stage::hit_test(double x, double y) {
  const Point p{x, y};
  DisplayObject* t = nullptr;
  const auto& kids = children();
  for (auto it = kids.rbegin(); it != kids.rend() && !t; ++it) t = (*it)->hit(p, p, false);
  return t ? t : this;
}

void Stage::deliver(EventType type, DisplayObject* target, double x, double y) {
  // The path is fixed before the first listener runs: taking elements out
  // of the tree during delivery does not change who hears this event.
  std::vector<DisplayRef> path;
  // The path holds shared references, so an element that a listener removes stays alive until
  // delivery ends.
  for (DisplayObject* o = target; o; o = o->parent()) {
    if (auto s = o->weak_from_this().lock()) path.push_back(std::move(s));
  }
  DispatchScope scope;
  Event e;
  e.type = type;
  e.target = target;
  e.stage_x = x;
  e.stage_y = y;
  for (const auto& o : path) {
    o->dispatch(e);
    if (e.propagation_stopped) break;
  }
}

void Stage::pointer_down(double x, double y) {
  pointer_ = Point{x, y};
  DisplayObject* t = hit_test(x, y);
  // Held weakly: an element destroyed before the release simply yields no click.
  pressed_ = t->weak_from_this();
  deliver(EventType::mouse_down, t, x, y);
}

void Stage::pointer_up(double x, double y) {
  pointer_ = Point{x, y};
  DisplayObject* t = hit_test(x, y);
  // A mouse_up listener may drop the last reference to t, which is still compared and used
  // afterwards.
  auto keep = t->weak_from_this().lock();
  deliver(EventType::mouse_up, t, x, y);
  auto pressed = pressed_.lock();
  pressed_.reset();
  // Pressing one button and releasing over another sends no click to either. An element taken off
  // the stage by its mouse_up listener gets none.
  if (pressed && pressed.get() == t && (t == this || t->on_stage())) deliver(EventType::click, t, x, y);
}

void Stage::pointer_move(double x, double y) {
  pointer_ = Point{x, y};
  // The drag goes first, so the hit test sees the dragged element at its new place.
  drag_to(x, y);
  deliver(EventType::mouse_move, hit_test(x, y), x, y);
}

bool Stage::key_down(Key key, int key_code) {
  DispatchScope scope;
  Event e;
  e.type = EventType::key_down;
  e.target = this;
  e.key = key;
  e.key_code = key_code;
  e.stage_x = pointer_.x;
  e.stage_y = pointer_.y;
  // Dispatched on the stage directly, with no path and no bubbling.
  dispatch(e);
  return e.default_prevented;
}

void Stage::activate() {
  if (active_) return;
  // Set before the dispatch, so listeners see the new state and a nested call returns at once.
  active_ = true;
  Event e;
  e.type = EventType::activate;
  e.target = this;
  DispatchScope scope;
  dispatch(e);
}

void Stage::deactivate() {
  if (!active_) return;
  active_ = false;
  Event e;
  e.type = EventType::deactivate;
  e.target = this;
  DispatchScope scope;
  dispatch(e);
}

void Stage::tick_frame() { run_frame_handlers(this); }

// Replaces any drag under way; a null obj just ends it.
void Stage::start_drag(const DisplayRef& obj, std::optional<Rect> bounds, bool lock_center) {
  drag_ = obj;
  drag_bounds_ = bounds;
  drag_offset_ = Point{};
  if (!obj) return;
  if (!lock_center) {
    const Transform pt = obj->parent() ? obj->parent()->global_transform() : Transform{};
    const Point p = pt.invert(pointer_);
    // Measured in the parent's pixels. With the element at x 30 and the pointer at 50 the offset
    // is -20, so a move to 60 puts it at 40.
    drag_offset_ = Point{obj->x - p.x, obj->y - p.y};
  }
}

void Stage::stop_drag() { drag_.reset(); }

void Stage::drag_to(double x, double y) {
  auto obj = drag_.lock();
  if (!obj) return;
  // Read afresh on each move, because the parent may itself have moved or been scaled since the
  // drag began.
  const Transform pt = obj->parent() ? obj->parent()->global_transform() : Transform{};
  const Point p = pt.invert(Point{x, y});
  double nx = p.x + drag_offset_.x, ny = p.y + drag_offset_.y;
  if (drag_bounds_) {
    const Rect& b = *drag_bounds_;
    // Ordering the two edges keeps the clamp valid for bounds of negative size: x 100 with width
    // -40 allows 60 to 100.
    nx = std::clamp(nx, std::min(b.x, b.right()), std::max(b.x, b.right()));
    ny = std::clamp(ny, std::min(b.y, b.bottom()), std::max(b.y, b.bottom()));
  }
  obj->x = nx;
  obj->y = ny;
}

}  // namespace plat
