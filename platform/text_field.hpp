// A display element showing text in one format: word wrap, auto size,
// alignment, line count and a scroll position (first visible line). Never
// selectable or editable. The box has a 2-pixel gutter on every side, so an
// auto-sized field is its text's size plus 4. The box is 100 pixels wide
// until set_width sets it, and as tall as the text until set_height does.
//
// A text field takes taps only over its shown lines (text_rect), never over
// the rest of its box: the box lays the text out, it is no tap area.
#pragma once
#include <memory>
#include <string>

#include "platform/bitmap.hpp"
#include "platform/display_object.hpp"
#include "platform/text_format.hpp"
#include "platform/text_layout.hpp"

namespace plat {

class TextField : public DisplayObject {
public:
  // none: the box keeps its size; left / center / right: the box fits the
  // text (only its height when word wrap is on), keeping its left edge, its
  // centre or its right edge in place.
  enum class AutoSize { none, left, center, right };

  TextField();
  explicit TextField(const TextFormat& format, std::string text = {});

  const std::string& text() const { return text_; }
  void set_text(std::string t);
  const TextFormat& format() const { return format_; }
  void set_format(const TextFormat& f);
  bool word_wrap() const { return word_wrap_; }
  void set_word_wrap(bool on);
  AutoSize auto_size() const { return auto_size_; }
  void set_auto_size(AutoSize a);
  // Kept for the screens that set it; text is never selectable here.
  void set_selectable(bool) {}
  bool selectable() const { return false; }

  // The box (unscaled); set_width / set_height resize the box itself.
  double box_width() const { return box_w_; }
  double box_height() const { return box_h_; }
  void set_width(double w) override;
  void set_height(double h) override;

  double text_width() const { return layout_.text_width; }
  double text_height() const { return layout_.text_height; }
  int num_lines() const { return static_cast<int>(layout_.lines.size()); }
  const TextLayout& layout() const { return layout_; }
  // First visible line, 1-based; max_scroll_v is the largest value it can
  // take (1 when everything fits). Changing it sends a scroll event.
  int scroll_v() const { return scroll_v_; }
  void set_scroll_v(int line);
  int max_scroll_v() const;
  int bottom_scroll_v() const;
  int visible_lines() const;

  Rect content_bounds() const override { return Rect{0, 0, box_w_, box_h_}; }
  // Where the shown lines lie, in the field's own pixels: from the first
  // visible line to the last one the box shows, each as wide as its text
  // and placed as the format aligns it, cut to the box. Empty when the
  // field shows no characters.
  Rect text_rect() const;

  // The field drawn to pixels (with glow when given), and where its top-left
  // corner lies in the field's own pixels. Drawn again only after a change.
  BitmapRef rendered(const GlowFilter* glow, double& origin_x, double& origin_y) const;

protected:
  bool hit_self(Point local) const override;

private:
  void relayout();
  double line_x(const TextLayout::Line& line) const;

  std::string text_;
  TextFormat format_;
  bool word_wrap_ = false;
  AutoSize auto_size_ = AutoSize::none;
  // Until set_height sets it, the box is as tall as the text.
  double box_w_ = 100, box_h_ = 0;
  bool height_set_ = false;
  int scroll_v_ = 1;
  TextLayout layout_;
  std::uint64_t version_ = 0;

  mutable std::uint64_t drawn_version_ = ~0ull;
  mutable std::optional<GlowFilter> drawn_glow_;
  mutable BitmapRef drawn_;
  mutable double drawn_x_ = 0, drawn_y_ = 0;
};

using TextFieldRef = std::shared_ptr<TextField>;

}  // namespace plat
