// A new game built as start-up builds it, a private save folder, and a
// snapshot of every saved owner for field-by-field comparison.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "heroes/hero.hpp"
#include "heroes/hero_skill.hpp"
#include "heroes/skill.hpp"
#include "localisation/lang.hpp"
#include "platform/clock.hpp"
#include "platform/random.hpp"
#include "save/data.hpp"
#include "save/masked_access.hpp"
#include "save/save_keys.hpp"
#include "shell/main.hpp"
#include "support/masked_values.hpp"
#include "support/new_game.hpp"
#include "ui/sud.hpp"
#include "world/armor.hpp"
#include "world/item.hpp"
#include "world/monster.hpp"
#include "world/shop.hpp"
#include "world/stagee.hpp"
#include "world/weapon.hpp"

namespace fs = std::filesystem;

using test_support::masked;
using test_support::plain;

// The start-up's new game: every owner at its new-game value.
inline void new_game() {
  Lang::which_lang = 3;
  Main::rank_yn = 0;
  Main::new_event_arr = {};
  Main::last_version_num_1 = 1;
  Main::last_version_num_2 = 0;
  Main::last_version_num_3 = 0;
  Sud::vocontrol_sound = 5;
  Sud::vocontrol_music = 5;
  plat::Random::seed(11);
  test_support::init_catalogues();
}

// Everything Save_game writes, key by key from the table of saved keys,
// in the saved form (masked numbers masked, records as their fields); and
// every field of every saved record by its place, from the records' field
// tables.
struct Snapshot {
  struct Field {
    std::string place;  // "team_arr[1].coin_chance"
    bool masked;
    plat::Json value;  // the saved form
  };
  std::vector<std::pair<std::string, plat::Json>> key_arr;
  std::vector<Field> field_arr;

  static Snapshot take() {
    Snapshot s;
    for (const Saved_key& k : saved_keys()) {
      s.key_arr.emplace_back(k.name, k.write());
      if (k.each_field)
        k.each_field([&](const std::string& place, const Field_info& f, const plat::Json& v) {
          s.field_arr.push_back({place, f.masked, v});
        });
    }
    return s;
  }
};

// A saved form as a reader sees it: masked numbers as their plain values.
inline plat::Json plain_form(const Snapshot::Field& f) {
  std::function<plat::Json(const plat::Json&)> plain_of = [&](const plat::Json& v) -> plat::Json {
    if (v.is_number()) return Main::Loading_func.get_value(save_detail::MaskedAccess::from_raw(v.get<double>()));
    if (!v.is_array()) return v;
    plat::Json out = plat::Json::array();
    for (const auto& e : v) out.push_back(plain_of(e));
    return out;
  };
  return f.masked ? plain_of(f.value) : f.value;
}

// Field by field, so a failure names the record's field and both values
// (masked ones as plain numbers); then key by key for what lies outside the
// records (a key's value, a list's length).
inline void expect_same(const Snapshot& a, const Snapshot& b) {
  std::map<std::string, const Snapshot::Field*> fields_b;
  for (const auto& f : b.field_arr) fields_b[f.place] = &f;
  std::set<std::string> keys_told;
  int told = 0;
  auto key_of = [](const std::string& place) { return place.substr(0, place.find('[')); };
  for (const auto& f : a.field_arr) {
    const auto it = fields_b.find(f.place);
    if (it != fields_b.end() && it->second->value == f.value) continue;
    keys_told.insert(key_of(f.place));
    if (told++ < 20)
      ADD_FAILURE() << f.place << " differs: " << plain_form(f).dump() << " before, "
                    << (it == fields_b.end() ? std::string("nothing") : plain_form(*it->second).dump()) << " after";
  }
  std::set<std::string> places_a;
  for (const auto& f : a.field_arr) places_a.insert(f.place);
  for (const auto& f : b.field_arr) {
    if (places_a.count(f.place)) continue;
    keys_told.insert(key_of(f.place));
    if (told++ < 20) ADD_FAILURE() << f.place << " differs: nothing before, " << plain_form(f).dump() << " after";
  }
  ASSERT_EQ(a.key_arr.size(), b.key_arr.size());
  for (size_t i = 0; i < a.key_arr.size(); ++i) {
    const auto& [name, va] = a.key_arr[i];
    const plat::Json& vb = b.key_arr[i].second;
    if (va == vb || keys_told.count(name)) continue;
    std::string where = name;
    if (va.is_array() && vb.is_array()) {
      if (va.size() != vb.size())
        where += " has " + std::to_string(vb.size()) + " entries instead of " + std::to_string(va.size()) + ";";
      for (size_t k = 0; k < std::min(va.size(), vb.size()); ++k)
        if (va[k] != vb[k]) {
          where += "[" + std::to_string(k) + "]";
          break;
        }
    }
    ADD_FAILURE() << where << " differs";
  }
}

