// The confirm box and the pay box: their answers, the one answer a confirm box takes, the cover, the gems test.
#include <memory>

#include "platform/shape.hpp"
#include "records/run_state.hpp"
#include "ui/confirm_click.hpp"
#include "ui/message_gem_mc.hpp"
#include "ui_fixture.hpp"

namespace {

// Puts a 60 by 60 shape in the screen's top left corner and counts its taps, which shows whether a
// box let a tap through. GoogleTest builds a new fixture for each test, so the count starts at 0
// every time.
struct Boxes : Ui_fixture {
  // A button of the screen beneath the box, where the board does not lie.
  plat::ShapeRef beneath;
  int beneath_taps = 0;
  void SetUp() override {
    // The base must run first because it provides root, which the next line uses.
    Ui_fixture::SetUp();
    beneath = root->add_child(std::make_shared<plat::Shape>(0, 0, 60, 60, 0x00FF00));
    beneath->name = "beneath";
    beneath->on_click([this](plat::Event&) { ++beneath_taps; });
  }
};

TEST_F(Boxes, ConfirmAnswersOneForYesAndTwoForTheCloseButton) {
  struct Case {
    const char* button;
    int answer;
  };
  for (const Case c : {Case{"sp_ok", 1}, Case{"sp_cancel", 2}}) {
    auto box = root->add_child(std::make_shared<Confirm_click>("Are you sure to exit?"));
    frames();
    EXPECT_TRUE(shows_text("Are you sure to exit?"));
    EXPECT_TRUE(shows_text("Yes"));
    EXPECT_EQ(box->fun_on, Run::running);
    // Called for its side effect: heard() hands over the sounds so far and forgets them, so the
    // call after the tap reports that tap's sound alone.
    heard();
    click(c.button);
    EXPECT_EQ(box->fun_on, Run::finished) << c.button;
    EXPECT_EQ(box->check_var, c.answer) << c.button;
    EXPECT_EQ(heard(), "cancel_sound") << c.button;
    EXPECT_EQ(box->num_children(), 0) << "the box takes its own display down";
    // Answering empties the box but leaves it a child of root. Removing it lets the next case
    // start with one box.
    root->remove_child(box);
  }
}

TEST_F(Boxes, ConfirmTakesOnlyTheFirstOfTwoTapsInOneFrame) {
  auto box = root->add_child(std::make_shared<Confirm_click>("q"));
  frames();
  auto ok = box->sp_ok, cancel = box->sp_cancel;
  // Both rectangles are measured before the first tap, because the answer takes the buttons off
  // the display.
  const plat::Rect yes = ok->global_bounds();
  const plat::Rect x = cancel->global_bounds();
  tap(yes.x + yes.w / 2, yes.y + yes.h / 2);
  heard();
  // The close button is gone with the box; a tap there, or a direct second
  // answer, changes nothing.
  tap(x.x + x.w / 2, x.y + x.h / 2);
  // Calling answer directly bypasses hit testing, so this checks the box's own guard: check_var
  // must keep the first answer, 1, and no second sound may play.
  box->answer(2);
  EXPECT_EQ(box->check_var, 1);
  EXPECT_EQ(heard(), "");
}

TEST_F(Boxes, CoverSwallowsTapsBesideTheBoardAndGoesWithTheBox) {
  tap(30, 30);
  // Proves that the shape reacts when nothing covers it; otherwise the unchanged count further
  // down would mean nothing.
  ASSERT_EQ(beneath_taps, 1);
  auto box = root->add_child(std::make_shared<Confirm_click>("q"));
  frames();
  tap(30, 30);
  EXPECT_EQ(beneath_taps, 1);
  EXPECT_EQ(box->fun_on, Run::running) << "a tap on the cover answers nothing";
  EXPECT_DOUBLE_EQ(box->cover_mc->alpha, 0.1);
  click("sp_cancel");
  tap(30, 30);
  // The box is still a child of root at this point, so the tap getting through shows that the
  // cover itself was taken down.
  EXPECT_EQ(beneath_taps, 2);
}

TEST_F(Boxes, ConfirmBoardIsCentredWithItsCloseButtonOverTheCorner) {
  auto box = root->add_child(std::make_shared<Confirm_click>("q"));
  // Positions follow from the board's size on a 640 by 360 screen: a board 300 wide stands at x =
  // 170, with its close button at 170 + 300 - 25 = 445.
  const double bw = box->control_board->width(), bh = box->control_board->height();
  EXPECT_DOUBLE_EQ(box->control_board->x, (640 - bw) / 2);
  EXPECT_DOUBLE_EQ(box->control_board->y, (360 - bh) / 2);
  EXPECT_DOUBLE_EQ(box->sp_cancel->x, box->control_board->x + bw - 25);
  EXPECT_DOUBLE_EQ(box->sp_cancel->y, box->control_board->y - 15);
  EXPECT_DOUBLE_EQ(box->sp_ok->y, box->control_board->y + bh - 40);
}

TEST_F(Boxes, PayBoxAnswersYesOnlyWithTenGemsOrMore) {
  struct Case {
    double gems;
    const char* price_line;
    int answer;     // after the Yes tap
    int run_state;  // after the Yes tap
    bool notice;    // the need-gem notice was pushed
  };
  // The rows sit on both sides of the price: 9 is turned down, exactly 10 is accepted. The price
  // line shows the price first and the held gems second. A refusal leaves the box running with
  // answer 0.
  const Case cases[] = {
      {9, "10/9", 0, Run::running, true},
      {10, "10/10", 1, Run::finished, false},
      {250, "10/250", 1, Run::finished, false},
      {0, "10/0", 0, Run::running, true},
  };
  for (const Case& c : cases) {
    // The notice stack is global and would carry over from the previous case. Resetting it makes
    // the count below mean notices from this tap alone.
    Message_free::reset_global();
    set_gems(c.gems);
    auto box = root->add_child(std::make_shared<Message_gem_mc>(1));
    frames();
    EXPECT_EQ(box->gem_num_text->text(), c.price_line);
    EXPECT_TRUE(shows_text("Not enough TP"));
    heard();
    click("sp_ok");
    EXPECT_EQ(box->check_var, c.answer) << c.gems;
    EXPECT_EQ(box->fun_on, c.run_state) << c.gems;
    EXPECT_EQ(Message_free::global()->msg_num, c.notice ? 1 : 0) << c.gems;
    if (c.notice) {
      // Entries count from 1, so the first notice is at index 1.
      EXPECT_EQ(Message_free::global()->message_content_arr[1], "Need more gem !");
      EXPECT_EQ(heard(), "system_sound") << "the notice's own sound";
    } else {
      EXPECT_EQ(heard(), "") << "a successful Yes plays nothing";
    }
    EXPECT_DOUBLE_EQ(gems(), c.gems) << "the box never pays";
    root->remove_child(box);
  }
}

TEST_F(Boxes, PayBoxWithNineGemsClosesWithAnswerZero) {
  set_gems(9);
  // The constructor's argument selects the text: 1 gives the TP line seen in the other tests, 2
  // the gem line expected below.
  auto box = root->add_child(std::make_shared<Message_gem_mc>(2));
  frames();
  EXPECT_TRUE(shows_text("Need more gem !"));
  click("sp_ok");
  click("sp_ok");  // turned down again: a second notice on the first
  EXPECT_EQ(Message_free::global()->msg_num, 2);
  EXPECT_EQ(box->fun_on, Run::running);
  // The notices are the run's global stack; here they are not on the
  // display, so the pay box's own close button is reachable.
  heard();
  click("sp_btn_cancel");
  EXPECT_EQ(box->fun_on, Run::finished);
  // Closing the pay box leaves 0, unlike the confirm box, whose close button answers 2.
  EXPECT_EQ(box->check_var, 0);
  EXPECT_EQ(heard(), "cancel_sound");
  EXPECT_DOUBLE_EQ(gems(), 9);
}

TEST_F(Boxes, PayBoxGemsBoughtWhileOpenCountAtTheTap) {
  set_gems(3);
  auto box = root->add_child(std::make_shared<Message_gem_mc>(1));
  // The gems are read at two moments: construction fixed the price line at 3, while the Yes tap
  // looks again and finds 12, enough for the price of 10.
  set_gems(12);
  click("sp_ok");
  EXPECT_EQ(box->gem_num_text->text(), "10/3") << "the price line is not refreshed";
  EXPECT_EQ(box->check_var, 1);
}

TEST_F(Boxes, PayBoxLayout) {
  auto box = root->add_child(std::make_shared<Message_gem_mc>(1));
  const double bw = box->control_board_mc->width(), bh = box->control_board_mc->height();
  const double bx = box->control_board_mc->x, by = box->control_board_mc->y;
  EXPECT_DOUBLE_EQ(bx, (640 - bw) / 2);
  EXPECT_DOUBLE_EQ(by, (360 - bh) / 2);
  EXPECT_DOUBLE_EQ(box->cover_mc->alpha, 0.4);
  const double cw = box->btn_cancel_mc->width(), ch = box->btn_cancel_mc->height();
  // Two thirds of the close button lie inside the board's right edge and one third hangs over:
  // with a button 30 wide and the edge at 470, it starts at 450 and ends at 480.
  EXPECT_DOUBLE_EQ(box->sp_btn_cancel->x, bx + bw - cw * 2 / 3);
  EXPECT_DOUBLE_EQ(box->sp_btn_cancel->y, by - ch / 3);
  EXPECT_DOUBLE_EQ(box->gem_num_mc->scale_x, 0.5);
  EXPECT_DOUBLE_EQ(box->sp_ok->y, by + bh - 50);
}

}  // namespace
