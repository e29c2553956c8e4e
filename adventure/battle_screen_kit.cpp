// Small parts the battle screen and its clips and overlays share: outlines, texts, picture copies, buttons.
#include "adventure/battle_screen_kit.hpp"

#include "formats/text.hpp"
#include "localisation/lang.hpp"
#include "pictures/other_pic.hpp"
#include "platform/build.hpp"
#include "ui/box_kit.hpp"

// Builds the outlines, texts and buttons of the battle screen from a few shared recipes. The parts
// stack: ending_back_button uses button, button uses pic and text, and text uses this outline, so
// a change low down shows in everything above it. No state is kept between calls, and the caller
// has to add the returned object to the display.
plat::GlowFilter Battle_screen_kit::black() {
  plat::GlowFilter g;
  g.color = 0x000000;
  g.alpha = 1;
  g.blur_x = g.blur_y = 2;
  g.strength = 10;
  return g;
}

plat::GlowFilter Battle_screen_kit::white() {
  // Starting from the black outline keeps width and strength equal, so the two differ in colour
  // only.
  plat::GlowFilter g = black();
  g.color = 0xFFFFFF;
  return g;
}

plat::GlowFilter Battle_screen_kit::shadow() {
  plat::GlowFilter g;
  g.color = 0x000000;
  g.alpha = 0.5;
  g.blur_x = g.blur_y = 1;
  g.strength = 1;
  // The offset of 2 at 45 degrees turns the soft glow into a shadow on one side.
  g.distance = 2;
  g.angle_deg = 45;
  return g;
}

plat::PictureRef Battle_screen_kit::pic(const plat::BitmapRef& bmp, int w, int h) { return Box_kit::copy(bmp, w, h); }

plat::TextFieldRef Battle_screen_kit::text(const std::string& s, const plat::TextFormat& f, double x, double y,
                                           double w, double h, Lay lay, bool outline) {
  auto t = std::make_shared<plat::TextField>(f, s);
  t->set_width(w);
  t->set_height(h);
  if (lay == Lay::wrapped) {
    t->set_word_wrap(true);
    t->set_auto_size(plat::TextField::AutoSize::left);
  } else if (lay == Lay::centred) {
    t->set_auto_size(plat::TextField::AutoSize::center);
  }
  t->set_format(f);
  t->x = x;
  t->y = y;
  // The box has shrunk to its text by now, so it is centred by its real width: a box of 60 in a
  // width of 100 moves 20 to the right. This must come after the format is set, as that decides
  // the width.
  if (lay == Lay::centred) t->x = x + (w - t->box_width()) / 2;
  // Texts ignore the mouse, so a label does not get in the way of clicks on its button.
  t->mouse_enabled = false;
  if (outline) t->set_glow(black());
  return t;
}

plat::ContainerRef Battle_screen_kit::button(const std::string& name, const plat::BitmapRef& bmp, int w, int h,
                                             const std::string& label, double label_y, double label_h, bool outline) {
  auto b = std::make_shared<plat::Container>();
  b->name = name;
  auto face = b->add_child(pic(bmp, w, h));
  face->name = name + "_pic";
  // An empty label adds no text at all, so the button then has one child instead of two.
  if (!label.empty()) {
    auto t = b->add_child(text(label, Text::textfo18_whi, 0, label_y, face->width(), label_h, Lay::centred, outline));
    t->name = name + "_text";
  }
  Box_kit::as_button(b);
  return b;
}

plat::ContainerRef Battle_screen_kit::ending_back_button(double y, std::function<void()> on_back) {
  auto b = button("sp_btn_back", Other_pic::btn_black_pic, 120, 45, Lang::text_back, 10, 20, false);
  // Relies on button adding the picture first and the label second.
  b->child_at(0)->name = "btn_back_mc";
  if (b->num_children() > 1) b->child_at(1)->name = "btn_back_text";
  b->x = (Build::s_width - b->width()) / 2;
  b->y = y;
  // The callback is moved into the listener and lives with it. It must not be empty, because
  // calling an empty std::function throws.
  b->on_click([on_back = std::move(on_back)](plat::Event& e) {
    e.stop_propagation();
    on_back();
  });
  return b;
}
