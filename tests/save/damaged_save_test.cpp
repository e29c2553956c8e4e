// Damaged saves: each loads to a playable state with the notice, and the
// damaged file stays on disk, also after the next save.
#include <functional>

#include "save/save_codec.hpp"
#include "save_fixture.hpp"

namespace {

using Json = plat::Json;
// Gives a plain number the masked form that the save stores. A case that writes raw(-5) therefore
// gets past the type check and reaches the range check.
Json raw(double plain_value) { return Save_codec::masked(masked(plain_value)); }

// One way to damage a save. The name also becomes the test's suffix, so it must be unique and hold
// only letters, digits and underscores.
struct DamageCase {
  const char* name;
  // Changes the saved file's text; may parse and rewrite it.
  std::function<std::string(const std::string&)> damage;
  // True when the loader must fall back to the backup or a new game.
  bool unreadable;
};

// Works on the parsed save, so the text given must still be valid JSON: parse throws otherwise.
// Cases that break the text itself change the string directly.
std::string edit(const std::string& text, const std::function<void(Json&)>& fn) {
  Json j = Json::parse(text);
  fn(j);
  return j.dump();
}

// The first three cases spoil the file as a whole, so nothing in it can be used. The others still
// parse to an object, and the loader has to judge them value by value.
const DamageCase kCases[] = {
    {"truncated", [](const std::string& t) { return t.substr(0, t.size() / 2); }, true},
    {"empty", [](const std::string&) { return std::string(); }, true},
    {"not_an_object", [](const std::string&) { return std::string("[1, 2, 3]"); }, true},
    {"wrong_types",
     [](const std::string& t) {
       // Each value gets a JSON type its key does not take. In the lists the damage goes to entry
       // 1, because entry 0 is only a placeholder.
       return edit(t, [](Json& j) {
         j["which_lang"] = true;
         j["coin_num"] = "lots";
         j["gem_num"] = nullptr;
         j["team_arr"] = Json::object();
         j["hero_arr"] = "heroes";
         j["stage_stat_arr"] = 5;
         j["weapon_arr"][1] = "sword";
         j["armor_arr"] = Json::array();
         j["tp_full_time"] = "soon";
         j["new_event_arr"] = "a";
         j["hero_collection_arr"] = 3;
         j["item_skill_arr"][1]["num"] = "one";
         j["vocontrol_music"] = Json::array();
         j["max_tp"] = Json::object();
         j["hero_new_yn"] = 2;
       });
     },
     false},
    {"ids_out_of_range",
     [](const std::string& t) {
       return edit(t, [](Json& j) {
         // The whole list is replaced to put an unknown id, 99, in front of a good stack of item
         // 3: one bad entry stands beside one that can be read.
         j["item_arr"] = Json::array(
             {0, {{"idd", 99}, {"num", raw(1)}, {"new_yn", true}}, {{"idd", 3}, {"num", raw(2)}, {"new_yn", true}}});
         j["item_skill_arr"][1]["idd"] = 234;
         j["weapon_arr"][1]["idd"] = 0;
         j["armor_arr"][2]["idd"] = 10;
         j["hero_arr"][2]["idd"] = 50;
         j["team_arr"][1]["idd"] = -1;
         j["team_arr"][2]["skill_arr"].push_back({{"idd", 0}, {"lv", raw(1)}, {"num", raw(1)}});
         j["main_char_idd"] = 8;
         j["which_lang"] = 7;
         j["rank_yn"] = 5;
       });
     },
     false},
    {"numbers_out_of_range",
     [](const std::string& t) {
       return edit(t, [](Json& j) {
         // Keys stored masked get their bad number through raw; keys stored plain, such as
         // tp_full_time and vocontrol_sound, get it directly. A bare number under a masked key
         // would be unmasked to some unrelated value.
         j["coin_num"] = raw(-5);
         j["gem_num"] = raw(1e15);
         j["max_tp"] = raw(1000);
         j["now_tp"] = raw(-20);
         j["tp_full_time"] = -1;
         j["stage_item_effect_coin"] = raw(1e9);
         j["stage_stat_arr"][1][1]["get_item_type"] = 9;
         j["stage_stat_arr"][1][1]["app_yn"] = false;
         j["vocontrol_sound"] = 99;
         j["item_skill_arr"][2]["num"] = raw(-3);
         j["team_arr"][1]["lv"] = raw(-4);
         j["team_arr"][1]["hp_arr"][1] = 1e308 * 10;  // not finite: written as null
         j["team_arr"][1]["formation"] = 7;
         j["weapon_no"] = 1;
         j["hero_no"] = 0;
         j["new_event_arr"][3] = 42;
       });
     },
     false},
    {"wrong_shapes",
     [](const std::string& t) {
       return edit(t, [](Json& j) {
         j["stage_stat_arr"].erase(5);
         j["stage_stat_arr"][1].erase(3);
         // Erasing from the middle moves the later entries up: the team of five entries becomes
         // four, and old slots 3 and 4 are now 2 and 3.
         j["team_arr"].erase(2);
         j["hero_arr"][1]["hp_arr"] = Json::array({0, raw(200)});
         j["hero_arr"][1]["race_killer_arr"] = Json::array({raw(0), raw(0)});
         // Row 1 goes first and row 0 keeps its place, so the next line still damages the first
         // row. The list is then both too short and wrong inside.
         j["hero_arr"][1]["for_effect_arr"].erase(1);
         j["hero_arr"][1]["for_effect_arr"][0][0] = 3;
         j["hero_arr"][1]["skill_arr"] = 0;
         j["hero_collection_arr"] = Json::array({false, true});
         j["skill_collection_arr"].push_back(true);
         j["new_event_arr"] = Json::array({0, 1});
       });
     },
     false},
    {"serials_twice",
     [](const std::string& t) {
       return edit(t, [](Json& j) {
         j["weapon_arr"][2]["no"] = 1;
         j["armor_arr"][3].erase("no");
         j["hero_arr"][2]["no"] = 1;
         // Two stacks of the same item, with counts 2 and 5, where each id is expected once. Both
         // entries are valid when looked at alone.
         j["item_arr"] = Json::array(
             {0, {{"idd", 3}, {"num", raw(2)}, {"new_yn", true}}, {{"idd", 3}, {"num", raw(5)}, {"new_yn", true}}});
       });
     },
     false},
    {"keys_missing", [](const std::string&) { return std::string("{\"version_num_1\": 1}"); }, false},
};

}  // namespace

