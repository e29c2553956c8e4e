// Save then load gives back every owner's value, key by key and record by record.
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <functional>

#include "save/masked_access.hpp"
#include "save/save_codec.hpp"
#include "save/save_format.hpp"
#include "save_fixture.hpp"

namespace {

// A game some way in: a team, fractions in hero fields, gains, progress, TP.
void play_a_little() {
  Lang::which_lang = 2;
  Main::rank_yn = 1;
  Main::new_event_arr[1] = Main::new_event_arr[2] = 1;
  Sud::vocontrol_sound = 0;  // silence stays silence
  Sud::vocontrol_music = 10;
  Hero::main_char_idd = 3;
  Hero::team_arr = {c_hero{}, Hero::hero_arr[3], Hero::hero_arr[8], Hero::hero_arr[9], Hero::hero_arr[10]};
  Hero::team_arr[4].no = 0;  // a released slot keeps its record with serial 0
  Hero::hero_arr.erase(Hero::hero_arr.begin() + 8, Hero::hero_arr.end());
  Hero::hero_arr.erase(Hero::hero_arr.begin() + 3);
  c_hero& h = Hero::team_arr[1];
  h.coin_chance = masked(1.5);
  h.hp_arr[2] = masked(12.25);
  h.injure_none_arr[2] = masked(0.05);
  h.race_killer_arr[4] = masked(7.5);
  h.sigil_arr[10] = masked(-3);
  h.for_effect_arr[3][5].heal_rate = masked(2.5);
  h.expp = masked(1234.5);
  h.weapon = 1;
  h.monster_info_yn = true;
  Hero::hero_new_yn = true;
  Hero::hero_arr[1].new_yn = true;
  Item::get_item(7, 3);
  Item::get_item(2, 1);
  Item::item_arr[2].new_yn = true;  // item stacks come back marked new
  Item::item_new_yn = false;
  Item::get_skill_item(100, 2);
  Item::item_skill_arr[1].new_yn = false;
  Weapon::get_weapon(20, 12);
  Weapon::weapon_arr[1].eq_yn = true;
  Weapon::weapon_arr[2].lock_yn = true;
  Weapon::weapon_arr.erase(Weapon::weapon_arr.begin() + 3);  // a sold piece
  Armor::get_armor(5, 3);
  Armor::armor_new_yn = false;
  for (int s = 1; s <= 5; ++s) {
    Stagee::stage_stat_arr[1][s].app_yn = Stagee::stage_stat_arr[1][s].pass_yn = true;
    Stagee::stage_stat_arr[1][s].get_item_type = s % 4;
  }
  Stagee::stage_stat_arr[2][1].app_yn = true;
  Stagee::count_stage_item_effect(1);
  Stagee::stage_item_effect_exp = masked(12.5);
  Stagee::max_tp = masked(115);
  Stagee::pay_tp(7);
  Stagee::tp_full_time += 0.5;
  Shop::add_coins(123);
  Shop::add_gems(-5);
}

}  // namespace

using RoundTripTest = SaveTest;

TEST_F(RoundTripTest, NewGameSavesAndLoadsUnchanged) {
  const Snapshot before = Snapshot::take();
  ASSERT_TRUE(Data::Save_game(Data::now_data));
  restart();
  EXPECT_EQ(Data::load_game_on, 2);
  expect_same(before, Snapshot::take());
  EXPECT_FALSE(Data::load_notice_yn) << Data::load_notice_text();
  EXPECT_EQ(Main::last_version_num_3, 38);
}

TEST_F(RoundTripTest, PlayedGameSavesAndLoadsUnchanged) {
  play_a_little();
  const Snapshot before = Snapshot::take();
  ASSERT_TRUE(Data::Save_game(Data::now_data));
  restart();
  const Snapshot after = Snapshot::take();
  expect_same(before, after);
  EXPECT_FALSE(Data::load_notice_yn) << Data::load_notice_text();
  EXPECT_EQ(plain(Hero::team_arr[1].coin_chance), 1.5);
  EXPECT_EQ(plain(Hero::team_arr[1].injure_none_arr[2]), 0.05);
  EXPECT_EQ(Hero::team_arr[4].no, 0);
  EXPECT_EQ(Sud::vocontrol_sound, 0);
  EXPECT_EQ(Stagee::stage_stat_arr[1].size(), 6u);
  EXPECT_EQ(Hero::team_arr[1].sigil_arr.size(), 11u);
}

