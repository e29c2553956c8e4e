// The one rule of tap areas, checked on whatever a test has on the stage: an
// element takes taps only over what it draws, and only where its parent
// shows. A text draws its letters, a picture its rectangle, a shape its
// primitives; a shape too faint to see is a tap area, which may lie anywhere
// that its parent shows but never beyond. What a parent shows is what its
// elements draw and what lies drawn beneath it in its own container (a
// board's panel is often drawn there). A cover, a shape over the whole
// stage, shows nothing of a parent's: it dims the screen and keeps taps from
// what lies beneath, so it may take every tap.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/container.hpp"
#include "platform/picture.hpp"
#include "platform/shape.hpp"
#include "platform/stage.hpp"
#include "platform/text_field.hpp"
#include "support/sanitizer.hpp"

namespace test_support {

namespace tap_detail {

using plat::DisplayObject;
using plat::Rect;

// Below this alpha an element is drawn too faint to be seen.
constexpr double faint = 0.05;
// The grid of points tried, in stage pixels.
constexpr double step = 4;

inline std::string path_of(const DisplayObject* o) {
  std::vector<const DisplayObject*> chain;
  for (; o && o->parent(); o = o->parent()) chain.push_back(o);
  std::string p;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) p += (p.empty() ? "" : "/") + (*it)->name;
  return p;
}

inline double alpha_of(const DisplayObject* o) {
  double a = 1;
  for (; o; o = o->parent()) a *= o->alpha;
  return a;
}

// The stage area that the masks of o and of its ancestors leave drawn.
inline Rect clip_of(const DisplayObject* o, const Rect& stage_rect) {
  Rect r = stage_rect;
  for (; o; o = o->parent())
    if (auto m = o->mask_global_rect()) r = r.intersect(*m);
  return r;
}

// The letters a text field draws (with its glow), in stage pixels.
inline Rect ink_of(const plat::TextField& t) {
  double ox = 0, oy = 0;
  const auto bmp = t.rendered(t.glow() ? &*t.glow() : nullptr, ox, oy);
  if (!bmp) return {};
  int l = bmp->width, top = bmp->height, r = -1, b = -1;
  for (int y = 0; y < bmp->height; ++y)
    for (int x = 0; x < bmp->width; ++x)
      if (bmp->rgba[(static_cast<std::size_t>(y) * bmp->width + x) * 4 + 3] != 0) {
        l = std::min(l, x);
        r = std::max(r, x);
        top = std::min(top, y);
        b = std::max(b, y);
      }
  if (r < 0) return {};
  return t.global_transform().apply(Rect{ox + l, oy + top, double(r - l + 1), double(b - top + 1)});
}

inline Rect grow(const Rect& r, double dx, double dy) { return Rect{r.x - dx, r.y - dy, r.w + 2 * dx, r.h + 2 * dy}; }

inline bool is_cover(const DisplayObject* o, const Rect& stage_rect) {
  if (o->kind() != DisplayObject::Kind::shape) return false;
  const Rect b = o->global_bounds();
  return b.x <= stage_rect.x && b.y <= stage_rect.y && b.right() >= stage_rect.right() &&
         b.bottom() >= stage_rect.bottom();
}

// What the eye sees of o's subtree: the smallest rectangle around every
// picture, seen shape (covers aside) and text's letters in it, cut by the
// masks.
inline Rect seen_of(const DisplayObject* o, const Rect& stage_rect) {
  if (!o->visible || o->is_mask()) return {};
  if (o->kind() == DisplayObject::Kind::container) {
    Rect all;
    for (const auto& c : static_cast<const plat::Container*>(o)->children())
      all = all.unite(seen_of(c.get(), stage_rect));
    return all;
  }
  double a = alpha_of(o);
  Rect r;
  if (o->kind() == DisplayObject::Kind::text) {
    r = ink_of(*static_cast<const plat::TextField*>(o));
  } else if (o->kind() == DisplayObject::Kind::shape) {
    if (is_cover(o, stage_rect)) return {};
    double most = 0;
    for (const auto& p : static_cast<const plat::Shape*>(o)->primitives()) most = std::max(most, p.alpha);
    a *= most;
    r = o->global_bounds();
  } else {
    if (!static_cast<const plat::Picture*>(o)->bitmap()) return {};
    r = o->global_bounds();
  }
  if (a < faint) return {};
  return r.intersect(clip_of(o, stage_rect));
}

// The part whose drawing took a tap that hit target t at p: t itself, or in
// a button (a container taking its children's hits) the top-most part there.
inline DisplayObject* part_hit(DisplayObject* t, plat::Point p) {
  while (t && t->kind() == DisplayObject::Kind::container) {
    auto* c = static_cast<plat::Container*>(t);
    const plat::Point local = c->global_to_local(p);
    DisplayObject* next = nullptr;
    const auto& kids = c->children();
    for (auto it = kids.rbegin(); it != kids.rend() && !next; ++it)
      if ((*it)->hit(local, p, true)) next = it->get();
    t = next;
  }
  return t;
}

struct Found {
  long points = 0;
  plat::Point first;
  Rect allowed;
};

// What a parent shows: its own subtree and what lies beneath it in its
// container.
inline Rect shown_by(const plat::Container* parent, const Rect& stage_rect) {
  Rect r = seen_of(parent, stage_rect);
  if (const plat::Container* up = parent->parent()) {
    for (const auto& c : up->children()) {
      if (c.get() == parent) break;
      r = r.unite(seen_of(c.get(), stage_rect));
    }
  }
  return r;
}

inline std::string rect_text(const Rect& r) {
  char b[96];
  std::snprintf(b, sizeof b, "(%.0f, %.0f) %.0f x %.0f", r.x, r.y, r.w, r.h);
  return b;
}

}  // namespace tap_detail