// Serves the parameterized test and, through the alias below, the single tests. Those run without
// a parameter, so they must not call GetParam, and neither may the helpers they share.
class DamagedSaveTest : public SaveTest, public ::testing::WithParamInterface<DamageCase> {
protected:
  // A played game saved twice, so a backup exists.
  void save_a_game() {
    Hero::main_char_idd = 1;
    // The team is copied out by index before the reserve is cut, since the erases below change
    // what those indexes mean.
    Hero::team_arr = {c_hero{}, Hero::hero_arr[1], Hero::hero_arr[8], Hero::hero_arr[9], Hero::hero_arr[10]};
    // The tail goes before entry 1. The other way round, old entry 8 would have moved to 7 and
    // stayed in the reserve as a second copy of a team hero. What remains is the placeholder and
    // old entries 2 to 7.
    Hero::hero_arr.erase(Hero::hero_arr.begin() + 8, Hero::hero_arr.end());
    Hero::hero_arr.erase(Hero::hero_arr.begin() + 1);
    Item::get_item(4, 2);
    ASSERT_TRUE(Data::Save_game(0));
    // One coin tells the two saves apart: the backup holds 20 coins and the newer file 21, so a
    // load that finds 20 must have come from the backup.
    Shop::add_coins(1);
    ASSERT_TRUE(Data::Save_game(0));
  }
  // Compares the full contents of the files in the folder, so the tests do not depend on the name
  // under which a damaged save is kept.
  bool some_file_holds(const std::string& text) {
    for (const auto& e : fs::directory_iterator(dir))
      if (read_text(e.path()) == text) return true;
    return false;
  }
};

// Damages the newer of two saves, starts again and checks what was loaded, then saves twice and
// starts once more to see that the repair lasts.
TEST_P(DamagedSaveTest, LoadsPlayableWithTheNoticeAndKeepsTheFile) {
  const DamageCase& c = GetParam();
  save_a_game();
  const std::string damaged = c.damage(read_text(save_file()));
  write_text(save_file(), damaged);

  restart();
  EXPECT_TRUE(Data::load_notice_yn);
  EXPECT_FALSE(Data::load_notice_text().empty());
  EXPECT_FALSE(Data::load_problem_arr.empty());
  expect_playable();
  if (c.unreadable) {
    // The backup was good: the game of the first save is back.
    EXPECT_EQ(Data::store()->opened(), plat::Store::Opened::recovered_from_backup);
    EXPECT_EQ(Hero::main_char_idd, 1);
    EXPECT_EQ(Shop::coins(), 20);
  }
  EXPECT_TRUE(some_file_holds(damaged));

  // The next save neither fails nor loses the damaged file, and the game
  // then loads clean.
  ASSERT_TRUE(Data::Save_game(0));
  // After one save the damaged file could still be lying there as the backup. A second save
  // replaces that too, so the check below passes only if a separate copy was kept.
  ASSERT_TRUE(Data::Save_game(0));
  EXPECT_TRUE(some_file_holds(damaged));
  restart();
  EXPECT_FALSE(Data::load_notice_yn) << (Data::load_problem_arr.empty() ? "" : Data::load_problem_arr[0]);
  expect_playable();
}