TEST_F(RoundTripTest, EveryStartMarksItemStacksNewButKeepsTheBadge) {
  Item::get_item(7, 1);
  Item::item_arr[1].new_yn = false;
  Item::item_new_yn = false;
  Item::item_skill_arr[1].new_yn = false;
  ASSERT_TRUE(Data::Save_game(0));
  restart();
  EXPECT_TRUE(Item::item_arr[1].new_yn);
  EXPECT_FALSE(Item::item_new_yn);
  EXPECT_FALSE(Item::item_skill_arr[1].new_yn);  // books keep their marks
}

TEST_F(RoundTripTest, KeysAreWrittenInTheirOrderAndAFreshProcessReadsTheSame) {
  play_a_little();
  ASSERT_TRUE(Data::Save_game(0));
  std::vector<std::string> order;
  for (const Saved_key& k : saved_keys()) order.push_back(k.name);
  ASSERT_EQ(order.size(), 41u);
  const plat::Json file = plat::Json::parse(read_text(save_file()));
  std::vector<std::string> keys;
  for (auto it = file.begin(); it != file.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, order);
  EXPECT_EQ(file, Data::store()->values());
  // Masked numbers are on disk in masked form only.
  EXPECT_NE(file["coin_num"].get<double>(), Shop::coins());
  // A second save of the same state writes the same bytes.
  const std::string first = read_text(save_file());
  restart();
  ASSERT_TRUE(Data::Save_game(0));
  EXPECT_EQ(read_text(save_file()), first);
}

// The save's bytes are the game's file format: the keys, their order, every
// value and its masked form. A change shows here as a diff of the kept file;
// TOLLENMARK_WRITE_SAVE_FORMAT=1 writes the file anew after a deliberate change.
TEST_F(RoundTripTest, APlayedGameIsSavedAsTheKeptBytes) {
  play_a_little();
  ASSERT_TRUE(Data::Save_game(0));
  const fs::path kept = fs::path(TOLLENMARK_SOURCE_DIR) / "tests" / "save" / "data" / "played_game.json";
  if (std::getenv("TOLLENMARK_WRITE_SAVE_FORMAT")) {
    fs::create_directories(kept.parent_path());
    fs::copy_file(save_file(), kept, fs::copy_options::overwrite_existing);
  }
  ASSERT_TRUE(fs::exists(kept)) << kept;
  EXPECT_TRUE(read_text(save_file()) == read_text(kept)) << "the save's bytes differ from " << kept;
}

// ---- one round trip per save format version (save/save_format.hpp) ----

namespace {

fs::path kept_dir() { return fs::path(TOLLENMARK_SOURCE_DIR) / "tests" / "save" / "data"; }

std::string version_text(long long code) {
  return std::to_string(code / 10000) + "." + std::to_string(code / 100 % 100) + "." + std::to_string(code % 100);
}

// The kept bytes of the played game as each version wrote it: this build's
// in played_game.json, an older format's in played_game_M.m.p.json.
fs::path kept_file(long long format) {
  return kept_dir() / (format == Save_format::latest ? std::string("played_game.json")
                                                     : "played_game_" + version_text(format) + ".json");
}

// The save of the kept played game as a build of version code format wrote
// it: without the keys and record fields that came later, naming that
// version (the latest format is this build's own save, naming this build).
plat::Json as_written_by(plat::Json save, long long format) {
  for (const Saved_key& k : saved_keys()) {
    if (!Save_format::reads(k.from_version, format)) save.erase(k.name);
    if (!k.field_at || !save.contains(k.name)) continue;
    // Record fields, deepest first so that the places stay valid.
    std::vector<plat::Json::json_pointer> later;
    std::function<void(const plat::Json&, const plat::Json::json_pointer&, std::vector<std::string>&)> walk =
        [&](const plat::Json& v, const plat::Json::json_pointer& at, std::vector<std::string>& path) {
          const Field_info* f = k.field_at(path);
          if (f && path.back() == f->name && !Save_format::reads(f->since, format)) later.push_back(at);
          if (v.is_object()) {
            for (auto it = v.begin(); it != v.end(); ++it) {
              path.push_back(it.key());
              walk(it.value(), at / it.key(), path);
              path.pop_back();
            }
          } else if (v.is_array()) {
            for (size_t i = 0; i < v.size(); ++i) {
              path.push_back(std::to_string(i));
              walk(v[i], at / i, path);
              path.pop_back();
            }
          }
        };
    std::vector<std::string> path{k.name};
    walk(save[k.name], plat::Json::json_pointer("/" + std::string(k.name)), path);
    for (auto it = later.rbegin(); it != later.rend(); ++it) save[it->parent_pointer()].erase(it->back());
  }
  if (format == Save_format::latest) return save;
  save["version_num_1"] = format / 10000;
  save["version_num_2"] = format / 100 % 100;
  save["version_num_3"] = format % 100;
  return save;
}

}  // namespace

