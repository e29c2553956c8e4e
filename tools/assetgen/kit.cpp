// A small software drawing kit: colours, seeded noise and antialiased shapes on a float canvas.
#include "tools/assetgen/kit.hpp"

namespace kit {

// Colours and Paints use straight alpha while the canvas holds premultiplied floats: put and blend
// multiply on the way in, get divides on the way out. A shape passes a bounding box and a distance
// function to fill_sdf, which asks the Paint for a colour and blends it by coverage, so later
// shapes lie over earlier ones. draw, outline and glow work on the stored floats directly. The
// noise functions depend on their arguments alone, whereas Rng advances a state, so the order of
// its calls matters.
Col hex(std::uint32_t rgb, float a) {
  return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}

Col mix(Col x, Col y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

Col shade(Col c, float f) {
  // Above 1 the colour moves towards white by f - 1, reaching it at 2: 0.4 with f = 1.5 gives 0.4
  // + 0.6 * 0.5 = 0.7.
  if (f <= 1) return {c.r * f, c.g * f, c.b * f, c.a};
  float t = clamp01(f - 1);
  return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

Col with_alpha(Col c, float a) { return {c.r, c.g, c.b, a}; }

Col hsv(float h, float s, float v, float a) {
  // Wraps the hue into one turn: 1.25 and -0.75 both become 0.25. That is sextant 1 with f = 0.5,
  // so at full s and v the result is (0.5, 1, 0).
  h = h - std::floor(h);
  float i = std::floor(h * 6), f = h * 6 - i;
  float p = v * (1 - s), q = v * (1 - f * s), t = v * (1 - (1 - f) * s);
  // For a tiny negative hue rounding can leave h at exactly 1; the modulo turns the resulting
  // sextant 6 back into 0.
  switch (int(i) % 6) {
    case 0:
      return {v, t, p, a};
    case 1:
      return {q, v, p, a};
    case 2:
      return {p, v, t, a};
    case 3:
      return {p, q, v, a};
    case 4:
      return {t, p, v, a};
    default:
      return {v, p, q, a};
  }
}

std::uint64_t hash_str(const std::string& s) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

Rng Rng::of(const std::string& name, std::uint64_t salt) {
  // Salt 0 leaves the plain name hash; another salt starts a different sequence for the same name.
  return Rng(hash_str(name) ^ (salt * 0x9E3779B97F4A7C15ull));
}

std::uint64_t Rng::next() {
  // splitmix64
  std::uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The top 24 bits fit a float exactly, so the largest result is (2^24 - 1) / 2^24 and cannot round
// up to 1.
float Rng::unit() { return float(next() >> 40) / float(1ull << 24); }

static inline float hash2(std::uint32_t seed, int x, int y) {
  std::uint32_t h = seed * 374761393u + std::uint32_t(x) * 668265263u + std::uint32_t(y) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return float(h & 0xFFFFFF) / float(0xFFFFFF);
}

float noise(std::uint32_t seed, float x, float y) {
  // floor and not a plain cast, so -0.25 lies in cell -1 at fraction 0.75 and the pattern runs on
  // across 0.
  int xi = int(std::floor(x)), yi = int(std::floor(y));
  float fx = x - xi, fy = y - yi;
  // The eased fraction has zero slope at both cell borders, which hides the grid: 0.25 becomes
  // 0.0625 * 2.5 = 0.156.
  float ux = fx * fx * (3 - 2 * fx), uy = fy * fy * (3 - 2 * fy);
  float a = hash2(seed, xi, yi), b = hash2(seed, xi + 1, yi);
  float c = hash2(seed, xi, yi + 1), d = hash2(seed, xi + 1, yi + 1);
  return (a + (b - a) * ux) + ((c + (d - c) * ux) - (a + (b - a) * ux)) * uy;
}

float fbm(std::uint32_t seed, float x, float y, int octaves) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    // Each octave gets its own seed, half the strength and a little over twice the frequency of
    // the one before. Dividing by the summed strengths, 0.9375 for four octaves, keeps the result
    // in [0, 1]; octaves must be at least 1.
    sum += amp * noise(seed + 101u * i, x, y);
    norm += amp;
    x *= 2.03f;
    y *= 2.03f;
    amp *= 0.5f;
  }
  return sum / norm;
}

float noise1(std::uint32_t seed, float x) { return fbm(seed, x, 0.5f, 5); }

Paint solid(Col c) {
  return [c](float, float) { return c; };
}

Paint linear(float x0, float y0, Col c0, float x1, float y1, Col c1) {
  float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
  // Equal end points give a zero direction; with 1 as the divisor the paint is then c0 everywhere.
  if (len2 <= 0) len2 = 1;
  // Projects the point on the axis: from x = 10 to 20, x = 12.5 gives 25 / 100 = 0.25. Beyond
  // either end that end's colour goes on.
  return [=](float x, float y) { return mix(c0, c1, clamp01(((x - x0) * dx + (y - y0) * dy) / len2)); };
}

Paint radial(float cx, float cy, float r, Col c0, Col c1) {
  return [=](float x, float y) { return mix(c0, c1, clamp01(std::hypot(x - cx, y - cy) / r)); };
}

Canvas::Canvas(int w, int h) : w_(w), h_(h), p_(std::size_t(w) * h * 4, 0.0f) {}

void Canvas::clear(Col c) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) put(x, y, c);
}

