// Decoded pixel data shared by every element that shows it: one decoded
// picture can stand in many places, and an element can switch the data it
// shows (animation) without copying pixels.
#pragma once
#include <cstddef>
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

}  // namespace plat

// The buffer's members are compiled once, in bitmap.cpp, so that an
// unoptimised build (the sanitizer tree) does not run its resize and its
// destructor byte by byte through every file that names them. Optimised
// builds still inline them.
extern template class std::vector<std::uint8_t, plat::Uninit_allocator<std::uint8_t>>;

namespace plat {

struct Bitmap;

// A piece of a picture made of parts: pic placed with its top left corner at
// (x, y) of the picture.
struct Bitmap_part {
  std::shared_ptr<const Bitmap> pic;
  int x = 0;
  int y = 0;
};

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
  // A picture made of parts keeps its pixels in them (rgba stays empty): each
  // part's pixels at the part's place, the parts never overlapping, and every
  // other pixel fully transparent. A sheet can so be its frames, and a frame
  // the few opaque bands of its rectangle, without a copy of the clear rest.
  std::vector<Bitmap_part> parts;

  int stored_x() const { return trimmed ? trim_x : 0; }
  int stored_y() const { return trimmed ? trim_y : 0; }
  int stored_w() const { return trimmed ? trim_w : width; }
  int stored_h() const { return trimmed ? trim_h : height; }
  // Whether rgba holds every stored pixel.
  bool complete() const {
    if (!parts.empty()) {
      for (const auto& p : parts)
        if (!p.pic || !p.pic->complete()) return false;
      return true;
    }
    return stored_w() >= 0 && stored_h() >= 0 &&
           rgba.size() >= static_cast<std::size_t>(stored_w()) * static_cast<std::size_t>(stored_h()) * 4;
  }
  // The pixel bytes it holds, its parts' included.
  std::size_t stored_bytes() const {
    std::size_t n = rgba.size();
    for (const auto& p : parts)
      if (p.pic) n += p.pic->stored_bytes();
    return n;
  }
};

using BitmapRef = std::shared_ptr<const Bitmap>;

// The whole picture of a trimmed bitmap or one made of parts, the pixels
// outside what it stores fully transparent (transparent white); any other
// is returned as it is.
BitmapRef untrimmed(const BitmapRef& b);

}  // namespace plat
