// JSON forms of the saved records, and checked readers for them.
#include "save/save_codec.hpp"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

#include "heroes/func.hpp"
#include "heroes/hero.hpp"
#include "heroes/skill.hpp"
#include "save/masked_access.hpp"
#include "world/armor.hpp"
#include "world/item.hpp"
#include "world/monster.hpp"
#include "world/weapon.hpp"

using save_detail::MaskedAccess;
using Json = Save_codec::Json;
using Load_log = Save_codec::Load_log;

namespace {

const Func& F() { return Func::Loading_func; }

const Json* field(const Json& j, const char* key) {
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

std::string at(const std::string& where, const char* key) { return where + "." + key; }
std::string at(const std::string& where, size_t i) { return where + "[" + std::to_string(i) + "]"; }

// The largest magnitude a saved real may have. Every count, stat and percent
// of the game ends in an int, so a value beyond it can only be damage; held
// there, the sums and products the rules make of such values stay finite.
constexpr double kHeld = 2147483647.0;

// Lengths (entry 0 included) of the hero's masked lists.
constexpr size_t kLayers = 5, kHeal = 4, kAtt = 8, kStat = 6, kSigil = 11;
size_t race_len() { return static_cast<size_t>(std::max(Monster::monster_race_num, 13)) + 1; }

std::vector<Masked> masked_zeros(size_t len, bool zero_masked) {
  std::vector<Masked> v(len);
  for (size_t i = zero_masked ? 0 : 1; i < len; ++i) v[i] = F().set_value(0);
  return v;
}

// Reads a masked list into out (already in its blank shape). Entry 0 is
// read only when zero_masked; a wrong length is noted and what fits is read.
void read_masked_list(const Json* j, std::vector<Masked>& out, bool zero_masked, Load_log& log,
                      const std::string& where) {
  if (!j) {
    log.add(where, "missing; zeros kept");
    return;
  }
  if (!j->is_array()) {
    log.add(where, "not a list; zeros kept");
    return;
  }
  if (j->size() != out.size())
    log.add(where, "has " + std::to_string(j->size()) + " entries instead of " + std::to_string(out.size()));
  const size_t n = std::min(j->size(), out.size());
  for (size_t i = zero_masked ? 0 : 1; i < n; ++i)
    Save_codec::read_masked((*j)[i], out[i], -kHeld, kHeld, false, log, at(where, i));
}

void read_masked_field(const Json& j, const char* key, Masked& out, double lo, double hi, Load_log& log,
                       const std::string& where) {
  const Json* v = field(j, key);
  if (!v) {
    log.add(at(where, key), "missing");
    return;
  }
  Save_codec::read_masked(*v, out, lo, hi, false, log, at(where, key));
}

void read_bool_field(const Json& j, const char* key, bool& out, Load_log& log, const std::string& where) {
  const Json* v = field(j, key);
  if (!v) {
    log.add(at(where, key), "missing");
    return;
  }
  Save_codec::read_bool(*v, out, log, at(where, key));
}

// Reads an int field; false when it is missing or refused.
bool read_int_field(const Json& j, const char* key, int& out, int lo, int hi, bool clamp, Load_log& log,
                    const std::string& where) {
  const Json* v = field(j, key);
  if (!v) {
    log.add(at(where, key), "missing");
    return false;
  }
  return Save_codec::read_int(*v, out, lo, hi, clamp, log, at(where, key));
}

c_battle_buff zero_cell() {
  c_battle_buff b;
  b.atk = b.def = b.hit = b.dodge = b.heal_point = b.heal_rate = F().set_value(0);
  return b;
}

}  // namespace

// ---------------------------------------------------------------- writers

Json Save_codec::masked(const Masked& m) { return MaskedAccess::raw(m); }

Json Save_codec::masked_list(const std::vector<Masked>& v) {
  Json arr = Json::array();
  for (const Masked& m : v) arr.push_back(masked(m));
  return arr;
}

Json Save_codec::masked_list_from_1(const std::vector<Masked>& v) {
  Json arr = Json::array();
  arr.push_back(nullptr);
  for (size_t i = 1; i < v.size(); ++i) arr.push_back(masked(v[i]));
  return arr;
}

Json Save_codec::bool_list(const std::vector<bool>& v) {
  Json arr = Json::array();
  for (bool b : v) arr.push_back(b);
  return arr;
}

Json Save_codec::to_json(const c_skill& s) {
  Json j = Json::object();
  j["idd"] = s.idd;
  j["lv"] = masked(s.lv);
  j["num"] = masked(s.num);
  return j;
}

Json Save_codec::to_json(const c_battle_buff& b) {
  Json j = Json::object();
  j["atk"] = masked(b.atk);
  j["def"] = masked(b.def);
  j["hit"] = masked(b.hit);
  j["dodge"] = masked(b.dodge);
  j["heal_point"] = masked(b.heal_point);
  j["heal_rate"] = masked(b.heal_rate);
  return j;
}

Json Save_codec::to_json(const c_hero& h) {
  Json j = Json::object();
  j["idd"] = h.idd;
  j["no"] = h.no;
  j["hp_arr"] = masked_list(h.hp_arr);
  j["atk_arr"] = masked_list(h.atk_arr);
  j["def_arr"] = masked_list(h.def_arr);
  j["spd_arr"] = masked_list(h.spd_arr);
  j["hit_arr"] = masked_list(h.hit_arr);
  j["dodge_arr"] = masked_list(h.dodge_arr);
  j["self_heal_arr"] = masked_list(h.self_heal_arr);
  j["heal_arr"] = masked_list(h.heal_arr);
  j["formation"] = h.formation;
  Json rows = Json::array();
  for (const auto& row : h.for_effect_arr) {
    Json cells = Json::array();
    for (const c_battle_buff& b : row) cells.push_back(to_json(b));
    rows.push_back(std::move(cells));
  }
  j["for_effect_arr"] = std::move(rows);
  j["att_arr"] = masked_list(h.att_arr);
  j["resi_att_arr"] = masked_list(h.resi_att_arr);
  j["resi_stat_arr"] = masked_list(h.resi_stat_arr);
  j["weapon"] = h.weapon;
  j["armor"] = h.armor;
  j["skill_arr"] = record_list(h.skill_arr);
  j["max_skill_num"] = masked(h.max_skill_num);
  j["atk_skill"] = h.atk_skill;
  j["lv"] = masked(h.lv);
  j["expp"] = masked(h.expp);
  j["sexp"] = masked(h.sexp);
  j["ap"] = masked(h.ap);
  j["coin_chance"] = masked(h.coin_chance);
  j["arms_chance"] = masked(h.arms_chance);
  j["exp_bonus"] = masked(h.exp_bonus);
  j["sexp_chance"] = masked(h.sexp_chance);
  j["damage_bonus_arr"] = masked_list(h.damage_bonus_arr);
  j["injure_debuff_arr"] = masked_list(h.injure_debuff_arr);
  j["injure_none_arr"] = masked_list(h.injure_none_arr);
  j["cri_hit_rate_arr"] = masked_list(h.cri_hit_rate_arr);
  j["super_cri_hit_rate_arr"] = masked_list(h.super_cri_hit_rate_arr);
  j["race_killer_arr"] = masked_list(h.race_killer_arr);
  j["undead"] = masked(h.undead);
  j["monster_info_yn"] = h.monster_info_yn;
  j["ap_plus"] = masked(h.ap_plus);
  j["multi_atk"] = masked(h.multi_atk);
  j["twice_active"] = masked(h.twice_active);
  j["counter_atk"] = masked(h.counter_atk);
  j["devourer"] = h.devourer;
  j["sigil_arr"] = masked_list_from_1(h.sigil_arr);
  j["time_power"] = masked(h.time_power);
  j["new_yn"] = h.new_yn;
  return j;
}

Json Save_codec::to_json(const c_stage_stat& s) {
  Json j = Json::object();
  j["app_yn"] = s.app_yn;
  j["pass_yn"] = s.pass_yn;
  j["get_item_type"] = s.get_item_type;
  return j;
}

Json Save_codec::to_json(const c_item& it) {
  Json j = Json::object();
  j["idd"] = it.idd;
  j["num"] = masked(it.num);
  j["new_yn"] = it.new_yn;
  return j;
}

Json Save_codec::to_json(const c_item_skill& it) {
  Json j = Json::object();
  j["idd"] = it.idd;
  j["num"] = masked(it.num);
  j["new_yn"] = it.new_yn;
  return j;
}

Json Save_codec::to_json(const c_weapon& w) {
  Json j = Json::object();
  j["idd"] = w.idd;
  j["no"] = w.no;
  j["atk"] = w.atk;
  j["lv"] = w.lv;
  j["eq_yn"] = w.eq_yn;
  j["lock_yn"] = w.lock_yn;
  j["new_yn"] = w.new_yn;
  return j;
}

Json Save_codec::to_json(const c_armor& a) {
  Json j = Json::object();
  j["idd"] = a.idd;
  j["no"] = a.no;
  j["def"] = a.def;
  j["lv"] = a.lv;
  j["eq_yn"] = a.eq_yn;
  j["lock_yn"] = a.lock_yn;
  j["new_yn"] = a.new_yn;
  return j;
}

// The stage grid has no entry 0 in either dimension: null stands there.
Json Save_codec::stage_stat_list(const std::vector<std::vector<c_stage_stat>>& v) {
  Json arr = Json::array();
  arr.push_back(nullptr);
  for (size_t L = 1; L < v.size(); ++L) {
    Json row = Json::array();
    row.push_back(nullptr);
    for (size_t s = 1; s < v[L].size(); ++s) row.push_back(to_json(v[L][s]));
    arr.push_back(std::move(row));
  }
  return arr;
}

// ---------------------------------------------------------------- scalar readers

bool Save_codec::read_int(const Json& j, int& out, int lo, int hi, bool clamp, Load_log& log,
                          const std::string& where) {
  if (!j.is_number()) {
    log.add(where, "not a number; refused");
    return false;
  }
  const double d = j.get<double>();
  if (!std::isfinite(d)) {
    log.add(where, "not a finite number; refused");
    return false;
  }
  const double t = std::trunc(d);
  if (t < lo || t > hi) {
    if (!clamp) {
      log.add(where, "out of range; refused");
      return false;
    }
    log.add(where, "out of range; clamped");
    out = t < lo ? lo : hi;
    return true;
  }
  out = static_cast<int>(t);
  return true;
}

bool Save_codec::read_real(const Json& j, double& out, double lo, double hi, Load_log& log,
                           const std::string& where) {
  if (!j.is_number() || !std::isfinite(j.get<double>())) {
    log.add(where, "not a finite number; refused");
    return false;
  }
  const double d = j.get<double>();
  if (d < lo || d > hi) {
    log.add(where, "out of range; clamped");
    out = std::clamp(d, lo, hi);
    return true;
  }
  out = d;
  return true;
}

bool Save_codec::read_bool(const Json& j, bool& out, Load_log& log, const std::string& where) {
  if (j.is_boolean()) {
    out = j.get<bool>();
    return true;
  }
  log.add(where, "not true or false; refused");
  return false;
}

bool Save_codec::read_masked(const Json& j, Masked& out, double lo, double hi, bool whole, Load_log& log,
                             const std::string& where) {
  if (!j.is_number() || !std::isfinite(j.get<double>())) {
    log.add(where, "not a masked number; refused");
    return false;
  }
  const Masked m = MaskedAccess::from_raw(j.get<double>());
  double v = F().get_value(m);
  if (!std::isfinite(v)) {
    log.add(where, "not a finite number; refused");
    return false;
  }
  bool changed = false;
  if (whole && v != std::trunc(v)) {
    v = std::trunc(v);
    changed = true;
  }
  if (v < lo || v > hi) {
    v = std::clamp(v, lo, hi);
    log.add(where, "out of range; clamped");
    changed = true;
  }
  out = changed ? F().set_value(v) : m;
  return true;
}

// ---------------------------------------------------------------- record readers

c_hero Save_codec::blank_hero() {
  c_hero h;
  h.idd = 1;
  h.no = 0;
  h.hp_arr = masked_zeros(kLayers, false);
  h.atk_arr = masked_zeros(kLayers, false);
  h.def_arr = masked_zeros(kLayers, false);
  h.spd_arr = masked_zeros(kLayers, false);
  h.hit_arr = masked_zeros(kLayers, false);
  h.dodge_arr = masked_zeros(kLayers, false);
  h.self_heal_arr = masked_zeros(kHeal, false);
  h.heal_arr = masked_zeros(kHeal, false);
  h.formation = 2;
  h.for_effect_arr.assign(4, std::vector<c_battle_buff>(6, zero_cell()));
  h.att_arr = masked_zeros(kAtt, false);
  h.resi_att_arr = masked_zeros(kAtt, false);
  h.resi_stat_arr = masked_zeros(kStat, false);
  h.weapon = 0;
  h.armor = 0;
  h.skill_arr.assign(1, c_skill{});
  h.max_skill_num = F().set_value(20);
  h.atk_skill = 0;
  h.lv = F().set_value(1);
  h.expp = h.sexp = h.ap = F().set_value(0);
  h.coin_chance = h.arms_chance = h.exp_bonus = h.sexp_chance = F().set_value(0);
  h.damage_bonus_arr = masked_zeros(kLayers, false);
  h.injure_debuff_arr = masked_zeros(kLayers, false);
  h.injure_none_arr = masked_zeros(kLayers, false);
  h.cri_hit_rate_arr = masked_zeros(kLayers, false);
  h.super_cri_hit_rate_arr = masked_zeros(kLayers, false);
  h.race_killer_arr = masked_zeros(race_len(), true);
  h.undead = F().set_value(0);
  h.monster_info_yn = false;
  h.ap_plus = h.multi_atk = h.twice_active = h.counter_atk = F().set_value(0);
  h.devourer = false;
  h.sigil_arr = masked_zeros(kSigil, false);
  h.time_power = F().set_value(0);
  h.new_yn = false;
  return h;
}

bool Save_codec::read_hero(const Json& j, c_hero& out, Load_log& log, const std::string& where) {
  if (!j.is_object()) {
    log.add(where, "not a hero record; dropped");
    return false;
  }
  c_hero h = blank_hero();
  const int hero_max = std::max(1, static_cast<int>(Hero::base_hero_arr.size()) - 1);
  if (!read_int_field(j, "idd", h.idd, 1, hero_max, false, log, where)) {
    log.add(where, "hero without a catalogue id; dropped");
    return false;
  }
  if (!read_int_field(j, "no", h.no, 0, INT_MAX, false, log, where)) {
    log.add(where, "hero without a serial; dropped");
    return false;
  }
  read_masked_list(field(j, "hp_arr"), h.hp_arr, false, log, at(where, "hp_arr"));
  read_masked_list(field(j, "atk_arr"), h.atk_arr, false, log, at(where, "atk_arr"));
  read_masked_list(field(j, "def_arr"), h.def_arr, false, log, at(where, "def_arr"));
  read_masked_list(field(j, "spd_arr"), h.spd_arr, false, log, at(where, "spd_arr"));
  read_masked_list(field(j, "hit_arr"), h.hit_arr, false, log, at(where, "hit_arr"));
  read_masked_list(field(j, "dodge_arr"), h.dodge_arr, false, log, at(where, "dodge_arr"));
  read_masked_list(field(j, "self_heal_arr"), h.self_heal_arr, false, log, at(where, "self_heal_arr"));
  read_masked_list(field(j, "heal_arr"), h.heal_arr, false, log, at(where, "heal_arr"));
  if (!read_int_field(j, "formation", h.formation, 1, 3, false, log, where)) h.formation = 2;

  const std::string fw = at(where, "for_effect_arr");
  const Json* fe = field(j, "for_effect_arr");
  if (!fe || !fe->is_array()) {
    log.add(fw, "missing or not a list; zeros kept");
  } else {
    if (fe->size() != 4) log.add(fw, "not 4 rows");
    for (size_t r = 0; r < std::min<size_t>(4, fe->size()); ++r) {
      const Json& row = (*fe)[r];
      if (!row.is_array() || row.size() != 6) log.add(at(fw, r), "not a row of 6 cells");
      if (!row.is_array()) continue;
      for (size_t c = 0; c < std::min<size_t>(6, row.size()); ++c) {
        const Json& cell = row[c];
        const std::string cw = at(at(fw, r), c);
        if (!cell.is_object()) {
          log.add(cw, "not a cell; zeros kept");
          continue;
        }
        c_battle_buff& b = h.for_effect_arr[r][c];
        read_masked_field(cell, "atk", b.atk, -kHeld, kHeld, log, cw);
        read_masked_field(cell, "def", b.def, -kHeld, kHeld, log, cw);
        read_masked_field(cell, "hit", b.hit, -kHeld, kHeld, log, cw);
        read_masked_field(cell, "dodge", b.dodge, -kHeld, kHeld, log, cw);
        read_masked_field(cell, "heal_point", b.heal_point, -kHeld, kHeld, log, cw);
        read_masked_field(cell, "heal_rate", b.heal_rate, -kHeld, kHeld, log, cw);
      }
    }
  }
  read_masked_list(field(j, "att_arr"), h.att_arr, false, log, at(where, "att_arr"));
  read_masked_list(field(j, "resi_att_arr"), h.resi_att_arr, false, log, at(where, "resi_att_arr"));
  read_masked_list(field(j, "resi_stat_arr"), h.resi_stat_arr, false, log, at(where, "resi_stat_arr"));
  if (!read_int_field(j, "weapon", h.weapon, 0, INT_MAX, false, log, where)) h.weapon = 0;
  if (!read_int_field(j, "armor", h.armor, 0, INT_MAX, false, log, where)) h.armor = 0;

  const std::string sw = at(where, "skill_arr");
  const Json* sk = field(j, "skill_arr");
  if (!sk || !sk->is_array()) {
    log.add(sw, "missing or not a list; no skills kept");
  } else {
    for (size_t i = 1; i < sk->size(); ++i) {
      const Json& e = (*sk)[i];
      const std::string ew = at(sw, i);
      c_skill s;
      s.lv = F().set_value(1);
      s.num = F().set_value(0);
      if (!e.is_object() || !read_int_field(e, "idd", s.idd, 1, INT_MAX, false, log, ew) || !Skill::row(s.idd)) {
        log.add(ew, "not a known skill; dropped");
        continue;
      }
      read_masked_field(e, "lv", s.lv, 1, 10, log, ew);
      read_masked_field(e, "num", s.num, -kHeld, kHeld, log, ew);
      h.skill_arr.push_back(s);
    }
  }
  read_masked_field(j, "max_skill_num", h.max_skill_num, 0, kHeld, log, where);
  if (!read_int_field(j, "atk_skill", h.atk_skill, INT_MIN, INT_MAX, true, log, where)) h.atk_skill = 0;
  read_masked_field(j, "lv", h.lv, 1, kHeld, log, where);
  read_masked_field(j, "expp", h.expp, 0, kHeld, log, where);
  read_masked_field(j, "sexp", h.sexp, 0, kHeld, log, where);
  read_masked_field(j, "ap", h.ap, 0, kHeld, log, where);
  read_masked_field(j, "coin_chance", h.coin_chance, -kHeld, kHeld, log, where);
  read_masked_field(j, "arms_chance", h.arms_chance, -kHeld, kHeld, log, where);
  read_masked_field(j, "exp_bonus", h.exp_bonus, -kHeld, kHeld, log, where);
  read_masked_field(j, "sexp_chance", h.sexp_chance, -kHeld, kHeld, log, where);
  read_masked_list(field(j, "damage_bonus_arr"), h.damage_bonus_arr, false, log, at(where, "damage_bonus_arr"));
  read_masked_list(field(j, "injure_debuff_arr"), h.injure_debuff_arr, false, log, at(where, "injure_debuff_arr"));
  read_masked_list(field(j, "injure_none_arr"), h.injure_none_arr, false, log, at(where, "injure_none_arr"));
  read_masked_list(field(j, "cri_hit_rate_arr"), h.cri_hit_rate_arr, false, log, at(where, "cri_hit_rate_arr"));
  read_masked_list(field(j, "super_cri_hit_rate_arr"), h.super_cri_hit_rate_arr, false, log,
                   at(where, "super_cri_hit_rate_arr"));
  read_masked_list(field(j, "race_killer_arr"), h.race_killer_arr, true, log, at(where, "race_killer_arr"));
  read_masked_field(j, "undead", h.undead, -kHeld, kHeld, log, where);
  read_bool_field(j, "monster_info_yn", h.monster_info_yn, log, where);
  read_masked_field(j, "ap_plus", h.ap_plus, -kHeld, kHeld, log, where);
  read_masked_field(j, "multi_atk", h.multi_atk, -kHeld, kHeld, log, where);
  read_masked_field(j, "twice_active", h.twice_active, -kHeld, kHeld, log, where);
  read_masked_field(j, "counter_atk", h.counter_atk, -kHeld, kHeld, log, where);
  read_bool_field(j, "devourer", h.devourer, log, where);
  read_masked_list(field(j, "sigil_arr"), h.sigil_arr, false, log, at(where, "sigil_arr"));
  read_masked_field(j, "time_power", h.time_power, -kHeld, kHeld, log, where);
  read_bool_field(j, "new_yn", h.new_yn, log, where);
  out = std::move(h);
  return true;
}

namespace {

// Item and skill-book stacks share their form.
template <class Stack>
bool read_stack(const Json& j, Stack& out, int max_id, Load_log& log, const std::string& where) {
  if (!j.is_object()) {
    log.add(where, "not a stack; dropped");
    return false;
  }
  Stack st;
  if (!read_int_field(j, "idd", st.idd, 1, max_id, false, log, where)) {
    log.add(where, "stack of an unknown id; dropped");
    return false;
  }
  const Json* n = field(j, "num");
  if (!n || !Save_codec::read_masked(*n, st.num, 0, INT_MAX, true, log, at(where, "num"))) {
    log.add(where, "stack without a count; dropped");
    return false;
  }
  if (F().get_value(st.num) < 1) {
    log.add(where, "empty stack; dropped");
    return false;
  }
  st.new_yn = true;
  read_bool_field(j, "new_yn", st.new_yn, log, where);
  out = st;
  return true;
}

template <class Piece>
bool read_piece(const Json& j, Piece& out, int Piece::*value, const char* value_key, int max_id, Load_log& log,
                const std::string& where) {
  if (!j.is_object()) {
    log.add(where, "not a piece; dropped");
    return false;
  }
  Piece p;
  if (!read_int_field(j, "idd", p.idd, 1, max_id, false, log, where)) {
    log.add(where, "piece of an unknown kind; dropped");
    return false;
  }
  if (!read_int_field(j, "no", p.no, 1, INT_MAX, false, log, where)) p.no = 0;  // renumbered by the caller
  if (!read_int_field(j, "lv", p.lv, 1, INT_MAX, true, log, where)) p.lv = 1;
  if (!read_int_field(j, value_key, p.*value, 0, INT_MAX, true, log, where)) p.*value = p.lv + 1;
  read_bool_field(j, "eq_yn", p.eq_yn, log, where);
  read_bool_field(j, "lock_yn", p.lock_yn, log, where);
  p.new_yn = true;
  read_bool_field(j, "new_yn", p.new_yn, log, where);
  out = p;
  return true;
}

}  // namespace

bool Save_codec::read_item(const Json& j, c_item& out, Load_log& log, const std::string& where) {
  return read_stack(j, out, static_cast<int>(Item::base_item_arr.size()) - 1, log, where);
}

bool Save_codec::read_item_skill(const Json& j, c_item_skill& out, Load_log& log, const std::string& where) {
  if (!read_stack(j, out, INT_MAX, log, where)) return false;
  if (!Skill::row(out.idd)) {
    log.add(where, "book of an unknown skill; dropped");
    return false;
  }
  return true;
}

bool Save_codec::read_weapon(const Json& j, c_weapon& out, Load_log& log, const std::string& where) {
  return read_piece(j, out, &c_weapon::atk, "atk", static_cast<int>(Weapon::base_weapon_arr.size()) - 1, log,
                    where);
}

bool Save_codec::read_armor(const Json& j, c_armor& out, Load_log& log, const std::string& where) {
  return read_piece(j, out, &c_armor::def, "def", static_cast<int>(Armor::base_armor_arr.size()) - 1, log, where);
}

bool Save_codec::read_stage_stat(const Json& j, c_stage_stat& out, Load_log& log, const std::string& where) {
  if (!j.is_object()) {
    log.add(where, "not a stage record; refused");
    return false;
  }
  c_stage_stat s = out;
  read_bool_field(j, "app_yn", s.app_yn, log, where);
  read_bool_field(j, "pass_yn", s.pass_yn, log, where);
  if (!read_int_field(j, "get_item_type", s.get_item_type, 0, 3, true, log, where)) s.get_item_type = out.get_item_type;
  out = s;
  return true;
}
