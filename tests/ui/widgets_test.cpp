// The transition's frames, the bar's pixels, and the scroll bar's drags, clamps and following.
#include <cmath>
#include <memory>
#include <string>

#include "pictures/other_pic.hpp"
#include "platform/bitmap.hpp"
#include "platform/renderer.hpp"
#include "platform/text_field.hpp"
#include "records/run_state.hpp"
#include "ui/bar_mc.hpp"
#include "ui/my_text_scroll.hpp"
#include "ui/trans.hpp"
#include "ui_fixture.hpp"

namespace {

using Widgets = Ui_fixture;

// Counts the cover blocks still drawn: each set entry of shown adds 1. It dereferences block_cover
// unchecked, so a caller must first know that the object has one, as the transition test asserts.
std::size_t blocks_shown(const plat::DisplayObject& o) {
  std::size_t n = 0;
  for (auto b : o.block_cover->shown) n += b;
  return n;
}

// Steps the transition one tick at a time around its end. The eleventh tick must still be running
// and the twelfth finished, so a count that is off by one in either direction fails.
TEST_F(Widgets, TransitionReportsOnTheTwelfthTickWithItsDissolveDone) {
  std::shared_ptr<Trans> t;
  // Made inside a frame handler, as its creators do.
  auto maker = root->on_frame([&] {
    // The handler would run again on a later frame; the null test keeps it to one Trans.
    if (!t) t = root->add_child(std::make_shared<Trans>());
  });
  frames();
  root->off(maker);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->fun_on, Run::running);
  // One frame has already run, but the Trans was added inside that frame's handler, so the frame
  // does not count as its first tick.
  EXPECT_EQ(t->count_i, 0);
  ASSERT_TRUE(t->trans_mc->block_cover) << "the cover dissolves in blocks";
  EXPECT_EQ(blocks_shown(*t->trans_mc), 100u);
  frames(11);
  EXPECT_EQ(t->count_i, 11);
  EXPECT_EQ(t->fun_on, Run::running);
  // Some blocks must survive until the last tick. A dissolve that ended early would uncover the
  // stage while the transition still reports running.
  EXPECT_GT(blocks_shown(*t->trans_mc), 0u);
  frames();
  EXPECT_EQ(t->count_i, 12);
  EXPECT_EQ(t->fun_on, Run::finished);
  EXPECT_TRUE(t->dissolve()->finished());
  EXPECT_EQ(blocks_shown(*t->trans_mc), 0u);
  // Extra frames after the end: the count must hold, and the object stays attached, so whoever
  // added it has to remove it.
  frames(5);
  EXPECT_EQ(t->count_i, 12) << "the count stops at 12";
  EXPECT_TRUE(t->parent()) << "the transition never removes itself";
}

TEST_F(Widgets, TransitionCoverIsOpaqueBlackOverTheStage) {
  auto t = root->add_child(std::make_shared<Trans>());
  const plat::Rect r = t->trans_mc->global_bounds();
  EXPECT_DOUBLE_EQ(r.x, 0);
  EXPECT_DOUBLE_EQ(r.y, 0);
  EXPECT_DOUBLE_EQ(r.w, 640);
  EXPECT_DOUBLE_EQ(r.h, 360);
  EXPECT_EQ(t->trans_mc->cover_mc->primitives().at(0).color, 0x000000u);
  EXPECT_DOUBLE_EQ(t->trans_mc->cover_mc->alpha, 1);
  EXPECT_DOUBLE_EQ(t->dr_time, 0.5);
}

// Checks bars by the pixels that reach the screen, so frames() has to run after each change before
// a colour is read.
struct Bars : Ui_fixture {
  struct Px {
    int r, g, b;
    // Packs the channels as 0xRRGGBB, the form of the colour constants it is compared with: 255,
    // 0, 0 gives 0xFF0000.
    std::uint32_t rgb() const { return static_cast<std::uint32_t>(r << 16 | g << 8 | b); }
  };
  Px at(int x, int y) {
    const auto p = app->renderer()->read_pixels();
    // Rows of 640 pixels with 4 bytes each: (100, 105) starts at byte (105 * 640 + 100) * 4 =
    // 269200. The fourth byte of the pixel is not read.
    const std::size_t i = (static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x)) * 4;
    return Px{p[i], p[i + 1], p[i + 2]};
  }
  std::shared_ptr<Bar_mc> bar_at(int width, int kind, double x, double y) {
    auto b = root->add_child(std::make_shared<Bar_mc>(width, kind));
    b->x = x;
    b->y = y;
    return b;
  }
  // The colour of each inner column, x 1 to W - 2, on row r of a bar at (bx, by).
  std::string inner_row(int bx, int by, int width, int row) {
    std::string s;
    // Leaves out the frame column on either side: a bar of width 32 at 100 gives columns 101 to
    // 130, thus 30 letters.
    for (int x = bx + 1; x <= bx + width - 2; ++x) {
      const std::uint32_t c = at(x, by + row).rgb();
      // A colour that is none of the three becomes '?', so a failed comparison shows which column
      // is wrong.
      s += c == Bar_mc::hp_color ? 'G' : c == Bar_mc::action_color ? 'C' : c == Bar_mc::body_color ? 'R' : '?';
    }
    return s;
  }
};