// The state a game can be played from: every id in its catalogue, every
// list in its shape, every number in its range.
inline void expect_playable() {
  auto shape_ok = [](const c_hero& h) {
    return h.hp_arr.size() == 5 && h.atk_arr.size() == 5 && h.def_arr.size() == 5 && h.spd_arr.size() == 5 &&
           h.hit_arr.size() == 5 && h.dodge_arr.size() == 5 && h.self_heal_arr.size() == 4 && h.heal_arr.size() == 4 &&
           h.att_arr.size() == 8 && h.resi_att_arr.size() == 8 && h.resi_stat_arr.size() == 6 &&
           h.race_killer_arr.size() == 14 && h.sigil_arr.size() == 11 && h.for_effect_arr.size() == 4 &&
           h.for_effect_arr[3].size() == 6 && !h.skill_arr.empty() && h.formation >= 1 && h.formation <= 3 &&
           plain(h.lv) >= 1;
  };
  ASSERT_FALSE(Hero::team_arr.empty());
  EXPECT_TRUE(Hero::team_arr.size() == 1 || Hero::team_arr.size() == 5);
  for (size_t i = 1; i < Hero::team_arr.size(); ++i) {
    EXPECT_TRUE(shape_ok(Hero::team_arr[i])) << "team " << i;
    EXPECT_NE(Hero::row(Hero::team_arr[i].idd), nullptr);
  }
  ASSERT_FALSE(Hero::hero_arr.empty());
  for (size_t i = 1; i < Hero::hero_arr.size(); ++i) {
    EXPECT_TRUE(shape_ok(Hero::hero_arr[i])) << "hero " << i;
    EXPECT_NE(Hero::row(Hero::hero_arr[i].idd), nullptr);
    EXPECT_GE(Hero::hero_arr[i].no, 1);
    EXPECT_LE(Hero::hero_arr[i].no, Hero::hero_no);
    for (size_t k = 1; k < Hero::hero_arr[i].skill_arr.size(); ++k)
      EXPECT_NE(Skill::row(Hero::hero_arr[i].skill_arr[k].idd), nullptr);
  }
  EXPECT_EQ(Hero::hero_collection_arr.size(), 50u);
  EXPECT_EQ(Skill::skill_collection_arr.size(), 234u);
  for (size_t i = 1; i < Item::item_arr.size(); ++i) {
    EXPECT_TRUE(Item::valid_id(Item::item_arr[i].idd));
    EXPECT_GE(plain(Item::item_arr[i].num), 1);
  }
  for (size_t i = 1; i < Item::item_skill_arr.size(); ++i) {
    EXPECT_NE(Skill::row(Item::item_skill_arr[i].idd), nullptr);
    EXPECT_GE(plain(Item::item_skill_arr[i].num), 1);
  }
  for (size_t i = 1; i < Weapon::weapon_arr.size(); ++i) {
    EXPECT_TRUE(Weapon::valid_row(Weapon::weapon_arr[i].idd));
    EXPECT_GE(Weapon::weapon_arr[i].no, 1);
    EXPECT_LE(Weapon::weapon_arr[i].no, Weapon::weapon_no);
  }
  for (size_t i = 1; i < Armor::armor_arr.size(); ++i) {
    EXPECT_TRUE(Armor::valid_row(Armor::armor_arr[i].idd));
    EXPECT_LE(Armor::armor_arr[i].no, Armor::armor_no);
  }
  // A piece is marked worn exactly while some hero holds its serial.
  auto held_by_someone = [](int no, int c_hero::*worn) {
    for (size_t i = 1; i < Hero::team_arr.size(); ++i)
      if (Hero::team_arr[i].no > 0 && Hero::team_arr[i].*worn == no) return true;
    for (size_t i = 1; i < Hero::hero_arr.size(); ++i)
      if (Hero::hero_arr[i].*worn == no) return true;
    return false;
  };
  for (size_t i = 1; i < Weapon::weapon_arr.size(); ++i)
    EXPECT_EQ(Weapon::weapon_arr[i].eq_yn, held_by_someone(Weapon::weapon_arr[i].no, &c_hero::weapon))
        << "weapon " << i;
  for (size_t i = 1; i < Armor::armor_arr.size(); ++i)
    EXPECT_EQ(Armor::armor_arr[i].eq_yn, held_by_someone(Armor::armor_arr[i].no, &c_hero::armor)) << "armor " << i;
  ASSERT_EQ(Stagee::stage_stat_arr.size(), 11u);
  for (int L = 1; L <= 10; ++L) {
    ASSERT_EQ(Stagee::stage_stat_arr[L].size(), static_cast<size_t>(Stagee::stage_count_arr[L] + 1));
    for (int s = 1; s <= Stagee::stage_count_arr[L]; ++s) {
      EXPECT_GE(Stagee::stage_stat_arr[L][s].get_item_type, 0);
      EXPECT_LE(Stagee::stage_stat_arr[L][s].get_item_type, 3);
    }
    const double b = plain(*Stagee::stage_item_effect(L));
    EXPECT_TRUE(b >= 0 && b <= Stagee::base_stage_item_arr[L].num) << L;
  }
  EXPECT_TRUE(Stagee::stage_stat_arr[1][1].app_yn);
  EXPECT_GE(Stagee::tp_max(), 100);
  EXPECT_LE(Stagee::tp_max(), 250);
  EXPECT_GE(Stagee::tp_now(), 0);
  EXPECT_LE(Stagee::tp_now(), Stagee::tp_max());
  EXPECT_TRUE(std::isfinite(Stagee::tp_full_time) && Stagee::tp_full_time >= 0);
  EXPECT_GE(Shop::coins(), 0);
  EXPECT_GE(Shop::gems(), 0);
  EXPECT_GE(Lang::which_lang, 1);
  EXPECT_LE(Lang::which_lang, 3);
  EXPECT_GE(Sud::vocontrol_music, 0);
  EXPECT_LE(Sud::vocontrol_music, 10);
}