class FormatRoundTrip : public SaveTest, public ::testing::WithParamInterface<long long> {};

// A played game as each version wrote it loads with nothing to tell: every
// key and field that version wrote comes back, what came later keeps its
// new-game value; saved again, it is this build's kept bytes but for those.
// TOLLENMARK_WRITE_SAVE_FORMAT=1 writes an older version's kept file when
// it is missing (once, when a format version is added); the kept files of
// older versions are never written anew.
TEST_P(FormatRoundTrip, APlayedGameAsThisVersionWroteItLoadsAndSavesAsThisBuild) {
  const long long format = GetParam();
  const Snapshot fresh = Snapshot::take();
  play_a_little();
  const Snapshot played = Snapshot::take();
  const plat::Json latest = plat::Json::parse(read_text(kept_file(Save_format::latest)));
  const fs::path kept = kept_file(format);
  if (std::getenv("TOLLENMARK_WRITE_SAVE_FORMAT") && !fs::exists(kept)) {
    plat::Store* st = Data::store();
    const plat::Json old = as_written_by(latest, format);
    st->clear();
    for (auto it = old.begin(); it != old.end(); ++it) st->set(it.key(), it.value());
    ASSERT_TRUE(st->flush());
    fs::copy_file(save_file(), kept);
  }
  ASSERT_TRUE(fs::exists(kept)) << kept;
  const std::string bytes = read_text(kept);
  EXPECT_EQ(plat::Json::parse(bytes), as_written_by(latest, format))
      << kept << " is not the played game as " << version_text(format) << " wrote it";

  write_text(save_file(), bytes);
  restart();
  EXPECT_FALSE(Data::load_notice_yn) << Data::load_problem_arr.front();
  EXPECT_EQ(loaded_version_code(), format == Save_format::latest ? Save_format::build : format);
  // What the version did not write keeps its new-game value.
  Snapshot expected = played;
  for (size_t i = 0; i < saved_keys().size(); ++i)
    if (!Save_format::reads(saved_keys()[i].from_version, format)) expected.key_arr[i] = fresh.key_arr[i];
  expect_same(expected, Snapshot::take());

  ASSERT_TRUE(Data::Save_game(0));
  plat::Json resaved = plat::Json::parse(read_text(save_file()));
  plat::Json want = latest;
  for (const Saved_key& k : saved_keys())
    if (!Save_format::reads(k.from_version, format)) want[k.name] = k.write();
  EXPECT_EQ(resaved, want);
  if (format == Save_format::latest) { EXPECT_TRUE(read_text(save_file()) == bytes) << "not the kept bytes"; }
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, FormatRoundTrip, ::testing::ValuesIn(Save_format::all),
                         [](const ::testing::TestParamInfo<long long>& p) {
                           std::string name = "v" + version_text(p.param);
                           for (char& c : name)
                             if (c == '.') c = '_';
                           return name;
                         });

TEST_F(RoundTripTest, SigilListsAreStoredWithoutAnEntryZero) {
  play_a_little();
  ASSERT_TRUE(Data::Save_game(0));
  plat::Json file = plat::Json::parse(read_text(save_file()));
  for (const char* list : {"team_arr", "hero_arr"})
    for (size_t i = 1; i < file[list].size(); ++i) {
      SCOPED_TRACE(std::string(list) + "[" + std::to_string(i) + "]");
      const plat::Json& h = file[list][i];
      ASSERT_EQ(h["sigil_arr"].size(), 11u);
      EXPECT_TRUE(h["sigil_arr"][0].is_null()) << "no entry 0: null stands there";
      EXPECT_EQ(h["hp_arr"][0], 0) << "other lists keep their placeholder 0";
      EXPECT_TRUE(h["race_killer_arr"][0].is_number()) << "race_killer_arr masks its entry 0";
    }
  // Saves that kept a plain 0 there load the same, with nothing to tell.
  const Snapshot before = Snapshot::take();
  file["team_arr"][1]["sigil_arr"][0] = 0;
  write_text(save_file(), file.dump());
  restart();
  EXPECT_FALSE(Data::load_notice_yn) << Data::load_problem_arr.front();
  expect_same(before, Snapshot::take());
  EXPECT_EQ(plain(Hero::team_arr[1].sigil_arr[10]), -3);
}

