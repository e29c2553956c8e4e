// Children lists, the stage notifications of adding and removing, and the
// hit testing of a subtree, top-most child first.
#include "platform/container.hpp"

#include <algorithm>

namespace plat {

namespace {
// Tells the element first, then its subtree depth first, through dispatch.
void notify_subtree(const DisplayRef& obj, EventType type) {
  Event e;
  e.type = type;
  e.target = obj.get();
  obj->dispatch(e);
  if (obj->kind() == DisplayObject::Kind::container) {
    // Listeners may add or remove children while this runs, so the loop walks a copy. The copy
    // also keeps each child alive until its turn, and a child taken out meanwhile is still told.
    const std::vector<DisplayRef> copy = static_cast<Container*>(obj.get())->children();
    for (const auto& c : copy) notify_subtree(c, type);
  }
}
}  // namespace

Container::Container() : DisplayObject(Kind::container) {}

Container::~Container() {
  // A child can outlive its container through other references, so its plain parent pointer must
  // not be left dangling.
  for (auto& c : children_) c->parent_ = nullptr;
}

void Container::insert(const DisplayRef& child, int index) {
  if (!child || child.get() == this) return;
  // Refusing an ancestor keeps the tree free of cycles, which would make the walks up and down it
  // endless.
  if (child->kind() == Kind::container && static_cast<Container*>(child.get())->contains(this)) return;
  DisplayRef keep = child;
  if (child->parent_) child->parent_->remove_child(child.get());
  // Clamped only after the child has left its old parent, which may be this container: with three
  // children, moving the first to index 3 leaves two, so it goes in at 2.
  index = std::clamp(index, 0, num_children());
  children_.insert(children_.begin() + index, child);
  child->parent_ = this;
  Display_changes::note();
  if (on_stage()) notify_subtree(child, EventType::added_to_stage);
}

DisplayRef Container::remove_child_at(int index) {
  if (index < 0 || index >= num_children()) return nullptr;
  DisplayRef child = children_[index];
  if (on_stage()) {
    // Sent while the child is still attached, so its listeners can still reach its parent.
    notify_subtree(child, EventType::removed_from_stage);
    // A listener may have moved it meanwhile.
    index = get_child_index(child.get());
    if (index < 0) return child;
  }
  children_.erase(children_.begin() + index);
  child->parent_ = nullptr;
  Display_changes::note();
  keep_until_dispatch_ends(child);
  return child;
}

DisplayRef Container::remove_child(const DisplayObject* child) { return remove_child_at(get_child_index(child)); }

// Runs until the list is empty, so a child that a listener adds meanwhile is taken out too.
void Container::remove_children() {
  while (!children_.empty()) remove_child_at(num_children() - 1);
}

DisplayRef Container::child_at(int index) const {
  if (index < 0 || index >= num_children()) return nullptr;
  return children_[index];
}

int Container::get_child_index(const DisplayObject* child) const {
  for (int i = 0; i < num_children(); ++i)
    if (children_[i].get() == child) return i;
  return -1;
}

void Container::set_child_index(const DisplayObject* child, int index) {
  const int from = get_child_index(child);
  if (from < 0) return;
  DisplayRef c = children_[from];
  children_.erase(children_.begin() + from);
  // The index counts places in the list without the child: of four children, moving one to 9 gives
  // 3, the top.
  index = std::clamp(index, 0, num_children());
  children_.insert(children_.begin() + index, c);
  if (index != from) Display_changes::note();
}

DisplayRef Container::child_by_name(std::string_view n) const {
  for (const auto& c : children_)
    if (c->name == n) return c;
  return nullptr;
}

bool Container::contains(const DisplayObject* obj) const {
  for (const DisplayObject* o = obj; o; o = o->parent())
    if (o == this) return true;
  return false;
}

Rect Container::content_bounds() const {
  Rect r;
  bool any = false;
  for (const auto& c : children_) {
    if (c->is_mask()) continue;
    const Rect b = c->bounds();
    // Skips a box only when both sides are empty, so a flat line still counts.
    if (b.w <= 0 && b.h <= 0) continue;
    if (!any) {
      r = b;
      any = true;
    } else {
      const double l = std::min(r.x, b.x), t = std::min(r.y, b.y);
      r = Rect{l, t, std::max(r.right(), b.right()) - l, std::max(r.bottom(), b.bottom()) - t};
    }
  }
  return r;
}

// A container has no area of its own: a point that hits no child misses it. With mouse_children
// off, the children only lend their shape and the container itself is the target.
DisplayObject* Container::hit(Point parent_pt, Point global_pt, bool geometry_only) {
  if (!visible || is_mask()) return nullptr;
  if (!geometry_only && !mouse_enabled && !mouse_children) return nullptr;
  // A zero scale has no inverse to map the point with.
  if (scale_x == 0 || scale_y == 0) return nullptr;
  if (!mask_admits(global_pt)) return nullptr;
  const Point lp = local_transform().invert(parent_pt);
  const bool take_children_hits = geometry_only || !mouse_children;
  // Hit testing calls no listener, so the list cannot change under the loop.
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    DisplayObject* t = (*it)->hit(lp, global_pt, take_children_hits);
    if (!t) continue;
    if (geometry_only) return this;
    if (!mouse_children) return mouse_enabled ? this : nullptr;
    return t;
  }
  return nullptr;
}

}  // namespace plat
