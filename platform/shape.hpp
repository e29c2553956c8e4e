// A display element of filled primitives: rectangles, rounded rectangles,
// circles and lines, each with its own colour and opacity. Drawn in the
// order they were added.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/bitmap.hpp"
#include "platform/display_object.hpp"

namespace plat {

class Shape : public DisplayObject {
public:
  enum class Prim { rect, round_rect, circle, line };
  struct Primitive {
    Prim prim = Prim::rect;
    double x = 0, y = 0, w = 0, h = 0;  // rect, round rect; circle: centre x, y, radius in w
    double x2 = 0, y2 = 0;              // line end (x, y is its start)
    double corner = 0;                  // round rect: width of the corner ellipse; line: thickness
    std::uint32_t color = 0;            // 0xRRGGBB
    double alpha = 1;
  };

  Shape();
  // Convenience: one filled rectangle.
  Shape(double x, double y, double w, double h, std::uint32_t color, double alpha = 1);

  void fill_rect(double x, double y, double w, double h, std::uint32_t color, double alpha = 1);
  // corner is the width of the ellipse that rounds each corner (as wide as
  // twice the corner radius).
  void fill_round_rect(double x, double y, double w, double h, double corner, std::uint32_t color, double alpha = 1);
  void fill_circle(double cx, double cy, double r, std::uint32_t color, double alpha = 1);
  void line(double x1, double y1, double x2, double y2, double thickness, std::uint32_t color, double alpha = 1);
  void clear();

  const std::vector<Primitive>& primitives() const { return prims_; }
  // True when every primitive is a plain rectangle (drawn without a raster).
  bool only_rects() const;
  // The primitives drawn into pixels (for the shapes that are not plain
  // rectangles), with the offset of the bitmap's origin in local pixels.
  // Made again only after a change.
  const BitmapRef& raster(double& origin_x, double& origin_y) const;
  std::uint64_t version() const { return version_; }

  Rect content_bounds() const override;

protected:
  bool hit_self(Point local) const override;

private:
  void changed() {
    ++version_;
    Display_changes::note();
  }
  std::vector<Primitive> prims_;
  std::uint64_t version_ = 0;
  mutable std::uint64_t raster_version_ = ~0ull;
  mutable BitmapRef raster_;
  mutable double raster_x_ = 0, raster_y_ = 0;
};

using ShapeRef = std::shared_ptr<Shape>;

}  // namespace plat
