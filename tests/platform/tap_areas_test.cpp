// The tests' tap-area check on small trees: it names a text taking taps
// beyond its letters and a part taking taps beyond what its parent shows,
// and lets a clean box and a cover over the whole stage pass.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/bitmap.hpp"
#include "platform/container.hpp"
#include "platform/picture.hpp"
#include "platform/shape.hpp"
#include "platform/stage.hpp"
#include "platform/text_field.hpp"
#include "support/tap_areas.hpp"

using namespace plat;

namespace {

BitmapRef plain_bitmap(int w, int h) {
  auto b = std::make_shared<Bitmap>();
  b->width = w;
  b->height = h;
  b->rgba.assign(static_cast<std::size_t>(w) * h * 4, 0xFF);
  return b;
}

TextFormat fmt() {
  TextFormat f;
  f.size = 20;
  return f;
}

// A box: a 400 x 150 board at (120, 105) and a Yes row on it, a button of
// an invisible tap area (390 x 30) and its label, as the confirm box has.
struct Box {
  StageRef stage = std::make_shared<Stage>();
  ContainerRef box = stage->add_child(std::make_shared<Container>());
  PictureRef board = box->add_child(std::make_shared<Picture>(plain_bitmap(400, 150)));
  ContainerRef row = std::make_shared<Container>();
  ShapeRef area = std::make_shared<Shape>(5, 0, 390, 30, 0xFFFFFF);
  TextFieldRef label = std::make_shared<TextField>(fmt(), "Yes");
  Box() {
    box->name = "box";
    board->x = 120;
    board->y = 105;
    row->name = "sp_ok";
    row->x = 120;
    row->y = 215;
    row->mouse_children = false;
    box->add_child(row);
    area->alpha = 0.01;
    row->add_child(area);
    label->name = "ok_text";
    label->set_width(380);
    label->x = 15;
    row->add_child(label);
  }
};

}  // namespace

TEST(TapAreas, NameWhatTakesTapsBeyondItsDrawingOrItsParent) {
  struct Case {
    const char* what;
    std::function<void(Box&)> change;
    std::vector<std::string> faults;  // the start of each line
  };
  const std::vector<Case> cases = {
      {"a clean box", [](Box&) {}, {}},
      {"a label whose line runs on in spaces",
       [](Box& b) { b.label->set_text("Yes                    "); },
       {"box/sp_ok/ok_text takes taps outside its text"}},
      {"a tap area hanging below the board",
       [](Box& b) { b.area->set_height(90); },
       {"box/sp_ok takes taps outside what box shows"}},
      {"a cover over the whole stage",
       [](Box& b) {
         auto cover = std::make_shared<Shape>(0, 0, 640, 360, 0x000000);
         cover->alpha = 0.01;
         b.box->add_child_at(cover, 0);
       },
       {}},
      {"a text that takes no taps",
       [](Box& b) {
         auto t = b.box->add_child(std::make_shared<TextField>(fmt(), "note                    "));
         t->mouse_enabled = false;
         t->x = 130;
         t->y = 120;
       },
       {}},
  };
  for (const Case& c : cases) {
    Box b;
    c.change(b);
    const std::vector<std::string> found = test_support::tap_area_faults(*b.stage);
    ASSERT_EQ(found.size(), c.faults.size()) << c.what << ": " << (found.empty() ? "" : found.front());
    for (std::size_t i = 0; i < found.size(); ++i)
      EXPECT_EQ(found[i].rfind(c.faults[i], 0), 0u) << c.what << ": " << found[i];
  }
}
