// The stage list: buttons of open stages, paying TP and saving on entry, the refusals, the 10-gem refill and the exit.
#include <nlohmann/json.hpp>

#include "adventure/game_stage_mc.hpp"

#include <nlohmann/json.hpp>

#include "records/run_state.hpp"
#include "screen_fixture.hpp"
#include "ui/message_gem_mc.hpp"

namespace road_test {
namespace {

// Drives the stage list through real taps and checks what each one leaves behind in TP, gems, the
// full time and the save. Every test starts from a chosen team at location 1 and changes the run
// state before the list is opened. The wall clock is the fake one, so recovery can be worked out
// exactly at one TP a minute. A finished list tells its outcome through choosed_stage_num: the
// stage entered, or 0 for the exit.
struct Stage_list_test : Screen_fixture {
  void SetUp() override {
    Screen_fixture::SetUp();
    choose_team(1);
    Stagee::now_location = 1;
  }
  // TP and gems are stored masked, so a plain number must go through masked() here and is read
  // back through tp_now() and gems().
  static void set_tp(int v) { Stagee::now_tp = masked(v); }
  static void set_gems(int v) { Shop::gem_num = masked(v); }
  static double now() { return static_cast<double>(plat::Clock::wall_ms()); }
  // The list after its opening transition has gone.
  std::shared_ptr<Game_stage_mc> open_list() {
    auto l = show<Game_stage_mc>();
    // One frame more than the transition's twelve, so that taps reach the buttons.
    frames(13);
    EXPECT_EQ(l->Loading_trans, nullptr) << "the transition is taken off after 12 frames";
    return l;
  }
};

TEST_F(Stage_list_test, ButtonsZigzagAndOnlyOpenStagesDraw) {
  Stagee::now_location = 6;
  for (int s = 1; s <= 3; ++s) Stagee::stage_stat_arr[6][static_cast<size_t>(s)].app_yn = true;
  Stagee::stage_stat_arr[6][2].get_item_type = 2;
  auto l = open_list();
  ASSERT_EQ(l->stage_btn_arr.size(), 9u) << "eight stages in location 6";
  // Entry 0 is filler because stages count from 1. x is 80 + 60 * (s - 1) and y is 80 for odd
  // stages, 180 for even ones; stage 4 gives 260, 180.
  const int xy[9][2] = {{0, 0},    {80, 80},   {140, 180}, {200, 80}, {260, 180},
                        {320, 80}, {380, 180}, {440, 80},  {500, 180}};
  for (int s = 1; s <= 8; ++s) {
    const auto& b = l->stage_btn_arr[static_cast<size_t>(s)];
    EXPECT_EQ(b->name, "stage_" + std::to_string(s));
    EXPECT_EQ(b->x, xy[s][0]);
    EXPECT_EQ(b->y, xy[s][1]);
    // A closed stage still has its named button in place, but with no children there is nothing
    // drawn and nothing to hit.
    EXPECT_EQ(b->num_children() > 0, s <= 3) << "stage " << s;
  }
  EXPECT_TRUE(shows_text("Land 6"));
  EXPECT_TRUE(shows_text("TP:20"));
  EXPECT_TRUE(shows_text("TP:21"));
  EXPECT_NE(find("stage_2/treasure_star_2"), nullptr);
  EXPECT_EQ(find("stage_1/treasure_star_1"), nullptr);
  EXPECT_EQ(find("Tp_mc")->x, 320);
  EXPECT_EQ(find("Tp_mc")->y, 10);
  EXPECT_TRUE(shows_text("TP 100 / 100"));
  EXPECT_NE(find("sp_btn_back"), nullptr);
}

TEST_F(Stage_list_test, EnteringPaysTpMovesTheFullTimeAndSaves) {
  auto l = open_list();
  // Taken right before the tap, because the full time is counted from the moment of paying.
  const double t0 = now();
  click("stage_1");
  EXPECT_EQ(l->fun_on, Run::finished);
  EXPECT_EQ(l->choosed_stage_num, 1);
  EXPECT_EQ(Stagee::now_stagee_num, 1);
  EXPECT_EQ(Stagee::tp_now(), 95);
  EXPECT_EQ(Stagee::tp_full_time, t0 + 5 * 60000.0) << "five minutes from now at full TP";
  EXPECT_EQ(l->num_children(), 0);
  ASSERT_TRUE(saved()) << "the stage entry writes the save";
  const plat::Store* store = Data::store();
  ASSERT_NE(store, nullptr);
  ASSERT_NE(store->get("tp_full_time"), nullptr);
  EXPECT_EQ(store->get("tp_full_time")->get<double>(), t0 + 5 * 60000.0);

  // The next list, while TP comes back: the full time moves on again.
  root->remove_children();
  // One minute gives one TP back, 95 to 96. Paying 5 leaves 91, and the 9 missing minutes counted
  // from t0 + 1 make t0 + 10, the same as adding 5 minutes to the old full time.
  plat::Clock::shift_wall(60000);
  auto l2 = open_list();
  EXPECT_EQ(Stagee::tp_now(), 96);
  click("stage_1");
  EXPECT_EQ(l2->fun_on, Run::finished);
  EXPECT_EQ(Stagee::tp_now(), 91);
  EXPECT_EQ(Stagee::tp_full_time, t0 + 10 * 60000.0);
}

TEST_F(Stage_list_test, TpEqualToTheCostIsEnough) {
  set_tp(5);
  // The full time has to agree with the TP set above: 100 - 5 = 95 missing points at a minute
  // each.
  Stagee::tp_full_time = now() + 95 * 60000.0;
  auto l = open_list();
  click("stage_1");
  EXPECT_EQ(l->fun_on, Run::finished);
  EXPECT_EQ(Stagee::tp_now(), 0);
}

TEST_F(Stage_list_test, ALockedStageRefusesTheTap) {
  auto l = open_list();
  EXPECT_EQ(l->stage_btn_arr[2]->num_children(), 0) << "nothing to tap";
  // Calls the handler directly, since a button without children can't be tapped; the refusal must
  // come from stage_click itself.
  l->stage_click(2);
  EXPECT_EQ(l->fun_on, Run::running);
  EXPECT_EQ(Stagee::tp_now(), 100);
  EXPECT_FALSE(saved());
}

TEST_F(Stage_list_test, NoHeroInTheTeamIsRefusedBeforePaying) {
  const c_hero third = Hero::team_arr[3];
  // Blanks slots 1 to 4 and keeps the array's size; slot 0 holds no hero. The copy of slot 3 is
  // taken before this so that it can be put back later.
  for (size_t i = 1; i < Hero::team_arr.size(); ++i) Hero::team_arr[i] = c_hero{};
  auto l = open_list();
  click("stage_1");
  EXPECT_EQ(l->fun_on, Run::running);
  EXPECT_EQ(l->choosed_stage_num, 0);
  EXPECT_EQ(Stagee::tp_now(), 100);
  // 0 is the full time of a team at full TP, so any other value would mean the entry had been
  // paid.
  EXPECT_EQ(Stagee::tp_full_time, 0);
  EXPECT_FALSE(saved());
  EXPECT_EQ(Message_free::global()->msg_num, 1) << "a notice says why";
  EXPECT_EQ(Message_free::global()->message_content_arr[1], Game_stage_mc::no_hero_text());
  EXPECT_EQ(l->Loading_message_gem_mc, nullptr) << "no pay box either";

  // One hero is enough.
  Hero::team_arr[3] = third;
  click("stage_1");
  EXPECT_EQ(l->fun_on, Run::finished);
}

TEST_F(Stage_list_test, ShortTpOpensThePayBoxAndYesRefillsOnce) {
  set_tp(3);
  // 3 TP is below the cost of 5, and the 97 missing points take 97 minutes.
  Stagee::tp_full_time = now() + 97 * 60000.0;
  auto l = open_list();
  click("stage_1");
  EXPECT_EQ(heard(), "hint_sound");
  ASSERT_NE(l->Loading_message_gem_mc, nullptr);
  EXPECT_EQ(l->fun_on, Run::running);
  EXPECT_FALSE(saved());
  // The box's cover keeps taps from the list.
  tap(120, 120);
  EXPECT_EQ(l->fun_on, Run::running);
  // Yes tapped twice before the list looks: paid once.
  click("sp_ok");
  // The second yes comes before the next frame, in which the list acts on the answer. The refill
  // costs 10 gems, so the 20 left show one payment; a second would leave 10.
  l->Loading_message_gem_mc->ok_click();
  frames();
  EXPECT_EQ(l->Loading_message_gem_mc, nullptr);
  EXPECT_EQ(heard(), "manyhappen_sound");
  EXPECT_EQ(Shop::gems(), 20);
  // The refill has to clear the full time as well as raise the TP, so that the next entry counts
  // its five minutes from now.
  EXPECT_EQ(Stagee::tp_full_time, 0);
  EXPECT_EQ(Stagee::tp_now(), 100) << "full at once";
  EXPECT_TRUE(shows_text("TP 100 / 100"));
  EXPECT_FALSE(saved()) << "the refill waits for the next save";
  // The very next tap enters, without asking for gems again.
  click("stage_1");
  EXPECT_EQ(l->fun_on, Run::finished);
  EXPECT_EQ(Shop::gems(), 20);
  EXPECT_EQ(Stagee::tp_now(), 95);
  EXPECT_TRUE(saved());
}

TEST_F(Stage_list_test, PayBoxClosedOrShortOfGemsChangesNothing) {
  set_tp(3);
  // One gem below the price of 10, the closest refusal.
  set_gems(9);
  Stagee::tp_full_time = now() + 97 * 60000.0;
  auto l = open_list();
  click("stage_1");
  click("sp_ok");
  frames();
  ASSERT_NE(l->Loading_message_gem_mc, nullptr) << "too few gems: the box stays";
  EXPECT_EQ(Message_free::global()->message_content_arr[1], "Need more gem !");
  // Closing takes effect in the next frame, when the list looks at the box, hence the frame before
  // the check.
  l->Loading_message_gem_mc->cancel_click();
  frames();
  EXPECT_EQ(l->Loading_message_gem_mc, nullptr);
  EXPECT_EQ(Shop::gems(), 9);
  EXPECT_EQ(Stagee::tp_now(), 3);
  EXPECT_EQ(l->fun_on, Run::running);
}

TEST_F(Stage_list_test, ExitReturnsZero) {
  auto l = open_list();
  click("sp_btn_back");
  EXPECT_EQ(heard(), "system_sound");
  EXPECT_EQ(l->fun_on, Run::finished);
  // Entering a stage also finishes the list, so this 0 is what tells leaving apart from entering.
  EXPECT_EQ(l->choosed_stage_num, 0);
  EXPECT_EQ(l->num_children(), 0);
  EXPECT_EQ(Stagee::tp_now(), 100);
}

TEST_F(Stage_list_test, PaidEntryReadsBackFromTheSave) {
  auto l = open_list();
  click("stage_1");
  // Kept before new_game() below, which resets the run state this is compared with.
  const double full = Stagee::tp_full_time;
  // A fresh process: the new game, then the saved game read over it.
  new_game();
  // Dropping the saves held in memory before init_vars() makes Load_game work from what was
  // written to the store, not from what this test left behind.
  Data::savedata_arr.clear();
  Data::init_vars();
  Data::Load_game(Data::now_data);
  EXPECT_EQ(Stagee::tp_now(), 95);
  EXPECT_EQ(Stagee::tp_full_time, full);
  EXPECT_EQ(Hero::main_char_idd, 1);
  ASSERT_EQ(Hero::team_arr.size(), 5u);
  EXPECT_EQ(Hero::team_arr[2].idd, 8);
  // Two minutes with the game closed.
  plat::Clock::shift_wall(2 * 60000);
  root->remove_children();
  open_list();
  // 95 at the load plus two minutes at one TP each. Only the stored full time and the wall clock
  // are needed, so no frames have to run in between.
  EXPECT_EQ(Stagee::tp_now(), 97) << "TP came back while the game was closed";
}

}  // namespace
}  // namespace road_test
