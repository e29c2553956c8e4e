// The base of every element of the display tree: position, scale, alpha,
// visibility, name, glow, mask, bounds, listeners and frame handlers.
//
// Elements are owned by std::shared_ptr (make them with std::make_shared);
// a container holds its children. Game code listens with on_click /
// on_mouse_down / on_mouse_up / on_mouse_move / on(type, ...) and ticks
// with on_frame; a frame handler runs only while its element is on the
// stage. Taking elements (or whole screens) down inside a handler is safe:
// listeners are called from copies of their lists, an element removed
// during a dispatch is kept alive until the dispatch ends, and a destroyed
// element's handlers never run again.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/event.hpp"
#include "platform/geometry.hpp"
#include "platform/glow_filter.hpp"

namespace plat {

class Container;
class Stage;

// The count of changes to what the display tree draws: the position, scale,
// alpha and visibility of any element, a picture's bitmap and smoothing, a
// text, a shape's primitives, a glow, a mask, children added, removed or
// moved, and a transition's cover. The frame loop draws only when it moved
// since the last drawing, so every change to a drawn value goes through
// note() (Drawn below does it for the plain fields).
class Display_changes {
public:
  static std::uint64_t count() { return count_; }
  static void note() { ++count_; }

private:
  static inline std::uint64_t count_ = 0;
};

// A drawn value of an element, used like a plain T (read, assigned, +=, ++),
// that notes a change whenever an assignment gives it another value.
template <class T>
class Drawn {
public:
  Drawn(T v = T{}) : v_(v) {}  // NOLINT: implicit, to stand where a T did
  Drawn(const Drawn&) = default;
  Drawn& operator=(const Drawn& o) { return *this = o.v_; }
  Drawn& operator=(T v) {
    if (!(v == v_)) {
      v_ = v;
      Display_changes::note();
    }
    return *this;
  }
  operator T() const { return v_; }  // NOLINT: implicit, read as the T itself
  T get() const { return v_; }
  Drawn& operator+=(T d) { return *this = v_ + d; }
  Drawn& operator-=(T d) { return *this = v_ - d; }
  Drawn& operator*=(T d) { return *this = v_ * d; }
  Drawn& operator/=(T d) { return *this = v_ / d; }
  Drawn& operator++() { return *this = v_ + 1; }
  Drawn& operator--() { return *this = v_ - 1; }
  T operator++(int) {
    const T was = v_;
    *this = v_ + 1;
    return was;
  }
  T operator--(int) {
    const T was = v_;
    *this = v_ - 1;
    return was;
  }

private:
  T v_;
};

// A cover of cols x rows blocks over an element's bounds, of which only the
// blocks marked shown are drawn (the pixel dissolve). Set by Transition.
struct BlockCover {
  int cols = 10;
  int rows = 10;
  std::vector<std::uint8_t> shown;  // cols * rows, row-major; 1 drawn, 0 gone
};

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
public:
  enum class Kind { container, picture, shape, text };

  explicit DisplayObject(Kind kind);
  virtual ~DisplayObject();
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;

  Kind kind() const { return kind_; }
  // "Container", "Picture", "Shape", "TextField" (also the tree dump's type).
  const char* type_name() const;

  // The script's handle. Every element starts as "instance<N>", N counting
  // elements made since start-up, so two runs name them alike.
  std::string name;
  // Drawn values: each change is counted (Display_changes).
  Drawn<double> x = 0, y = 0;
  Drawn<double> scale_x = 1, scale_y = 1;
  Drawn<double> alpha = 1;  // 0..1, multiplies down the tree
  Drawn<bool> visible = true;
  // Whether the element itself can be the target of a pointer event, and
  // whether its children can (a container with mouse_children false takes
  // the hits of its children itself). See Stage for the rules.
  bool mouse_enabled = true;
  bool mouse_children = true;
  // Set by the pixel dissolve, which counts its changes; null draws the
  // element whole.
  std::shared_ptr<BlockCover> block_cover;

  Container* parent() const { return parent_; }
  // The stage when the element is in the stage's tree, else null.
  Stage* stage() const;
  bool on_stage() const { return stage() != nullptr; }
  // On the stage, and it and all its ancestors visible.
  bool shown() const;

  // Coordinates: local (the element's own pixels) and global (stage pixels).
  Transform global_transform() const;
  Point local_to_global(Point p) const { return global_transform().apply(p); }
  Point global_to_local(Point p) const { return global_transform().invert(p); }

