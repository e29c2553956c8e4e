// Reading the saved game back into its owners; nothing in the file is trusted.
#include <algorithm>
#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <set>
#include <system_error>

#include "heroes/func.hpp"
#include "heroes/hero.hpp"
#include "heroes/skill.hpp"
#include "localisation/lang.hpp"
#include "save/data.hpp"
#include "save/masked_access.hpp"
#include "save/save_codec.hpp"
#include "ui/sud.hpp"
#include "world/armor.hpp"
#include "world/item.hpp"
#include "world/saved_flags.hpp"
#include "world/shop.hpp"
#include "world/stagee.hpp"
#include "world/weapon.hpp"

namespace fs = std::filesystem;
using C = Save_codec;
using Json = plat::Json;
using Log = Save_codec::Load_log;

namespace {

const Func& F() { return Func::Loading_func; }

// Reads the value under key with read(value, log, key); a missing key keeps
// the owner's new-game value and is noted.
template <class Fn>
void with_key(const plat::Store& st, const char* key, Log& log, Fn read) {
  const Json* v = st.get(key);
  if (!v) {
    log.add(key, "missing; the new-game value is kept");
    return;
  }
  read(*v);
}

void read_int_key(const plat::Store& st, const char* key, int& out, int lo, int hi, bool clamp, Log& log) {
  with_key(st, key, log, [&](const Json& v) { C::read_int(v, out, lo, hi, clamp, log, key); });
}

void read_bool_key(const plat::Store& st, const char* key, bool& out, Log& log) {
  with_key(st, key, log, [&](const Json& v) { C::read_bool(v, out, log, key); });
}

void read_masked_key(const plat::Store& st, const char* key, Masked& out, double lo, double hi, bool whole,
                     Log& log) {
  with_key(st, key, log, [&](const Json& v) { C::read_masked(v, out, lo, hi, whole, log, key); });
}

// A list of Booleans of a fixed length; entries that fit are read, the rest keep their value.
void read_bool_list_key(const plat::Store& st, const char* key, std::vector<bool>& out, Log& log) {
  with_key(st, key, log, [&](const Json& v) {
    if (!v.is_array()) {
      log.add(key, "not a list; refused");
      return;
    }
    if (v.size() != out.size())
      log.add(key, "has " + std::to_string(v.size()) + " entries instead of " + std::to_string(out.size()));
    for (size_t i = 0; i < std::min(v.size(), out.size()); ++i) {
      bool b = out[i];
      if (C::read_bool(v[i], b, log, std::string(key) + "[" + std::to_string(i) + "]")) out[i] = b;
    }
  });
}

// A record list with its placeholder at 0: every entry that reads is kept,
// the others are dropped (and noted). Refused whole when it is not a list.
template <class T, class ReadFn>
void read_record_list_key(const plat::Store& st, const char* key, std::vector<T>& out, const T& placeholder,
                          Log& log, ReadFn read) {
  with_key(st, key, log, [&](const Json& v) {
    if (!v.is_array() || v.empty()) {
      log.add(key, "not a list with its placeholder; refused");
      return;
    }
    std::vector<T> list{placeholder};
    for (size_t i = 1; i < v.size(); ++i) {
      T rec{};
      if (read(v[i], rec, log, std::string(key) + "[" + std::to_string(i) + "]")) list.push_back(std::move(rec));
    }
    out = std::move(list);
  });
}

// Serials must be unique and from 1; a duplicate or a missing one gets the
// next free serial (and is no longer worn). The counter ends at least at the
// highest serial held.
template <class Piece>
void repair_serials(std::vector<Piece>& arr, int& counter, Log& log, const char* key) {
  std::set<int> seen;
  int top = std::max(counter, 0);
  for (size_t i = 1; i < arr.size(); ++i) top = std::max(top, arr[i].no);
  for (size_t i = 1; i < arr.size(); ++i) {
    if (arr[i].no >= 1 && seen.insert(arr[i].no).second) continue;
    log.add(std::string(key) + "[" + std::to_string(i) + "]", "serial missing or used twice; renumbered");
    arr[i].no = top < INT_MAX ? ++top : top;
    arr[i].eq_yn = false;
    seen.insert(arr[i].no);
  }
  if (counter < top) {
    if (counter != 0 || top != 0) log.add(std::string(key) + " counter", "below the highest serial; raised");
    counter = top;
  }
}

// A piece is marked worn exactly while some hero (a filled team slot or a
// reserve hero) holds its serial. A piece marked worn that nobody holds could
// never be taken off or sold; one held but not marked could be sold from
// under its wearer.
template <class Piece>
void repair_worn_marks(std::vector<Piece>& arr, int c_hero::*worn, Log& log, const char* key) {
  std::set<int> held;
  for (size_t i = 1; i < Hero::team_arr.size(); ++i)
    if (Hero::team_arr[i].no > 0 && Hero::team_arr[i].*worn > 0) held.insert(Hero::team_arr[i].*worn);
  for (size_t i = 1; i < Hero::hero_arr.size(); ++i)
    if (Hero::hero_arr[i].*worn > 0) held.insert(Hero::hero_arr[i].*worn);
  for (size_t i = 1; i < arr.size(); ++i) {
    const bool worn_now = held.count(arr[i].no) > 0;
    if (arr[i].eq_yn == worn_now) continue;
    log.add(std::string(key) + "[" + std::to_string(i) + "]",
            worn_now ? "worn by a hero but not marked; marked" : "marked worn but nobody wears it; cleared");
    arr[i].eq_yn = worn_now;
  }
}

void read_stage_stats(const plat::Store& st, Log& log) {
  with_key(st, "stage_stat_arr", log, [&](const Json& v) {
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
  });
  // Stages open in running order and nothing closes: 1-1 is always open, and
  // a passed stage has opened the stage after it.
  auto& a = Stagee::stage_stat_arr;
  if (!a[1][1].app_yn) {
    log.add("stage_stat_arr", "the first stage was closed; opened");
    a[1][1].app_yn = true;
  }
  for (int L = 1; L <= Stagee::location_num; ++L)
    for (int s = 1; s <= Stagee::stage_count_arr[L]; ++s) {
      if (!a[L][s].pass_yn) continue;
      const bool last = s == Stagee::stage_count_arr[L];
      if (last && L == Stagee::location_num) continue;
      c_stage_stat& next = last ? a[L + 1][1] : a[L][s + 1];
      if (!next.app_yn) {
        log.add("stage_stat_arr", "a stage after a passed one was closed; opened");
        next.app_yn = true;
      }
    }
}

const char* const kBonusKey[Stagee::location_num + 1] = {
    nullptr,
    "stage_item_effect_coin",
    "stage_item_effect_exp",
    "stage_item_effect_suffered_damage",
    "stage_item_effect_action_bar",
    "stage_item_effect_eq",
    "stage_item_effect_damage",
    "stage_item_effect_att_resi",
    "stage_item_effect_stat_resi",
    "stage_item_effect_sexp",
    "stage_item_effect_mhp"};

// Copies the save file aside under a name not yet taken, so that the next
// save cannot replace what the loader refused. Returns the new path or "".
// The same damaged file started again is kept once.
std::string keep_copy(const fs::path& file) { return plat::Store::keep_copy(file, ".damaged-").string(); }

}  // namespace

