// The actions a player has that the long campaign run never takes, each taken once from a prepared save
// through the screens: its effect on the saved file (exactly the keys it should change, with the values it
// should write) and on the screen. The rate prompt's yes goes to a recorder of links, not to a browser.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "campaign_player.hpp"
#include "platform/links.hpp"
#include "platform/sound.hpp"
#include "shell/rank_game.hpp"
#include "support/prepared_save.hpp"
#include "ui/sud.hpp"
#include "world/item.hpp"
#include "world/saved_flags.hpp"

namespace {

using Json = plat::Json;

// The entry of the book stack of skill id in the owned list; 0 when none.
int book_stack(int id) {
  // Entry 0 of the list is skipped, which leaves index 0 free to mean that no stack was found.
  for (std::size_t i = 1; i < Item::item_skill_arr.size(); ++i)
    if (Item::item_skill_arr[i].idd == id) return static_cast<int>(i);
  return 0;
}

// The fixture adds to the campaign player what one short action needs: a start from the prepared
// save to the map, a way into a battle, and a comparison of two saves by their top-level keys.
struct Actions : CampaignPlayer {
  // The prepared save written and the game started on it, up to the map.
  void begin() {
    test_support::write_prepared_save();
    // An ASSERT that fails inside a called function returns from that function only, so each step
    // is followed by this check to stop here as well.
    ASSERT_FALSE(HasFatalFailure());
    start_fast();
    ASSERT_FALSE(HasFatalFailure());
    to_flow();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(until_shown("Game_map_mc", 200)) << texts_joined();
    settle();
    close_tutorial();
  }
  // From the map to the first stage's battle, fighting begun.
  void to_battle() {
    to_location(1);
    ASSERT_FALSE(HasFatalFailure());
    enter_stage(1);
    ASSERT_FALSE(HasFatalFailure());
    // The order of the conditions matters: the engine pointer is tested before running() is called
    // on it, since the battle may not have its engine yet while this waits.
    ASSERT_TRUE(until([&] { return battle()->engine && battle()->engine->running() && shown("monster_mc_1"); }, 200));
    frames(20);
  }
  // A masked number of the save file, plain.
  static double number(const Json& save, const std::string& key) { return RoadTest::plain(save[key]); }
  // The top-level keys whose values differ between two saves.
  static std::set<std::string> changed(const Json& a, const Json& b) {
    // For example, {x:1, y:2} against {x:1, y:3, z:4} gives {y, z}: the first loop finds y, the
    // second finds z.
    std::set<std::string> out;
    // contains() has to come first, because operator[] on a const Json must not be asked for a key
    // that is absent.
    for (auto it = a.begin(); it != a.end(); ++it)
      if (!b.contains(it.key()) || b[it.key()] != it.value()) out.insert(it.key());
    for (auto it = b.begin(); it != b.end(); ++it)
      if (!a.contains(it.key())) out.insert(it.key());
    return out;
  }
  std::string text_of(const std::string& name) {
    // The cast gives null both when nothing of that name is found and when the element is not a
    // text field, so both cases return the placeholder text.
    auto* t = dynamic_cast<plat::TextField*>(find(name));
    return t ? t->text() : "(not shown)";
  }