inline std::string read_text(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void write_text(const fs::path& p, const std::string& s) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << s;
}

class SaveTest : public ::testing::Test {
protected:
  fs::path dir;

  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    dir = fs::temp_directory_path() / ("tm_save_test_" + std::to_string(::getpid())) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    plat::Store::set_folder(dir);
    plat::Clock::use_fake();
    new_game();
    Data::init_vars();
  }
  void TearDown() override {
    plat::Store::set_background_writes(false);  // waits for the last write
    plat::Store::take_write_report();           // nothing left for the next test
    plat::Store::set_hard_links(true);
    plat::Store::set_write_hook(nullptr);
    plat::Store::set_folder({});
    plat::Clock::use_real();
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::remove(dir.parent_path(), ec);  // only once it is empty
  }

  fs::path save_file() const { return dir / "tollenmark_0.json"; }

  // A fresh start: new game, store opened from disk, saved game loaded.
  void restart() {
    new_game();
    Data::init_vars();
    if (Data::saved_game_yn()) Data::Load_game(Data::now_data);
  }

  // Files in the save folder other than the save and its backup.
  std::vector<std::string> kept_files() const {
    std::vector<std::string> v;
    for (const auto& e : fs::directory_iterator(dir)) {
      const std::string n = e.path().filename().string();
      if (n != "tollenmark_0.json" && n != "tollenmark_0.json.bak") v.push_back(n);
    }
    return v;
  }
};