  // What the element draws, in its own pixels, before masks (no children
  // offsets applied: a container unites its children's bounds).
  virtual Rect content_bounds() const = 0;
  // Bounds in the parent's pixels: content scaled, moved, and cut by the mask.
  Rect bounds() const;
  Rect global_bounds() const;
  double width() const { return bounds().w; }
  double height() const { return bounds().h; }
  // Sets the size in the parent's pixels by scaling (a text field resizes its
  // box instead). An element with no content keeps its scale.
  virtual void set_width(double w);
  virtual void set_height(double h);

  // Glow drawn around the element (on a container: around each element in it).
  void set_glow(std::optional<GlowFilter> g) {
    glow_ = g;
    ++glow_version_;
    Display_changes::note();
  }
  const std::optional<GlowFilter>& glow() const { return glow_; }
  std::uint64_t glow_version() const { return glow_version_; }

  // Mask: only the part of the element inside the mask's bounds is drawn and
  // hit. The mask element is normally in the tree too (as the bars do); it is
  // not drawn itself while it masks something. A mask element with no parent
  // is taken as lying in this element's parent. set_mask_rect masks by a
  // rectangle in this element's own pixels.
  void set_mask(std::shared_ptr<DisplayObject> mask);
  void set_mask_rect(Rect r);
  void clear_mask();
  const std::shared_ptr<DisplayObject>& mask() const { return mask_; }
  // The mask's area in stage pixels, when there is a mask.
  std::optional<Rect> mask_global_rect() const;
  bool is_mask() const { return mask_users_ > 0; }

  // Listeners. Each returns an id for off(). Pointer events bubble from the
  // target up to the stage; see Stage.
  ListenerId on(EventType type, Handler fn);
  ListenerId on_click(Handler fn) { return on(EventType::click, std::move(fn)); }
  ListenerId on_mouse_down(Handler fn) { return on(EventType::mouse_down, std::move(fn)); }
  ListenerId on_mouse_up(Handler fn) { return on(EventType::mouse_up, std::move(fn)); }
  ListenerId on_mouse_move(Handler fn) { return on(EventType::mouse_move, std::move(fn)); }
  // A handler called once per frame while the element is on the stage.
  ListenerId on_frame(FrameHandler fn);
  void off(ListenerId id);
  void off_all(EventType type);
  void off_all_frames();
  // Every listener and frame handler of this element (teardown).
  void off_all();
  bool has_listeners(EventType type) const;
  bool has_frame_handlers() const;
  // Calls this element's listeners for e.type (no bubbling), with
  // e.current_target and the local pointer set to this element.
  void dispatch(Event& e);

  // Expires when the element is destroyed: give it to Timers as an owner.
  std::weak_ptr<const void> life() const { return life_; }

  // Pointer hit in the subtree: the element that receives a press at
  // global_pt, or null when the subtree lets it through. parent_pt is the
  // point in the parent's pixels. With geometry_only every drawn part counts
  // (a container with mouse_children false asks its children so).
  virtual DisplayObject* hit(Point parent_pt, Point global_pt, bool geometry_only);

  // Runs the frame handlers of the elements on this stage, in the order they
  // were registered.
  static void run_frame_handlers(const Stage* stage);
  // Frame handlers in force, of every element on or off a stage: each
  // on_frame until it is taken off with off, off_all_frames, off_all or its
  // element's destruction.
  static std::size_t frame_handler_count();

  // Brackets a dispatch: elements taken out of the tree inside it are kept
  // alive until the outermost scope ends.
  class DispatchScope {
  public:
    DispatchScope();
    ~DispatchScope();
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;
  };
  static void keep_until_dispatch_ends(std::shared_ptr<DisplayObject> obj);

  // Number of elements made since start-up (names the next one).
  static std::uint64_t made_count();

protected:
  // Whether a point in the element's own pixels falls on what it draws.
  virtual bool hit_self(Point local) const;
  Transform local_transform() const { return Transform{scale_x, scale_y, x, y}; }
  bool mask_admits(Point global_pt) const;

private:
  friend class Container;
  struct Listener;
  Kind kind_;
  Container* parent_ = nullptr;
  std::optional<GlowFilter> glow_;
  std::uint64_t glow_version_ = 0;
  std::shared_ptr<DisplayObject> mask_;
  std::optional<Rect> mask_rect_;
  int mask_users_ = 0;
  std::vector<std::shared_ptr<Listener>> listeners_;
  std::shared_ptr<int> life_;
};

using DisplayRef = std::shared_ptr<DisplayObject>;

}  // namespace plat