TEST_F(Bars, HitPointBarStartsFullAndShowsItsShare) {
  ASSERT_NE(app->renderer(), nullptr);
  auto b = bar_at(32, 1, 100, 100);
  frames();
  for (int row = 1; row <= 4; ++row) EXPECT_EQ(inner_row(100, 100, 32, row), std::string(30, 'G')) << row;
  EXPECT_EQ(at(100, 100).rgb(), 0u) << "the frame is black";
  EXPECT_EQ(at(131, 102).rgb(), 0u);
  EXPECT_EQ(at(110, 105).rgb(), 0u) << "the bottom line lies just below the body";
  // Half of the maximum fills half of the 30 inner columns, from the left.
  b->move_bar(15, 30);
  frames();
  EXPECT_EQ(inner_row(100, 100, 32, 2), std::string(15, 'G') + std::string(15, 'R'));
}

TEST_F(Bars, ActionBarStartsEmptyAndNeverOverfills) {
  auto b = bar_at(32, 2, 100, 100);
  struct Case {
    double current, maximum;
    std::string row;
  };
  const Case cases[] = {
      {-1, -1, std::string(30, 'R')},  // as built
      {150, 150, std::string(30, 'C')},
      {200, 150, std::string(30, 'C')},
      {75, 150, std::string(15, 'C') + std::string(15, 'R')},
      {0, 150, std::string(30, 'R')},
      {-40, 150, std::string(30, 'R')},
      {5, 0, std::string(30, 'R')},  // no maximum: nothing, never a division by 0
      {5, -3, std::string(30, 'R')},
      {NAN, 150, std::string(30, 'R')},
      {INFINITY, 150, std::string(30, 'R')},
  };
  for (const Case& c : cases) {
    // A maximum of -1 marks the row that tests the bar untouched. It must stay first, because the
    // same bar carries its state through the later cases.
    if (c.maximum != -1) b->move_bar(c.current, c.maximum);
    frames();
    EXPECT_EQ(inner_row(100, 100, 32, 3), c.row) << c.current << "/" << c.maximum;
    // NaN or infinity must not reach the position either; an empty-looking bar alone would not
    // prove that.
    EXPECT_TRUE(std::isfinite(b->moving_bar->x));
  }
}

// The upper bar's bottom line and the lower bar's top line both fall on y 105. The body rows
// beside it, y 104 and y 106, must keep their colour.
TEST_F(Bars, TwoBarsFivePixelsApartShareAFrameLine) {
  bar_at(32, 1, 100, 100);
  bar_at(32, 1, 100, 105);
  frames();
  EXPECT_EQ(at(110, 105).rgb(), 0u);
  EXPECT_EQ(inner_row(100, 100, 32, 4), std::string(30, 'G'));
  EXPECT_EQ(inner_row(100, 105, 32, 1), std::string(30, 'G'));
}

// An opaque white picture: all four bytes of each pixel are 0xFF. The scroll tests depend on its
// size alone.
plat::BitmapRef plain(int w, int h) {
  auto b = std::make_shared<plat::Bitmap>();
  b->width = w;
  b->height = h;
  b->rgba.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0xFF);
  return b;
}

struct Scrolls : Ui_fixture {
  plat::ContainerRef panel;
  plat::TextFieldRef txt;
  std::shared_ptr<MyTextScroll> bar;

