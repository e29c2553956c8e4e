// Glow: the source's alpha spread by a box blur of the filter's reach,
// scaled by strength, tinted, and the source drawn over it.
#include "platform/glow_filter.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace plat {

// Turns a source bitmap into a new, larger one and leaves the source unchanged. apply() writes the
// source's alpha, shifted by the offset, into a float plane that pad() has widened on every side,
// box_pass() blurs that plane, and a last loop composites each output pixel in straight alpha. The
// plane and the output have the same size, while source coordinates are theirs minus the padding.
int GlowFilter::pad() const {
  const double reach = std::max(blur_x, blur_y) + std::fabs(distance);
  return static_cast<int>(std::ceil(std::max(0.0, reach))) + 1;
}

namespace {
// One pass of a box blur of radius r over a w x h float plane, along x or y.
void box_pass(std::vector<float>& v, int w, int h, int r, bool along_x) {
  if (r <= 0) return;
  std::vector<float> out(v.size(), 0.f);
  const int n = along_x ? w : h, lines = along_x ? h : w;
  const float inv = 1.f / static_cast<float>(2 * r + 1);
  for (int line = 0; line < lines; ++line) {
    auto at = [&](int i) -> float& { return along_x ? v[line * w + i] : v[i * w + line]; };
    float sum = 0;
    for (int i = -r; i <= r; ++i) sum += (i >= 0 && i < n) ? at(i) : 0.f;
    for (int i = 0; i < n; ++i) {
      (along_x ? out[line * w + i] : out[i * w + line]) = sum * inv;
      const int add = i + r + 1, drop = i - r;
      if (add < n) sum += at(add);
      if (drop >= 0) sum -= at(drop);
    }
  }
  v.swap(out);
}
}  // namespace

BitmapRef GlowFilter::apply(const Bitmap& src) const {
  if (src.trimmed || !src.parts.empty()) return apply(*untrimmed(std::make_shared<Bitmap>(src)));
  auto out = std::make_shared<Bitmap>();
  if (src.width <= 0 || src.height <= 0) return out;
  const int p = pad();
  const int w = src.width + 2 * p, h = src.height + 2 * p;
  out->width = w;
  out->height = h;
  out->rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);

  const double rad = angle_deg * M_PI / 180.0;
  const int dx = static_cast<int>(std::lround(distance * std::cos(rad)));
  const int dy = static_cast<int>(std::lround(distance * std::sin(rad)));
  std::vector<float> a(static_cast<std::size_t>(w) * h, 0.f);
  for (int y = 0; y < src.height; ++y)
    for (int x = 0; x < src.width; ++x) {
      const int tx = x + p + dx, ty = y + p + dy;
      if (tx >= 0 && ty >= 0 && tx < w && ty < h)
        a[ty * w + tx] = src.rgba[(static_cast<std::size_t>(y) * src.width + x) * 4 + 3] / 255.f;
    }
  // Two passes of radius r reach 2r pixels, so each takes half the blur. A blur of 5 rounds to
  // radius 3 and reaches 6, which the extra pixel in pad() covers.
  const int rx = static_cast<int>(std::lround(blur_x / 2)), ry = static_cast<int>(std::lround(blur_y / 2));
  // Two box passes approximate a gaussian.
  for (int k = 0; k < 2; ++k) {
    box_pass(a, w, h, std::max(rx, blur_x > 0 ? 1 : 0), true);
    box_pass(a, w, h, std::max(ry, blur_y > 0 ? 1 : 0), false);
  }
  const std::uint8_t gr = (color >> 16) & 0xFF, gg = (color >> 8) & 0xFF, gb = color & 0xFF;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Strength is clamped before alpha applies, so it cannot lift the glow above alpha: coverage
      // 0.4 at strength 3 and alpha 0.5 gives 0.5.
      const float ga = std::clamp(a[y * w + x] * static_cast<float>(strength), 0.f, 1.f) * static_cast<float>(alpha);
      float r = gr / 255.f, g = gg / 255.f, b = gb / 255.f, al = ga;
      const int sx = x - p, sy = y - p;
      if (sx >= 0 && sy >= 0 && sx < src.width && sy < src.height) {
        const std::uint8_t* s = &src.rgba[(static_cast<std::size_t>(sy) * src.width + sx) * 4];
        const float sa = s[3] / 255.f;
        const float oa = sa + al * (1 - sa);
        // The colours are divided by the combined alpha because the output is not premultiplied;
        // at 0 the division is skipped.
        if (oa > 0) {
          r = (s[0] / 255.f * sa + r * al * (1 - sa)) / oa;
          g = (s[1] / 255.f * sa + g * al * (1 - sa)) / oa;
          b = (s[2] / 255.f * sa + b * al * (1 - sa)) / oa;
        }
        al = oa;
      }
      std::uint8_t* o = &out->rgba[(static_cast<std::size_t>(y) * w + x) * 4];
      o[0] = static_cast<std::uint8_t>(std::lround(r * 255));
      o[1] = static_cast<std::uint8_t>(std::lround(g * 255));
      o[2] = static_cast<std::uint8_t>(std::lround(b * 255));
      o[3] = static_cast<std::uint8_t>(std::lround(al * 255));
    }
  return out;
}

}  // namespace plat
