// Plain geometry of the display tree: points, rectangles and the
// translate-and-scale transform that places an element in its parent.
#pragma once
#include <algorithm>
#include <cmath>

namespace plat {

struct Point {
  double x = 0;
  double y = 0;
};

struct Rect {
  double x = 0;
  double y = 0;
  double w = 0;
  double h = 0;

  bool empty() const { return !(w > 0 && h > 0); }
  double right() const { return x + w; }
  double bottom() const { return y + h; }
  // Half-open: the left and top edges are inside, the right and bottom ones not.
  bool contains(double px, double py) const { return px >= x && py >= y && px < x + w && py < y + h; }
  Rect intersect(const Rect& o) const {
    const double l = std::max(x, o.x), t = std::max(y, o.y);
    const double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
    if (r <= l || b <= t) return Rect{l, t, 0, 0};
    return Rect{l, t, r - l, b - t};
  }
  // Smallest rectangle holding both; an empty rectangle adds nothing.
  Rect unite(const Rect& o) const {
    if (o.empty()) return *this;
    if (empty()) return o;
    const double l = std::min(x, o.x), t = std::min(y, o.y);
    return Rect{l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
  }
};

// global = (tx, ty) + (sx, sy) * local. Elements never rotate, so a
// transform is a scale followed by a translation.
struct Transform {
  double sx = 1, sy = 1, tx = 0, ty = 0;

  Point apply(Point p) const { return Point{tx + sx * p.x, ty + sy * p.y}; }
  // Undoes apply(); a zero scale maps everything to the origin.
  Point invert(Point p) const { return Point{sx != 0 ? (p.x - tx) / sx : 0, sy != 0 ? (p.y - ty) / sy : 0}; }
  Rect apply(const Rect& r) const {
    double x0 = tx + sx * r.x, x1 = tx + sx * (r.x + r.w);
    double y0 = ty + sy * r.y, y1 = ty + sy * (r.y + r.h);
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    return Rect{x0, y0, x1 - x0, y1 - y0};
  }
  Rect invert(const Rect& r) const {
    Transform inv;
    inv.sx = sx != 0 ? 1 / sx : 0;
    inv.sy = sy != 0 ? 1 / sy : 0;
    inv.tx = -tx * inv.sx;
    inv.ty = -ty * inv.sy;
    return inv.apply(r);
  }
  // this after inner: first inner, then this.
  Transform then(const Transform& inner) const {
    return Transform{sx * inner.sx, sy * inner.sy, tx + sx * inner.tx, ty + sy * inner.ty};
  }
};

}  // namespace plat
