// Drawing only what changed: a still stage is drawn once, an element moved every frame is drawn every frame,
// a deactivated stage is not drawn at all, and each kind of change to the display tree is drawn on the next
// frame, the picture then the same as a fresh drawing of the tree.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app.hpp"
#include "platform/clock.hpp"
#include "platform/container.hpp"
#include "platform/picture.hpp"
#include "platform/renderer.hpp"
#include "platform/shape.hpp"
#include "platform/text_field.hpp"
#include "platform/timers.hpp"
#include "platform/transition.hpp"
#include "solid_bitmap.hpp"

namespace {

using test_pictures::solid;

// A small scene: a backdrop, a picture, a text, and a group of two boxes.
struct Draws : ::testing::Test {
  // Owned here so that TearDown can end the app while the elements below still exist. The element
  // references are kept to let tests and the change table alter the tree directly.
  std::unique_ptr<plat::App> app;
  plat::ContainerRef root, group;
  plat::PictureRef pic;
  plat::TextFieldRef text;
  plat::ShapeRef box_a, box_b;

  // Each test starts from the same tree, already set as root but with no frame run, so the first
  // frame stepped draws the whole scene and counts as one drawing.
  void SetUp() override {
    plat::AppOptions o;
    o.headless = true;
    o.fake_clock = true;
    app = std::make_unique<plat::App>(o);
    ASSERT_TRUE(app->init());
    root = std::make_shared<plat::Container>();
    root->add_child(std::make_shared<plat::Shape>(0, 0, 640, 360, 0x203040));
    pic = root->add_child(std::make_shared<plat::Picture>(solid(40, 40, 200, 40, 40)));
    pic->x = 20;
    pic->y = 20;
    plat::TextFormat f;
    f.size = 20;
    f.color = 0xFFFFFF;
    text = root->add_child(std::make_shared<plat::TextField>(f, "Still"));
    text->x = 100;
    text->y = 200;
    group = root->add_child(std::make_shared<plat::Container>());
    group->x = 300;
    group->y = 100;
    box_a = group->add_child(std::make_shared<plat::Shape>(0, 0, 60, 60, 0x40C040));
    // The two boxes share the square from 30 to 60 of the group, so putting box_b beneath box_a,
    // as the child_moved case does, changes pixels there.
    box_b = group->add_child(std::make_shared<plat::Shape>(30, 30, 60, 60, 0x4040C0));
    app->set_root(root);
  }
  // Timers, transitions and the clock are reached through static calls and outlive the app. What a
  // test leaves there may hold references to its locals, which are gone by now, so they are
  // cleared before the next test runs frames.
  void TearDown() override {
    app->set_root(nullptr);
    app.reset();
    plat::Timers::clear();
    plat::Transition::cancel_all();
    plat::Clock::use_real();
  }
  // Frames run; the frames among them that drew.
  long drawn_in(int n) {
    // The count is taken as a difference, so drawings from earlier calls in the same test do not
    // matter.
    const long before = app->draw_count();
    for (int i = 0; i < n; ++i) app->step_frame();
    return app->draw_count() - before;
  }
  // The picture the app shows now is the tree as it stands.
  void expect_shows_the_tree(const std::string& what) {
    // A new renderer has no earlier picture to keep, so it must draw the whole tree. Comparing
    // every pixel with it catches a change that was drawn incompletely as well as one that was
    // missed. An ASSERT failing here leaves this helper, not the calling test.
    auto fresh = plat::Renderer::create_offscreen(640, 360);
    ASSERT_NE(fresh, nullptr);
    fresh->render(app->stage());
    EXPECT_TRUE(app->renderer()->read_pixels() == fresh->read_pixels()) << what;
  }
};

// Writing a property is not itself a change: the handler and the timer keep storing values that
// are already there, and one drawing must still be enough for all 48 frames.
TEST_F(Draws, AStillStageDrawsOnceAndThenNothingWhileItsTimersAndHandlersRun) {
  int ticks = 0, fired = 0;
  root->on_frame([&] {
    ++ticks;
    pic->x = 20;  // the value it has: no change
    text->set_text("Still");
  });
  plat::Timers::repeat(100, [&] {
    ++fired;
    group->visible = true;
  });
  EXPECT_EQ(drawn_in(48), 1);
  EXPECT_EQ(ticks, 48);
  // The 48 frames span 2000 ms at 24 a second, but the count fits a frame that sees the time
  // before its own step: the last one sees 47 steps, about 1958 ms, which holds 19 periods of 100
  // ms.
  EXPECT_EQ(fired, 19);
  expect_shows_the_tree("the one drawing");
}

TEST_F(Draws, AnElementMovedEveryFrameAndAFadeDrawEveryFrame) {
  // Uses up the first drawing, so that the counts below come from the moves alone.
  drawn_in(1);
  root->on_frame([&] { pic->x += 1; });
  // The handler has to run before the drawing within a frame. Otherwise the picture would trail
  // the tree by one pixel and the comparison that follows would fail.
  EXPECT_EQ(drawn_in(24), 24);
  expect_shows_the_tree("after the moves");
  root->off_all_frames();
  EXPECT_EQ(drawn_in(5), 0);

  plat::Transition::fade_out(text, 0.5);
  // The first of the 13 frames sets alpha to the 1 it already has and draws nothing. The other 12
  // each lower it, and the last reaches 0.
  EXPECT_EQ(drawn_in(13), 12) << "its first frame at alpha 1, then half a second of fading";
  EXPECT_DOUBLE_EQ(text->alpha, 0.0);
  EXPECT_EQ(drawn_in(12), 0) << "faded out";
}

TEST_F(Draws, ADeactivatedStageDrawsNothingAndIsDrawnAgainOnItsReturn) {
  drawn_in(1);
  app->set_active(false);
  root->on_frame([&] { pic->x += 1; });
  text->set_text("Changed behind");
  EXPECT_EQ(drawn_in(48), 0);
  EXPECT_EQ(pic->x, 20.0 + 48) << "the frames still ran";
  // The handler goes before the stage is active again. Left in place, it would move the picture in
  // each of the next three frames and the count would be 3.
  root->off_all_frames();
  app->set_active(true);
  // One drawing makes up for everything that changed meanwhile, the 48 moves and the new text
  // together.
  EXPECT_EQ(drawn_in(3), 1);
  expect_shows_the_tree("after the return");
}

// One row of the table: a change made to the fixture between two frames, and a name that serves as
// test name and as failure message.
struct Change_case {
  const char* name;
  std::function<void(Draws&)> change;
  // GoogleTest finds this by argument lookup and prints the name, where it would otherwise dump
  // the bytes of the struct.
  friend void PrintTo(const Change_case& c, std::ostream* os) { *os << c.name; }
};

// WithParamInterface adds the parameter to a fixture that already derives from Test. TestWithParam
// would bring in a second Test base.
class DrawsChange : public Draws, public ::testing::WithParamInterface<Change_case> {};

TEST_P(DrawsChange, IsDrawnOnTheNextFrameOnlyAndShowsTheTree) {
  // The first frame draws the scene and the second leaves it still, so the next drawing can come
  // from the change alone.
  drawn_in(2);
  GetParam().change(*this);
  EXPECT_EQ(drawn_in(1), 1) << "the frame after the change";
  expect_shows_the_tree(GetParam().name);
  // A change must be used up by its drawing; one that stayed marked would be drawn again here.
  EXPECT_EQ(drawn_in(3), 0) << "the frames after it";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DrawsChange,
    ::testing::Values(Change_case{"x", [](Draws& d) { d.pic->x = 50; }},
                      Change_case{"y_by_step", [](Draws& d) { d.pic->y += 7; }},
                      Change_case{"scale", [](Draws& d) { d.group->scale_x = 0.5; }},
                      Change_case{"alpha", [](Draws& d) { d.box_a->alpha = 0.25; }},
                      Change_case{"visible", [](Draws& d) { d.group->visible = false; }},
                      Change_case{"bitmap", [](Draws& d) { d.pic->set_bitmap(solid(40, 40, 40, 200, 40)); }},
                      Change_case{"smoothing_when_scaled",
                                  [](Draws& d) {
                                    // Both properties change between the same two frames, and a
                                    // single drawing has to cover them.
                                    d.pic->scale_x = 2.5;
                                    d.pic->smoothing = true;
                                  }},
                      Change_case{"text", [](Draws& d) { d.text->set_text("Moved"); }},
                      Change_case{"text_box", [](Draws& d) { d.text->set_width(20); }},
                      Change_case{"shape", [](Draws& d) { d.box_b->fill_circle(10, 10, 8, 0xFFFF00); }},
                      Change_case{"shape_cleared", [](Draws& d) { d.box_b->clear(); }},
                      Change_case{"glow",
                                  [](Draws& d) {
                                    d.text->set_glow(plat::GlowFilter{0xFF0000, 1.0, 4, 4, 4});
                                  }},
                      Change_case{"mask",
                                  [](Draws& d) {
                                    d.group->set_mask_rect(plat::Rect{0, 0, 40, 40});
                                  }},
                      Change_case{
                          "child_added",
                          [](Draws& d) { d.group->add_child(std::make_shared<plat::Shape>(5, 5, 10, 10, 0xFFFFFF)); }},
                      Change_case{"child_removed", [](Draws& d) { d.group->remove_child(d.box_a); }},
                      Change_case{"child_moved", [](Draws& d) { d.group->set_child_index(d.box_b, 0); }},
                      Change_case{"dissolve_to_its_end",
                                  [](Draws& d) {
                                    plat::Transition::pixel_dissolve_out(d.group, 0.5);
                                    // Moves the clock past the half second, so the next frame
                                    // finds the dissolve already over and the frames after it have
                                    // nothing left to draw.
                                    plat::Clock::advance(600);
                                  }},
                      Change_case{"dissolve_midway",
                                  [](Draws& d) {
                                    // Stopped on the frame after the one it is drawn at 30 %.
                                    auto t = plat::Transition::pixel_dissolve_out(d.box_b, 100.0);
                                    // 30000 ms of the 100 s dissolve is the 30 % drawn on the next
                                    // frame.
                                    plat::Clock::advance(30000);
                                    // Set after the clock was moved, the timer is not yet due on
                                    // the next frame but is on the one after. The lambda copies t
                                    // because it runs when this function has long returned.
                                    plat::Timers::once(1, [t] { t->cancel(); });
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
