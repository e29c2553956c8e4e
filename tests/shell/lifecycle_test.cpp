// The back key's exit question, losing and regaining focus, and the music.
#include "game_fixture.hpp"
#include "localisation/lang.hpp"
#include "platform/sound.hpp"
#include "ui/sud.hpp"

TEST_F(GameTest, TheBackKeyBeforeTheLastPicturesIsIgnored) {
  start();
  frames(3);
  ASSERT_EQ(Main::judge_on, 0);
  app->back_key();
  EXPECT_FALSE(app->exit_requested());
  EXPECT_FALSE(main->Loading_confirm);
  to_title();
  EXPECT_FALSE(main->Loading_confirm);
}

TEST_F(GameTest, TheExitQuestionClosesToPlayOnAndYesEndsTheGame) {
  start();
  to_title();
  app->back_key();
  EXPECT_FALSE(app->exit_requested());
  ASSERT_TRUE(main->Loading_confirm);
  frames(1);
  EXPECT_TRUE(shows_text("Are you sure to exit?"));
  // Above everything: the last child of the root.
  EXPECT_EQ(main->child_at(main->num_children() - 1).get(),
            reinterpret_cast<plat::DisplayObject*>(main->Loading_confirm.get()));

  // The close button: the game goes on, the title and its music with it.
  click("sp_cancel");
  frames(1);
  EXPECT_FALSE(main->Loading_confirm);
  EXPECT_FALSE(shows_text("Are you sure to exit?"));
  EXPECT_FALSE(app->exit_requested());
  EXPECT_TRUE(title_shown());
  EXPECT_TRUE(plat::Sound::is_music_playing());

  // A second question can open later; Yes stops the music and ends the game.
  app->back_key();
  ASSERT_TRUE(main->Loading_confirm);
  frames(1);
  click("sp_ok");
  frames(1);
  EXPECT_TRUE(app->exit_requested());
  EXPECT_FALSE(plat::Sound::is_music_playing());
}

TEST_F(GameTest, TheBackKeyWhileTheQuestionIsOpenGoesToThePlatform) {
  start();
  to_title();
  app->back_key();
  ASSERT_TRUE(main->Loading_confirm);
  app->back_key();
  EXPECT_TRUE(app->exit_requested());
}

TEST_F(GameTest, LosingFocusSilencesAndRegainingItRestartsTheMusic) {
  start();
  frames(2);
  // Before the title there is no music to bring back.
  app->set_active(false);
  app->set_active(true);
  EXPECT_FALSE(plat::Sound::is_music_playing());
  EXPECT_DOUBLE_EQ(Sud::vocontrol_sound_tran, 0.5);

  to_title();
  app->set_active(false);
  EXPECT_FALSE(plat::Sound::is_music_playing());
  EXPECT_DOUBLE_EQ(Sud::vocontrol_sound_tran, 0.0) << "effects are silent in the background";
  EXPECT_EQ(Sud::now_bg, 1);
  app->set_active(true);
  EXPECT_TRUE(plat::Sound::is_music_playing());
  EXPECT_EQ(plat::Sound::current_music(), Sud::op_sound);
  EXPECT_DOUBLE_EQ(Sud::vocontrol_sound_tran, 0.5);

  // Two activations in a row (focus and foreground) leave one loop.
  plat::Event e;
  main->handleActivate(e);
  main->handleActivate(e);
  EXPECT_EQ(plat::Sound::current_music(), Sud::op_sound);
  EXPECT_EQ(Sud::bg_sc, Sud::op_sound);
  main->handleDeactivate(e);
  EXPECT_FALSE(plat::Sound::is_music_playing()) << "one stop silences it: no second loop was left";
}

TEST_F(GameTest, MusicStartedInTheBackgroundWaitsForActivation) {
  start();
  frames(2);
  // The window loses focus while the pictures load: the title comes up
  // behind other windows without a sound, and is heard once in front.
  app->set_active(false);
  to_title();
  EXPECT_EQ(Sud::now_bg, 1);
  EXPECT_FALSE(plat::Sound::is_music_playing());
  EXPECT_DOUBLE_EQ(Sud::vocontrol_sound_tran, 0.0) << "applying the volumes keeps effects silent behind";
  app->set_active(true);
  EXPECT_EQ(plat::Sound::current_music(), Sud::op_sound);
  EXPECT_DOUBLE_EQ(Sud::vocontrol_sound_tran, 0.5);

  // A change of music in the background (a boss wave fought behind other
  // windows) is the one heard on return, from its beginning.
  app->set_active(false);
  Sud::start_music_id(4);
  EXPECT_FALSE(plat::Sound::is_music_playing());
  EXPECT_EQ(Sud::now_bg, 4);
  app->set_active(true);
  EXPECT_EQ(plat::Sound::current_music(), Sud::battle_boss_sound);
}

TEST(SudMusic, StartsReplaceTheMusicAndVolumesAreClamped) {
  plat::Sound::open(false);
  Sud::set_sud();
  EXPECT_EQ(Sud::now_bg, 0);
  Sud::stop_music();  // nothing plays yet: no effect
  EXPECT_FALSE(plat::Sound::is_music_playing());
  for (int id = 1; id <= 7; ++id) {
    Sud::start_music_id(id);
    EXPECT_EQ(Sud::now_bg, id);
    EXPECT_EQ(plat::Sound::current_music(), Sud::music_of(id));
  }
  Sud::set_music_setting(12);
  EXPECT_EQ(Sud::vocontrol_music, 10);
  EXPECT_DOUBLE_EQ(Sud::vocontrol_music_tran, 1.0);
  Sud::set_sound_setting(-1);
  EXPECT_EQ(Sud::vocontrol_sound, 0);
  EXPECT_DOUBLE_EQ(Sud::vocontrol_sound_tran, 0.0);
  Sud::play_sound(Sud::ok_sound);
  EXPECT_EQ(Sud::sc_1, Sud::ok_sound);
  Sud::play_sp_sound(Sud::hint_sound);
  EXPECT_EQ(Sud::sp_sc_1, Sud::hint_sound);
  Sud::stop_music();
  EXPECT_TRUE(Sud::bg_sc.empty());
  plat::Sound::close();
}
