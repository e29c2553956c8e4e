// The draw overlay on its own: the waits, the roulette and its slowing, the rise, result pages with their header,
// effect lines, the circle and OK.
#include "adventure/hero_info_mc.hpp"
#include "board_shop_fixture.hpp"
#include "boards/effect_line.hpp"
#include "pictures/animate_pic.hpp"
#include "records/run_state.hpp"
#include "ui/hero_mc.hpp"

namespace shop_test {
namespace {

// Each test opens its own overlay under the root and keeps it in draw, so the counters and results
// can still be read after OK has emptied the overlay. The kind is 1 for books and 2 for heroes;
// the grade is 1 for coins and 2 for gems.
struct Shop_draw_overlay : Shop_fixture {
  std::shared_ptr<Shop_draw_mc> draw;
  void open(int kind, int grade, int n) { draw = root->add_child(std::make_shared<Shop_draw_mc>(kind, grade, n)); }
  // The result is the number of frames run until the button appeared; callers take a value above 0
  // as success and give up otherwise.
  int until_stop_button() {
    return frames_until([&] { return find("btn_stop") != nullptr; }, 100);
  }
  // Opens a draw, presses STOP and runs until the result pages show.
  void to_results(int kind, int grade, int n) {
    open(kind, grade, n);
    // An ASSERT in this helper ends only the helper, so the checks in the calling test still run
    // after it.
    ASSERT_GT(until_stop_button(), 0);
    click("btn_stop");
    ASSERT_GT(frames_until([&] { return find("btn_ok") != nullptr; }, 300), 0);
  }
  plat::DisplayObject* header() { return find("sp_name"); }
};

TEST_F(Shop_draw_overlay, TheFirstWaitShowsOnlyTheCircleUnderTheCover) {
  open(1, 1, 1);
  EXPECT_EQ(draw->fun_on, Run::running);
  EXPECT_NE(find("cover_mc"), nullptr);
  EXPECT_NE(find("magic_circle_mc"), nullptr);
  const int n = until_stop_button();
  // 500 ms at 24 frames a second: the 12th or 13th frame.
  EXPECT_GE(n, 12);
  // A frame lasts 1000 / 24 = 41.67 ms, so 12 frames make just 500 ms; the 13th covers a sum that
  // falls a rounding step short.
  EXPECT_LE(n, 13);
  ASSERT_NE(header(), nullptr);
  EXPECT_DOUBLE_EQ(header()->y, Shop_draw_mc::header_y);
  const plat::Rect b = header()->global_bounds();
  EXPECT_NEAR(b.x + b.w / 2, 320, 2);
  // Taps beside the buttons reach nothing beneath the cover.
  EXPECT_EQ(stage().hit_test(5, 5)->name, "cover_mc");
}

TEST_F(Shop_draw_overlay, TheRouletteTurnsUntilStop) {
  open(2, 2, 1);  // gem-grade heroes
  ASSERT_GT(until_stop_button(), 0);
  int changes = 0, last = -1;
  for (int f = 0; f < 600; ++f) {
    frames(1);
    // name_i counts the frames since the last change and falls back to 0 on the frame that changes
    // the name, so each 0 is one change: 600 / 3 = 200.
    if (draw->name_i == 0) ++changes;
    // The gem grade never shows a 1-star member.
    ASSERT_GE(Hero::star_of(draw->show_idd), 2);
    if (last != draw->show_idd) last = draw->show_idd;
  }
  EXPECT_EQ(changes, 200);  // every third frame
  EXPECT_FALSE(draw->done_yn);
  EXPECT_NE(find("btn_stop"), nullptr);
  EXPECT_EQ(text_of("sp_name/name_text"), Hero::row(draw->show_idd)->namee);
  EXPECT_NE(find("sp_name/hero_mc"), nullptr);
}

TEST_F(Shop_draw_overlay, AfterStopTwelveChangesSlowDownToTheRoll) {
  open(1, 1, 3);
  ASSERT_GT(until_stop_button(), 0);
  frames(4);
  // The frames already spent on the current name belong to the first gap, so the count below
  // starts from this value and not from 0.
  const int elapsed = draw->name_i;  // frames since the last change
  // Reading the sounds also empties the record, so the next call reports just what the click
  // plays.
  heard();
  click("btn_stop");
  EXPECT_EQ(heard(), "money_sound");
  EXPECT_EQ(find("btn_stop"), nullptr);
  std::vector<int> gaps;
  // stop_i is read after the click, once STOP has set it; from then on a different value marks one
  // more change of name.
  int since = elapsed, left = draw->stop_i;
  for (int f = 0; f < 200 && !draw->done_yn; ++f) {
    frames(1);
    ++since;
    if (draw->stop_i != left) {
      gaps.push_back(since);
      since = 0;
      left = draw->stop_i;
    }
  }
  // One gap for each of the twelve changes, in frames: 4 x 4 + 4 x 6 + 2 x 8 + 2 x 10 = 76, well
  // inside the loop's limit of 200.
  EXPECT_EQ(gaps, (std::vector<int>{4, 4, 4, 4, 6, 6, 6, 6, 8, 8, 10, 10}));
  ASSERT_TRUE(draw->done_yn);
  // The header stops on the first result.
  EXPECT_EQ(draw->show_idd, draw->gain_idd_arr[1]);
  EXPECT_EQ(text_of("sp_name/name_text"), Skill::row(draw->gain_idd_arr[1])->namee);
  EXPECT_EQ(text_of("sp_name/star_mc/star_text"), std::to_string(Skill::row(draw->gain_idd_arr[1])->star));
  // Entry 0 is a filler, so three results make four entries and result k stands at index k, the
  // same number as its page.
  ASSERT_EQ(draw->gain_idd_arr.size(), 4u);
  EXPECT_EQ(draw->gain_idd_arr[0], 0);
  for (int k = 1; k <= 3; ++k) EXPECT_GE(draw->gain_idd_arr[static_cast<std::size_t>(k)], 1);
  // Frozen from now on: the results do not change however long it shows.
  const std::vector<int> got = draw->gain_idd_arr;
  frames(400);
  EXPECT_EQ(draw->gain_idd_arr, got);
}

TEST_F(Shop_draw_overlay, TheHeaderRisesThenTheResultsAndOkShow) {
  open(1, 1, 1);
  ASSERT_GT(until_stop_button(), 0);
  click("btn_stop");
  ASSERT_GT(frames_until([&] { return draw->done_yn; }, 200), 0);
  // 500 ms, then 24 frames of 2 pixels.
  const int n = frames_until([&] { return find("btn_ok") != nullptr; }, 100);
  // The wait takes about 12 frames, give or take one, and the rise 24, which gives 35 to 37
  // frames.
  EXPECT_GE(n, 11 + 24);
  EXPECT_LE(n, 13 + 24);
  // y grows downwards, so rising 24 x 2 = 48 pixels lowers it by 48.
  EXPECT_DOUBLE_EQ(header()->y, Shop_draw_mc::header_y - 48);
  EXPECT_NE(find("sp_ending/board_mc"), nullptr);
  // One result: no page control.
  EXPECT_EQ(find("btn_result_next"), nullptr);
  EXPECT_EQ(find("result_page_text"), nullptr);
  // The board lies just below the header, centred.
  const plat::Rect b = find("sp_ending")->global_bounds();
  EXPECT_NEAR(b.x + b.w / 2, 320, 1);
  EXPECT_GT(b.y, header()->global_bounds().y);
  heard();
  click("btn_ok");
  EXPECT_EQ(heard(), "cancel_sound");
  EXPECT_EQ(draw->fun_on, Run::finished);
  EXPECT_EQ(draw->num_children(), 0);
  // Frames that run after closing must neither restart a step nor play a sound.
  frames(5);
  EXPECT_EQ(heard(), "");
}

TEST_F(Shop_draw_overlay, PagesShowEachResultWithItsOwnHeader) {
  to_results(2, 1, 5);
  EXPECT_EQ(text_of("result_page_text"), "1");
  heard();
  // On page 1 the back button changes nothing and stays silent; the forward button does the same
  // on page 5 below.
  click("btn_result_pre");
  EXPECT_EQ(draw->page_num, 1);
  EXPECT_EQ(heard(), "");
  for (int p = 2; p <= 5; ++p) {
    click("btn_result_next");
    EXPECT_EQ(heard(), "ok_sound");
    const int id = draw->gain_idd_arr[static_cast<std::size_t>(p)];
    EXPECT_EQ(draw->show_idd, id);
    EXPECT_EQ(text_of("result_page_text"), std::to_string(p));
    EXPECT_EQ(text_of("sp_name/name_text"), Hero::row(id)->namee);
    EXPECT_EQ(text_of("sp_name/star_mc/star_text"), std::to_string(Hero::star_of(id)));
    // The cast gives null when the child is missing or of another type, so the check that follows
    // covers both before the figure is read.
    auto* fig = dynamic_cast<Hero_mc*>(find("sp_name/hero_mc"));
    ASSERT_NE(fig, nullptr);
    EXPECT_EQ(fig->hero_idd, id);
    auto* info = dynamic_cast<Hero_info_mc*>(find("sp_ending/Hero_info_mc"));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->hero_idd, id);
    EXPECT_EQ(info->host, Hero_info_mc::draw_overlay);
  }
  // The loop has left the overlay on page 5, the last one.
  click("btn_result_next");
  EXPECT_EQ(draw->page_num, 5);
  EXPECT_EQ(heard(), "");
  click("btn_result_pre");
  EXPECT_EQ(draw->page_num, 4);
  EXPECT_EQ(draw->show_idd, draw->gain_idd_arr[4]);
}

TEST_F(Shop_draw_overlay, ABookPageShowsItsDescriptionAndEffectLine) {
  to_results(1, 2, 1);
  const int id = draw->gain_idd_arr[1];
  EXPECT_GE(Skill::row(id)->star, 2);
  EXPECT_EQ(text_of("sp_ending/dsc_text"), "SkillDsc" + std::to_string(id));
  // The expected line comes from the same function the game uses, so this checks that the page
  // shows the line of the drawn book, not how the line is worded.
  const std::string line = Effect_line::draw_line(*Skill::row(id));
  EXPECT_EQ(text_of("sp_ending/effect_text"), line);
  EXPECT_EQ(find("sp_name/hero_mc"), nullptr);
}

TEST_F(Shop_draw_overlay, TheCircleTurnsEveryThirdFrameUntilOk) {
  // The circle's frames are static and shared with other tests, so they are put aside here and
  // given back at the end.
  const auto saved_frames = Animate_pic::magic_circle_pic;
  // The list counts from 1 with an empty entry 0, and it is filled before the overlay opens
  // because the circle shows frame 1 at once.
  Animate_pic::magic_circle_pic = {nullptr};
  for (int i = 0; i < 3; ++i) {
    auto b = std::make_shared<plat::Bitmap>();
    b->width = b->height = 1;
    b->rgba.assign(4, static_cast<unsigned char>(i));
    Animate_pic::magic_circle_pic.push_back(b);
  }
  open(1, 1, 1);
  auto* circle = dynamic_cast<plat::Picture*>(find("magic_circle_mc"));
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(circle->bitmap(), Animate_pic::magic_circle_pic[1]);
  std::vector<int> shown;
  for (int f = 0; f < 12; ++f) {
    frames(1);
    shown.push_back(draw->magic_pic_i);
  }
  // The picture moves on at the 3rd, 6th, 9th and 12th frame, going 2, 3, back to 1, then 2; index
  // 0 is never shown.
  EXPECT_EQ(shown, (std::vector<int>{1, 1, 2, 2, 2, 3, 3, 3, 1, 1, 1, 2}));
  EXPECT_EQ(circle->bitmap(), Animate_pic::magic_circle_pic[2]);
  ASSERT_GT(until_stop_button(), 0);
  click("btn_stop");
  ASSERT_GT(frames_until([&] { return find("btn_ok") != nullptr; }, 300), 0);
  // Three frames hold one change of picture, so the index must differ afterwards.
  const int at = draw->magic_pic_i;
  frames(3);
  EXPECT_NE(draw->magic_pic_i, at);  // still turning on the result page
  click("btn_ok");
  const int closed = draw->magic_pic_i;
  frames(9);
  EXPECT_EQ(draw->magic_pic_i, closed);
  Animate_pic::magic_circle_pic = saved_frames;
}

TEST_F(Shop_draw_overlay, NoCircleFramesStillRunsTheDraw) {
  const auto saved_frames = Animate_pic::magic_circle_pic;
  // The list is left without even its entry 0, so the draw has to reach its results with no
  // picture to show for the circle.
  Animate_pic::magic_circle_pic.clear();
  to_results(1, 1, 1);
  EXPECT_TRUE(draw->done_yn);
  Animate_pic::magic_circle_pic = saved_frames;
}

}  // namespace
}  // namespace shop_test