void Canvas::blend(int x, int y, Col c, float cov) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  float a = clamp01(c.a * cov);
  if (a <= 0) return;
  float* d = &p_[(std::size_t(y) * w_ + x) * 4];
  // Two half-covering layers of an opaque colour give alpha 0.5 and then 0.75, so shapes that
  // merely touch along an edge don't add up to full cover.
  float k = 1 - a;
  d[0] = c.r * a + d[0] * k;
  d[1] = c.g * a + d[1] * k;
  d[2] = c.b * a + d[2] * k;
  d[3] = a + d[3] * k;
}

void Canvas::put(int x, int y, Col c) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  float* d = &p_[(std::size_t(y) * w_ + x) * 4];
  d[0] = c.r * c.a;
  d[1] = c.g * c.a;
  d[2] = c.b * c.a;
  d[3] = c.a;
}

Col Canvas::get(int x, int y) const {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return {0, 0, 0, 0};
  const float* d = &p_[(std::size_t(y) * w_ + x) * 4];
  // Nearly empty pixels come back as transparent black, which avoids dividing by almost nothing.
  if (d[3] <= 1e-6f) return {0, 0, 0, 0};
  return {d[0] / d[3], d[1] / d[3], d[2] / d[3], d[3]};
}

void Canvas::fill_sdf(float x0, float y0, float x1, float y1, const std::function<float(float, float)>& d,
                      const Paint& paint) {
  // One pixel more on each side, because coverage reaches half a pixel past the edge.
  int ix0 = std::max(0, int(std::floor(x0 - 1))), iy0 = std::max(0, int(std::floor(y0 - 1)));
  int ix1 = std::min(w_ - 1, int(std::ceil(x1 + 1))), iy1 = std::min(h_ - 1, int(std::ceil(y1 + 1)));
  for (int y = iy0; y <= iy1; ++y)
    for (int x = ix0; x <= ix1; ++x) {
      float px = x + 0.5f, py = y + 0.5f;
      // Coverage ramps over one pixel: d = -0.5 is full, 0 is half and 0.5 is none. This holds if
      // d is measured in pixels; another scale would make edges too soft or too hard.
      float cov = clamp01(0.5f - d(px, py));
      if (cov > 0) blend(x, y, paint(px, py), cov);
    }
}

void Canvas::circle(float cx, float cy, float r, const Paint& p) {
  fill_sdf(
      cx - r, cy - r, cx + r, cy + r, [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; }, p);
}

void Canvas::ring(float cx, float cy, float r, float t, const Paint& p) {
  // The band is centred on r: radius 10 with thickness 4 covers 8 to 12.
  float o = r + t / 2;
  fill_sdf(
      cx - o, cy - o, cx + o, cy + o,
      [=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - r) - t / 2; }, p);
}

void Canvas::ellipse(float cx, float cy, float rx, float ry, const Paint& p, float angle) {
  float ca = std::cos(angle), sa = std::sin(angle), m = std::max(rx, ry);
  fill_sdf(
      cx - m, cy - m, cx + m, cy + m,
      [=](float x, float y) {
        float dx = x - cx, dy = y - cy;
        float u = dx * ca + dy * sa, v = -dx * sa + dy * ca;
        float k = std::hypot(u / rx, v / ry);
        // first-order distance to the ellipse
        float gx = u / (rx * rx), gy = v / (ry * ry);
        float g = std::hypot(gx, gy);
        // The gradient vanishes at the centre, so the depth there is returned without dividing.
        if (g < 1e-6f) return -std::min(rx, ry);
        // The ellipse equation's value over the length of its gradient, close to the true distance
        // near the edge: for both radii 10, a point at 11 gives 0.21 / 0.22 = 0.95 where the exact
        // answer is 1.
        return (k * k - 1) / (2 * g);
      },
      p);
}

