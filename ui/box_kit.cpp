// Parts that the boxes and widgets share: the faint stage cover, picture copies with a plain stand-in, buttons.
#include "ui/box_kit.hpp"

#include <algorithm>

#include "platform/build.hpp"

// Supplies the pieces the boxes are assembled from. No state is kept here: each call to cover or
// copy makes a new display object, which the caller positions and adds to its own layer.
plat::ShapeRef Box_kit::cover(double alpha, bool swallow) {
  auto c = std::make_shared<plat::Shape>(0, 0, Build::s_width, Build::s_height, 0x000000, 1.0);
  c->alpha = alpha;
  if (swallow) {
    c->on_click([](plat::Event& e) { e.stop_propagation(); });
    c->on_mouse_down([](plat::Event& e) { e.stop_propagation(); });
  }
  return c;
}

plat::PictureRef Box_kit::copy(const plat::BitmapRef& pic, int stand_in_w, int stand_in_h) {
  if (pic) return std::make_shared<plat::Picture>(pic, true);
  auto b = std::make_shared<plat::Bitmap>();
  b->width = std::max(1, stand_in_w);
  b->height = std::max(1, stand_in_h);
  b->rgba.assign(static_cast<std::size_t>(b->width) * static_cast<std::size_t>(b->height) * 4, 0x80);
  // Every byte starts at 0x80; this raises the fourth byte of each pixel, its alpha, to opaque. In
  // a 2 by 1 picture those are bytes 3 and 7.
  for (std::size_t i = 3; i < b->rgba.size(); i += 4) b->rgba[i] = 0xFF;
  return std::make_shared<plat::Picture>(b, true);
}

void Box_kit::as_button(const plat::ContainerRef& c) { c->mouse_children = false; }
