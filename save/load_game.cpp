// Reading the saved game back into its owners; nothing in the file is trusted.
#include <algorithm>
#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <system_error>
#include <unordered_map>

#include "heroes/func.hpp"
#include "heroes/hero.hpp"
#include "heroes/skill.hpp"
#include "localisation/lang.hpp"
#include "save/data.hpp"
#include "save/masked_access.hpp"
#include "save/save_codec.hpp"
#include "save/save_format.hpp"
#include "save/save_keys.hpp"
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

// One stack per id: a later stack of an id already held joins the first one,
// which keeps its place. One pass with an index by id, so that a file of many
// stacks of one id loads in time linear in its length.
template <class Stack>
void join_stacks(std::vector<Stack>& arr, Log& log, const char* key) {
  if (arr.size() < 3) return;
  std::unordered_map<int, size_t> first;  // id -> its place in joined
  std::vector<Stack> joined;
  joined.reserve(arr.size());
  joined.push_back(std::move(arr[0]));
  size_t join_num = 0;
  for (size_t i = 1; i < arr.size(); ++i) {
    const auto [at, fresh] = first.try_emplace(arr[i].idd, joined.size());
    if (fresh) {
      joined.push_back(std::move(arr[i]));
      continue;
    }
    Stack& into = joined[at->second];
    const double sum = F().get_value(into.num) + F().get_value(arr[i].num);
    into.num = F().set_value(std::min(sum, static_cast<double>(INT_MAX)));
    ++join_num;
  }
  arr = std::move(joined);
  if (join_num == 0) return;
  log.add(key, std::to_string(join_num) + (join_num == 1 ? " stack" : " stacks") +
                   " of an id held before; joined to the first");
}

// Stages open in running order and nothing closes: 1-1 is always open, and
// a passed stage has opened the stage after it.
void open_stages_in_order(Log& log) {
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

// From 1.1.20 on every item stack comes back marked new: the list is made
// anew, each stack with its id and its count, masked as it was.
void mark_item_stacks_new() {
  std::vector<c_item> copy = Item::item_arr;
  Item::item_arr.assign(1, c_item{});
  for (size_t i = 1; i < copy.size(); ++i) {
    c_item it;
    it.idd = copy[i].idd;
    it.num = copy[i].num;
    it.new_yn = true;
    Item::item_arr.push_back(it);
  }
}

// Hero serials are unique among the filled team slots and the reserve; a
// second use gets the next free serial, and the counter ends at least at the
// highest serial held.
void renumber_heroes(Log& log) {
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

// Every skill a book is held of counts as obtained.
void collect_book_skills() {
  for (size_t i = 1; i < Item::item_skill_arr.size(); ++i) {
    const int id = Item::item_skill_arr[i].idd;
    if (id >= 0 && id < static_cast<int>(Skill::skill_collection_arr.size())) Skill::skill_collection_arr[id] = true;
  }
}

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

  // Every key of the table, in its order; a missing key keeps the owner's
  // new-game value.
  for (const Saved_key& k : saved_keys()) {
    // The version keys come first: what follows is read as their format.
    log.format = loaded_version_code();
    if (!Save_format::reads(k.from_version, log.format)) continue;
    const Json* v = st.get(k.name);
    if (!v) {
      log.add(k.name, "missing; the new-game value is kept");
      continue;
    }
    k.read(*v, log);
  }

  // Then the repairs, each across the owners it ties together.
  if (Save_format::reads(Save_format::item_badge, loaded_version_code())) mark_item_stacks_new();
  open_stages_in_order(log);
  renumber_heroes(log);
  repair_serials(Weapon::weapon_arr, Weapon::weapon_no, log, "weapon_arr");
  repair_serials(Armor::armor_arr, Armor::armor_no, log, "armor_arr");
  repair_worn_marks(Weapon::weapon_arr, &c_hero::weapon, log, "weapon_arr");
  repair_worn_marks(Armor::armor_arr, &c_hero::armor, log, "armor_arr");
  join_stacks(Item::item_arr, log, "item_arr");
  join_stacks(Item::item_skill_arr, log, "item_skill_arr");
  collect_book_skills();

  load_game_on = 2;

  if (!log.problem_arr.empty()) {
    load_notice_yn = true;
    for (auto& p : log.problem_arr) load_problem_arr.push_back(std::move(p));
    if (log.more_num > 0) load_problem_arr.push_back("and " + std::to_string(log.more_num) + " more");
    // Keep the file as it was read before a later save replaces it.
    if (kept_file.empty()) kept_file = keep_copy(st.path());
    for (const auto& p : load_problem_arr) std::cerr << "load: " << p << "\n";
  }
}
