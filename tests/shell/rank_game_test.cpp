// The rate prompt on the return from the home menu: when it shows (rank_yn 0, 1, 2, 9, platform), and what its two
// answers do.
#include <memory>
#include <string>

#include "game_run_fixture.hpp"

namespace {

struct Rank_prompt : Game_run_fixture {
  // From the saved game's map to the home menu and back.
  void home_and_back() {
    // The first choice on the map opens the home, and the first choice there leads back to the
    // map. A failed ASSERT leaves only this helper, so the caller still runs on to its own checks.
    choose(0);
    ASSERT_EQ(screen(), "Game_prepare_mc");
    choose(0);
    ASSERT_EQ(screen(), "Game_map_mc");
  }
  // The prompt looks at the open stages on the return from the home, so stages may be opened
  // before this call or between two returns.
  void begin() {
    save_a_game();
    start();
    frames();
  }
};

// From state 0 the prompt needs location 3 open, from state 1 it needs location 4, and states 2
// and 9 end it, as does platform 1. With both locations open and state 0, the state goes only to
// 1: one return never skips a step.
TEST_F(Rank_prompt, ShowsOnReturnFromTheHomeMenuByItsState) {
  struct Case {
    const char* what;
    int platform, rank_yn;
    bool loc3, loc4;
    bool shown;
    int rank_after;
  };
  const Case cases[] = {
      {"no store: never", 1, 0, true, true, false, 0},
      {"location 3 closed", 2, 0, false, false, false, 0},
      {"first prompt", 2, 0, true, false, true, 1},
      {"both open: the first prompt first", 2, 0, true, true, true, 1},
      {"asked once, location 4 closed", 2, 1, true, false, false, 1},
      {"second prompt", 2, 1, true, true, true, 2},
      {"asked twice: never again", 2, 2, true, true, false, 2},
      {"accepted: never again", 2, 9, true, true, false, 9},
      {"the other store", 3, 0, true, false, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Gives each case a new game. The framework has already called SetUp once and will call
    // TearDown at the end, so this order keeps the calls in pairs. Platform, state and stages must
    // be set after it, or the new SetUp could undo them.
    TearDown();
    SetUp();
    Rank_game::platform = c.platform;
    Main::rank_yn = c.rank_yn;
    if (c.loc3) open_stage(3, 1);
    if (c.loc4) open_stage(4, 1);
    begin();
    home_and_back();
    EXPECT_EQ(run->Loading_rank_game != nullptr, c.shown);
    EXPECT_EQ(Main::rank_yn, c.rank_after) << "set when shown, before any answer";
    EXPECT_EQ(find("Rank_game") != nullptr, c.shown);
    if (c.shown) {
      // The prompt is added beside the map and does not replace it, so the flow still has its
      // current screen when the prompt goes.
      EXPECT_EQ(run->Loading_rank_game->parent(), run->sp_control.get()) << "above the map, among the screens";
      EXPECT_EQ(screen(), "Game_map_mc") << "the map stays current beneath it";
    }
  }
}

// Closing leaves the state at the 1 set when the prompt appeared, so the next return asks for
// location 4.
TEST_F(Rank_prompt, CloseEndsOnlyThisPromptAndSavesNothing) {
  open_stage(3, 1);
  begin();
  home_and_back();
  // Taken while the prompt is already open, so the later comparison covers the answer alone.
  const double before = gems();
  ASSERT_TRUE(run->Loading_rank_game);
  tap_at("choice_0");  // the map beneath is covered
  frames();
  EXPECT_EQ(screen(), "Game_map_mc");
  click("sp_cancel");
  frames();
  EXPECT_FALSE(run->Loading_rank_game);
  EXPECT_FALSE(find("Rank_game"));
  EXPECT_EQ(Main::rank_yn, 1);
  EXPECT_DOUBLE_EQ(gems(), before);
  EXPECT_TRUE(links_opened.empty());
  // The store has no such key because closing does not save; the value reaches the disk only with
  // a later save.
  EXPECT_FALSE(Data::store()->has("rank_yn")) << "rank_yn changed only in memory";
  // The second prompt can still come.
  open_stage(4, 1);
  // Now the state is 1 and location 4 is open, so this return shows the second prompt and moves
  // the state to 2.
  home_and_back();
  EXPECT_TRUE(run->Loading_rank_game);
  EXPECT_EQ(Main::rank_yn, 2);
}

TEST_F(Rank_prompt, YesRewardsTenGemsOpensTheStorePageAndSavesAtOnce) {
  struct Case {
    int platform;
    std::string link;
  };
  for (const Case& c : {Case{2, Rank_game::android_store_link}, Case{3, Rank_game::ios_store_link}}) {
    SCOPED_TRACE(c.platform);
    TearDown();
    SetUp();
    Rank_game::platform = c.platform;
    // Starts from the second prompt, so the answer must lead from 2 to 9 and not only from 1.
    Main::rank_yn = 1;
    open_stage(3, 1);
    open_stage(4, 1);
    begin();
    home_and_back();
    ASSERT_TRUE(run->Loading_rank_game);
    EXPECT_TRUE(run->Loading_rank_game->Loading_confirm->content_text.find("10 gems") != std::string::npos);
    // Forgets the sounds of the way here, so that the check below hears only the answer.
    heard();
    click("sp_ok");
    frames();
    EXPECT_EQ(heard(), Sud::ok_sound) << "after the box's own cancel sound";
    EXPECT_EQ(Main::rank_yn, 9);
    // The saved game holds 30 gems and the reward adds 10.
    EXPECT_DOUBLE_EQ(gems(), 40);
    ASSERT_EQ(links_opened.size(), 1u);
    EXPECT_EQ(links_opened[0], c.link);
    // rfind from position 0 can match only at the very start, so this tests the prefix.
    EXPECT_EQ(links_opened[0].rfind("https://", 0), 0u);
    ASSERT_TRUE(Data::store()->has("rank_yn"));
    EXPECT_EQ(*Data::store()->get("rank_yn"), 9);
    EXPECT_TRUE(std::filesystem::exists(Data::store()->path())) << "written to disk";
    EXPECT_FALSE(run->Loading_rank_game);
    // Both locations are still open, so only the state 9 can keep the prompt away on this return.
    home_and_back();
    EXPECT_FALSE(run->Loading_rank_game) << "yes ends the prompts for good";
  }
}

TEST_F(Rank_prompt, ThePageThatCannotOpenStillPaysAndSaves) {
  // This opener reports failure for each link. Reward, state and save must not wait for its
  // result, so the sum is again 30 + 10 = 40.
  plat::set_link_opener([](const std::string&) { return false; });
  open_stage(3, 1);
  begin();
  home_and_back();
  click("sp_ok");
  frames();
  EXPECT_DOUBLE_EQ(gems(), 40);
  EXPECT_EQ(Main::rank_yn, 9);
  EXPECT_TRUE(Data::store()->has("rank_yn"));
}

TEST_F(Rank_prompt, ANoticeAskedForWhileThePromptIsOpenLiesAboveIt) {
  open_stage(3, 1);
  begin();
  home_and_back();
  Game_run::Msg_free->show_message("notice");
  frames();
  // The prompt lives inside a layer of the flow while the notice is a child of the flow itself, so
  // comparing the notice with that layer settles which is on top.
  EXPECT_GT(index_on_run(Game_run::Msg_free.get()), index_on_run(run->sp_game));
  click("sp_ok");  // the notice's close button, above the prompt's Yes
  frames();
  // Had the tap reached the prompt's Yes, the state would be 9; the 1 shows that the notice took
  // it.
  EXPECT_EQ(Main::rank_yn, 1);
  EXPECT_TRUE(run->Loading_rank_game) << "the prompt is still open";
  EXPECT_FALSE(Game_run::Msg_free->parent());
}

}  // namespace