void Data::Load_game(int slot) {
  plat::Store* st_ptr = store(slot);
  if (!st_ptr) return;
  const plat::Store& st = *st_ptr;
  load_game_on = 1;
  Log log;

  // 1 to 4: language and the version that wrote the save.
  with_key(st, "which_lang", log, [&](const Json& v) {
    int lang = Lang::which_lang;
    if (C::read_int(v, lang, INT_MIN, INT_MAX, true, log, "which_lang")) {
      if (lang < 1 || lang > 3) {
        log.add("which_lang", "not a language; English used");
        lang = 3;
      }
      // The texts were loaded for this same saved value; when its file could
      // not be read, English came instead and stays the language.
      if (!Lang::english_instead_yn) Lang::which_lang = lang;
    }
  });
  read_int_key(st, "version_num_1", Saved_flags::last_version_num_1, 0, 99, false, log);
  read_int_key(st, "version_num_2", Saved_flags::last_version_num_2, 0, 9999, false, log);
  read_int_key(st, "version_num_3", Saved_flags::last_version_num_3, 0, 9999, false, log);

  // 5 to 8: rate prompt, first-time hints, volumes.
  with_key(st, "rank_yn", log, [&](const Json& v) {
    int r = Saved_flags::rank_yn;
    if (C::read_int(v, r, 0, 9, false, log, "rank_yn")) {
      if (r == 0 || r == 1 || r == 2 || r == 9) Saved_flags::rank_yn = r;
      else log.add("rank_yn", "not a prompt state; refused");
    }
  });
  with_key(st, "new_event_arr", log, [&](const Json& v) {
    if (!v.is_array()) {
      log.add("new_event_arr", "not a list; refused");
      return;
    }
    if (v.size() != Saved_flags::new_event_arr.size()) log.add("new_event_arr", "not 10 entries");
    for (size_t i = 0; i < std::min(v.size(), Saved_flags::new_event_arr.size()); ++i)
      C::read_int(v[i], Saved_flags::new_event_arr[i], 0, 1, true, log, "new_event_arr[" + std::to_string(i) + "]");
  });
  read_int_key(st, "vocontrol_sound", Sud::vocontrol_sound, 0, 10, true, log);
  read_int_key(st, "vocontrol_music", Sud::vocontrol_music, 0, 10, true, log);

  // 9 to 14: heroes.
  read_int_key(st, "main_char_idd", Hero::main_char_idd, 0, 7, false, log);
  read_int_key(st, "hero_no", Hero::hero_no, 0, INT_MAX, true, log);
  with_key(st, "team_arr", log, [&](const Json& v) {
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
  });
  // Once the team is formed the hero choice has emptied the reserve: a
  // reserve that cannot be read stays empty rather than bringing back the
  // new-game heroes, copies of the team's own among them.
  if (Hero::team_arr.size() > 1) Hero::hero_arr.assign(1, c_hero{});
  read_record_list_key(st, "hero_arr", Hero::hero_arr, c_hero{}, log,
                       [](const Json& j, c_hero& h, Log& l, const std::string& w) {
                         if (!C::read_hero(j, h, l, w)) return false;
                         if (h.no < 1) {
                           l.add(w, "reserve hero without a serial; dropped");
                           return false;
                         }
                         return true;
                       });
  read_bool_list_key(st, "hero_collection_arr", Hero::hero_collection_arr, log);
  read_bool_key(st, "hero_new_yn", Hero::hero_new_yn, log);

  // 15 to 24: items, books, weapons, armor, the skill collection.
  read_record_list_key(st, "item_arr", Item::item_arr, c_item{}, log, C::read_item);
  read_record_list_key(st, "item_skill_arr", Item::item_skill_arr, c_item_skill{}, log, C::read_item_skill);
  read_bool_key(st, "item_skill_new_yn", Item::item_skill_new_yn, log);
  read_int_key(st, "weapon_no", Weapon::weapon_no, 0, INT_MAX, true, log);
  read_record_list_key(st, "weapon_arr", Weapon::weapon_arr, c_weapon{}, log, C::read_weapon);
  read_bool_key(st, "weapon_new_yn", Weapon::weapon_new_yn, log);
  read_int_key(st, "armor_no", Armor::armor_no, 0, INT_MAX, true, log);
  read_record_list_key(st, "armor_arr", Armor::armor_arr, c_armor{}, log, C::read_armor);
  read_bool_key(st, "armor_new_yn", Armor::armor_new_yn, log);
  read_bool_list_key(st, "skill_collection_arr", Skill::skill_collection_arr, log);

  // 25 to 38: TP, stage progress, treasure bonuses.
  read_masked_key(st, "max_tp", Stagee::max_tp, 100, 250, true, log);
  read_masked_key(st, "now_tp", Stagee::now_tp, 0, Stagee::tp_max(), true, log);
  with_key(st, "tp_full_time", log, [&](const Json& v) {
    C::read_real(v, Stagee::tp_full_time, 0, DBL_MAX, log, "tp_full_time");
  });
  read_stage_stats(st, log);
  for (int L = 1; L <= Stagee::location_num; ++L) {
    const double full = L < static_cast<int>(Stagee::base_stage_item_arr.size())
                            ? Stagee::base_stage_item_arr[L].num : 100.0;
    read_masked_key(st, kBonusKey[L], *Stagee::stage_item_effect(L), 0, full, false, log);
  }

  // 39, 40: the balances.
  read_masked_key(st, "gem_num", Shop::gem_num, 0, INT_MAX, true, log);
  read_masked_key(st, "coin_num", Shop::coin_num, 0, INT_MAX, true, log);

  // Version gate: from 1.1.20 on, the item badge is read and every item
  // stack comes back marked new.
  const long long code = Saved_flags::last_version_num_1 * 10000LL + Saved_flags::last_version_num_2 * 100LL +
                         Saved_flags::last_version_num_3;
  bool old_version = false;
  if (code >= item_new_version_code) {
    read_bool_key(st, "item_new_yn", Item::item_new_yn, log);
    std::vector<c_item> copy = Item::item_arr;
    Item::item_arr.assign(1, c_item{});
    for (size_t i = 1; i < copy.size(); ++i) {
      c_item it;
      it.idd = copy[i].idd;
      it.num = copy[i].num;
      it.new_yn = true;
      Item::item_arr.push_back(it);
    }
  } else {
    old_version = true;
  }

  // Cross-checks between owners.
  {
    std::vector<c_hero*> all;
    for (size_t i = 1; i < Hero::team_arr.size(); ++i)
      if (Hero::team_arr[i].no > 0) all.push_back(&Hero::team_arr[i]);
    for (size_t i = 1; i < Hero::hero_arr.size(); ++i) all.push_back(&Hero::hero_arr[i]);
    std::set<int> seen;
    int top = Hero::hero_no;
    for (c_hero* h : all) top = std::max(top, h->no);
    for (c_hero* h : all) {
      if (seen.insert(h->no).second) continue;
      log.add("heroes", "a serial used twice; renumbered");
      h->no = top < INT_MAX ? ++top : top;
      seen.insert(h->no);
    }
    if (Hero::hero_no < top) {
      log.add("hero_no", "below the highest serial; raised");
      Hero::hero_no = top;
    }
  }
  repair_serials(Weapon::weapon_arr, Weapon::weapon_no, log, "weapon_arr");
  repair_serials(Armor::armor_arr, Armor::armor_no, log, "armor_arr");
  repair_worn_marks(Weapon::weapon_arr, &c_hero::weapon, log, "weapon_arr");
  repair_worn_marks(Armor::armor_arr, &c_hero::armor, log, "armor_arr");
  {
    // One stack per id: a second stack of the same id joins the first.
    auto merge = [&](auto& arr, const char* key) {
      for (size_t i = 1; i < arr.size(); ++i)
        for (size_t k = i + 1; k < arr.size();) {
          if (arr[k].idd != arr[i].idd) {
            ++k;
            continue;
          }
          double sum = F().get_value(arr[i].num) + F().get_value(arr[k].num);
          arr[i].num = F().set_value(std::min(sum, static_cast<double>(INT_MAX)));
          arr.erase(arr.begin() + static_cast<std::ptrdiff_t>(k));
          log.add(key, "two stacks of one id; joined");
        }
    };
    merge(Item::item_arr, "item_arr");
    merge(Item::item_skill_arr, "item_skill_arr");
    for (size_t i = 1; i < Item::item_skill_arr.size(); ++i) {
      const int id = Item::item_skill_arr[i].idd;
      if (id < static_cast<int>(Skill::skill_collection_arr.size())) Skill::skill_collection_arr[id] = true;
    }
  }

  load_game_on = 2;

  if (!log.problem_arr.empty() || old_version) {
    load_notice_yn = true;
    const bool damaged = !log.problem_arr.empty();
    if (old_version)
      load_problem_arr.push_back("saved by version " + std::to_string(Saved_flags::last_version_num_1) + "." +
                                 std::to_string(Saved_flags::last_version_num_2) + "." +
                                 std::to_string(Saved_flags::last_version_num_3) + ": item marks not read");
    for (auto& p : log.problem_arr) load_problem_arr.push_back(std::move(p));
    // Keep the file as it was read before a later save replaces it.
    if (damaged && kept_file.empty()) kept_file = keep_copy(st.path());
    for (const auto& p : load_problem_arr) std::cerr << "load: " << p << "\n";
  }
}