// Runs the test once per entry of kCases, each under its own name, for example one ending in
// "/truncated". A new entry in the table needs no other change.
INSTANTIATE_TEST_SUITE_P(Fixtures, DamagedSaveTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

using DamagedDetailTest = DamagedSaveTest;

TEST_F(DamagedDetailTest, UnreadableSaveWithoutBackupStartsANewGame) {
  ASSERT_TRUE(Data::Save_game(0));
  write_text(save_file(), "{\"which_lang\": 2, \"version_num_1\"");
  // With neither file readable there is nothing to fall back on. The remove does not throw when no
  // backup exists, so the test does not depend on whether one save already makes one.
  fs::remove(dir / "tollenmark_0.json.bak");
  restart();
  EXPECT_EQ(Data::store()->opened(), plat::Store::Opened::reset_empty);
  EXPECT_FALSE(Data::saved_game_yn());  // the hero choice comes first
  EXPECT_TRUE(Data::load_notice_yn);
  expect_playable();
  EXPECT_TRUE(some_file_holds("{\"which_lang\": 2, \"version_num_1\""));
}

TEST_F(DamagedDetailTest, BadValuesAreRefusedOrClampedOneByOne) {
  save_a_game();
  // The bad values sit side by side in one file, so the checks below also show that refusing one
  // does not disturb its neighbours.
  write_text(save_file(), edit(read_text(save_file()), [](Json& j) {
               j["coin_num"] = raw(-5);
               j["gem_num"] = "x";
               j["now_tp"] = raw(999);
               j["which_lang"] = 9;
               j["vocontrol_music"] = -3;
               // Entry 1 is the stack of item 4 that save_a_game added. Once it is dropped only
               // the placeholder is left, hence the size of 1 below.
               j["item_arr"][1]["idd"] = 9;
             }));
  restart();
  EXPECT_EQ(Shop::coins(), 0);                    // clamped
  EXPECT_EQ(Shop::gems(), 30);                    // refused: the new-game value stays
  EXPECT_EQ(Stagee::tp_now(), Stagee::tp_max());  // clamped to the ceiling
  EXPECT_EQ(Lang::which_lang, 3);                 // not a language: English
  EXPECT_EQ(Sud::vocontrol_music, 0);
  EXPECT_EQ(Item::item_arr.size(), 1u);  // the unknown item dropped
  EXPECT_EQ(Hero::main_char_idd, 1);     // the rest is the saved game
  EXPECT_EQ(Hero::team_arr.size(), 5u);
  EXPECT_FALSE(Data::kept_file.empty());
  EXPECT_TRUE(fs::exists(Data::kept_file));
}

// A hero names his weapon and armor by serial, and the piece carries its own worn mark, so the two
// can disagree. On loading the hero's side decides and the marks are set to match.
TEST_F(DamagedDetailTest, WornMarksFollowTheHeroesThatWearThePieces) {
  save_a_game();
  // Slot 1 wears weapon 1 and armor 3, as the arms board leaves it.
  Hero::team_arr[1].weapon = Weapon::weapon_arr[1].no;
  Weapon::weapon_arr[1].eq_yn = true;
  Hero::team_arr[1].armor = Armor::armor_arr[3].no;
  Armor::armor_arr[3].eq_yn = true;
  ASSERT_TRUE(Data::Save_game(0));
  // Both directions of the mismatch are made for weapons and for armor: a worn piece without its
  // mark, and a marked piece that no hero wears.
  write_text(save_file(), edit(read_text(save_file()), [](Json& j) {
               j["weapon_arr"][1]["eq_yn"] = false;  // worn, not marked
               j["weapon_arr"][2]["eq_yn"] = true;   // marked, worn by nobody
               j["armor_arr"][3]["eq_yn"] = false;
               j["armor_arr"][4]["eq_yn"] = true;
             }));
  restart();
  EXPECT_TRUE(Data::load_notice_yn);
  EXPECT_TRUE(Weapon::weapon_arr[1].eq_yn);
  EXPECT_FALSE(Weapon::weapon_arr[2].eq_yn);
  EXPECT_TRUE(Armor::armor_arr[3].eq_yn);
  EXPECT_FALSE(Armor::armor_arr[4].eq_yn);
  EXPECT_EQ(Hero::team_arr[1].weapon, Weapon::weapon_arr[1].no);  // the wearer is left as he was
  expect_playable();
}

TEST_F(DamagedDetailTest, AnUnreadableReserveAfterTheHeroChoiceIsEmpty) {
  save_a_game();
  // Copied now because restart loads the owners' lists anew; the serials are compared with this
  // copy afterwards.
  const std::vector<c_hero> team = Hero::team_arr;
  for (const char* damage : {"refused", "missing"}) {
    SCOPED_TRACE(damage);
    write_text(save_file(), edit(read_text(save_file()), [&](Json& j) {
                 // The std::string makes this a comparison of text. Two const char pointers would
                 // be compared by address.
                 if (std::string(damage) == "missing")
                   j.erase("hero_arr");
                 else
                   j["hero_arr"] = "heroes";
               }));
    restart();
    EXPECT_TRUE(Data::load_notice_yn);
    // The new-game reserve would bring back the unchosen main characters
    // and second copies of the team's heroes.
    EXPECT_EQ(Hero::hero_arr.size(), 1u);
    // The sizes must match before the loop below may index both lists, so a mismatch ends the test
    // here.
    ASSERT_EQ(Hero::team_arr.size(), team.size());
    for (size_t i = 1; i < team.size(); ++i) EXPECT_EQ(Hero::team_arr[i].no, team[i].no) << i;
    expect_playable();
    // Writes the repaired game, so the second round edits a sound save and its notice can only
    // come from its own damage.
    ASSERT_TRUE(Data::Save_game(0));
  }
}

// Minor and patch count together as minor * 100 + patch. So 0.120 and 1.20 both make 120 and have
// the badge read, while 1.19 makes 119 and does not.
TEST_F(DamagedDetailTest, VersionGate) {
  struct {
    int minor, patch;
    bool reads_badge;
  } cases[] = {{1, 38, true}, {1, 20, true}, {1, 19, false}, {0, 120, true}, {0, 5, false}};
  for (auto v : cases) {
    SCOPED_TRACE(std::to_string(v.minor) + "." + std::to_string(v.patch));
    // Each round begins from a new game, because the restart of the round before left its loaded
    // values in the shared state.
    new_game();
    Data::init_vars();
    Item::get_item(2, 1);
    // Mark and badge are saved as opposites, so both results below can be told from the stored
    // state: a badge that was not read comes back false, and a rebuilt stack comes back marked.
    Item::item_arr[1].new_yn = false;
    Item::item_new_yn = true;
    ASSERT_TRUE(Data::Save_game(0));
    write_text(save_file(), edit(read_text(save_file()), [&](Json& j) {
                 j["version_num_2"] = v.minor;
                 j["version_num_3"] = v.patch;
               }));
    restart();
    EXPECT_EQ(Item::item_new_yn, v.reads_badge);
    EXPECT_EQ(Item::item_arr[1].new_yn, v.reads_badge);  // rebuilt marked new, or kept as stored
    EXPECT_FALSE(Data::load_notice_yn) << "an older save loads as it is, with nothing to tell";
    EXPECT_EQ(Main::last_version_num_2, v.minor);
    EXPECT_EQ(Main::last_version_num_3, v.patch);
    expect_playable();
  }
}

TEST_F(DamagedDetailTest, AFailedWriteIsReported) {
  ASSERT_TRUE(Data::Save_game(0));
  const std::string good = read_text(save_file());
  fs::path blocker = dir / "blocked";
  write_text(blocker, "a file where the folder should be");
  // The path leads through a regular file, so the folder cannot be created whatever rights the
  // test runs with.
  plat::Store::set_folder(blocker / "sub");
  Shop::add_coins(5);
  // The failure comes back from Save_game itself, with no wait for a writer and no check_saves in
  // between.
  EXPECT_FALSE(Data::Save_game(0));
  EXPECT_TRUE(Data::save_failed_yn);
  EXPECT_FALSE(Data::save_problem.empty());
  plat::Store::set_folder(dir);
  // The failed attempt must leave the earlier save byte for byte as it was. The next successful
  // save then takes the flag down.
  EXPECT_EQ(read_text(save_file()), good);
  EXPECT_TRUE(Data::Save_game(0));
  EXPECT_FALSE(Data::save_failed_yn);
}