TEST_F(RoundTripTest, FirstStartHasNoSavedGameUntilTheFirstSave) {
  EXPECT_FALSE(Data::saved_game_yn());
  EXPECT_EQ(Data::store()->get("which_lang"), nullptr);
  EXPECT_FALSE(fs::exists(save_file()));
  ASSERT_TRUE(Data::Save_game(0));
  Data::init_vars();
  EXPECT_TRUE(Data::saved_game_yn());
}

// ---- one round trip per record type, through the JSON text ----

template <class T>
struct RecordCase;

template <>
struct RecordCase<c_item> {
  static c_item sample() { return c_item{5, masked(42), true}; }
  static bool read(const plat::Json& j, c_item& o, Save_codec::Load_log& l) {
    return Save_codec::read_item(j, o, l, "r");
  }
};
template <>
struct RecordCase<c_item_skill> {
  static c_item_skill sample() { return c_item_skill{233, masked(7), false}; }
  static bool read(const plat::Json& j, c_item_skill& o, Save_codec::Load_log& l) {
    return Save_codec::read_item_skill(j, o, l, "r");
  }
};
template <>
struct RecordCase<c_weapon> {
  static c_weapon sample() { return c_weapon{24, 17, 104, 99, true, true, false}; }
  static bool read(const plat::Json& j, c_weapon& o, Save_codec::Load_log& l) {
    return Save_codec::read_weapon(j, o, l, "r");
  }
};
template <>
struct RecordCase<c_armor> {
  static c_armor sample() { return c_armor{9, 3, 8, 5, false, true, true}; }
  static bool read(const plat::Json& j, c_armor& o, Save_codec::Load_log& l) {
    return Save_codec::read_armor(j, o, l, "r");
  }
};
template <>
struct RecordCase<c_stage_stat> {
  static c_stage_stat sample() { return c_stage_stat{true, true, 2}; }
  static bool read(const plat::Json& j, c_stage_stat& o, Save_codec::Load_log& l) {
    return Save_codec::read_stage_stat(j, o, l, "r");
  }
};
// c_hero carries c_skill and c_battle_buff records inside it.
template <>
struct RecordCase<c_hero> {
  static c_hero sample() {
    c_hero h = Hero::hero_arr[2];
    h.coin_chance = masked(4.5);
    h.arms_chance = masked(1.5);
    h.time_power = masked(0.1);
    h.atk_arr[3] = masked(-20);
    h.for_effect_arr[0][0].atk = masked(0.05);
    h.for_effect_arr[2][4].heal_point = masked(30);
    h.skill_arr.push_back(c_skill{211, masked(3), masked(1)});
    h.formation = 3;
    h.armor = 12;
    h.devourer = true;
    h.new_yn = true;
    return h;
  }
  static bool read(const plat::Json& j, c_hero& o, Save_codec::Load_log& l) {
    return Save_codec::read_hero(j, o, l, "r");
  }
};

template <class T>
class RecordRoundTrip : public SaveTest {};
using RecordTypes = ::testing::Types<c_hero, c_stage_stat, c_item, c_item_skill, c_weapon, c_armor>;
TYPED_TEST_SUITE(RecordRoundTrip, RecordTypes);

TYPED_TEST(RecordRoundTrip, ComesBackFieldForField) {
  const TypeParam rec = RecordCase<TypeParam>::sample();
  const std::string text = Save_codec::to_json(rec).dump();
  TypeParam back{};
  Save_codec::Load_log log;
  ASSERT_TRUE(RecordCase<TypeParam>::read(plat::Json::parse(text), back, log));
  EXPECT_TRUE(log.problem_arr.empty()) << log.problem_arr.front();
  EXPECT_TRUE(back == rec);
}

TEST_F(RoundTripTest, MaskedRawFormsSurviveTheTextBitForBit) {
  for (double v : {0.0, 1.5, -2.5, 0.05, 1e-300, 123456789.125, 2147483647.0}) {
    const Masked m = masked(v);
    const plat::Json j = plat::Json::parse(Save_codec::masked(m).dump());
    Masked back;
    Save_codec::Load_log log;
    ASSERT_TRUE(Save_codec::read_masked(j, back, -1e300, 1e300, false, log, "v"));
    EXPECT_TRUE(back == m) << v;
    EXPECT_EQ(plain(back), v);
  }
}
