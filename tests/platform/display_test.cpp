// The display tree: hit testing, clicks and bubbling, changes to the tree
// and to listener lists while events and frames are delivered, dragging.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/container.hpp"
#include "platform/picture.hpp"
#include "platform/shape.hpp"
#include "platform/stage.hpp"
#include "platform/text_field.hpp"

using namespace plat;

namespace {
// The rectangle starts at the shape's own origin and the shape is moved into place, so local
// coordinates count from the corner of the box.
ShapeRef box(const char* name, double x, double y, double w, double h) {
  auto s = std::make_shared<Shape>(0, 0, w, h, 0xFF0000);
  s->name = name;
  s->x = x;
  s->y = y;
  return s;
}

// A stage with two overlapping boxes inside a panel, and a box beneath.
struct World {
  StageRef stage = std::make_shared<Stage>();
  ContainerRef panel = std::make_shared<Container>();
  // On the stage low covers 10 to 60 and high 30 to 80 both ways, so (40, 40) lies in both, (15,
  // 15) in low alone, and under lies behind them all.
  ShapeRef under = box("under", 0, 0, 200, 200);
  ShapeRef low = box("low", 10, 10, 50, 50);
  ShapeRef high = box("high", 30, 30, 50, 50);
  // Later children lie on top: under goes in before the panel, and low before high.
  World() {
    panel->name = "panel";
    stage->add_child(under);
    stage->add_child(panel);
    panel->add_child(low);
    panel->add_child(high);
  }
  // The result can be used without a null check because a point that meets no element gives the
  // stage itself.
  std::string hit(double x, double y) { return stage->hit_test(x, y)->name; }
};
// World is kept apart from the test fixture so that the table test can build a fresh one for each
// row.
struct Scene : ::testing::Test, World {};
}  // namespace

TEST_F(Scene, HitTestingFollowsTheRules) {
  struct Case {
    const char* what;
    std::function<void(World&)> setup;
    double x, y;
    const char* expect;
  };
  // Most rows probe (40, 40), where high, low and under lie on each other, so the name returned
  // tells how far down the search went. In the scaling row the panel doubles, and the stage point
  // (100, 100) becomes (50, 50) inside it, which is in high.
  const std::vector<Case> cases = {
      {"top-most first", [](World&) {}, 40, 40, "high"},
      {"only the lower box there", [](World&) {}, 15, 15, "low"},
      {"nothing hit targets the stage", [](World&) {}, 300, 300, "stage"},
      {"a hidden element is skipped", [](World& s) { s.high->visible = false; }, 40, 40, "low"},
      {"a hidden container hides its children", [](World& s) { s.panel->visible = false; }, 40, 40, "under"},
      {"mouse_enabled false lets the pointer through", [](World& s) { s.high->mouse_enabled = false; }, 40, 40, "low"},
      {"mouse_children false: the container takes the hit", [](World& s) { s.panel->mouse_children = false; }, 40, 40,
       "panel"},
      {"a disabled container still passes hits to its children", [](World& s) { s.panel->mouse_enabled = false; }, 40,
       40, "high"},
      {"disabled with no children: the whole subtree is see-through",
       [](World& s) {
         s.panel->mouse_enabled = false;
         s.panel->mouse_children = false;
       },
       40, 40, "under"},
      {"alpha 0 still takes hits", [](World& s) { s.high->alpha = 0; }, 40, 40, "high"},
      {"outside the mask nothing is hit",
       [](World& s) {
         // The panel sits at the origin with scale 1, so the mask ends at 35 on the stage too, and
         // 40 falls outside it on both axes.
         s.panel->set_mask_rect(Rect{0, 0, 35, 35});
       },
       40, 40, "under"},
      {"inside the mask the hit stands",
       [](World& s) {
         s.panel->set_mask_rect(Rect{0, 0, 35, 35});
       },
       32, 32, "high"},
      {"a mask element is not hit itself",
       [](World& s) {
         // Added last, the mask lies on top of everything at (40, 40) and would take the hit if it
         // counted as an element there.
         auto m = box("mask", 0, 0, 100, 100);
         s.stage->add_child(m);
         s.panel->set_mask(m);
       },
       40, 40, "high"},
      {"scaling moves what is hit", [](World& s) { s.panel->scale_x = s.panel->scale_y = 2; }, 100, 100, "high"},
  };
  for (const auto& c : cases) {
    // A new tree for each row, since the setups hide, mask and scale elements and would otherwise
    // add up.
    World s;
    c.setup(s);
    EXPECT_EQ(s.hit(c.x, c.y), c.expect) << c.what;
  }
}