  std::vector<std::string> links;
};

// Each row of the table is a whole run of its own: prepare the owners, write the save, start the
// game, reach the place, read the save, act, read it again and compare. Rows share no game state,
// so one can be added or moved without touching the others.
TEST_F(Actions, EachActionTheLongRunNeverTakesChangesTheSaveAndTheScreenAsItShould) {
  // Lambdas of the test's own class may tap and look as the test does.
  using T = std::remove_pointer_t<decltype(this)>;
  struct Action {
    const char* name;
    // May be null when the plain prepared game will do; the loop tests it before calling.
    std::function<void()> prepare;  // the owners of the prepared game, before the save is written
    std::function<void(T&)> reach;  // from the map to where the action is taken
    std::function<void(T&)> act;    // the taps of the action
    // Compared for equality, so a key that changes without being listed fails the row just as a
    // listed key that stays the same does. An empty set means the action must leave the save as it
    // was.
    std::set<std::string> keys;     // the saved keys the action changes
    std::function<void(T&, const Json& before, const Json& after)> check;  // its effect, saved and shown
  };

  auto home = [](T& t) { t.to_home(); };
  const std::vector<Action> table = {
      {"a hero drawn with gems",
       [] { Shop::gem_num = test_support::masked(30); },
       [](T& t) {
         t.to_home();
         t.open_part(6, "Board_shop_mc");
       },
       [](T& t) { EXPECT_TRUE(t.shop_draw(9)) << t.texts_joined(); },
       {"gem_num", "hero_arr", "hero_no", "hero_collection_arr", "hero_new_yn"},
       [](T& t, const Json& b, const Json& a) {
         // From the 30 gems prepared, the draw takes 20 and leaves 10. The count is stored masked,
         // so it is read through number(), while hero_no below is a plain integer.
         EXPECT_EQ(number(a, "gem_num"), number(b, "gem_num") - 20);
         EXPECT_EQ(a["hero_arr"].size(), b["hero_arr"].size() + 1);
         EXPECT_EQ(a["hero_no"], b["hero_no"].get<int>() + 1);
         // The new hero is appended last and carries the raised hero_no as its own number.
         EXPECT_EQ(a["hero_arr"].back()["no"], a["hero_no"]);
         EXPECT_TRUE(t.shows_text(std::to_string(Shop::gems()))) << t.texts_joined();
       }},
      {"a reserve hero put into the team",
       [] {
         // Replaces the default prepared game: heroes 1, 8, 9 and 10 in the team and hero 2 in
         // reserve. Team slot 2 therefore holds hero 8, and the exchange must leave hero 2 there
         // and hero 8 in reserve slot 1.
         test_support::prepared_game({1, 8, 9, 10}, {2});
       },
       home,
       [](T& t) {
         EXPECT_TRUE(t.click("btn_adj_team"));
         t.frames(1);
         EXPECT_TRUE(t.click("team_1_002"));
         t.frames(1);
         EXPECT_TRUE(t.click("hero_2_001"));
         t.frames(1);
         EXPECT_TRUE(t.click("btn_adj_team"));
         t.frames(1);
       },
       {"team_arr", "hero_arr"},
       [](T& t, const Json&, const Json& a) {
         EXPECT_EQ(a["team_arr"][2]["idd"], 2);
         EXPECT_EQ(a["hero_arr"][1]["idd"], 8);
         // The saved lists are already checked; tapping the slot shows that the screen also has
         // the new hero in it.
         EXPECT_TRUE(t.click("team_1_002"));
         t.frames(1);
         EXPECT_TRUE(t.shows_text(Hero::row(2)->namee)) << t.texts_joined();
       }},
      {"a team hero released",
       [] {
         // Team slot 2 holds hero 8 here, the one released below.
         test_support::prepared_game({2, 8, 9, 10}, {1});
       },
       home,
       [](T& t) {
         EXPECT_TRUE(t.click("btn_release_hero"));
         t.frames(1);
         EXPECT_TRUE(t.click("team_1_002"));
         EXPECT_TRUE(t.until_shown("btn_release_check", 2));
         EXPECT_TRUE(t.click("btn_release_check"));
         EXPECT_TRUE(t.until_shown("message_text", 2));
         EXPECT_TRUE(t.shows_text(Lang::text_get_release_item)) << t.texts_joined();
         EXPECT_TRUE(t.click("sp_ok"));
         t.frames(2);
       },
       {"team_arr", "item_arr", "item_new_yn"},
       [](T& t, const Json& b, const Json& a) {
         // The slot is emptied in place, with number 0, and hero 2 keeps slot 1.
         EXPECT_EQ(a["team_arr"][2]["no"], 0);
         EXPECT_EQ(a["team_arr"][1]["idd"], 2);
         // The list need not grow, as long as its content changes: item_arr is among the expected
         // keys, so a release that altered nothing in it would still fail.
         EXPECT_GE(a["item_arr"].size(), b["item_arr"].size());
         EXPECT_FALSE(t.shown("team_1_002/hero_mc")) << "the slot shows nobody";
       }},
      {"a skill removed",
       nullptr,
       [](T& t) {
         t.to_home();
         EXPECT_TRUE(t.click("team_1_001"));
         t.frames(1);
         EXPECT_TRUE(t.click("btn_skill"));
         EXPECT_TRUE(t.until_shown("Board_skill_mc", 10));
         t.close_tutorial();
       },
       [](T& t) {
         char cell[24];
         // Picks the last skill. The array's size counts its entry 0, so a size of 3 gives the
         // cell skill_002.
         std::snprintf(cell, sizeof cell, "skill_%03d", static_cast<int>(Hero::team_arr[1].skill_arr.size()) - 1);
         EXPECT_TRUE(t.click(cell)) << cell;
         t.frames(1);
         EXPECT_TRUE(t.click("btn_remove"));
         t.frames(1);
         EXPECT_TRUE(t.shows_text(Lang::text_get_remove_item)) << t.texts_joined();
       },
       {"team_arr", "item_arr", "item_new_yn"},
       [](T& t, const Json& b, const Json& a) {
         // The one is added to the new size instead of taken from the old, which keeps the
         // unsigned arithmetic from going below zero.
         EXPECT_EQ(a["team_arr"][1]["skill_arr"].size() + 1, b["team_arr"][1]["skill_arr"].size());
         EXPECT_GT(a["item_arr"].size(), b["item_arr"].size()) << "the removal pays skill-experience items";
         char gone[24];
         // The name is built from the save before the removal, because the hero's own list is
         // shorter by now and would name a different cell.
         std::snprintf(gone, sizeof gone, "skill_%03zu", b["team_arr"][1]["skill_arr"].size() - 1);
         EXPECT_FALSE(t.shown(gone)) << "the removed skill's cell is gone";
       }},
      {"a weapon locked",
       [] { Weapon::get_weapon(1, 5); },
       [](T& t) {
         t.to_home();
         t.open_part(3, "Board_eq_mc");
       },
       [](T& t) {
         EXPECT_TRUE(t.click("item_001"));
         t.frames(1);
         EXPECT_TRUE(t.click("btn_lock"));
         t.frames(1);
       },
       {"weapon_arr"},
       [](T& t, const Json&, const Json& a) {
         bool locked = false;
         // is_object() guards value(), which throws on any other kind of JSON; an entry without
         // lock_yn counts as not locked.
         for (const Json& w : a["weapon_arr"]) locked = locked || (w.is_object() && w.value("lock_yn", false));
         EXPECT_TRUE(locked);
         EXPECT_TRUE(t.shown("item_001/mark_lock"));
       }},
      {"a skill book sold",
       [] { Item::get_skill_item(2, 2); },
       [](T& t) {
         t.to_home();
         EXPECT_TRUE(t.click("part_2"));
         t.frames(2);
         EXPECT_TRUE(t.until_shown("Board_item_mc", 10));
         t.close_tutorial();
         // The sort button is pressed only if the board did not open on sort 2, where the books
         // are; an unconditional press could move it away from them.
         if (t.item_board()->point_sort != 2) {
           EXPECT_TRUE(t.click("btn_change_sort"));
           t.frames(1);
         }
       },
       [](T& t) {
         // The entry is looked up by skill id, so the row does not depend on where the book landed
         // in the list.
         EXPECT_TRUE(t.select_item(book_stack(2)));
         EXPECT_TRUE(t.click("btn_sell"));
         t.frames(1);
       },
       {"item_skill_arr", "coin_num"},
       [](T& t, const Json& b, const Json& a) {
         // Looked up after the sale, which works because two books were given and one sold, so the
         // stack is still there. The same index is then used in both saves.
         const std::size_t k = static_cast<std::size_t>(book_stack(2));
         // One book sells for as many coins as its skill has stars.
         EXPECT_EQ(number(a, "coin_num"), number(b, "coin_num") + Skill::row(2)->star);
         EXPECT_EQ(a["item_skill_arr"][k]["idd"], 2);
         EXPECT_EQ(RoadTest::plain(a["item_skill_arr"][k]["num"]) + 1, RoadTest::plain(b["item_skill_arr"][k]["num"]));
         EXPECT_TRUE(t.shown("btn_sell")) << "the stack keeps a book to sell";
       }},
      {"TP refilled with gems",
       [] {
         // With no TP, tapping the stage brings up the gem pay box that this row is about.
         Stagee::now_tp = test_support::masked(0);
         Stagee::tp_full_time = 4.0e12;
       },
       [](T& t) { t.to_location(1); },
       [](T& t) {
         EXPECT_TRUE(t.until_shown("stage_1/stage_num_text", 50));
         EXPECT_TRUE(t.click("stage_1"));
         t.frames(1);
         EXPECT_TRUE(t.until_shown("Message_gem_mc/sp_ok", 10)) << t.texts_joined();
         EXPECT_TRUE(t.click("Message_gem_mc/sp_ok"));
         t.frames(2);
       },
       // The refill lives in memory until the next save, the stage entry's.
       {},
       [](T& t, const Json& b, const Json&) {
         EXPECT_FALSE(t.shown("Message_gem_mc"));
         // The refill goes to the maximum, so the text must show the same number on both sides of
         // the slash.
         const int full = Stagee::tp_max();
         EXPECT_EQ(t.text_of("tp_text"), "TP " + std::to_string(full) + " / " + std::to_string(full));
         EXPECT_EQ(Shop::gems(), number(b, "gem_num") - 10);
         // Entering the stage makes the game save, and only that save can show the payment and the
         // refill. It happens after the two saves the loop compares, so the empty key set still
         // holds.
         t.enter_stage(1);
         const Json entered = t.save_json();
         EXPECT_EQ(number(entered, "gem_num"), number(b, "gem_num") - 10);
         // The entry itself has already been paid: the saved TP is the full amount less the cost
         // of stage 1-1.
         EXPECT_EQ(number(entered, "now_tp"), full - Stagee::base_stage_arr[1][1].tp);
       }},
      {"a battle paused and continued",
       nullptr,
       [](T& t) { t.to_battle(); },
       [](T& t) {
         EXPECT_TRUE(t.click("sp_btn_pause"));
         t.frames(1);
         EXPECT_TRUE(t.until_shown("Loading_pause_mc/active_1", 10));
         // The battle must really stand still behind the pause board, not just be covered by it;
         // the check after the action asks for the opposite.
         EXPECT_FALSE(t.battle()->engine->running());
         EXPECT_TRUE(t.click("Loading_pause_mc/active_1"));
         t.frames(2);
       },
       {},
       [](T& t, const Json&, const Json&) {
         EXPECT_FALSE(t.shown("Loading_pause_mc"));
         EXPECT_TRUE(t.battle()->engine->running());
         // A running flag alone would not show that the battle survived the pause, so it is fought
         // to its end.
         const road::Battle_end end = t.fight();
         EXPECT_TRUE(end.reached) << "the battle goes on to its end";
       }},
      {"the monster information looked at",
       [] { Hero::team_arr[2].monster_info_yn = true; },
       [](T& t) { t.to_battle(); },
       [](T& t) {
         EXPECT_TRUE(t.click("sp_btn_monster_info"));
         t.frames(1);
         EXPECT_TRUE(t.shown("Loading_monster_info_mc/hp_text_1")) << t.texts_joined();
         // The information board halts the battle as the pause does, and closing it must set it
         // going again.
         EXPECT_FALSE(t.battle()->engine->running());
         EXPECT_TRUE(t.click("Loading_monster_info_mc/sp_btn_back"));
         t.frames(2);
       },
       {},
       [](T& t, const Json&, const Json&) {
         EXPECT_FALSE(t.shown("Loading_monster_info_mc"));
         EXPECT_TRUE(t.battle()->engine->running());
       }},
      {"the collection board opened",
       nullptr,
       home,
       [](T& t) { t.open_part(4, "Board_collection_mc"); },
       {},
       [](T& t, const Json&, const Json&) { EXPECT_TRUE(t.shown("Board_collection_mc")); }},
      {"the sound raised on the settings board",
       nullptr,
       [](T& t) {
         t.to_home();
         t.open_part(5, "Board_setting_mc");
         // The sound buttons are reached through this tab, so it is opened before the first save
         // is read.
         EXPECT_TRUE(t.click("sort_2"));
         t.frames(1);
       },
       [](T& t) {
         EXPECT_TRUE(t.click("sound_adj_up"));
         t.frames(1);
       },
       {"vocontrol_sound"},
       [](T& t, const Json& b, const Json& a) {
         EXPECT_EQ(a["vocontrol_sound"], b["vocontrol_sound"].get<int>() + 1);
         EXPECT_EQ(t.text_of("sound_num"), std::to_string(Sud::vocontrol_sound));
       }},
      {"the rate prompt answered yes",
       [] {
         Stagee::stage_stat_arr[3][1].app_yn = true;
         // The loop sets the platform to 0 before each row; this row needs 2, for which the
         // prompt's link is the Android store's.
         Rank_game::platform = 2;
       },
       [](T& t) {
         // Home and back to the map, where the prompt comes up.
         t.enter_location(0);
         t.close_tutorial();
         EXPECT_TRUE(t.click("part_7"));
         EXPECT_TRUE(t.until_shown("Rank_game/sp_ok", 40)) << t.texts_joined();
       },
       [](T& t) {
         EXPECT_TRUE(t.click("Rank_game/sp_ok"));
         t.frames(2);
       },
       {"gem_num", "rank_yn"},
       [](T& t, const Json& b, const Json& a) {
         // Comparing the whole list also shows that the link was opened exactly once.
         EXPECT_EQ(t.links, std::vector<std::string>{Rank_game::android_store_link});
         EXPECT_EQ(number(a, "gem_num"), number(b, "gem_num") + Rank_game::reward_gem);
         EXPECT_EQ(a["rank_yn"], 9);
         EXPECT_FALSE(t.shown("Rank_game"));
         EXPECT_TRUE(t.shown("Game_map_mc"));
       }},
      {"the back key asks before leaving and the game goes on",
       nullptr,
       [](T&) {},
       [](T& t) {
         t.app->back_key();
         t.frames(1);
         EXPECT_TRUE(t.shows_text(Lang::text_exit_yn)) << t.texts_joined();
         EXPECT_TRUE(t.click("sp_cancel"));
         t.frames(1);
       },
       {},
       [](T& t, const Json&, const Json&) {
         EXPECT_FALSE(t.app->exit_requested());
         EXPECT_FALSE(t.shows_text(Lang::text_exit_yn));
         EXPECT_TRUE(t.shown("Game_map_mc"));
         // A cancelled question could vanish and still block the map beneath it, so a real tap is
         // tried.
         EXPECT_TRUE(t.click("location_00")) << "the map takes taps again";
       }},
      {"the window left and come back to in a battle",
       nullptr,
       [](T& t) { t.to_battle(); },
       [](T& t) {
         // Checked first, since silence later on would prove nothing if the music had not been
         // playing.
         EXPECT_TRUE(plat::Sound::is_music_playing());
         t.app->set_active(false);
         t.frames(5);
         EXPECT_FALSE(plat::Sound::is_music_playing()) << "silent behind other windows";
         t.app->set_active(true);
         t.frames(1);
       },
       {},
       [](T& t, const Json&, const Json&) {
         EXPECT_TRUE(plat::Sound::is_music_playing()) << "the battle music again";
         EXPECT_TRUE(t.fight().reached) << "the battle goes on to its end";
       }},
  };
  // The recorder captures this fixture, so it must not stay installed once the test is over.
  // Returning true reports the link as opened.
  plat::set_link_opener([this](const std::string& url) {
    links.push_back(url);
    return true;
  });
  for (const Action& c : table) {
    SCOPED_TRACE(c.name);
    // GoogleTest sets the fixture up once for the whole test; doing it by hand here gives each row
    // a fresh game.
    TearDown();
    SetUp();
    links.clear();
    Rank_game::platform = 0;
    test_support::prepared_game();
    // Runs after the default game is built and before begin() writes the save, so its changes are
    // in the file the game starts from.
    if (c.prepare) c.prepare();
    begin();
    // The loop is left with break, not return, so that the lines after it still restore the
    // platform and the link opener. Failed EXPECTs do not stop the run; the remaining rows are
    // still tried.
    if (HasFatalFailure()) break;
    c.reach(*this);
    if (HasFatalFailure()) break;
    // Read only after the way there is done, so that whatever the game saved while getting to this
    // screen is not counted as the action's effect.
    const Json before = save_json();
    c.act(*this);
    if (HasFatalFailure()) break;
    const Json after = save_json();
    EXPECT_EQ(changed(before, after), c.keys) << "the saved keys that changed";
    c.check(*this, before, after);
  }
  // Both settings are global and would otherwise carry over into tests that run later in the same
  // process.
  Rank_game::platform = 0;
  plat::set_link_opener(nullptr);
}

}  // namespace
