// A small software drawing kit: colours, seeded noise and antialiased shapes on a float canvas.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kit {

constexpr float pi = 3.14159265358979f;

// Straight-alpha colour, channels 0..1.
struct Col {
  float r = 0, g = 0, b = 0, a = 1;
};
Col hex(std::uint32_t rgb, float a = 1.0f);
Col mix(Col x, Col y, float t);
Col shade(Col c, float f);  // f < 1 darker, > 1 lighter (towards white above 1)
Col with_alpha(Col c, float a);
Col hsv(float h, float s, float v, float a = 1.0f);  // h in turns (0..1)

inline float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float smooth(float e0, float e1, float x) {
  float t = clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

// Deterministic random numbers: one generator per picture, seeded from its name.
class Rng {
public:
  explicit Rng(std::uint64_t seed) : s_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
  static Rng of(const std::string& name, std::uint64_t salt = 0);
  std::uint64_t next();
  float unit();  // [0, 1)
  float range(float a, float b) { return a + (b - a) * unit(); }
  int below(int n) { return int(next() % std::uint64_t(n)); }

private:
  std::uint64_t s_;
};

std::uint64_t hash_str(const std::string& s);

// Smooth value noise in [0, 1] and its fractal sum.
float noise(std::uint32_t seed, float x, float y);
float fbm(std::uint32_t seed, float x, float y, int octaves = 4);
// One-dimensional ridge line for mountains and hills, in [0, 1].
float noise1(std::uint32_t seed, float x);

using Paint = std::function<Col(float x, float y)>;
Paint solid(Col c);
Paint linear(float x0, float y0, Col c0, float x1, float y1, Col c1);
Paint radial(float cx, float cy, float r, Col c0, Col c1);

struct Pt {
  float x, y;
};

// Premultiplied RGBA floats; every shape is drawn with analytic coverage
// from its signed distance, so edges come out antialiased.
class Canvas {
public:
  Canvas(int w, int h);
  int w() const { return w_; }
  int h() const { return h_; }

  void clear(Col c);
  void blend(int x, int y, Col c, float coverage);  // source over
  void put(int x, int y, Col c);                    // replace
  Col get(int x, int y) const;                      // straight alpha
  const std::vector<float>& data() const { return p_; }

  // Fills the pixels of the box where the signed distance d(x, y) (pixels,
  // negative inside) is below 0.5, with the paint at each pixel centre.
  void fill_sdf(float x0, float y0, float x1, float y1, const std::function<float(float, float)>& d,
                const Paint& paint);

  void circle(float cx, float cy, float r, const Paint& p);
  void ring(float cx, float cy, float r, float thick, const Paint& p);
  void ellipse(float cx, float cy, float rx, float ry, const Paint& p, float angle = 0);
  void rbox(float cx, float cy, float hw, float hh, float radius, const Paint& p, float angle = 0);
  void rbox_outline(float cx, float cy, float hw, float hh, float radius, float thick, const Paint& p);
  void line(float x0, float y0, float x1, float y1, float width, const Paint& p);
  void poly(const std::vector<Pt>& pts, const Paint& p);
  void poly_outline(const std::vector<Pt>& pts, float width, const Paint& p, bool closed = true);
  void arc(float cx, float cy, float r, float a0, float a1, float width, const Paint& p);

  // Outlined helpers: the shape grown by `ow` in the outline colour, then the shape.
  void circle_o(float cx, float cy, float r, const Paint& p, Col o, float ow = 1.0f);
  void ellipse_o(float cx, float cy, float rx, float ry, const Paint& p, Col o, float ow = 1.0f, float angle = 0);
  void poly_o(const std::vector<Pt>& pts, const Paint& p, Col o, float ow = 1.0f);
  void line_o(float x0, float y0, float x1, float y1, float width, const Paint& p, Col o, float ow = 1.0f);

  // Every pixel through a function of its position and colour.
  void map(const std::function<Col(int x, int y, Col c)>& f);
  // Another canvas drawn at (dx, dy), scaled by s (bilinear), with opacity.
  void draw(const Canvas& src, float dx, float dy, float s = 1.0f, float opacity = 1.0f);
  // A dark rim of `r` pixels around the silhouette, under the picture.
  void outline(Col c, float r);
  // Soft glow: blurred copy of the alpha under the picture in colour c.
  void glow(Col c, int radius, float strength);
  // A polygon star.
  static std::vector<Pt> star(float cx, float cy, float r_out, float r_in, int points, float rot = -pi / 2);
  static std::vector<Pt> regular(float cx, float cy, float r, int n, float rot = -pi / 2);

private:
  int w_, h_;
  std::vector<float> p_;
};

// Signed distances.
float sd_segment(float px, float py, float ax, float ay, float bx, float by);
float sd_poly(const std::vector<Pt>& v, float px, float py);

}  // namespace kit