void Canvas::rbox(float cx, float cy, float hw, float hh, float r, const Paint& p, float angle) {
  float ca = std::cos(angle), sa = std::sin(angle), m = std::hypot(hw, hh);
  fill_sdf(
      cx - m, cy - m, cx + m, cy + m,
      [=](float x, float y) {
        float dx = x - cx, dy = y - cy;
        // Turns the point into the box's own axes and folds it into one quadrant, so one corner
        // stands for four.
        float u = std::fabs(dx * ca + dy * sa), v = std::fabs(-dx * sa + dy * ca);
        float qx = u - hw + r, qy = v - hh + r;
        // Distance to a box shrunk by r, less r, which rounds the corners. With hw = 10, hh = 6
        // and r = 2 the point (11, 0) gives qx = 3, qy = -4 and a distance of 3 - 2 = 1.
        return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
      },
      p);
}

void Canvas::rbox_outline(float cx, float cy, float hw, float hh, float r, float t, const Paint& p) {
  fill_sdf(
      cx - hw - t, cy - hh - t, cx + hw + t, cy + hh + t,
      [=](float x, float y) {
        float u = std::fabs(x - cx), v = std::fabs(y - cy);
        float qx = u - hw + r, qy = v - hh + r;
        float d = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
        // The band runs from d = -t to d = 0, so the line lies inside the box edge, unlike ring,
        // which straddles its radius.
        return std::fabs(d + t / 2) - t / 2;
      },
      p);
}

float sd_segment(float px, float py, float ax, float ay, float bx, float by) {
  float pax = px - ax, pay = py - ay, bax = bx - ax, bay = by - ay;
  float l = bax * bax + bay * bay;
  // Clamping to the ends gives lines their round caps; a segment of zero length becomes a single
  // point.
  float h = l > 0 ? clamp01((pax * bax + pay * bay) / l) : 0;
  return std::hypot(pax - bax * h, pay - bay * h);
}

void Canvas::line(float x0, float y0, float x1, float y1, float wdt, const Paint& p) {
  float r = wdt / 2;
  fill_sdf(
      std::min(x0, x1) - r, std::min(y0, y1) - r, std::max(x0, x1) + r, std::max(y0, y1) + r,
      [=](float x, float y) { return sd_segment(x, y, x0, y0, x1, y1) - r; }, p);
}