TEST_F(Scene, ClickNeedsPressAndReleaseOnTheSameElementAndBubbles) {
  std::vector<std::string> heard;
  high->on_click([&](Event& e) { heard.push_back("high:" + e.target->name); });
  panel->on_click([&](Event& e) { heard.push_back("panel:" + e.current_target->name); });
  stage->on_click([&](Event&) { heard.push_back("stage"); });

  stage->pointer_down(40, 40);
  stage->pointer_up(15, 15);  // released on another element: no click
  EXPECT_TRUE(heard.empty());

  stage->pointer_down(40, 40);
  // The element has to be the same, not the point: the release is one pixel away from the press.
  stage->pointer_up(41, 41);
  EXPECT_EQ(heard, (std::vector<std::string>{"high:high", "panel:panel", "stage"}));

  heard.clear();
  // Registered after the first listener on high, which has therefore already been heard. Stopping
  // here keeps the click from the panel and the stage.
  high->on_click([&](Event& e) { e.stop_propagation(); });
  stage->pointer_down(40, 40);
  stage->pointer_up(40, 40);
  EXPECT_EQ(heard, (std::vector<std::string>{"high:high"}));
}

TEST_F(Scene, LocalCoordinatesFollowTheListenersElement) {
  double lx = -1, ly = -1;
  panel->x = 5;
  panel->scale_x = 2;
  high->on_mouse_down([&](Event& e) {
    lx = e.local_x;
    ly = e.local_y;
  });
  // The point is written as the way back from the result: 5 + 2 * 30 + 10 = 75 on the stage, and
  // (75 - 5) / 2 - 30 = 5 in the box. The y axis is not scaled, so 34 - 30 = 4.
  stage->pointer_down(5 + 2 * 30 + 10, 30 + 4);
  EXPECT_DOUBLE_EQ(lx, 5);
  EXPECT_DOUBLE_EQ(ly, 4);
}

TEST_F(Scene, ListenersAddedOrRemovedDuringDeliveryWaitOrStop) {
  std::vector<std::string> heard;
  // Captured by reference, because the first listener is registered before the second one has an
  // id.
  ListenerId second = 0;
  high->on_click([&](Event&) {
    heard.push_back("first");
    high->off(second);
    high->on_click([&](Event&) { heard.push_back("added"); });
  });
  second = high->on_click([&](Event&) { heard.push_back("second"); });
  stage->pointer_down(40, 40);
  stage->pointer_up(40, 40);
  EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
  heard.clear();
  stage->pointer_down(40, 40);
  stage->pointer_up(40, 40);
  // The first click's addition is heard now. This click adds another, which waits in its turn, so
  // the word appears once.
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "added"}));
}

TEST_F(Scene, RemovingTheScreenDuringAClickIsSafe) {
  std::weak_ptr<Shape> weak_high = high;
  bool alive_inside = false, parent_heard = false, stage_heard = false;
  high->on_click([&](Event&) {
    // With the panel off the stage and the fixture's references dropped, the delivery under way is
    // what still keeps both elements alive.
    stage->remove_child(panel);
    panel.reset();
    high.reset();
    // The element whose listener runs stays alive until delivery ends.
    alive_inside = !weak_high.expired();
  });
  stage->on_click([&](Event&) { stage_heard = true; });
  {
    // The extra reference ends with this block, before the click. If it lasted to the end of the
    // test, the panel would keep high alive and the expiry check below would fail.
    auto p = panel;
    p->on_click([&](Event&) { parent_heard = true; });
  }
  stage->pointer_down(40, 40);
  stage->pointer_up(40, 40);
  EXPECT_TRUE(alive_inside);
  EXPECT_TRUE(parent_heard) << "the path was fixed before delivery";
  EXPECT_TRUE(stage_heard);
  EXPECT_TRUE(weak_high.expired()) << "released once delivery ended";
  EXPECT_EQ(hit(40, 40), "under");
}

TEST_F(Scene, ClickIsNotSentToAnElementRemovedBetweenPressAndRelease) {
  int clicks = 0;
  high->on_click([&](Event&) { ++clicks; });
  // The mouse-up is delivered before the click is decided, so the element is already gone when its
  // click would be due.
  high->on_mouse_up([&](Event&) { panel->remove_child(high); });
  stage->pointer_down(40, 40);
  stage->pointer_up(40, 40);
  EXPECT_EQ(clicks, 0);
}