// The faults of the tree on the stage now, one line for each element and
// rule, naming the element by its path from the stage: taps taken outside
// the letters of a text, and (with parents set) outside what the parent of
// the element that takes them shows. Tried at every fourth stage pixel,
// through the stage's own hit testing, so only what a tap can reach counts.
inline std::vector<std::string> tap_area_faults(plat::Stage& stage, bool parents = true) {
  using namespace tap_detail;
  const Rect stage_rect{0, 0, double(stage.stage_width()), double(stage.stage_height())};
  std::map<const DisplayObject*, Rect> seen;
  std::map<const DisplayObject*, Rect> ink;
  std::map<std::string, Found> found;
  auto note = [&](const std::string& what, plat::Point p, const Rect& allowed) {
    Found& f = found[what];
    if (f.points++ == 0) {
      f.first = p;
      f.allowed = allowed;
    }
  };
  // The points tried: the whole grid, or for the texts' rule alone the
  // points inside the boxes of the texts shown.
  const int cols = static_cast<int>(std::ceil(stage_rect.w / step)),
            rows = static_cast<int>(std::ceil(stage_rect.h / step));
  std::vector<char> tried(static_cast<std::size_t>(cols) * rows, parents ? 1 : 0);
  if (!parents) {
    std::function<void(const DisplayObject&)> mark = [&](const DisplayObject& o) {
      if (!o.visible) return;
      if (o.kind() == DisplayObject::Kind::container)
        for (const auto& c : static_cast<const plat::Container&>(o).children()) mark(*c);
      if (o.kind() != DisplayObject::Kind::text) return;
      const Rect b = o.global_bounds().intersect(stage_rect);
      for (int r = std::max(0, int(b.y / step)); r < rows && r * step < b.bottom(); ++r)
        for (int c = std::max(0, int(b.x / step)); c < cols && c * step < b.right(); ++c)
          tried[static_cast<std::size_t>(r) * cols + c] = 1;
    };
    mark(stage);
  }
  for (int row = 0; row < rows; ++row)
    for (int col = 0; col < cols; ++col) {
      if (!tried[static_cast<std::size_t>(row) * cols + col]) continue;
      const double x = col * step + step / 2, y = row * step + step / 2;
      DisplayObject* t = stage.hit_test(x, y);
      if (t == &stage) continue;
      const plat::Point p{x, y};
      if (DisplayObject* part = part_hit(t, p); part && part->kind() == DisplayObject::Kind::text) {
        auto* text = static_cast<plat::TextField*>(part);
        auto it = ink.find(part);
        if (it == ink.end()) {
          // Letters sit inside their line: up to half a line above or below
          // them, and a little beside them, still counts as the text.
          const double half_line = text->layout().line_height * 0.5 * text->global_transform().sy;
          it = ink.emplace(part, grow(ink_of(*text), 3, std::max(3.0, half_line))).first;
        }
        if (!it->second.contains(x, y)) note(path_of(part) + " takes taps outside its text", p, it->second);
      }
      const plat::Container* parent = t->parent();
      if (!parents || !parent || parent == &stage || is_cover(t, stage_rect)) continue;
      auto it = seen.find(parent);
      if (it == seen.end()) it = seen.emplace(parent, grow(shown_by(parent, stage_rect), 1, 1)).first;
      if (!it->second.contains(x, y))
        note(path_of(t) + " takes taps outside what " + parent->name + " shows", p, it->second);
    }
  std::vector<std::string> out;
  for (const auto& [what, f] : found) {
    char at[64];
    std::snprintf(at, sizeof at, " (at %.0f, %.0f and %ld more points", f.first.x, f.first.y, f.points - 1);
    out.push_back(what + at + "; it may take them within " + rect_text(f.allowed) + ")");
  }
  return out;
}

// Watches the trees that a fixture taps: a tree not met before (by its
// elements, their places, looks and texts) is checked, and each fault is
// reported once per test, as a failure of the test that opened it. Without
// parents only the texts are judged: a test that loads no pictures draws
// no panels, so what a parent shows tells nothing there. Under the
// sanitizers it judges nothing: the same tests run there for memory faults,
// the normal suite judges the tap areas, and probing the stage at every
// fourth pixel was two thirds of the road's time under the sanitizers.
class Tap_area_watch {
public:
  explicit Tap_area_watch(bool parents) : parents_(parents) {}
  void look(plat::Stage& stage) {
    if constexpr (address_sanitizer_on) return;
    std::string sig;
    signature(stage, sig);
    if (!checked_.insert(std::hash<std::string>{}(sig)).second) return;
    for (const std::string& f : tap_area_faults(stage, parents_))
      if (told_.insert(f.substr(0, f.find(" (at "))).second) ADD_FAILURE() << "tap area: " << f;
  }

private:
  static void signature(const plat::DisplayObject& o, std::string& s) {
    if (!o.visible) return;
    const plat::Rect b = o.global_bounds();
    char buf[96];
    std::snprintf(buf, sizeof buf, "|%d %.0f %.0f %.0f %.0f %.2f %d%d", static_cast<int>(o.kind()), b.x, b.y, b.w, b.h,
                  static_cast<double>(o.alpha), o.mouse_enabled, o.mouse_children);
    s += o.name;
    s += buf;
    if (o.kind() == plat::DisplayObject::Kind::text) s += static_cast<const plat::TextField&>(o).text();
    if (o.kind() == plat::DisplayObject::Kind::container)
      for (const auto& c : static_cast<const plat::Container&>(o).children()) signature(*c, s);
  }
  bool parents_;
  std::set<std::size_t> checked_;
  std::set<std::string> told_;
};

}  // namespace test_support