  void SetUp() override {
    Ui_fixture::SetUp();
    // These sizes set the bar's geometry, so they must be in place before build() makes the bar.
    // The 16-pixel arrow puts the top of the travel at 16, and the 130-pixel track puts its lower
    // end at 130 - 10 = 120.
    Other_pic::arrow_up_pic = plain(16, 16);
    Other_pic::arrow_down_pic = plain(16, 16);
    Other_pic::scroll_bg_pic = plain(16, 130);
    Other_pic::scroll_bar_pic = plain(16, 24);
  }
  void TearDown() override {
    // The pictures are static and outlive the fixture, so they are dropped here to keep them out
    // of later tests.
    Other_pic::arrow_up_pic.reset();
    Other_pic::arrow_down_pic.reset();
    Other_pic::scroll_bg_pic.reset();
    Other_pic::scroll_bar_pic.reset();
    Ui_fixture::TearDown();
  }
  // A text of `lines` lines in a 60-pixel field with the bar beside it.
  void build(int lines) {
    panel = root->add_child(std::make_shared<plat::Container>());
    std::string s;
    for (int i = 1; i <= lines; ++i) s += (i > 1 ? "\n" : "") + std::string("line ") + std::to_string(i);
    txt = panel->add_child(std::make_shared<plat::TextField>(Text::textfo20_whi, s));
    txt->name = "msg";
    txt->set_word_wrap(true);
    txt->set_width(200);
    txt->set_height(60);
    txt->x = 100;
    txt->y = 50;
    bar = panel->add_child(std::make_shared<MyTextScroll>());
    bar->x = 300;
    bar->y = 50;
    // Binding goes by name, so the field has to be named and in the panel before this call.
    bar->scrollTargetName("msg");
  }
  // Lines that give the field exactly m scroll positions.
  int lines_for(int m) {
    // A trial build with one line, just to measure how many lines fit. With 3 visible and m = 2
    // the answer is 3 + 2 - 1 = 4 lines. Afterwards panel, txt and bar still point at the removed
    // trial, so build() must follow.
    build(1);
    const int visible = txt->visible_lines();
    root->remove_child(panel);
    return visible + m - 1;
  }
  plat::Point thumb_centre() {
    const plat::Rect r = bar->sp_scroll_bar->global_bounds();
    return {r.x + r.w / 2, r.y + r.h / 2};
  }
  // Presses the thumb, moves the pointer by dy, and (with release) lets go.
  void drag(double dy, bool release = true) {
    const plat::Point p = thumb_centre();
    stage().pointer_down(p.x, p.y);
    // The 7 pixels sideways show that the thumb ignores horizontal movement. Without release the
    // drag stays active and the test has to end it.
    stage().pointer_move(p.x + 7, p.y + dy);
    if (release) stage().pointer_up(p.x + 7, p.y + dy);
  }
  double thumb_y() const { return bar->sp_scroll_bar->y; }
};

TEST_F(Scrolls, PartsStandAboveAndRightOfThePlacePoint) {
  build(20);
  EXPECT_DOUBLE_EQ(bar->sp_control->x, 10);
  EXPECT_DOUBLE_EQ(bar->sp_control->y, -10);
  EXPECT_DOUBLE_EQ(bar->topY, 16);
  EXPECT_DOUBLE_EQ(bar->bottomY, 120);
  EXPECT_DOUBLE_EQ(bar->sp_scroll_bg->y, 16);
  EXPECT_DOUBLE_EQ(bar->sp_scroll_down->y, 146);
  EXPECT_DOUBLE_EQ(thumb_y(), 16);
}

TEST_F(Scrolls, DraggingTheThumbScrollsTheTextAndStopsAtBothEnds) {
  build(20);
  const int M = txt->max_scroll_v();
  ASSERT_GT(M, 3);
  // The travel of 104 pixels is shared by the M - 1 moves between M scroll positions; with M = 5 a
  // step is 26 pixels. M above 3 keeps the later drag of 2.5 steps short of the lower end.
  const double step = (120.0 - 16.0) / (M - 1);

  drag(500);
  EXPECT_DOUBLE_EQ(thumb_y(), 120) << "held at the lower end";
  EXPECT_EQ(txt->scroll_v(), M);
  EXPECT_DOUBLE_EQ(bar->sp_scroll_bar->x, 0) << "vertical only";

  drag(-500);
  EXPECT_DOUBLE_EQ(thumb_y(), 16);
  EXPECT_EQ(txt->scroll_v(), 1) << "at the upper end the text shows line 1";

  drag(2.5 * step);
  EXPECT_DOUBLE_EQ(thumb_y(), 16 + 2.5 * step) << "the thumb keeps its offset from the pointer";
  EXPECT_EQ(txt->scroll_v(), 3) << "1 + the whole part of 2.5";
  EXPECT_FALSE(bar->dragging());
  EXPECT_FALSE(stage().has_listeners(plat::EventType::mouse_move)) << "the stage listeners went with the release";
  stage().pointer_move(300, 300);
  EXPECT_DOUBLE_EQ(thumb_y(), 16 + 2.5 * step) << "let go where it was";
}

