// Pictures: bounds from the bitmap's size; the glowing copy cached per bitmap.
#include "platform/picture.hpp"

namespace plat {

// Sizes a picture from its bitmap and keeps one glowing copy, rebuilt on request when the bitmap
// or the filter differs.
Picture::Picture() : DisplayObject(Kind::picture) {}

Picture::Picture(BitmapRef bitmap, bool smooth)
    : DisplayObject(Kind::picture), smoothing(smooth), bitmap_(std::move(bitmap)) {}

Rect Picture::content_bounds() const {
  if (!bitmap_) return Rect{};
  return Rect{0, 0, static_cast<double>(bitmap_->width), static_cast<double>(bitmap_->height)};
}

const BitmapRef& Picture::glowing_bitmap(const GlowFilter& g) const {
  if (!bitmap_) {
    glow_result_.reset();
    return glow_result_;
  }
  // Bitmaps are compared by pointer, so changing the pixels of the same bitmap in place would keep
  // the old glow.
  if (glow_source_ != bitmap_ || !(glow_used_ == g) || !glow_result_) {
    glow_source_ = bitmap_;
    glow_used_ = g;
    glow_result_ = g.apply(*bitmap_);
  }
  return glow_result_;
}

}  // namespace plat
