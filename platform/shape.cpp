// Shapes: bounds and hits per primitive, and a 4 x 4 supersampled raster for
// the primitives that are not plain rectangles.
#include "platform/shape.hpp"

#include <algorithm>
#include <cmath>

namespace plat {

namespace {
// Normalises each primitive to a rectangle with no negative size for rects, so a rect drawn
// leftwards or upwards works like any other: x 10 with w -4 becomes x 6 with w 4. Hit tests,
// content_bounds and the raster loops all rest on this box, so it must enclose everything
// prim_covers accepts.
Rect prim_bounds(const Shape::Primitive& p) {
  switch (p.prim) {
    case Shape::Prim::rect:
    case Shape::Prim::round_rect: {
      Rect r{p.x, p.y, p.w, p.h};
      if (r.w < 0) {
        r.x += r.w;
        r.w = -r.w;
      }
      if (r.h < 0) {
        r.y += r.h;
        r.h = -r.h;
      }
      return r;
    }
    case Shape::Prim::circle:
      return Rect{p.x - p.w, p.y - p.w, 2 * p.w, 2 * p.w};
    case Shape::Prim::line: {
      // Half the stroke is added on every side because the line's ends are round. A line from x 10
      // to x 4 with thickness 4 gets left 2 and width 6 + 4 = 10. Thickness below 1 counts as 1,
      // here and in prim_covers alike.
      const double t = std::max(p.corner, 1.0) / 2;
      const double l = std::min(p.x, p.x2) - t, top = std::min(p.y, p.y2) - t;
      return Rect{l, top, std::fabs(p.x2 - p.x) + 2 * t, std::fabs(p.y2 - p.y) + 2 * t};
    }
  }
  return Rect{};
}

// The one test of what lies inside a primitive, shared by hit_self and raster, so what can be hit
// agrees with what is drawn. The point is in the shape's local pixels.
bool prim_covers(const Shape::Primitive& p, double px, double py) {
  switch (p.prim) {
    case Shape::Prim::rect:
      return prim_bounds(p).contains(px, py);
    case Shape::Prim::round_rect: {
      const Rect r = prim_bounds(p);
      if (!r.contains(px, py)) return false;
      // Each radius is limited to half its side, which also keeps the clamp ranges below in order.
      // A 100 by 20 rectangle with corner 40 gets rx 20 and ry 10, so its corners become
      // elliptical.
      const double rx = std::min(p.corner / 2, r.w / 2), ry = std::min(p.corner / 2, r.h / 2);
      if (rx <= 0 || ry <= 0) return true;
      // The nearest point of the inner rectangle serves as the ellipse centre. Away from the
      // corners at least one of dx and dy is 0 and the test passes; only in a corner can both
      // count.
      const double cx = std::clamp(px, r.x + rx, r.right() - rx);
      const double cy = std::clamp(py, r.y + ry, r.bottom() - ry);
      const double dx = (px - cx) / rx, dy = (py - cy) / ry;
      return dx * dx + dy * dy <= 1.0;
    }
    case Shape::Prim::circle: {
      const double dx = px - p.x, dy = py - p.y;
      return dx * dx + dy * dy <= p.w * p.w;
    }
    case Shape::Prim::line: {
      const double vx = p.x2 - p.x, vy = p.y2 - p.y, len2 = vx * vx + vy * vy;
      // The point is projected onto the line, t running from 0 at the start to 1 at the end. A
      // line of no length keeps t at 0 and is tested as a dot, avoiding a division by zero.
      double t = len2 > 0 ? ((px - p.x) * vx + (py - p.y) * vy) / len2 : 0;
      t = std::clamp(t, 0.0, 1.0);
      const double dx = px - (p.x + t * vx), dy = py - (p.y + t * vy);
      const double half = std::max(p.corner, 1.0) / 2;
      return dx * dx + dy * dy <= half * half;
    }
  }
  return false;
}
}  // namespace

Shape::Shape() : DisplayObject(Kind::shape) {}

Shape::Shape(double x0, double y0, double w, double h, std::uint32_t color, double a) : Shape() {
  fill_rect(x0, y0, w, h, color, a);
}

void Shape::fill_rect(double x0, double y0, double w, double h, std::uint32_t color, double a) {
  prims_.push_back(Primitive{Prim::rect, x0, y0, w, h, 0, 0, 0, color, a});
  changed();
}

void Shape::fill_round_rect(double x0, double y0, double w, double h, double corner, std::uint32_t color, double a) {
  prims_.push_back(Primitive{Prim::round_rect, x0, y0, w, h, 0, 0, corner, color, a});
  changed();
}

void Shape::fill_circle(double cx, double cy, double r, std::uint32_t color, double a) {
  prims_.push_back(Primitive{Prim::circle, cx, cy, r, r, 0, 0, 0, color, a});
  changed();
}

void Shape::line(double x1, double y1, double x2, double y2, double thickness, std::uint32_t color, double a) {
  prims_.push_back(Primitive{Prim::line, x1, y1, 0, 0, x2, y2, thickness, color, a});
  changed();
}

void Shape::clear() {
  prims_.clear();
  changed();
}

// Also true when there are no primitives at all.
bool Shape::only_rects() const {
  return std::all_of(prims_.begin(), prims_.end(), [](const Primitive& p) { return p.prim == Prim::rect; });
}

Rect Shape::content_bounds() const {
  Rect r;
  for (const auto& p : prims_) r = r.unite(prim_bounds(p));
  return r;
}

// Colour and alpha play no part, so a fully transparent primitive still takes hits.
bool Shape::hit_self(Point lp) const {
  return std::any_of(prims_.begin(), prims_.end(), [&](const Primitive& p) { return prim_covers(p, lp.x, lp.y); });
}

const BitmapRef& Shape::raster(double& ox, double& oy) const {
  // The stored version starts at the largest value while version_ starts at 0, so the first call
  // draws. Later calls return the same bitmap until a change raises version_.
  if (raster_version_ != version_) {
    raster_version_ = version_;
    const Rect b = content_bounds();
    auto bmp = std::make_shared<Bitmap>();
    // Rounding outwards to whole pixels keeps partly covered edges: bounds from -0.5 to 10.2 give
    // origin -1 and width 11 + 1 = 12.
    raster_x_ = std::floor(b.x);
    raster_y_ = std::floor(b.y);
    bmp->width = std::max(0, static_cast<int>(std::ceil(b.right()) - raster_x_));
    bmp->height = std::max(0, static_cast<int>(std::ceil(b.bottom()) - raster_y_));
    bmp->rgba.assign(static_cast<std::size_t>(bmp->width) * bmp->height * 4, 0);
    for (const auto& p : prims_) {
      const Rect pb = prim_bounds(p);
      // Only the pixels under this primitive's own box are visited, cut to the bitmap so that the
      // writes below stay inside rgba.
      const int x0 = std::max(0, static_cast<int>(std::floor(pb.x - raster_x_)));
      const int y0 = std::max(0, static_cast<int>(std::floor(pb.y - raster_y_)));
      const int x1 = std::min(bmp->width, static_cast<int>(std::ceil(pb.right() - raster_x_)));
      const int y1 = std::min(bmp->height, static_cast<int>(std::ceil(pb.bottom() - raster_y_)));
      const float cr = ((p.color >> 16) & 0xFF) / 255.f, cg = ((p.color >> 8) & 0xFF) / 255.f,
                  cb = (p.color & 0xFF) / 255.f;
      for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx) {
          int n = 0;
          // Sixteen samples at offsets 0.125, 0.375, 0.625 and 0.875 on each axis. Their count is
          // the pixel's coverage: 8 hits at alpha 1 give an opacity of 0.5.
          for (int sy = 0; sy < 4; ++sy)
            for (int sx = 0; sx < 4; ++sx)
              n += prim_covers(p, raster_x_ + xx + (sx + 0.5) / 4, raster_y_ + yy + (sy + 0.5) / 4);
          if (!n) continue;
          const float sa = static_cast<float>(n / 16.0 * std::clamp(p.alpha, 0.0, 1.0));
          std::uint8_t* d = &bmp->rgba[(static_cast<std::size_t>(yy) * bmp->width + xx) * 4];
          // Source-over blending with colour not multiplied by alpha, hence the division by oa in
          // mix. Red at 0.5 over an empty pixel stores red 255 and alpha 128, not a darkened red.
          const float da = d[3] / 255.f, oa = sa + da * (1 - sa);
          auto mix = [&](float s, std::uint8_t dc) {
            return static_cast<std::uint8_t>(std::lround((s * sa + dc / 255.f * da * (1 - sa)) / oa * 255));
          };
          d[0] = mix(cr, d[0]);
          d[1] = mix(cg, d[1]);
          d[2] = mix(cb, d[2]);
          d[3] = static_cast<std::uint8_t>(std::lround(oa * 255));
        }
    }
    // A fresh bitmap replaces the old one instead of being drawn over it, so whoever still holds
    // the earlier one keeps its pixels unchanged.
    raster_ = bmp;
  }
  ox = raster_x_;
  oy = raster_y_;
  return raster_;
}

}  // namespace plat