TEST_F(Scrolls, ScrollingTheTextMovesTheThumbExceptDuringADrag) {
  build(20);
  const int M = txt->max_scroll_v();
  const double step = (120.0 - 16.0) / (M - 1);
  txt->set_scroll_v(3);
  EXPECT_DOUBLE_EQ(thumb_y(), 16 + 2 * step);
  // A position past the last one must leave the thumb at the end of its travel, not beyond it.
  txt->set_scroll_v(M + 5);
  EXPECT_DOUBLE_EQ(thumb_y(), 120);
  drag(-500, false);
  ASSERT_TRUE(bar->dragging());
  txt->set_scroll_v(M);
  EXPECT_DOUBLE_EQ(thumb_y(), 16) << "while dragging the thumb does not follow the text";
  // The release comes far from the thumb, so the bar has to hear it through the stage.
  stage().pointer_up(0, 0);  // released anywhere on the stage
  EXPECT_FALSE(bar->dragging());
  txt->set_scroll_v(1);
  EXPECT_DOUBLE_EQ(thumb_y(), 16);
}

TEST_F(Scrolls, WithTwoPositionsTheSecondLineComesOnlyAtTheLowerEnd) {
  build(lines_for(2));
  ASSERT_EQ(txt->max_scroll_v(), 2);
  drag(103);
  EXPECT_DOUBLE_EQ(thumb_y(), 119);
  EXPECT_EQ(txt->scroll_v(), 1);
  drag(1);
  EXPECT_DOUBLE_EQ(thumb_y(), 120);
  EXPECT_EQ(txt->scroll_v(), 2);
}

TEST_F(Scrolls, TextThatFitsLeavesTheBarNothingToDo) {
  // With a single position M - 1 is 0, so a step length would mean dividing by 0. The thumb still
  // moves freely, 16 + 60 = 76.
  build(1);
  ASSERT_EQ(txt->max_scroll_v(), 1);
  EXPECT_DOUBLE_EQ(thumb_y(), 16);
  drag(60);
  EXPECT_EQ(txt->scroll_v(), 1) << "no step: the text stays at line 1";
  EXPECT_DOUBLE_EQ(thumb_y(), 76);
}

TEST_F(Scrolls, ATrackShorterThanItsArrowKeepsTheThumbInRange) {
  // T - 10 = 10 lies above U = 16: the travel runs from 10 to 16.
  Other_pic::scroll_bg_pic = plain(16, 20);
  build(20);
  ASSERT_LT(bar->bottomY, bar->topY);
  const int M = txt->max_scroll_v();
  // The large drags press against both ends; the small ones are shorter than the 6-pixel travel.
  for (double dy : {500.0, -500.0, -3.0, 2.0}) {
    drag(dy);
    EXPECT_GE(thumb_y(), 10);
    EXPECT_LE(thumb_y(), 16);
    EXPECT_GE(txt->scroll_v(), 1);
    EXPECT_LE(txt->scroll_v(), M);
  }
  // The same limits must hold when the text drives the thumb.
  for (int l = 1; l <= M; ++l) {
    txt->set_scroll_v(l);
    EXPECT_GE(thumb_y(), 10);
    EXPECT_LE(thumb_y(), 16);
  }
}

TEST_F(Scrolls, TakenOffDuringADragItLetsGoOfTheStage) {
  build(20);
  drag(40, false);
  ASSERT_TRUE(bar->dragging());
  ASSERT_NE(stage().dragged(), nullptr);
  // Removing the parent must end the drag too: the bar itself is not the object being removed.
  root->remove_child(panel);
  EXPECT_FALSE(bar->dragging());
  EXPECT_EQ(stage().dragged(), nullptr);
  EXPECT_FALSE(stage().has_listeners(plat::EventType::mouse_up));
  stage().pointer_move(10, 10);
  stage().pointer_up(10, 10);
  // Dropped while dragging: the stage keeps nothing of it.
  root->add_child(panel);
  drag(40, false);
  // The fixture's own references go first, so that clearing the root can release the bar in
  // mid-drag. The pointer move at the end would then reach a listener of a bar that is gone, had
  // one stayed behind.
  bar.reset();
  panel.reset();
  root->remove_children();
  EXPECT_FALSE(stage().has_listeners(plat::EventType::mouse_move));
  stage().pointer_move(10, 10);
}

TEST_F(Scrolls, BindingToAMissingNameLeavesTheBarUnbound) {
  build(20);
  // A failed lookup clears the earlier binding instead of keeping it. The thumb still drags, 16 +
  // 50 = 66, but neither side moves the other any more.
  bar->scrollTargetName("nothing");
  EXPECT_EQ(bar->_txt, nullptr);
  drag(50);
  EXPECT_EQ(txt->scroll_v(), 1);
  txt->set_scroll_v(4);
  EXPECT_DOUBLE_EQ(thumb_y(), 66) << "dragged, then no longer following";
}

}  // namespace