TEST_F(Scene, FrameHandlersRunOnlyOnTheStage) {
  std::vector<std::string> ticks;
  low->on_frame([&] {
    ticks.push_back("low");
    panel->remove_child(high);  // high stops in this very frame
  });
  high->on_frame([&] { ticks.push_back("high"); });
  auto loose = box("loose", 0, 0, 1, 1);
  loose->on_frame([&] { ticks.push_back("loose"); });

  // low runs first and takes high off the stage, so high is skipped although its handler was
  // registered when the frame began. loose has no parent and is not reached.
  stage->tick_frame();
  EXPECT_EQ(ticks, (std::vector<std::string>{"low"}));

  ticks.clear();
  panel->add_child(high);
  // Without this low would remove high again in the next frame. The handler on high itself
  // outlived the removal and needs no second registration.
  low->off_all_frames();
  stage->tick_frame();
  EXPECT_EQ(ticks, (std::vector<std::string>{"high"}));

  ticks.clear();
  stage->add_child(loose);
  stage->tick_frame();
  EXPECT_EQ(ticks, (std::vector<std::string>{"high", "loose"}));
}

TEST_F(Scene, AFrameHandlerMayTearDownEverything) {
  std::weak_ptr<Container> weak_panel = panel;
  int high_ticks = 0;
  // The handler drops the last outside references to the tree it belongs to, including the element
  // it is running on.
  low->on_frame([&] {
    stage->remove_children();
    panel.reset();
    low.reset();
    high.reset();
  });
  high->on_frame([&] { ++high_ticks; });
  stage->tick_frame();
  // A second frame shows that nothing was left behind that would still call into the removed
  // elements.
  stage->tick_frame();
  EXPECT_EQ(high_ticks, 0);
  EXPECT_TRUE(weak_panel.expired());
  EXPECT_EQ(stage->num_children(), 0);
}

TEST(DisplayTree, DestroyedElementsNeverTickAgain) {
  auto stage = std::make_shared<Stage>();
  // The count covers the whole program, not this stage, so it is compared with its starting value
  // and not with zero.
  const std::size_t before = DisplayObject::frame_handler_count();
  int ticks = 0, inner_ticks = 0;
  {
    // A container on the stage ticks, and so does an element inside it.
    auto c = stage->add_child(std::make_shared<Container>());
    auto inner = c->add_child(std::make_shared<Shape>());
    c->on_frame([&] { ++ticks; });
    inner->on_frame([&] { ++inner_ticks; });
    EXPECT_EQ(DisplayObject::frame_handler_count(), before + 2);
    stage->tick_frame();
    ASSERT_EQ(ticks, 1);
    ASSERT_EQ(inner_ticks, 1);
    // Leaves the two local references as the last owners, so both elements are destroyed at the
    // closing brace.
    stage->remove_child(c);
  }
  // Both are gone: no handler of theirs is left to run on freed elements
  // (checked before the next frame, which would run one).
  ASSERT_EQ(DisplayObject::frame_handler_count(), before);
  // A new element on the stage ticks; the destroyed ones do not.
  int fresh_ticks = 0;
  auto fresh = stage->add_child(std::make_shared<Container>());
  fresh->on_frame([&] { ++fresh_ticks; });
  stage->tick_frame();
  EXPECT_EQ(fresh_ticks, 1);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(inner_ticks, 1);
}

TEST(DisplayTree, ChildrenOrderAndLookup) {
  auto c = std::make_shared<Container>();
  auto a = c->add_child(std::make_shared<Container>());
  auto b = c->add_child(std::make_shared<Shape>());
  auto d = c->add_child_at(std::make_shared<Picture>(), 0);
  a->name = "a";
  b->name = "b";
  EXPECT_EQ(c->get_child_index(d), 0);
  EXPECT_EQ(c->get_child_index(a), 1);
  // The children stand as d, a, b. An index past the end is taken as the last place, giving a, b,
  // d.
  c->set_child_index(d, 5);
  EXPECT_EQ(c->child_at(2), d);
  EXPECT_EQ(c->child_by_name("b"), b);
  EXPECT_EQ(c->child_by_name("zz"), nullptr);
  auto inner = a->add_child(std::make_shared<Shape>());
  EXPECT_TRUE(c->contains(inner));
  EXPECT_FALSE(a->contains(b));
  // Moving a child takes it from its old parent; a cycle is refused.
  a->add_child(b);
  // Left are a and d, because b moved into a.
  EXPECT_EQ(c->num_children(), 2);
  EXPECT_EQ(b->parent(), a.get());
  // a is a child of c, so taking c in would close a loop. The call leaves c without a parent.
  a->add_child(c);
  EXPECT_EQ(c->parent(), nullptr);
  EXPECT_EQ(c->remove_child_at(7), nullptr);
  EXPECT_NE(c->remove_child(a), nullptr);
  EXPECT_EQ(a->parent(), nullptr);
}

TEST(DisplayTree, NamesAreGivenInCreationOrder) {
  auto a = std::make_shared<Shape>();
  auto b = std::make_shared<Shape>();
  EXPECT_EQ(a->name.rfind("instance", 0), 0u);
  // The prefix "instance" has eight letters, so what follows from position 8 is the number. No
  // element may be created between a and b, or the numbers would not be neighbours.
  EXPECT_EQ(std::stoull(b->name.substr(8)), std::stoull(a->name.substr(8)) + 1);
}

