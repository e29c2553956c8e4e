// The notice stack and the tutorial strip: states, sounds, panels closing newest first, paging, arrows, taps kept from
// beneath.
#include <memory>
#include <string>
#include <vector>

#include "platform/shape.hpp"
#include "ui_fixture.hpp"

namespace {

// The screen flow's part, as a test does it: put a box up on 1, take it
// down on 3.
template <class Box>
void poll(plat::Container& on, Box& box) {
  // States 0 (idle) and 2 (shown) are left alone. A box that emptied and was asked for again
  // before this poll arrives here at 1 while still on display, and so goes through add_child once
  // more.
  if (box.msg_on == 1) {
    on.add_child(box.shared_from_this());
    box.msg_on = 2;
  } else if (box.msg_on == 3) {
    on.remove_child(&box);
    box.msg_on = 0;
  }
}

// Drives the two global boxes over a shape that fills the screen, so a tap that neither box takes
// raises beneath_taps. Tests call step() to let a requested box appear or a finished one go.
struct Messages : Ui_fixture {
  plat::ShapeRef beneath;
  int beneath_taps = 0;
  Message_free& free_box() { return *Message_free::global(); }
  Message_many& strip() { return *Message_many::global(); }
  void SetUp() override {
    Ui_fixture::SetUp();
    beneath = root->add_child(std::make_shared<plat::Shape>(0, 0, 640, 360, 0x00FF00));
    beneath->name = "beneath";
    beneath->on_click([this](plat::Event&) { ++beneath_taps; });
    Lang::text_new_arr.assign(9, {});
    // Pages per series, with index 0 unused. Each series also gets an empty string first, so pages
    // count from 1: entry [2][3] reads "page 2.3".
    const int pages[9] = {0, 5, 7, 2, 3, 2, 2, 2, 4};
    for (int s = 1; s <= 8; ++s) {
      Lang::text_new_arr[s].push_back("");
      for (int p = 1; p <= pages[s]; ++p)
        Lang::text_new_arr[s].push_back("page " + std::to_string(s) + "." + std::to_string(p));
    }
  }
  void step() {
    // The notices are polled before the strip, so if both ask in the same step, the strip is added
    // later and lies above.
    poll(*root, free_box());
    poll(*root, strip());
    frames();
  }
};

TEST_F(Messages, ThreeNoticesInOneFrameStackAndCloseNewestFirst) {
  free_box().show_message("first");
  EXPECT_EQ(heard(), "system_sound");
  free_box().show_message("second");
  free_box().show_message("third");
  EXPECT_EQ(heard(), "") << "a stack is heard once, at its first panel";
  // Asking does not put the box up; the state stays at 1 until the next poll.
  EXPECT_EQ(free_box().msg_on, 1);
  EXPECT_EQ(free_box().msg_num, 3);
  step();
  EXPECT_EQ(free_box().msg_on, 2);
  ASSERT_EQ(free_box().num_children(), 3);
  EXPECT_EQ(texts().front(), "third") << "the newest panel lies on top";

  // Each pass closes the top panel and expects the one below it to come first in texts().
  for (const char* left : {"second", "first"}) {
    click("sp_ok");
    EXPECT_EQ(heard(), "ok_sound");
    step();
    EXPECT_EQ(texts().front(), left);
  }
  click("sp_ok");
  EXPECT_EQ(free_box().msg_num, 0);
  // The last close just marks the box as finished. Removing it from the display is left to poll,
  // which is why its parent is still set on the next check.
  EXPECT_EQ(free_box().msg_on, 3);
  EXPECT_TRUE(free_box().parent()) << "still up until the next poll";
  step();
  EXPECT_EQ(free_box().msg_on, 0);
  EXPECT_FALSE(free_box().parent());
  EXPECT_EQ(beneath_taps, 0) << "no tap reached the screen beneath";
}

TEST_F(Messages, NoticeJoinsAShownStackSilentlyAndRestartsAnEmptiedOne) {
  free_box().show_message("one");
  step();
  heard();
  free_box().show_message("two");
  EXPECT_EQ(heard(), "");
  EXPECT_EQ(free_box().msg_on, 2) << "joining a shown stack keeps it shown";
  EXPECT_EQ(texts().front(), "two") << "content added to a box that is up shows at once";
  click("sp_ok");
  click("sp_ok");
  ASSERT_EQ(free_box().msg_on, 3);
  // Before the next poll: a new stack, heard again, and the box stays up.
  free_box().show_message("three");
  EXPECT_EQ(heard(), "system_sound");
  // The new notice turns the pending 3 back into 1, so the next poll shows the box instead of
  // removing it.
  EXPECT_EQ(free_box().msg_on, 1);
  EXPECT_EQ(free_box().msg_num, 1);
  step();
  EXPECT_EQ(free_box().msg_on, 2);
  EXPECT_TRUE(free_box().parent());
  EXPECT_EQ(free_box().message_content_arr[1], "three") << "the entry left by a closed panel is reused";
}

TEST_F(Messages, PanelLayoutOnTheBoard) {
  free_box().show_message("text");
  auto& f = free_box();
  const auto& board = f.board_mc_arr[1];
  const auto& txt = f.message_text_arr[1];
  // Everything follows from the board's size: with a board 400 wide, the board stands at 120, the
  // text at 130 with width 380, the scroll bar at 510 and the close button at 495.
  const double bw = board->width(), bh = board->height();
  EXPECT_DOUBLE_EQ(board->x, (640 - bw) / 2);
  EXPECT_DOUBLE_EQ(txt->x, board->x + 10);
  EXPECT_DOUBLE_EQ(txt->box_width(), bw - 20);
  EXPECT_DOUBLE_EQ(txt->box_height(), bh - 20);
  EXPECT_DOUBLE_EQ(f.text_scroll_arr[1]->x, txt->x + txt->box_width());
  EXPECT_EQ(f.text_scroll_arr[1]->_txt, txt) << "the scroll bar is bound to its panel's text";
  EXPECT_DOUBLE_EQ(f.sp_ok_arr[1]->x, board->x + bw - 25);
  EXPECT_DOUBLE_EQ(f.sp_ok_arr[1]->y, board->y - 15);
  EXPECT_DOUBLE_EQ(f.cover_mc_arr[1]->alpha, 0.1);
}

TEST_F(Messages, SeriesTwoTakesSevenTapsWithArrowsOnPagesTwoToFive) {
  strip().show_message(2);
  EXPECT_EQ(strip().msg_on, 1);
  EXPECT_EQ(strip().msg_num, 7);
  step();
  EXPECT_EQ(strip().msg_on, 2);
  // Expected arrows by page number, with index 0 unused: one on page 2, two on pages 3 and 4, one
  // on page 5 and none elsewhere.
  const std::vector<int> arrows = {0, 0, 1, 2, 2, 1, 0, 0};
  for (int page = 1; page <= 7; ++page) {
    ASSERT_EQ(strip().count_i, page);
    EXPECT_EQ(strip().board_text->text(), "page 2." + std::to_string(page));
    // The arrow members are null when a page does not use them, so counting the set pointers
    // counts the arrows shown.
    const int n = (strip().sp_point_arrow ? 1 : 0) + (strip().sp_point_arrow_2 ? 1 : 0);
    EXPECT_EQ(n, arrows[page]) << "page " << page;
    EXPECT_EQ(find("sp_point_arrow") != nullptr, arrows[page] > 0) << "page " << page;
    tap(300, 100);  // anywhere on the strip
    EXPECT_EQ(heard(), "ok_sound") << "page " << page;
  }
  EXPECT_EQ(strip().msg_on, 3);
  // The seventh tap empties the strip at once, although it remains on the display until the next
  // poll. That gap is what lets the following tap through.
  EXPECT_EQ(strip().num_children(), 0);
  EXPECT_EQ(beneath_taps, 0) << "while the strip shows, taps never reach beneath";
  tap(300, 100);
  EXPECT_EQ(beneath_taps, 1) << "after its last page and before the poll, they do";
  step();
  EXPECT_EQ(strip().msg_on, 0);
  EXPECT_FALSE(strip().parent());
}

TEST_F(Messages, PagePartsStandWhereThePointerArrowsPoint) {
  strip().show_message(1);
  step();
  EXPECT_DOUBLE_EQ(strip().msg_box_1_mc->y, 296);
  EXPECT_DOUBLE_EQ(strip().msg_box_2_mc->y, 298);
  EXPECT_DOUBLE_EQ(strip().head_mc->x, 10);
  EXPECT_DOUBLE_EQ(strip().head_mc->y, 283);
  EXPECT_DOUBLE_EQ(strip().board_text->x, 70);
  EXPECT_DOUBLE_EQ(strip().board_text->y, 303);
  EXPECT_DOUBLE_EQ(strip().board_text->box_width(), 560);
  // Four taps go from page 1 to page 5, the last page of this series, which is still showing when
  // its arrow is checked.
  for (int i = 0; i < 4; ++i) tap(5, 5);
  ASSERT_EQ(strip().count_i, 5);
  ASSERT_TRUE(strip().sp_point_arrow);
  EXPECT_DOUBLE_EQ(strip().sp_point_arrow->x, 356);
  EXPECT_DOUBLE_EQ(strip().sp_point_arrow->y, 200);
  EXPECT_FALSE(strip().sp_point_arrow_2);
}

TEST_F(Messages, WhicheverBoxWasPutUpLaterLiesOnTopAndTakesTheTaps) {
  free_box().show_message("notice");
  step();
  strip().show_message(3);
  step();
  // A higher child index is drawn later and is hit first.
  EXPECT_GT(root->get_child_index(strip().shared_from_this()), root->get_child_index(free_box().shared_from_this()));
  tap(320, 180);  // on the notice's board, under the strip's cover
  EXPECT_EQ(strip().count_i, 2) << "the strip took the tap";
  EXPECT_EQ(free_box().msg_num, 1);
  // Series 3 has two pages, so this second tap finishes it and the notice below becomes reachable.
  tap(320, 180);
  EXPECT_EQ(strip().msg_on, 3);
  step();
  click("sp_ok");
  step();
  ASSERT_FALSE(free_box().parent());
  // A first notice asked for while a series shows is put up above it.
  strip().show_message(4);
  step();
  free_box().show_message("later");
  step();
  EXPECT_GT(root->get_child_index(free_box().shared_from_this()), root->get_child_index(strip().shared_from_this()));
  click("sp_ok");
  // The count staying at 1 shows that the tap did not turn the strip's page.
  EXPECT_EQ(strip().count_i, 1) << "the notice's close button was reachable above the strip";
}

TEST_F(Messages, SeriesWithoutTextsShowsOneEmptyPageAndANewSeriesReplacesTheOld) {
  // With no texts at all, a series still gets a single page with an empty string, so there is
  // something to tap away.
  Lang::text_new_arr.clear();
  strip().show_message(5);
  EXPECT_EQ(strip().msg_num, 1);
  EXPECT_EQ(strip().board_text->text(), "");
  strip().show_message(9);
  EXPECT_EQ(strip().num_children(), 1) << "the first series' layer was taken down";
  step();
  // One tap finishes the series, since its page count is 1.
  tap(10, 10);
  EXPECT_EQ(strip().msg_on, 3);
}

}  // namespace
