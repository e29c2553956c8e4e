// The display element base: listeners, frame handlers, masks, bounds and
// the keep-alive of elements removed during a dispatch.
#include "platform/display_object.hpp"

#include <algorithm>

#include "platform/container.hpp"
#include "platform/stage.hpp"

namespace plat {

// Listener records, masks, bounds and hit tests shared by display elements. An element lists its
// records, and a frame handler's record also goes into a global registry. Taking a listener off or
// destroying its element clears the record's active flag, which both dispatch loops test before
// each call, so their copies skip it. Nested dispatches share one depth counter; elements handed
// to keep_until_dispatch_ends are released when it returns to zero.
struct DisplayObject::Listener {
  ListenerId id = 0;
  EventType type = EventType::click;
  bool frame = false;
  Handler fn;
  FrameHandler frame_fn;
  // Not owning: may be followed only while active is true, since the destructor clears the flag
  // before the element goes.
  DisplayObject* owner = nullptr;
  bool active = true;
};

namespace {
std::uint64_t g_made = 0;
ListenerId g_next_listener = 1;
int g_dispatch_depth = 0;
std::vector<DisplayRef> g_kept;
// Frame handlers of every element, in registration order; inactive entries
// are dropped lazily.
std::vector<std::shared_ptr<void>>& frame_registry() {
  // Entries are held as void because Listener is a private type of DisplayObject, which a free
  // function cannot name.
  static std::vector<std::shared_ptr<void>> r;
  return r;
}
}  // namespace

DisplayObject::DisplayObject(Kind kind) : kind_(kind), life_(std::make_shared<int>(0)) {
  name = "instance" + std::to_string(++g_made);
}

DisplayObject::~DisplayObject() {
  for (auto& l : listeners_) l->active = false;
  // mask_ still owns its element here, as members are destroyed after this body, so the count can
  // be lowered.
  if (mask_) --mask_->mask_users_;
}

std::uint64_t DisplayObject::made_count() { return g_made; }

const char* DisplayObject::type_name() const {
  switch (kind_) {
    case Kind::container:
      return "Container";
    case Kind::picture:
      return "Picture";
    case Kind::shape:
      return "Shape";
    case Kind::text:
      return "TextField";
  }
  return "DisplayObject";
}

Stage* DisplayObject::stage() const {
  const DisplayObject* o = this;
  while (o->parent_) o = o->parent_;
  // A root that is no container cannot be a stage; this test also makes the cast below valid.
  if (o->kind_ != Kind::container) return nullptr;
  auto* c = static_cast<const Container*>(o);
  return c->is_stage_ ? static_cast<Stage*>(const_cast<Container*>(c)) : nullptr;
}

bool DisplayObject::shown() const {
  for (const DisplayObject* o = this; o; o = o->parent_)
    if (!o->visible) return false;
  return on_stage();
}

Transform DisplayObject::global_transform() const {
  Transform t = local_transform();
  for (const DisplayObject* p = parent_; p; p = p->parent_) t = p->local_transform().then(t);
  return t;
}

std::optional<Rect> DisplayObject::mask_global_rect() const {
  if (mask_rect_) return global_transform().apply(*mask_rect_);
  if (!mask_) return std::nullopt;
  if (mask_->parent_) return mask_->global_bounds();
  const Transform parent_t = parent_ ? parent_->global_transform() : Transform{};
  // A mask without a parent has bounds in its own outer space, which is read as this element's
  // parent space.
  return parent_t.apply(mask_->bounds());
}

bool DisplayObject::mask_admits(Point g) const {
  const auto m = mask_global_rect();
  return !m || m->contains(g.x, g.y);
}

Rect DisplayObject::bounds() const {
  Rect r = local_transform().apply(content_bounds());
  if (mask_rect_ || mask_) {
    // The mask's area comes in stage pixels, so it goes back through the parent's transform before
    // it can cut r.
    const Transform parent_t = parent_ ? parent_->global_transform() : Transform{};
    if (auto m = mask_global_rect()) r = r.intersect(parent_t.invert(*m));
  }
  return r;
}

Rect DisplayObject::global_bounds() const {
  const Transform parent_t = parent_ ? parent_->global_transform() : Transform{};
  return parent_t.apply(bounds());
}

void DisplayObject::set_width(double w) {
  // Measured before the mask: content 50 wide set to 100 gives scale_x 2, though width() may
  // report less when a mask cuts it.
  const double cw = content_bounds().w;
  if (cw > 0) scale_x = w / cw;
}

void DisplayObject::set_height(double h) {
  const double ch = content_bounds().h;
  if (ch > 0) scale_y = h / ch;
}

void DisplayObject::set_mask(std::shared_ptr<DisplayObject> m) {
  // An element that masked itself would own itself and never be freed; the call leaves the present
  // mask in force.
  if (m.get() == this) return;
  // Each mask_ held counts once in mask_users_, so the old one is released before the new one is
  // counted; setting the same mask again leaves its count unchanged.
  if (mask_) --mask_->mask_users_;
  mask_ = std::move(m);
  mask_rect_.reset();
  if (mask_) ++mask_->mask_users_;
  Display_changes::note();
}

void DisplayObject::set_mask_rect(Rect r) {
  if (mask_) --mask_->mask_users_;
  mask_.reset();
  mask_rect_ = r;
  Display_changes::note();
}

void DisplayObject::clear_mask() {
  if (mask_) --mask_->mask_users_;
  mask_.reset();
  mask_rect_.reset();
  Display_changes::note();
}

ListenerId DisplayObject::on(EventType type, Handler fn) {
  auto l = std::make_shared<Listener>();
  l->id = g_next_listener++;
  l->type = type;
  l->fn = std::move(fn);
  l->owner = this;
  listeners_.push_back(l);
  return l->id;
}

ListenerId DisplayObject::on_frame(FrameHandler fn) {
  auto l = std::make_shared<Listener>();
  l->id = g_next_listener++;
  l->frame = true;
  l->frame_fn = std::move(fn);
  l->owner = this;
  listeners_.push_back(l);
  // The registry's reference keeps the record readable after the element is gone, until the next
  // frame run drops it.
  frame_registry().push_back(l);
  return l->id;
}

void DisplayObject::off(ListenerId id) {
  for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
    if ((*it)->id == id) {
      (*it)->active = false;
      listeners_.erase(it);
      return;
    }
}

void DisplayObject::off_all(EventType type) {
  std::erase_if(listeners_, [&](const std::shared_ptr<Listener>& l) {
    // Frame records carry the default type, click, so without the frame test off_all(click) would
    // remove them too.
    if (l->frame || l->type != type) return false;
    l->active = false;
    return true;
  });
}

void DisplayObject::off_all_frames() {
  std::erase_if(listeners_, [&](const std::shared_ptr<Listener>& l) {
    if (!l->frame) return false;
    l->active = false;
    return true;
  });
}

void DisplayObject::off_all() {
  for (auto& l : listeners_) l->active = false;
  listeners_.clear();
}

bool DisplayObject::has_listeners(EventType type) const {
  return std::any_of(listeners_.begin(), listeners_.end(), [&](const auto& l) { return !l->frame && l->type == type; });
}

bool DisplayObject::has_frame_handlers() const {
  return std::any_of(listeners_.begin(), listeners_.end(), [](const auto& l) { return l->frame; });
}

void DisplayObject::dispatch(Event& e) {
  if (listeners_.empty()) return;
  // Listeners added by a handler wait for the next event, as they are not in this copy.
  const std::vector<std::shared_ptr<Listener>> copy = listeners_;
  DispatchScope scope;
  // Null, rather than an exception, when no shared_ptr owns the element.
  auto keep = weak_from_this().lock();
  for (const auto& l : copy) {
    if (!l->active || l->frame || l->type != e.type) continue;
    e.current_target = this;
    // Worked out anew for each listener, since an earlier one may have moved the element.
    const Point lp = global_to_local(Point{e.stage_x, e.stage_y});
    e.local_x = lp.x;
    e.local_y = lp.y;
    l->fn(e);
  }
}

void DisplayObject::run_frame_handlers(const Stage* stage) {
  auto& reg = frame_registry();
  std::erase_if(reg, [](const std::shared_ptr<void>& p) { return !static_cast<Listener*>(p.get())->active; });
  const std::vector<std::shared_ptr<void>> copy = reg;
  DispatchScope scope;
  for (const auto& p : copy) {
    auto* l = static_cast<Listener*>(p.get());
    // The active test must come first because it guards owner. The stage is looked up at call
    // time, so an element taken down by an earlier handler is skipped in the same pass.
    if (!l->active || l->owner->stage() != stage) continue;
    auto keep = l->owner->weak_from_this().lock();
    l->frame_fn();
  }
}

std::size_t DisplayObject::frame_handler_count() {
  const auto& reg = frame_registry();
  // Inactive records linger until the next frame run, so the registry's size would count too many.
  return static_cast<std::size_t>(std::count_if(
      reg.begin(), reg.end(), [](const std::shared_ptr<void>& p) { return static_cast<Listener*>(p.get())->active; }));
}

DisplayObject::DispatchScope::DispatchScope() { ++g_dispatch_depth; }

DisplayObject::DispatchScope::~DispatchScope() {
  if (--g_dispatch_depth == 0 && !g_kept.empty()) {
    // Releasing may run destructors that dispatch again; take the list first.
    std::vector<DisplayRef> release;
    // With g_kept already empty, a dispatch started by a destructor here fills and releases a
    // fresh list of its own.
    release.swap(g_kept);
  }
}

void DisplayObject::keep_until_dispatch_ends(std::shared_ptr<DisplayObject> obj) {
  // Outside a dispatch this does nothing, and the element lives only as long as its other owners
  // hold it.
  if (g_dispatch_depth > 0 && obj) g_kept.push_back(std::move(obj));
}

bool DisplayObject::hit_self(Point local) const { return content_bounds().contains(local.x, local.y); }

DisplayObject* DisplayObject::hit(Point parent_pt, Point global_pt, bool geometry_only) {
  // geometry_only lifts the mouse_enabled test below, but hidden elements, masks and points
  // outside the mask are still refused.
  if (!visible || is_mask()) return nullptr;
  if (!geometry_only && !mouse_enabled) return nullptr;
  if (!mask_admits(global_pt)) return nullptr;
  const Point lp = local_transform().invert(parent_pt);
  if (scale_x == 0 || scale_y == 0) return nullptr;
  return hit_self(lp) ? this : nullptr;
}

}  // namespace plat