TEST(DisplayTree, BoundsFollowScaleAndMask) {
  auto c = std::make_shared<Container>();
  auto s = c->add_child(std::make_shared<Shape>(0, 0, 30, 4, 0x00FF00));
  s->x = -10;
  c->x = 100;
  c->scale_x = 2;
  EXPECT_DOUBLE_EQ(c->width(), 60);
  // The shape spans -10 to 20 in the container, which doubling and moving by 100 turns into 80 to
  // 140 on the outside.
  EXPECT_DOUBLE_EQ(c->bounds().x, 80);
  auto mask = c->add_child(std::make_shared<Shape>(0, 0, 15, 4, 0));
  // The mask spans 0 to 15 and the shape -10 to 20, so 15 remain, or 30 once the container doubles
  // them.
  s->set_mask(mask);
  EXPECT_TRUE(mask->is_mask());
  EXPECT_DOUBLE_EQ(s->width(), 15) << "only the part under the mask counts";
  EXPECT_DOUBLE_EQ(c->width(), 30) << "the mask itself is not content";
  // The width is reached through the scale: the content is 15 wide, and 45 / 15 = 3.
  c->set_width(45);
  EXPECT_DOUBLE_EQ(c->scale_x, 3);
  auto p = std::make_shared<Picture>();
  p->set_width(50);  // no content: the scale stays
  EXPECT_DOUBLE_EQ(p->scale_x, 1);
}

TEST(DisplayTree, StageEventsReachTheWholeSubtree) {
  auto stage = std::make_shared<Stage>();
  auto c = std::make_shared<Container>();
  auto inner = c->add_child(std::make_shared<Shape>());
  int added = 0, removed = 0;
  inner->on(EventType::added_to_stage, [&](Event&) { ++added; });
  inner->on(EventType::removed_from_stage, [&](Event&) { ++removed; });
  // The listener sits on the shape while its parent is what joins the stage, so the event has to
  // be passed down the subtree.
  stage->add_child(c);
  EXPECT_EQ(added, 1);
  EXPECT_TRUE(inner->on_stage());
  stage->remove_child(c);
  EXPECT_EQ(removed, 1);
  EXPECT_FALSE(inner->on_stage());
}

TEST(DisplayTree, DragKeepsOffsetAndBounds) {
  auto stage = std::make_shared<Stage>();
  auto parent = stage->add_child(std::make_shared<Container>());
  parent->y = 100;
  auto thumb = parent->add_child(std::make_shared<Shape>(0, 0, 10, 20, 0xFFFFFF));
  thumb->x = 50;
  thumb->y = 10;
  stage->pointer_down(55, 115);
  // The press comes first because the drag keeps the distance between pointer and element: the
  // thumb is at (50, 110) on the stage and is gripped at (55, 115), 5 in on each axis. The bounds
  // are in the parent's coordinates and limit y to 10 to 90.
  stage->start_drag(thumb, Rect{50, 10, 0, 80});
  stage->pointer_move(70, 150);
  EXPECT_DOUBLE_EQ(thumb->x, 50) << "zero width locks x";
  // 150 on the stage is 50 in the parent, less the grip of 5. The next two moves would give 295
  // and -155 and are held at 90 and 10.
  EXPECT_DOUBLE_EQ(thumb->y, 45);
  stage->pointer_move(70, 400);
  EXPECT_DOUBLE_EQ(thumb->y, 90);
  stage->pointer_move(70, -50);
  EXPECT_DOUBLE_EQ(thumb->y, 10);
  stage->stop_drag();
  stage->pointer_move(70, 150);
  EXPECT_DOUBLE_EQ(thumb->y, 10);
}

TEST(DisplayTree, KeysAndLifecycleGoToTheStage) {
  auto stage = std::make_shared<Stage>();
  int deactivations = 0, activations = 0;
  stage->on(EventType::deactivate, [&](Event&) { ++deactivations; });
  stage->on(EventType::activate, [&](Event&) { ++activations; });
  stage->deactivate();
  // A repeated call while already inactive sends no second event.
  stage->deactivate();
  stage->activate();
  EXPECT_EQ(deactivations, 1);
  EXPECT_EQ(activations, 1);
  // The result tells whether a listener prevented the default action; with no listener there is
  // nobody to do so.
  EXPECT_FALSE(stage->key_down(Key::back));
  const ListenerId id = stage->on(EventType::key_down, [](Event& e) {
    if (e.key == Key::back) e.prevent_default();
  });
  EXPECT_TRUE(stage->key_down(Key::back));
  stage->off(id);
  EXPECT_FALSE(stage->key_down(Key::back));
}