float sd_poly(const std::vector<Pt>& v, float px, float py) {
  float d = 1e30f, s = 1;
  std::size_t n = v.size();
  for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
    float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
    float wx = px - v[i].x, wy = py - v[i].y;
    float l = ex * ex + ey * ey;
    float h = l > 0 ? clamp01((wx * ex + wy * ey) / l) : 0;
    float bx = wx - ex * h, by = wy - ey * h;
    d = std::min(d, bx * bx + by * by);
    bool c1 = py >= v[i].y, c2 = py<v[j].y, c3 = ex * wy> ey * wx;
    // Each edge that crosses the point's row on one side of it flips the sign, so an odd count
    // means inside, which is negative. The direction of the points doesn't matter, and an area
    // enclosed twice counts as outside. Pairing >= with < counts a shared corner once.
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

static void bounds(const std::vector<Pt>& pts, float& x0, float& y0, float& x1, float& y1) {
  x0 = y0 = 1e30f;
  x1 = y1 = -1e30f;
  for (auto& q : pts) {
    x0 = std::min(x0, q.x);
    y0 = std::min(y0, q.y);
    x1 = std::max(x1, q.x);
    y1 = std::max(y1, q.y);
  }
}

void Canvas::poly(const std::vector<Pt>& pts, const Paint& p) {
  if (pts.size() < 3) return;
  float x0, y0, x1, y1;
  bounds(pts, x0, y0, x1, y1);
  // Holding pts by reference works because fill_sdf is done with the function before this call
  // returns.
  fill_sdf(
      x0, y0, x1, y1, [&pts](float x, float y) { return sd_poly(pts, x, y); }, p);
}

void Canvas::poly_outline(const std::vector<Pt>& pts, float wdt, const Paint& p, bool closed) {
  float x0, y0, x1, y1;
  bounds(pts, x0, y0, x1, y1);
  float r = wdt / 2;
  fill_sdf(
      x0 - r, y0 - r, x1 + r, y1 + r,
      [&, r, closed](float x, float y) {
        float d = 1e30f;
        std::size_t n = pts.size();
        // With 4 points a closed outline uses segments 0 to 3, the last wrapping to point 0, and
        // an open one 0 to 2. Taking the nearest segment in a single fill keeps a translucent line
        // from darkening at its joints.
        for (std::size_t i = 0; i + 1 < n + (closed ? 1 : 0); ++i) {
          const Pt& a = pts[i];
          const Pt& b = pts[(i + 1) % n];
          d = std::min(d, sd_segment(x, y, a.x, a.y, b.x, b.y));
        }
        return d - r;
      },
      p);
}

void Canvas::arc(float cx, float cy, float r, float a0, float a1, float wdt, const Paint& p) {
  if (a1 < a0) std::swap(a0, a1);
  float hw = wdt / 2, o = r + hw;
  float mid = (a0 + a1) / 2, half = (a1 - a0) / 2;
  Pt e0{cx + r * std::cos(a0), cy + r * std::sin(a0)}, e1{cx + r * std::cos(a1), cy + r * std::sin(a1)};
  fill_sdf(
      cx - o, cy - o, cx + o, cy + o,
      [=](float x, float y) {
        float ang = std::atan2(y - cy, x - cx) - mid;
        // Brings the angle within half a turn of the arc's middle, so arcs across the atan2 seam
        // work: for 3 to 3.5, a pixel at -3 gives -6.25 and then 0.03, inside the half span of
        // 0.25.
        ang = std::remainder(ang, 2 * pi);
        if (std::fabs(ang) <= half) return std::fabs(std::hypot(x - cx, y - cy) - r) - hw;
        return std::min(std::hypot(x - e0.x, y - e0.y), std::hypot(x - e1.x, y - e1.y)) - hw;
      },
      p);
}

void Canvas::circle_o(float cx, float cy, float r, const Paint& p, Col o, float ow) {
  // The outline is a full disc and not a ring, so a translucent p lets its colour show through.
  circle(cx, cy, r + ow, solid(o));
  circle(cx, cy, r, p);
}

void Canvas::ellipse_o(float cx, float cy, float rx, float ry, const Paint& p, Col o, float ow, float angle) {
  ellipse(cx, cy, rx + ow, ry + ow, solid(o), angle);
  ellipse(cx, cy, rx, ry, p, angle);
}

void Canvas::poly_o(const std::vector<Pt>& pts, const Paint& p, Col o, float ow) {
  if (pts.size() < 3) return;
  float x0, y0, x1, y1;
  bounds(pts, x0, y0, x1, y1);
  // Subtracting ow moves the edge outwards and rounds the corners, where scaling the points would
  // give an uneven rim.
  fill_sdf(
      x0 - ow, y0 - ow, x1 + ow, y1 + ow, [&pts, ow](float x, float y) { return sd_poly(pts, x, y) - ow; }, solid(o));
  poly(pts, p);
}

void Canvas::line_o(float x0, float y0, float x1, float y1, float wdt, const Paint& p, Col o, float ow) {
  line(x0, y0, x1, y1, wdt + 2 * ow, solid(o));
  line(x0, y0, x1, y1, wdt, p);
}

void Canvas::map(const std::function<Col(int, int, Col)>& f) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) put(x, y, f(x, y, get(x, y)));
}

void Canvas::draw(const Canvas& src, float dx, float dy, float s, float opacity) {
  int x0 = std::max(0, int(std::floor(dx))), y0 = std::max(0, int(std::floor(dy)));
  int x1 = std::min(w_ - 1, int(std::ceil(dx + src.w() * s))), y1 = std::min(h_ - 1, int(std::ceil(dy + src.h() * s)));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      // Maps the pixel centre back to source samples. At s = 1 with whole offsets the fractions
      // are 0 and pixels carry over exactly; at s = 2 the first pixel gives u = -0.25, so column 0
      // weighs 0.75. The missing column -1 counts as transparent, which softens the border.
      float u = (x + 0.5f - dx) / s - 0.5f, v = (y + 0.5f - dy) / s - 0.5f;
      int iu = int(std::floor(u)), iv = int(std::floor(v));
      float fu = u - iu, fv = v - iv;
      float acc[4] = {0, 0, 0, 0};
      for (int k = 0; k < 4; ++k) {
        int sx = iu + (k & 1), sy = iv + (k >> 1);
        float wgt = ((k & 1) ? fu : 1 - fu) * ((k >> 1) ? fv : 1 - fv);
        if (sx < 0 || sy < 0 || sx >= src.w() || sy >= src.h()) continue;
        const float* q = &src.p_[(std::size_t(sy) * src.w() + sx) * 4];
        for (int c = 0; c < 4; ++c) acc[c] += q[c] * wgt;
      }
      float a = acc[3] * opacity;
      if (a <= 0) continue;
      float* d = &p_[(std::size_t(y) * w_ + x) * 4];
      float k = 1 - a;
      d[0] = acc[0] * opacity + d[0] * k;
      d[1] = acc[1] * opacity + d[1] * k;
      d[2] = acc[2] * opacity + d[2] * k;
      d[3] = a + d[3] * k;
    }
}

