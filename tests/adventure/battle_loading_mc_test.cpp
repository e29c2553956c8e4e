// The battle loading card: four seconds at least, the stage's monster pictures, and no wait on a broken picture.
#include "adventure/battle_loading_mc.hpp"

#include "platform/paths.hpp"
#include "records/run_state.hpp"
#include "screen_fixture.hpp"

namespace road_test {
namespace {

struct Loading_test : Screen_fixture {
  void SetUp() override {
    Screen_fixture::SetUp();
    Stagee::now_location = 1;
    Stagee::now_stagee_num = 1;
  }
  void TearDown() override {
    plat::set_runtime_dir({});
    Screen_fixture::TearDown();
  }
  // Frames until the card closes (at most limit); the ticks it ran.
  int frames_to_close(const Battle_loading_mc& c, int limit = 1000) {
    for (int i = 1; i <= limit; ++i) {
      frames();
      if (c.fun_on == Run::finished) return i;
    }
    return -1;
  }
};

TEST_F(Loading_test, ClosesOnTheNinetySixthTickWithTheStagesPictures) {
  auto c = show<Battle_loading_mc>();
  EXPECT_EQ(c->wait_sec, 4 * Main::fps);
  EXPECT_EQ(Monster_pic::monster_id_arr, (std::vector<int>{0, 1, 2, 3, 15, 4}));
  EXPECT_EQ(frames_to_close(*c), 96);
  EXPECT_EQ(c->count_sec, 96);
  EXPECT_EQ(c->num_children(), 0) << "the card takes itself down";
  ASSERT_EQ(Monster_pic::monster_pic_arr.size(), 6u);
  for (size_t k = 1; k < 6; ++k) EXPECT_NE(Monster_pic::monster_pic_arr[k], nullptr);
  frames(10);
  EXPECT_EQ(c->count_sec, 96) << "it stops counting";
}

TEST_F(Loading_test, MissingPicturesDoNotHoldTheCard) {
  // A game folder without any picture: every load fails.
  plat::set_runtime_dir(dir);
  Stagee::now_location = 10;
  Stagee::now_stagee_num = 6;
  auto c = show<Battle_loading_mc>();
  EXPECT_EQ(frames_to_close(*c), 96);
  ASSERT_EQ(Monster_pic::monster_pic_arr.size(), 21u) << "twenty placeholders, one per monster";
  for (size_t k = 1; k < 21; ++k) EXPECT_NE(Monster_pic::monster_pic_arr[k], nullptr);
}

TEST_F(Loading_test, LatePicturesDecide) {
  auto c = show<Battle_loading_mc>();
  frames(2);
  ASSERT_EQ(c->Loading_monster_pic->fun_on, Run::finished);
  c->Loading_monster_pic->fun_on = Run::running;  // as if the pictures were still coming
  frames(147);
  EXPECT_EQ(c->fun_on, Run::running);
  c->Loading_monster_pic->fun_on = Run::finished;
  frames();
  EXPECT_EQ(c->fun_on, Run::finished);
  EXPECT_EQ(c->count_sec, 150);
}

TEST_F(Loading_test, FigureAndHintStandCentred) {
  auto c = show<Battle_loading_mc>();
  EXPECT_GE(c->hero_idd, 1);
  EXPECT_LE(c->hero_idd, 49);
  EXPECT_GE(c->hint_num, 1);
  EXPECT_LE(c->hint_num, 13);
  EXPECT_EQ(c->hero_mc->x, 304);
  EXPECT_EQ(c->hero_mc->y, 126);
  EXPECT_EQ(c->hint_text->y, 195);
  EXPECT_EQ(c->hint_text->text(), "Hint " + std::to_string(c->hint_num));
  EXPECT_NEAR(c->hint_text->x, (640 - c->hint_text->text_width()) / 2, 1e-9);
  EXPECT_LT(c->hint_text->text_width(), 400) << "a short hint is centred by its own width";
  // A hint too long for one line wraps inside the 400-pixel box.
  root->remove_children();
  Lang::text_hint_arr.assign(14, std::string(60, 'w') + " " + std::string(60, 'w'));
  auto c2 = show<Battle_loading_mc>();
  EXPECT_GT(c2->hint_text->num_lines(), 1);
  EXPECT_LE(c2->hint_text->text_width(), 400);
}

}  // namespace
}  // namespace road_test
