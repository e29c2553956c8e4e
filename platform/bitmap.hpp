// Decoded pixel data shared by every element that shows it: one decoded
// picture can stand in many places, and an element can switch the data it
// shows (animation) without copying pixels.
#pragma once
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace plat {

// An allocator whose resize leaves new bytes as they come: a decoder writes
// every pixel itself, so filling the buffer with zeros first is wasted work
// on a buffer of many megabytes. assign(n, value) still fills.
template <class T>
struct Uninit_allocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = Uninit_allocator<U>;
  };
  Uninit_allocator() = default;
  template <class U>
  Uninit_allocator(const Uninit_allocator<U>&) noexcept {}
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

using Pixel_bytes = std::vector<std::uint8_t, Uninit_allocator<std::uint8_t>>;

struct Bitmap {
  // The picture's size: what every screen places, centres and measures.
  int width = 0;
  int height = 0;
  // Row-major RGBA, 8 bits a channel, straight (not premultiplied) alpha:
  // byte order R, G, B, A in memory; stored_w() x stored_h() pixels.
  Pixel_bytes rgba;
  // A trimmed picture stores only the rectangle of trim_w x trim_h pixels at
  // (trim_x, trim_y) of the picture (its opaque part); every pixel outside
  // it is fully transparent. Frames of the large animations are kept so.
  bool trimmed = false;
  int trim_x = 0;
  int trim_y = 0;
  int trim_w = 0;
  int trim_h = 0;

  int stored_x() const { return trimmed ? trim_x : 0; }
  int stored_y() const { return trimmed ? trim_y : 0; }
  int stored_w() const { return trimmed ? trim_w : width; }
  int stored_h() const { return trimmed ? trim_h : height; }
  // Whether rgba holds every stored pixel.
  bool complete() const {
    return stored_w() >= 0 && stored_h() >= 0 &&
           rgba.size() >= static_cast<std::size_t>(stored_w()) * static_cast<std::size_t>(stored_h()) * 4;
  }
};

using BitmapRef = std::shared_ptr<const Bitmap>;

// The whole picture of a trimmed bitmap, the pixels outside its stored
// rectangle fully transparent (transparent white); an untrimmed one is
// returned as it is.
BitmapRef untrimmed(const BitmapRef& b);

}  // namespace plat