void Canvas::outline(Col c, float r) {
  std::vector<float> a(std::size_t(w_) * h_), o(a.size(), 0.0f);
  for (std::size_t i = 0; i < a.size(); ++i) a[i] = p_[i * 4 + 3];
  int ir = int(std::ceil(r));
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      float best = 0;
      for (int dy = -ir; dy <= ir; ++dy) {
        int yy = y + dy;
        if (yy < 0 || yy >= h_) continue;
        for (int dx = -ir; dx <= ir; ++dx) {
          int xx = x + dx;
          if (xx < 0 || xx >= w_) continue;
          // With r = 1 a direct neighbour weighs 0.5, so the rim ends softly. Taking the maximum
          // and not a sum keeps thick areas from piling up.
          float wgt = clamp01(r + 0.5f - std::hypot(float(dx), float(dy)));
          best = std::max(best, a[std::size_t(yy) * w_ + xx] * wgt);
        }
      }
      o[std::size_t(y) * w_ + x] = best;
    }
  for (std::size_t i = 0; i < a.size(); ++i) {
    float g = o[i] * c.a;
    float* d = &p_[i * 4];
    // Colour goes in just where the picture leaves room, so opaque pixels stay unchanged.
    float k = 1 - d[3];
    d[0] += c.r * g * k;
    d[1] += c.g * g * k;
    d[2] += c.b * g * k;
    d[3] += g * k;
  }
}

void Canvas::glow(Col c, int radius, float strength) {
  // separable box blur of the alpha, twice
  std::vector<float> a(std::size_t(w_) * h_), t(a.size());
  for (std::size_t i = 0; i < a.size(); ++i) a[i] = p_[i * 4 + 3];
  for (int pass = 0; pass < 2; ++pass) {
    for (int y = 0; y < h_; ++y) {
      float sum = 0;
      // A running sum replaces adding up the window for each pixel. Starting at -radius fills it
      // in time: with radius 2, x = 0 holds pixels 0 to 2 and x = 3 drops pixel 0. Pixels off the
      // canvas count as 0, so the blur fades at the border.
      for (int x = -radius; x < w_ + radius; ++x) {
        int xa = x + radius, xr = x - radius - 1;
        if (xa >= 0 && xa < w_) sum += a[std::size_t(y) * w_ + xa];
        if (xr >= 0 && xr < w_) sum -= a[std::size_t(y) * w_ + xr];
        if (x >= 0 && x < w_) t[std::size_t(y) * w_ + x] = sum / (2 * radius + 1);
      }
    }
    // Columns read t and write back to a, so the second pass blurs the result of the first.
    for (int x = 0; x < w_; ++x) {
      float sum = 0;
      for (int y = -radius; y < h_ + radius; ++y) {
        int ya = y + radius, yr = y - radius - 1;
        if (ya >= 0 && ya < h_) sum += t[std::size_t(ya) * w_ + x];
        if (yr >= 0 && yr < h_) sum -= t[std::size_t(yr) * w_ + x];
        if (y >= 0 && y < h_) a[std::size_t(y) * w_ + x] = sum / (2 * radius + 1);
      }
    }
  }
  // put the glow under the existing picture
  for (std::size_t i = 0; i < a.size(); ++i) {
    // strength acts before the clamp, so a value above 1 widens the fully lit part.
    float g = clamp01(a[i] * strength) * c.a;
    float* d = &p_[i * 4];
    float k = 1 - d[3];
    d[0] += c.r * g * k;
    d[1] += c.g * g * k;
    d[2] += c.b * g * k;
    d[3] += g * k;
  }
}

std::vector<Pt> Canvas::star(float cx, float cy, float ro, float ri, int n, float rot) {
  std::vector<Pt> v;
  for (int i = 0; i < 2 * n; ++i) {
    // Outer and inner points alternate, starting with an outer one at rot; the default of -pi / 2
    // points up because y grows downwards.
    float a = rot + pi * i / n, r = (i % 2) ? ri : ro;
    v.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return v;
}

std::vector<Pt> Canvas::regular(float cx, float cy, float r, int n, float rot) {
  std::vector<Pt> v;
  for (int i = 0; i < n; ++i) {
    float a = rot + 2 * pi * i / n;
    v.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return v;
}

}  // namespace kit
