// The table of saved keys: owner, writer and checked reader of each.
#include "save/save_keys.hpp"

#include <algorithm>
#include <climits>
#include <string>

#include "heroes/hero.hpp"
#include "heroes/skill.hpp"
#include "localisation/lang.hpp"
#include "platform/build.hpp"
#include "save/data.hpp"
#include "world/armor.hpp"
#include "world/item.hpp"
#include "world/saved_flags.hpp"
#include "world/shop.hpp"
#include "world/stagee.hpp"
#include "world/weapon.hpp"

namespace {

using C = Save_codec;
using Json = plat::Json;
using Log = Save_codec::Load_log;

// ---- makers of the table's rows, one per kind of value ----

Saved_key int_key(const char* name, const char* owner, int& field, int lo, int hi, bool clamp) {
  return {name, owner, [&field] { return Json(field); },
          [&field, name, lo, hi, clamp](const Json& v, Log& log) { C::read_int(v, field, lo, hi, clamp, log, name); }};
}

Saved_key bool_key(const char* name, const char* owner, bool& field, long long from_version = Save_format::original) {
  return {name, owner, [&field] { return Json(field); },
          [&field, name](const Json& v, Log& log) { C::read_bool(v, field, log, name); }, from_version};
}

// A masked number; hi() is asked at read time, as the ceiling may depend on
// a key read before it.
Saved_key masked_key(const char* name, const char* owner, Masked& field, double lo, std::function<double()> hi,
                     bool whole) {
  return {
      name, owner, [&field] { return C::masked(field); },
      [&field, name, lo, hi, whole](const Json& v, Log& log) { C::read_masked(v, field, lo, hi(), whole, log, name); }};
}
std::function<double()> upto(double hi) {
  return [hi] { return hi; };
}

// A list of Booleans of a fixed length; entries that fit are read, the rest keep their value.
Saved_key bool_list_key(const char* name, const char* owner, std::vector<bool>& field) {
  return {name, owner, [&field] { return C::bool_list(field); },
          [&field, name](const Json& v, Log& log) {
            if (!v.is_array()) {
              log.add(name, "not a list; refused");
              return;
            }
            if (v.size() != field.size())
              log.add(name, "has " + std::to_string(v.size()) + " entries instead of " + std::to_string(field.size()));
            for (size_t i = 0; i < std::min(v.size(), field.size()); ++i) {
              bool b = field[i];
              if (C::read_bool(v[i], b, log, std::string(name) + "[" + std::to_string(i) + "]")) field[i] = b;
            }
          }};
}

// The fields of a list of records with its placeholder at 0, for the
// snapshot and the fuzz targets: "name[i].field".
template <class T>
void with_records(Saved_key& k, const std::vector<T>& field) {
  const std::string name = k.name;
  k.each_field = [&field, name](const C::Field_visit& fn) {
    for (size_t i = 1; i < field.size(); ++i) C::each_field(field[i], name + "[" + std::to_string(i) + "]", fn);
  };
  k.field_at = [](const std::vector<std::string>& path) { return C::field_at<T>(path, 2); };
}

// A record list with its placeholder at 0: every entry that reads is kept,
// the others are dropped (and noted). Refused whole when it is not a list.
template <class T>
using Record_reader = bool (*)(const Json&, T&, Log&, const std::string&);

template <class T>
Saved_key record_list_key(const char* name, const char* owner, std::vector<T>& field, Record_reader<T> read) {
  Saved_key k{name, owner, [&field] { return C::record_list(field); },
              [&field, name, read](const Json& v, Log& log) {
                if (!v.is_array() || v.empty()) {
                  log.add(name, "not a list with its placeholder; refused");
                  return;
                }
                std::vector<T> list{T{}};
                for (size_t i = 1; i < v.size(); ++i) {
                  T rec{};
                  if (read(v[i], rec, log, std::string(name) + "[" + std::to_string(i) + "]"))
                    list.push_back(std::move(rec));
                }
                field = std::move(list);
              }};
  with_records(k, field);
  return k;
}

// ---- the readers that need more than a range ----

void read_lang(const Json& v, Log& log) {
  int lang = Lang::which_lang;
  if (!C::read_int(v, lang, INT_MIN, INT_MAX, true, log, "which_lang")) return;
  // A saved 0 is no saved language: the device's language, chosen when the
  // texts were loaded, stands.
  if (lang == 0) return;
  if (lang < 1 || lang > 3) {
    log.add("which_lang", "not a language; English used");
    lang = 3;
  }
  // The texts were loaded for this same saved value; when its file could
  // not be read, English came instead and stays the language.
  if (!Lang::english_instead_yn) Lang::which_lang = lang;
}

void read_rank(const Json& v, Log& log) {
  int r = Saved_flags::rank_yn;
  if (!C::read_int(v, r, 0, 9, false, log, "rank_yn")) return;
  if (r == 0 || r == 1 || r == 2 || r == 9)
    Saved_flags::rank_yn = r;
  else
    log.add("rank_yn", "not a prompt state; refused");
}

void read_events(const Json& v, Log& log) {
  if (!v.is_array()) {
    log.add("new_event_arr", "not a list; refused");
    return;
  }
  if (v.size() != Saved_flags::new_event_arr.size()) log.add("new_event_arr", "not 10 entries");
  for (size_t i = 0; i < std::min(v.size(), Saved_flags::new_event_arr.size()); ++i)
    C::read_int(v[i], Saved_flags::new_event_arr[i], 0, 1, true, log, "new_event_arr[" + std::to_string(i) + "]");
}

Json write_events() {
  Json events = Json::array();
  for (int v : Saved_flags::new_event_arr) events.push_back(v);
  return events;
}

void read_team(const Json& v, Log& log) {
  if (!v.is_array() || (v.size() != 1 && v.size() != 5)) {
    log.add("team_arr", "not a team of four slots");
    if (!v.is_array()) return;
  }
  std::vector<c_hero> team{c_hero{}};
  if (v.size() > 1) {
    for (size_t i = 1; i <= 4; ++i) {
      c_hero h = C::blank_hero();
      const std::string w = "team_arr[" + std::to_string(i) + "]";
      if (i < v.size() && !C::read_hero(v[i], h, log, w)) {
        log.add(w, "kept as an empty slot");
        h = C::blank_hero();
      }
      team.push_back(std::move(h));
    }
  }
  Hero::team_arr = std::move(team);
  // Once the team is formed the hero choice has emptied the reserve: a
  // reserve that cannot be read stays empty rather than bringing back the
  // new-game heroes, copies of the team's own among them.
  if (Hero::team_arr.size() > 1) Hero::hero_arr.assign(1, c_hero{});
}

bool read_reserve_hero(const Json& j, c_hero& h, Log& log, const std::string& where) {
  if (!C::read_hero(j, h, log, where)) return false;
  if (h.no < 1) {
    log.add(where, "reserve hero without a serial; dropped");
    return false;
  }
  return true;
}

void read_stage_stats(const Json& v, Log& log) {
  if (!v.is_array()) {
    log.add("stage_stat_arr", "not a list; refused");
    return;
  }
  if (v.size() != Stagee::stage_count_arr.size()) log.add("stage_stat_arr", "not 10 locations");
  for (int L = 1; L <= Stagee::location_num && L < static_cast<int>(v.size()); ++L) {
    const Json& row = v[L];
    const std::string lw = "stage_stat_arr[" + std::to_string(L) + "]";
    if (!row.is_array()) {
      log.add(lw, "not a list; refused");
      continue;
    }
    if (static_cast<int>(row.size()) != Stagee::stage_count_arr[L] + 1) log.add(lw, "wrong number of stages");
    for (int s = 1; s <= Stagee::stage_count_arr[L] && s < static_cast<int>(row.size()); ++s)
      C::read_stage_stat(row[s], Stagee::stage_stat_arr[L][s], log, lw + "[" + std::to_string(s) + "]");
  }
}

Saved_key team_key() {
  Saved_key k{"team_arr", "Hero::team_arr", [] { return C::record_list(Hero::team_arr); }, read_team};
  with_records(k, Hero::team_arr);
  return k;
}

// The stage grid: "stage_stat_arr[L][s].field".
Saved_key stage_stats_key() {
  Saved_key k{"stage_stat_arr", "Stagee::stage_stat_arr", [] { return C::stage_stat_list(Stagee::stage_stat_arr); },
              read_stage_stats};
  k.each_field = [](const C::Field_visit& fn) {
    const auto& grid = Stagee::stage_stat_arr;
    for (size_t L = 1; L < grid.size(); ++L)
      for (size_t s = 1; s < grid[L].size(); ++s)
        C::each_field(grid[L][s], "stage_stat_arr[" + std::to_string(L) + "][" + std::to_string(s) + "]", fn);
  };
  k.field_at = [](const std::vector<std::string>& path) { return C::field_at<c_stage_stat>(path, 3); };
  return k;
}

// The treasure bonus of location L, at most the bonus of all its stars.
Saved_key bonus_key(const char* name, int L) {
  return masked_key(
      name, "Stagee::stage_item_effect_*", *Stagee::stage_item_effect(L), 0,
      [L] {
        return L < static_cast<int>(Stagee::base_stage_item_arr.size())
                   ? static_cast<double>(Stagee::base_stage_item_arr[L].num)
                   : 100.0;
      },
      false);
}

std::vector<Saved_key> make_table() {
  return {
      {"which_lang", "Lang::which_lang", [] { return Json(Lang::which_lang); }, read_lang},
      // The build's own version is written; a save's version is read into last_version_num_*.
      {"version_num_1", "Build::version_num_1 / last_version_num_1", [] { return Json(Build::version_num_1); },
       [](const Json& v, Log& log) {
         C::read_int(v, Saved_flags::last_version_num_1, 0, 99, false, log, "version_num_1");
       }},
      {"version_num_2", "Build::version_num_2 / last_version_num_2", [] { return Json(Build::version_num_2); },
       [](const Json& v, Log& log) {
         C::read_int(v, Saved_flags::last_version_num_2, 0, 9999, false, log, "version_num_2");
       }},
      {"version_num_3", "Build::version_num_3 / last_version_num_3", [] { return Json(Build::version_num_3); },
       [](const Json& v, Log& log) {
         C::read_int(v, Saved_flags::last_version_num_3, 0, 9999, false, log, "version_num_3");
       }},
      {"rank_yn", "Saved_flags::rank_yn", [] { return Json(Saved_flags::rank_yn); }, read_rank},
      {"new_event_arr", "Saved_flags::new_event_arr", write_events, read_events},
      int_key("vocontrol_sound", "Saved_flags::vocontrol_sound", Saved_flags::vocontrol_sound, 0, 10, true),
      int_key("vocontrol_music", "Saved_flags::vocontrol_music", Saved_flags::vocontrol_music, 0, 10, true),
      int_key("main_char_idd", "Hero::main_char_idd", Hero::main_char_idd, 0, 7, false),
      int_key("hero_no", "Hero::hero_no", Hero::hero_no, 0, INT_MAX, true),
      team_key(),
      record_list_key<c_hero>("hero_arr", "Hero::hero_arr", Hero::hero_arr, read_reserve_hero),
      bool_list_key("hero_collection_arr", "Hero::hero_collection_arr", Hero::hero_collection_arr),
      bool_key("hero_new_yn", "Hero::hero_new_yn", Hero::hero_new_yn),
      record_list_key<c_item>("item_arr", "Item::item_arr", Item::item_arr, C::read_item),
      record_list_key<c_item_skill>("item_skill_arr", "Item::item_skill_arr", Item::item_skill_arr, C::read_item_skill),
      bool_key("item_skill_new_yn", "Item::item_skill_new_yn", Item::item_skill_new_yn),
      int_key("weapon_no", "Weapon::weapon_no", Weapon::weapon_no, 0, INT_MAX, true),
      record_list_key<c_weapon>("weapon_arr", "Weapon::weapon_arr", Weapon::weapon_arr, C::read_weapon),
      bool_key("weapon_new_yn", "Weapon::weapon_new_yn", Weapon::weapon_new_yn),
      int_key("armor_no", "Armor::armor_no", Armor::armor_no, 0, INT_MAX, true),
      record_list_key<c_armor>("armor_arr", "Armor::armor_arr", Armor::armor_arr, C::read_armor),
      bool_key("armor_new_yn", "Armor::armor_new_yn", Armor::armor_new_yn),
      bool_list_key("skill_collection_arr", "Skill::skill_collection_arr", Skill::skill_collection_arr),
      masked_key("max_tp", "Stagee::max_tp", Stagee::max_tp, 100, upto(250), true),
      masked_key(
          "now_tp", "Stagee::now_tp", Stagee::now_tp, 0, [] { return static_cast<double>(Stagee::tp_max()); }, true),
      // A wall-clock time in milliseconds; beyond the year 33000 it is damage.
      {"tp_full_time", "Stagee::tp_full_time", [] { return Json(Stagee::tp_full_time); },
       [](const Json& v, Log& log) { C::read_real(v, Stagee::tp_full_time, 0, 1e15, log, "tp_full_time"); }},
      stage_stats_key(),
      bonus_key("stage_item_effect_coin", 1),
      bonus_key("stage_item_effect_exp", 2),
      bonus_key("stage_item_effect_suffered_damage", 3),
      bonus_key("stage_item_effect_action_bar", 4),
      bonus_key("stage_item_effect_eq", 5),
      bonus_key("stage_item_effect_damage", 6),
      bonus_key("stage_item_effect_att_resi", 7),
      bonus_key("stage_item_effect_stat_resi", 8),
      bonus_key("stage_item_effect_sexp", 9),
      bonus_key("stage_item_effect_mhp", 10),
      masked_key("gem_num", "Shop::gem_num", Shop::gem_num, 0, upto(INT_MAX), true),
      masked_key("coin_num", "Shop::coin_num", Shop::coin_num, 0, upto(INT_MAX), true),
      // The item badge came with 1.1.20; older saves keep its new-game value.
      bool_key("item_new_yn", "Item::item_new_yn", Item::item_new_yn, Save_format::item_badge),
  };
}

}  // namespace

const std::vector<Saved_key>& saved_keys() {
  static const std::vector<Saved_key> table = make_table();
  return table;
}

long long loaded_version_code() {
  return Save_format::code(Saved_flags::last_version_num_1, Saved_flags::last_version_num_2,
                           Saved_flags::last_version_num_3);
}
