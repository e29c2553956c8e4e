// Text fields: layout on every change, auto size, scrolling, and the drawn
// pixels cached until the text, format, size or scroll changes.
#include "platform/text_field.hpp"

#include <algorithm>
#include <cmath>

#include "platform/fonts.hpp"

namespace plat {

namespace {
// Lays out text in a box, tracks which line is scrolled to the top and draws the shown lines into
// a cached bitmap. A change of text, format, wrapping or size goes through relayout, which
// rebuilds the lines, fits the box and then corrects the scroll line. Both relayout and
// set_scroll_v raise version_, and rendered redraws when that number or the glow differs from what
// it last drew. Drawing and text_rect both place lines with line_x, so the area that takes taps
// follows the drawn text.
constexpr double kGutter = 2;

// Straight-alpha "over" of src onto dst at (dx, dy), clipped to dst.
void blend_onto(Bitmap& dst, const Bitmap& src, int dx, int dy) {
  for (int y = 0; y < src.height; ++y) {
    const int ty = dy + y;
    if (ty < 0 || ty >= dst.height) continue;
    for (int x = 0; x < src.width; ++x) {
      const int tx = dx + x;
      if (tx < 0 || tx >= dst.width) continue;
      const std::uint8_t* s = &src.rgba[(static_cast<std::size_t>(y) * src.width + x) * 4];
      // Besides saving work, this keeps oa above zero for the division below.
      if (s[3] == 0) continue;
      std::uint8_t* d = &dst.rgba[(static_cast<std::size_t>(ty) * dst.width + tx) * 4];
      // White at alpha 51 over opaque black: sa is 0.2 and oa is 0.2 + 1 * 0.8 = 1, so each colour
      // becomes 255 * 0.2 = 51 and the result stays opaque.
      const float sa = s[3] / 255.f, da = d[3] / 255.f, oa = sa + da * (1 - sa);
      for (int k = 0; k < 3; ++k)
        d[k] = static_cast<std::uint8_t>(std::lround((s[k] * sa + d[k] * da * (1 - sa)) / oa));
      d[3] = static_cast<std::uint8_t>(std::lround(oa * 255));
    }
  }
}
}  // namespace

TextField::TextField() : DisplayObject(Kind::text) { relayout(); }

TextField::TextField(const TextFormat& format, std::string text)
    : DisplayObject(Kind::text), text_(std::move(text)), format_(format) {
  relayout();
}

void TextField::set_text(std::string t) {
  // The same text leaves version_ alone, so the cached pixels stay valid.
  if (t == text_) return;
  text_ = std::move(t);
  relayout();
}

void TextField::set_format(const TextFormat& f) {
  format_ = f;
  relayout();
}

void TextField::set_word_wrap(bool on) {
  if (on == word_wrap_) return;
  word_wrap_ = on;
  relayout();
}

void TextField::set_auto_size(AutoSize a) {
  if (a == auto_size_) return;
  auto_size_ = a;
  relayout();
}

// The width lasts only with word wrap on or auto size off; otherwise relayout at once replaces it
// with the width of the text.
void TextField::set_width(double w) {
  box_w_ = std::max(0.0, w);
  relayout();
}

void TextField::set_height(double h) {
  box_h_ = std::max(0.0, h);
  // Stays set from here on: without auto size the box no longer follows the text's height. With
  // auto size on, relayout still overwrites h.
  height_set_ = true;
  relayout();
}

void TextField::relayout() {
  ++version_;
  Display_changes::note();
  // A box 100 wide wraps at 96, a gutter being taken off each side. Zero or less means no wrapping
  // to build, so a box of 4 pixels or narrower does not wrap even with word wrap on.
  layout_ = TextLayout::build(text_, format_, word_wrap_ ? box_w_ - 2 * kGutter : 0);
  if (auto_size_ != AutoSize::none || !height_set_) box_h_ = std::ceil(layout_.text_height) + 2 * kGutter;
  if (auto_size_ != AutoSize::none) {
    if (!word_wrap_) {
      const double old_w = box_w_;
      box_w_ = std::ceil(layout_.text_width) + 2 * kGutter;
      // When the box shrinks from 100 to 60, a centred field moves right by 20 and a right-aligned
      // one by 40; left leaves x as it is.
      if (auto_size_ == AutoSize::center)
        x += (old_w - box_w_) / 2;
      else if (auto_size_ == AutoSize::right)
        x += old_w - box_w_;
    }
  }
  // Must come last: max_scroll_v needs the new lines and box height, and set_scroll_v may send a
  // scroll event whose listeners read them. A shorter text can thus send that event.
  const int clamped = std::clamp(scroll_v_, 1, max_scroll_v());
  if (clamped != scroll_v_) set_scroll_v(clamped);
}

int TextField::visible_lines() const {
  const int lh = std::max(1, layout_.line_height);
  // A line counts as visible when its glyphs (not its leading) fit.
  const double room = box_h_ - 2 * kGutter + format_.leading;
  // With a line height of 20, 4 of it leading, a box 60 high has room 60 - 4 + 4 = 60 and shows 3
  // lines. The small addend keeps a quotient just under a whole number from losing a line; a tiny
  // box still counts one.
  return std::max(1, static_cast<int>(std::floor(room / lh + 1e-9)));
}

int TextField::max_scroll_v() const { return std::max(1, num_lines() - visible_lines() + 1); }

int TextField::bottom_scroll_v() const { return std::min(num_lines(), scroll_v_ + visible_lines() - 1); }

void TextField::set_scroll_v(int line) {
  line = std::clamp(line, 1, max_scroll_v());
  if (line == scroll_v_) return;
  scroll_v_ = line;
  // The version rises before the event goes out, so a listener that draws the field gets the new
  // position.
  ++version_;
  Display_changes::note();
  Event e;
  e.type = EventType::scroll;
  e.target = this;
  dispatch(e);
}

double TextField::line_x(const TextLayout::Line& line) const {
  if (format_.align == Align::center) return (box_w_ - line.width) / 2;
  if (format_.align == Align::right) return box_w_ - kGutter - line.width;
  return kGutter;
}

Rect TextField::text_rect() const {
  double left = 0, right = 0, bottom = kGutter;
  bool any = false;
  double y = kGutter;
  for (int i = scroll_v_ - 1; i < num_lines() && y < box_h_; ++i) {
    const auto& line = layout_.lines[static_cast<std::size_t>(i)];
    if (line.width > 0) {
      const double x = line_x(line);
      left = any ? std::min(left, x) : x;
      right = any ? std::max(right, x + line.width) : x + line.width;
      // Only lines with width move the bottom, so trailing blank lines add nothing, while blank
      // lines above or between text stay inside the area.
      bottom = y + layout_.line_height;
      any = true;
    }
    y += layout_.line_height;
  }
  if (!any) return Rect{};
  return Rect{left, kGutter, right - left, bottom - kGutter}.intersect(Rect{0, 0, box_w_, box_h_});
}

bool TextField::hit_self(Point local) const { return text_rect().contains(local.x, local.y); }

BitmapRef TextField::rendered(const GlowFilter* glow, double& ox, double& oy) const {
  // Glows are compared by value, so passing a different object with equal settings still hits the
  // cache.
  const bool same_glow = glow ? (drawn_glow_ && *drawn_glow_ == *glow) : !drawn_glow_;
  if (drawn_version_ != version_ || !same_glow) {
    drawn_version_ = version_;
    drawn_glow_ = glow ? std::optional<GlowFilter>(*glow) : std::nullopt;
    // Each redraw makes a new bitmap, leaving one handed out earlier unchanged.
    auto canvas = std::make_shared<Bitmap>();
    canvas->width = std::max(0, static_cast<int>(std::ceil(box_w_)));
    canvas->height = std::max(0, static_cast<int>(std::ceil(box_h_)));
    canvas->rgba.assign(static_cast<std::size_t>(canvas->width) * canvas->height * 4, 0);
    const int first = scroll_v_ - 1;
    double y = kGutter;
    for (int i = first; i < num_lines() && y < box_h_; ++i) {
      const auto& line = layout_.lines[i];
      if (auto bmp = Fonts::render_line(format_, line.text)) {
        const double x = line_x(line);
        blend_onto(*canvas, *bmp, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
      }
      // Advances even when render_line gave nothing, so a blank line keeps its place.
      y += layout_.line_height;
    }
    drawn_x_ = drawn_y_ = 0;
    if (glow && canvas->width > 0 && canvas->height > 0) {
      drawn_ = glow->apply(*canvas);
      // The glow's result reaches pad() pixels beyond the box, so its corner lies that far up and
      // left of the field's own.
      drawn_x_ = drawn_y_ = -glow->pad();
    } else {
      drawn_ = canvas;
    }
  }
  ox = drawn_x_;
  oy = drawn_y_;
  return drawn_;
}

}  // namespace plat
