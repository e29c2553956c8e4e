// A display element showing shared pixel data: many pictures can show one
// decoded file, and set_bitmap switches the frame an animation shows.
#pragma once
#include <memory>

#include "platform/bitmap.hpp"
#include "platform/display_object.hpp"

namespace plat {

class Picture : public DisplayObject {
public:
  Picture();
  explicit Picture(BitmapRef bitmap, bool smoothing = false);

  const BitmapRef& bitmap() const { return bitmap_; }
  void set_bitmap(BitmapRef b) {
    if (b == bitmap_) return;
    bitmap_ = std::move(b);
    Display_changes::note();
  }
  // Filtered (true) or nearest-pixel (false) scaling.
  Drawn<bool> smoothing = false;

  Rect content_bounds() const override;

  // The glow of this picture applied to its bitmap, made once per bitmap and
  // filter (the renderer asks for it).
  const BitmapRef& glowing_bitmap(const GlowFilter& g) const;

private:
  BitmapRef bitmap_;
  mutable BitmapRef glow_source_;
  mutable GlowFilter glow_used_;
  mutable BitmapRef glow_result_;
};

using PictureRef = std::shared_ptr<Picture>;

}  // namespace plat
