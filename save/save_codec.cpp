// JSON forms of the saved records and checked readers for them, both made
// from the records' field tables (save/record_fields.hpp), which stand here.
#include "save/save_codec.hpp"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <type_traits>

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

// Turns saved records into JSON and back by walking one field table per record type. On writing,
// to_json visits each row's member and the write_value overload for its type gives the saved form.
// On reading, read_record starts from a blank, or from the caller's record when the table has
// none; read_fields fills it through the read_value overloads, then runs the fallbacks and the
// table's check, and the caller's record is replaced only on success. Problems go into the
// Load_log instead of stopping the load. each_field and field_at walk the same tables, so a new
// row reaches them too.
const Func& F() { return Func::Loading_func; }

// nullptr means the key is absent. A key holding null still gives a pointer, so the readers refuse
// it as a wrong type. The pointer leads into j and lasts no longer than j does.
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
// The list covers at least 0..13, so 14 entries; a race count of 15 gives 16. The count is asked
// each time a blank hero is made.
size_t race_len() { return static_cast<size_t>(std::max(Monster::monster_race_num, 13)) + 1; }

// With zero_masked false, entry 0 stays a default Masked and only the rest hold a masked zero: a
// length of 5 masks entries 1 to 4.
std::vector<Masked> masked_zeros(size_t len, bool zero_masked) {
  std::vector<Masked> v(len);
  for (size_t i = zero_masked ? 0 : 1; i < len; ++i) v[i] = F().set_value(0);
  return v;
}

c_battle_buff zero_cell() {
  c_battle_buff b;
  b.atk = b.def = b.hit = b.dodge = b.heal_point = b.heal_rate = F().set_value(0);
  return b;
}

// ---------------------------------------------------------------- makers of the tables' rows

template <class R, class M>
Record_field<R> row(const char* name, M R::*member, double lo, double hi, bool masked) {
  Record_field<R> f;
  f.name = name;
  // The member's type picks the alternative of the variant, and with it the read_value and
  // write_value overloads used later. A member of a type outside the variant's list does not
  // compile.
  f.member = member;
  f.lo = lo;
  f.hi = hi;
  f.masked = masked;
  return f;
}

// A plain int within lo..hi: clamped when clamp, refused otherwise.
template <class R>
Record_field<R> int_field(const char* name, int R::*member, double lo, double hi, bool clamp = false) {
  Record_field<R> f = row(name, member, lo, hi, false);
  f.clamp = clamp;
  return f;
}

// read_bool takes JSON true or false alone, so a saved 0 or 1 is refused.
template <class R>
Record_field<R> bool_field(const char* name, bool R::*member) {
  return row(name, member, 0, 1, false);
}

// A masked number, clamped to lo..hi.
template <class R>
Record_field<R> masked_field(const char* name, Masked R::*member, double lo = -kHeld, double hi = kHeld) {
  return row(name, member, lo, hi, true);
}

// A list of masked numbers, each held within the largest magnitude.
template <class R>
Record_field<R> masked_list(const char* name, std::vector<Masked> R::*member, List_zero zero = List_zero::placeholder) {
  Record_field<R> f = row(name, member, -kHeld, kHeld, true);
  f.zero = zero;
  return f;
}

// A list of records or the grid of cells: each entry through its own table.
template <class R, class M>
Record_field<R> records_field(const char* name, M R::*member) {
  // The 0..0 range is not applied to the entries; the rows of their own table carry their ranges.
  return row(name, member, 0, 0, false);
}

// Changes to a row: a value the record cannot do without, a ceiling asked at
// read time, an id that must be known, a count without fraction, a fallback.
template <class R>
Record_field<R> needed(Record_field<R> f, const char* why) {
  // These helpers change their own copy of the row and return it, so calls can be nested. With a
  // reason set here, read_fields stops at this field when it is refused and the rows after it are
  // not read.
  f.drop_why = why;
  return f;
}
template <class R>
Record_field<R> up_to(Record_field<R> f, double (*hi_now)()) {
  // high() prefers hi_now to hi, which is why rows passed through here can give 0 as their upper
  // bound.
  f.hi_now = hi_now;
  return f;
}
template <class R>
Record_field<R> known_by(Record_field<R> f, bool (*known)(int)) {
  // Only the reader of plain ints asks this, after the range has been accepted.
  f.known = known;
  return f;
}
template <class R>
Record_field<R> whole(Record_field<R> f) {
  // Only single masked numbers honour this; the reader of masked lists passes false and keeps
  // fractions.
  f.whole = true;
  return f;
}
template <class R>
Record_field<R> otherwise(Record_field<R> f, void (*fallback)(R&)) {
  // A fallback runs only for a field without drop_why, since a needed field ends the read before
  // fallbacks are gathered.
  f.otherwise = fallback;
  return f;
}

// Last rows of the catalogues, asked when a save is read.
double hero_last() { return std::max(1, static_cast<int>(Hero::base_hero_arr.size()) - 1); }
// The last valid index, so an accepted id can index the catalogue: 21 rows give 20. The size
// becomes a double before 1 is taken off, so an empty catalogue gives -1 instead of wrapping
// round, and the range 1..-1 then refuses each id.
double item_last() { return static_cast<double>(Item::base_item_arr.size()) - 1; }
// Skill books get no ceiling here; their table's check asks Skill::row whether the id exists.
double any_id() { return INT_MAX; }
double weapon_last() { return static_cast<double>(Weapon::base_weapon_arr.size()) - 1; }
double armor_last() { return static_cast<double>(Armor::base_armor_arr.size()) - 1; }
bool known_skill(int id) { return Skill::row(id) != nullptr; }

// What a known skill keeps when its lv or num is missing or refused: level 1 and a count of 0.
c_skill blank_skill() {
  c_skill s;
  s.lv = F().set_value(1);
  s.num = F().set_value(0);
  return s;
}

// Item and skill-book stacks share their form; a read stack is marked new
// unless the save says otherwise.
template <class Stack>
Stack blank_stack() {
  Stack s;
  s.new_yn = true;
  return s;
}
template <class Stack>
const char* empty_stack(const Stack& s) {
  // This runs after the count has been cut and clamped. A saved 0.7 has become 0 and a saved -3
  // has been clamped to 0, so both stacks are dropped here.
  return F().get_value(s.num) < 1 ? "empty stack; dropped" : nullptr;
}
template <class Stack>
Record_table<Stack> stack_table(double (*id_last)(), const char* (*check)(const Stack&)) {
  return {"not a stack; dropped",
          blank_stack<Stack>,
          {
              needed(up_to(int_field("idd", &Stack::idd, 1, 0), id_last), "stack of an unknown id; dropped"),
              needed(whole(masked_field("num", &Stack::num, 0, INT_MAX)), "stack without a count; dropped"),
              bool_field("new_yn", &Stack::new_yn),
          },
          check};
}

// Weapons and armor share their form but for the name of their value (atk,
// def), which a piece without one takes from its level.
template <class Piece>
Piece blank_piece() {
  Piece p;
  p.lv = 1;
  p.new_yn = true;
  return p;
}
template <class Piece>
Record_table<Piece> piece_table(int Piece::*value, const char* value_name, double (*id_last)(),
                                void (*value_from_level)(Piece&)) {
  // The value's row stands before lv, so its fallback would see the blank level 1 if it ran at
  // once. read_fields holds it back until all rows are read: a piece of level 7 without a value
  // gets 8.
  return {"not a piece; dropped",
          blank_piece<Piece>,
          {
              needed(up_to(int_field("idd", &Piece::idd, 1, 0), id_last), "piece of an unknown kind; dropped"),
              int_field("no", &Piece::no, 1, INT_MAX),  // renumbered by the loader when refused
              otherwise(int_field(value_name, value, 0, INT_MAX, true), value_from_level),
              int_field("lv", &Piece::lv, 1, INT_MAX, true),
              bool_field("eq_yn", &Piece::eq_yn),
              bool_field("lock_yn", &Piece::lock_yn),
              bool_field("new_yn", &Piece::new_yn),
          }};
}

}  // namespace

// ---------------------------------------------------------------- the field tables

template <>
const Record_table<c_skill>& record_table<c_skill>() {
  // Built on the first call and kept for the rest of the run, so the references handed out stay
  // valid. The tables below work the same way.
  static const Record_table<c_skill> table{
      "not a known skill; dropped",
      blank_skill,
      {
          needed(known_by(int_field("idd", &c_skill::idd, 1, INT_MAX), known_skill), "not a known skill; dropped"),
          masked_field("lv", &c_skill::lv, 1, 10),
          masked_field("num", &c_skill::num),
      }};
  return table;
}

template <>
const Record_table<c_battle_buff>& record_table<c_battle_buff>() {
  // No field here is needed, so a cell that is an object is always kept, with zeros for what was
  // refused. Inside a hero's grid the cells are read in place; zero_cell serves a cell read alone
  // through read_record.
  static const Record_table<c_battle_buff> table{"not a cell; zeros kept",
                                                 zero_cell,
                                                 {
                                                     masked_field("atk", &c_battle_buff::atk),
                                                     masked_field("def", &c_battle_buff::def),
                                                     masked_field("hit", &c_battle_buff::hit),
                                                     masked_field("dodge", &c_battle_buff::dodge),
                                                     masked_field("heal_point", &c_battle_buff::heal_point),
                                                     masked_field("heal_rate", &c_battle_buff::heal_rate),
                                                 }};
  return table;
}

template <>
const Record_table<c_hero>& record_table<c_hero>() {
  using H = c_hero;
  // Only a value that is not an object, or a bad idd or no, drops the hero. Other refused fields
  // keep what blank_hero gave them: a formation of 7 lies outside 1..3 and stays 2, and a weapon
  // of -1 stays 0. The lists have no length here, since the blank hero's lists set it.
  static const Record_table<c_hero> table{
      "not a hero record; dropped",
      Save_codec::blank_hero,
      {
          needed(up_to(int_field("idd", &H::idd, 1, 0), hero_last), "hero without a catalogue id; dropped"),
          needed(int_field("no", &H::no, 0, INT_MAX), "hero without a serial; dropped"),
          masked_list("hp_arr", &H::hp_arr),
          masked_list("atk_arr", &H::atk_arr),
          masked_list("def_arr", &H::def_arr),
          masked_list("spd_arr", &H::spd_arr),
          masked_list("hit_arr", &H::hit_arr),
          masked_list("dodge_arr", &H::dodge_arr),
          masked_list("self_heal_arr", &H::self_heal_arr),
          masked_list("heal_arr", &H::heal_arr),
          int_field("formation", &H::formation, 1, 3),
          records_field("for_effect_arr", &H::for_effect_arr),
          masked_list("att_arr", &H::att_arr),
          masked_list("resi_att_arr", &H::resi_att_arr),
          masked_list("resi_stat_arr", &H::resi_stat_arr),
          int_field("weapon", &H::weapon, 0, INT_MAX),
          int_field("armor", &H::armor, 0, INT_MAX),
          records_field("skill_arr", &H::skill_arr),
          masked_field("max_skill_num", &H::max_skill_num, 0, kHeld),
          int_field("atk_skill", &H::atk_skill, INT_MIN, INT_MAX, true),
          masked_field("lv", &H::lv, 1, kHeld),
          masked_field("expp", &H::expp, 0, kHeld),
          masked_field("sexp", &H::sexp, 0, kHeld),
          masked_field("ap", &H::ap, 0, kHeld),
          masked_field("coin_chance", &H::coin_chance),
          masked_field("arms_chance", &H::arms_chance),
          masked_field("exp_bonus", &H::exp_bonus),
          masked_field("sexp_chance", &H::sexp_chance),
          masked_list("damage_bonus_arr", &H::damage_bonus_arr),
          masked_list("injure_debuff_arr", &H::injure_debuff_arr),
          masked_list("injure_none_arr", &H::injure_none_arr),
          masked_list("cri_hit_rate_arr", &H::cri_hit_rate_arr),
          masked_list("super_cri_hit_rate_arr", &H::super_cri_hit_rate_arr),
          masked_list("race_killer_arr", &H::race_killer_arr, List_zero::masked),
          masked_field("undead", &H::undead),
          bool_field("monster_info_yn", &H::monster_info_yn),
          masked_field("ap_plus", &H::ap_plus),
          masked_field("multi_atk", &H::multi_atk),
          masked_field("twice_active", &H::twice_active),
          masked_field("counter_atk", &H::counter_atk),
          bool_field("devourer", &H::devourer),
          masked_list("sigil_arr", &H::sigil_arr, List_zero::none),
          masked_field("time_power", &H::time_power),
          bool_field("new_yn", &H::new_yn),
      }};
  return table;
}

template <>
const Record_table<c_stage_stat>& record_table<c_stage_stat>() {
  // Without a blank, read_record starts from the progress already held, so a missing flag keeps
  // its present value. get_item_type is clamped, not refused: 9 becomes 3.
  static const Record_table<c_stage_stat> table{
      "not a stage record; refused",
      nullptr,
      {
          bool_field("app_yn", &c_stage_stat::app_yn),
          bool_field("pass_yn", &c_stage_stat::pass_yn),
          int_field("get_item_type", &c_stage_stat::get_item_type, 0, 3, true),
      }};
  return table;
}

template <>
const Record_table<c_item>& record_table<c_item>() {
  static const Record_table<c_item> table = stack_table<c_item>(item_last, empty_stack<c_item>);
  return table;
}

template <>
const Record_table<c_item_skill>& record_table<c_item_skill>() {
  static const Record_table<c_item_skill> table =
      stack_table<c_item_skill>(any_id, [](const c_item_skill& s) -> const char* {
        // The count is looked at first, so an empty stack of an unknown skill is noted as empty.
        // The lambda captures nothing, which lets it convert to the plain function pointer the
        // table stores.
        if (const char* why = empty_stack(s)) return why;
        return Skill::row(s.idd) ? nullptr : "book of an unknown skill; dropped";
      });
  return table;
}

template <>
const Record_table<c_weapon>& record_table<c_weapon>() {
  static const Record_table<c_weapon> table =
      piece_table<c_weapon>(&c_weapon::atk, "atk", weapon_last, [](c_weapon& w) { w.atk = w.lv + 1; });
  return table;
}

template <>
const Record_table<c_armor>& record_table<c_armor>() {
  static const Record_table<c_armor> table =
      piece_table<c_armor>(&c_armor::def, "def", armor_last, [](c_armor& a) { a.def = a.lv + 1; });
  return table;
}

// ---------------------------------------------------------------- writing and reading by the tables

namespace {

// Reads a masked list into out (already in its blank shape). Entry 0 is
// read only when it is a real entry; a wrong length is noted and what fits
// is read.
void read_masked_list(const Json* j, std::vector<Masked>& out, const Field_info& f, Load_log& log,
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
  // The blank's length rules and out is never resized. For a blank of 5, a saved list of 4 fills
  // entries 1 to 3 and leaves entry 4 at zero, while a list of 7 is read up to entry 4.
  const size_t n = std::min(j->size(), out.size());
  // The result of each entry is ignored on purpose: a refused entry is noted and keeps its zero,
  // and the entries after it are still read.
  for (size_t i = f.zero == List_zero::masked ? 0 : 1; i < n; ++i)
    Save_codec::read_masked((*j)[i], out[i], f.lo, f.high(), false, log, at(where, i));
}

// The saved form of one member.
Json write_value(const Field_info&, int v) { return v; }
Json write_value(const Field_info&, bool v) { return v; }
Json write_value(const Field_info&, const Masked& v) { return Save_codec::masked(v); }
// Either form keeps an entry at the same index in the file as in memory, which read_masked_list
// relies on.
Json write_value(const Field_info& f, const std::vector<Masked>& v) {
  return f.zero == List_zero::none ? Save_codec::masked_list_from_1(v) : Save_codec::masked_list(v);
}
Json write_value(const Field_info&, const std::vector<c_skill>& v) { return Save_codec::record_list(v); }
// Rows and cells are real from index 0, unlike those of the stage grid, so no null is put in
// front. A blank hero's grid gives 4 arrays of 6 cells.
Json write_value(const Field_info&, const std::vector<std::vector<c_battle_buff>>& grid) {
  Json rows = Json::array();
  for (const auto& row : grid) {
    Json cells = Json::array();
    for (const c_battle_buff& b : row) cells.push_back(Save_codec::to_json(b));
    rows.push_back(std::move(cells));
  }
  return rows;
}

// Declared ahead because the skill and grid overloads of read_value call read_fields, which in
// turn calls read_value.
template <class R>
bool read_fields(const Record_table<R>& t, const Json& j, R& rec, Load_log& log, const std::string& where);

// Reads one member from the record's object j. False when the value is
// missing or refused (the member keeps what it held).
bool read_value(const Field_info& f, const Json& j, int& out, Load_log& log, const std::string& where) {
  const Json* v = field(j, f.name);
  if (!v) {
    log.add(at(where, f.name), "missing");
    return false;
  }
  // read_int writes into out before the id can be looked up, so the old value is kept here to be
  // put back.
  const int before = out;
  if (!Save_codec::read_int(*v, out, static_cast<int>(f.lo), static_cast<int>(f.high()), f.clamp, log,
                            at(where, f.name)))
    return false;
  // An unknown id is undone without a note of its own; the row's drop_why, noted by read_fields,
  // tells of it. A clamped number counts as taken and comes this far too.
  if (f.known && !f.known(out)) {
    out = before;
    return false;
  }
  return true;
}

bool read_value(const Field_info& f, const Json& j, bool& out, Load_log& log, const std::string& where) {
  const Json* v = field(j, f.name);
  if (!v) {
    log.add(at(where, f.name), "missing");
    return false;
  }
  return Save_codec::read_bool(*v, out, log, at(where, f.name));
}

bool read_value(const Field_info& f, const Json& j, Masked& out, Load_log& log, const std::string& where) {
  const Json* v = field(j, f.name);
  if (!v) {
    log.add(at(where, f.name), "missing");
    return false;
  }
  return Save_codec::read_masked(*v, out, f.lo, f.high(), f.whole, log, at(where, f.name));
}

// True whatever happened to the list: its zeros stand in for what was refused, so a bad list
// neither drops the record nor calls a fallback.
bool read_value(const Field_info& f, const Json& j, std::vector<Masked>& out, Load_log& log, const std::string& where) {
  read_masked_list(field(j, f.name), out, f, log, at(where, f.name));
  return true;
}

// The learned skills: each entry that reads is kept in its order.
bool read_value(const Field_info& f, const Json& j, std::vector<c_skill>& out, Load_log& log,
                const std::string& where) {
  const std::string sw = at(where, f.name);
  const Json* list = field(j, f.name);
  if (!list || !list->is_array()) {
    log.add(sw, "missing or not a list; no skills kept");
    return true;
  }
  const Record_table<c_skill>& t = record_table<c_skill>();
  // Entry 0 is a placeholder and out already holds its own, so the first skill read lands at index
  // 1. Dropped entries leave no gap: if entry 2 of three is refused, entry 3 moves to index 2.
  for (size_t i = 1; i < list->size(); ++i) {
    c_skill s = t.blank();
    if (read_fields(t, (*list)[i], s, log, at(sw, i))) out.push_back(s);
  }
  return true;
}

// The formation grid, in the shape of the blank out: what fits is read, a
// cell that is not one keeps its zeros.
bool read_value(const Field_info& f, const Json& j, std::vector<std::vector<c_battle_buff>>& out, Load_log& log,
                const std::string& where) {
  const std::string fw = at(where, f.name);
  const Json* grid = field(j, f.name);
  if (!grid || !grid->is_array()) {
    log.add(fw, "missing or not a list; zeros kept");
    return true;
  }
  // The rows of the blank grid are equally long, so the first one gives the width. The test on
  // rows keeps out[0] from being touched when the grid is empty.
  const size_t rows = out.size(), cells = rows ? out[0].size() : 0;
  if (grid->size() != rows) log.add(fw, "not " + std::to_string(rows) + " rows");
  for (size_t r = 0; r < std::min(rows, grid->size()); ++r) {
    const Json& row = (*grid)[r];
    if (!row.is_array() || row.size() != cells) log.add(at(fw, r), "not a row of " + std::to_string(cells) + " cells");
    // A row of the wrong length has been noted but is still read as far as it fits: 4 saved cells
    // fill cells 0 to 3 and the other two stay zero. Only a row that is no list is passed over.
    if (!row.is_array()) continue;
    for (size_t c = 0; c < std::min(cells, row.size()); ++c)
      read_fields(record_table<c_battle_buff>(), row[c], out[r][c], log, at(at(fw, r), c));
  }
  return true;
}

// Reads the record's fields into rec, in the table's order; the fallbacks of
// refused fields come after, so that they may use any field read. False
// when the record is dropped (noted).
template <class R>
bool read_fields(const Record_table<R>& t, const Json& j, R& rec, Load_log& log, const std::string& where) {
  if (!j.is_object()) {
    log.add(where, t.not_object);
    return false;
  }
  std::vector<void (*)(R&)> fallbacks;
  for (const Record_field<R>& f : t.fields) {
    // A field the save's format did not have yet is passed over silently: no note, no drop and no
    // fallback, so the member keeps what the record started with.
    if (!Save_format::reads(f.since, log.format)) continue;
    // The visit hands over a member pointer of its real type, so the compiler can pick the
    // matching read_value. A new alternative in Record_field::Member needs an overload of both
    // read_value and write_value.
    const bool taken = std::visit([&](auto member) { return read_value(f, j, rec.*member, log, where); }, f.member);
    if (taken) continue;
    // By now earlier fields may already be written into rec. A caller that must keep its old
    // record on a drop has to pass a copy, as read_record does.
    if (f.drop_why) {
      log.add(where, f.drop_why);
      return false;
    }
    if (f.otherwise) fallbacks.push_back(f.otherwise);
  }
  for (auto fallback : fallbacks) fallback(rec);
  // The check comes after the fallbacks, so it judges the values the record would really keep.
  if (t.check) {
    if (const char* why = t.check(rec)) {
      log.add(where, why);
      return false;
    }
  }
  return true;
}

// The places and saved forms of a record's fields, those of the records in
// it field by field.
template <class R>
void visit_fields(const Record_table<R>& t, const R& rec, const std::string& where, const Save_codec::Field_visit& fn) {
  for (const Record_field<R>& f : t.fields) {
    std::visit(
        [&](auto member) {
          const auto& v = rec.*member;
          using V = std::decay_t<decltype(v)>;
          // The branches have to be if constexpr, because each compiles only for its own member
          // type: write_value's result is wanted for plain fields, while the other two need
          // records to descend into.
          if constexpr (std::is_same_v<V, std::vector<c_skill>>) {
            // Starts at 1 because entry 0 is the placeholder. Places are built as the reader
            // builds them for its notes, so the level of the second skill under "h" is
            // "h.skill_arr[2].lv".
            for (size_t i = 1; i < v.size(); ++i)
              visit_fields(record_table<c_skill>(), v[i], at(at(where, f.name), i), fn);
          } else if constexpr (std::is_same_v<V, std::vector<std::vector<c_battle_buff>>>) {
            for (size_t r = 0; r < v.size(); ++r)
              for (size_t c = 0; c < v[r].size(); ++c)
                visit_fields(record_table<c_battle_buff>(), v[r][c], at(at(at(where, f.name), r), c), fn);
          } else {
            // A list of masked numbers is handed over whole, as one field, and not entry by entry.
            fn(at(where, f.name), f, write_value(f, v));
          }
        },
        f.member);
  }
}

// The row of a place inside a record: path[from] names a field; inside a
// list of records or the grid the path goes on to an entry's field.
template <class R>
const Field_info* field_in(const Record_table<R>& t, const std::vector<std::string>& path, size_t from) {
  // Also reached when a path ends at a list of records or at one of its entries: the jump goes
  // past the end and the answer is nullptr, since only a field inside an entry has a row to give.
  if (from >= path.size()) return nullptr;
  for (const Record_field<R>& f : t.fields) {
    if (path[from] != f.name) continue;
    // Two steps on: for the path skill_arr, 2, lv, the first step names the list, the next its
    // entry and the third the field. The entry's number is not looked at.
    if (std::holds_alternative<std::vector<c_skill> R::*>(f.member))
      return field_in(record_table<c_skill>(), path, from + 2);
    // The grid takes three steps, one more than a list, because a row and a cell stand between its
    // name and the field.
    if (std::holds_alternative<std::vector<std::vector<c_battle_buff>> R::*>(f.member))
      return field_in(record_table<c_battle_buff>(), path, from + 3);
    // Anything left in the path is ignored, so hp_arr followed by 2 gives the row of hp_arr, whose
    // range holds for each entry.
    return &f;
  }
  return nullptr;
}

}  // namespace

template <class R>
Json Save_codec::to_json(const R& rec) {
  Json j = Json::object();
  // Each row is written whatever its since says; that version matters only when reading.
  for (const Record_field<R>& f : record_table<R>().fields)
    std::visit([&](auto member) { j[f.name] = write_value(f, rec.*member); }, f.member);
  return j;
}

template <class R>
bool Save_codec::read_record(const Json& j, R& out, Load_log& log, const std::string& where) {
  const Record_table<R>& t = record_table<R>();
  // Reading goes into a separate record, so a drop halfway leaves out untouched. A table with a
  // blank ignores what out held before; one without starts from it.
  R rec = t.blank ? t.blank() : out;
  if (!read_fields(t, j, rec, log, where)) return false;
  out = std::move(rec);
  return true;
}

template <class R>
void Save_codec::each_field(const R& rec, const std::string& where, const Field_visit& fn) {
  visit_fields(record_table<R>(), rec, where, fn);
}

template <class R>
const Field_info* Save_codec::field_at(const std::vector<std::string>& path, size_t from) {
  return field_in(record_table<R>(), path, from);
}

// The templates are defined in this source file, so each record type must be instantiated here for
// other sources to link against them. A new saved record needs its record_table specialisation and
// a line in this list.
#define TM_SAVED_RECORD(R)                                                                   \
  template Json Save_codec::to_json<R>(const R&);                                            \
  template bool Save_codec::read_record<R>(const Json&, R&, Load_log&, const std::string&);  \
  template void Save_codec::each_field<R>(const R&, const std::string&, const Field_visit&); \
  template const Field_info* Save_codec::field_at<R>(const std::vector<std::string>&, size_t);
TM_SAVED_RECORD(c_hero)
TM_SAVED_RECORD(c_skill)
TM_SAVED_RECORD(c_battle_buff)
TM_SAVED_RECORD(c_stage_stat)
TM_SAVED_RECORD(c_item)
TM_SAVED_RECORD(c_item_skill)
TM_SAVED_RECORD(c_weapon)
TM_SAVED_RECORD(c_armor)
#undef TM_SAVED_RECORD

// ---------------------------------------------------------------- list writers

Json Save_codec::masked(const Masked& m) { return MaskedAccess::raw(m); }

// Entry 0 is written as it is held, placeholder or not, so the indices agree with those in memory.
Json Save_codec::masked_list(const std::vector<Masked>& v) {
  Json arr = Json::array();
  for (const Masked& m : v) arr.push_back(masked(m));
  return arr;
}

Json Save_codec::masked_list_from_1(const std::vector<Masked>& v) {
  Json arr = Json::array();
  // The null fills index 0, so entry 1 of the list is also entry 1 of the array.
  arr.push_back(nullptr);
  for (size_t i = 1; i < v.size(); ++i) arr.push_back(masked(v[i]));
  return arr;
}

Json Save_codec::bool_list(const std::vector<bool>& v) {
  Json arr = Json::array();
  // Taking each element as a plain bool turns the proxy that vector<bool> hands out into a real
  // boolean before it reaches the JSON.
  for (bool b : v) arr.push_back(b);
  return arr;
}

// The stage grid has no entry 0 in either dimension: null stands there.
Json Save_codec::stage_stat_list(const std::vector<std::vector<c_stage_stat>>& v) {
  Json arr = Json::array();
  arr.push_back(nullptr);
  // Indices agree in file and memory in both dimensions. An empty grid is written as a list
  // holding just the null.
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
  // The number is compared as a double before any cast, because casting a double that does not fit
  // an int is undefined.
  const double d = j.get<double>();
  if (!std::isfinite(d)) {
    log.add(where, "not a finite number; refused");
    return false;
  }
  // The fraction goes before the range is tested: with a range of 0..3, both 3.9 and -0.5 are
  // accepted, as 3 and 0.
  const double t = std::trunc(d);
  if (t < lo || t > hi) {
    if (!clamp) {
      log.add(where, "out of range; refused");
      return false;
    }
    log.add(where, "out of range; clamped");
    out = t < lo ? lo : hi;
    // A clamped value counts as read, so it causes neither a drop nor a fallback.
    return true;
  }
  out = static_cast<int>(t);
  return true;
}

bool Save_codec::read_real(const Json& j, double& out, double lo, double hi, Load_log& log, const std::string& where) {
  if (!j.is_number() || !std::isfinite(j.get<double>())) {
    log.add(where, "not a finite number; refused");
    return false;
  }
  const double d = j.get<double>();
  if (d < lo || d > hi) {
    log.add(where, "out of range; clamped");
    // std::clamp needs lo to be no greater than hi; the caller has to see to that.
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
  // The range concerns the number behind the mask, not its raw form, so it is unmasked before any
  // comparison.
  double v = F().get_value(m);
  // A finite raw form does not settle this, so the unmasked value is tested as well. NaN would
  // slip through the range test below, since both of its comparisons are false.
  if (!std::isfinite(v)) {
    log.add(where, "not a finite number; refused");
    return false;
  }
  bool changed = false;
  // Cutting the fraction is not noted as a problem: 2.9 becomes 2 without a word. It comes before
  // the range test, so -0.4 passes a lower bound of 0.
  if (whole && v != std::trunc(v)) {
    v = std::trunc(v);
    changed = true;
  }
  if (v < lo || v > hi) {
    v = std::clamp(v, lo, hi);
    log.add(where, "out of range; clamped");
    changed = true;
  }
  // A value that needed no change keeps exactly the raw form that was read; only a changed one is
  // masked anew.
  out = changed ? F().set_value(v) : m;
  return true;
}

// ---------------------------------------------------------------- records

c_hero Save_codec::blank_hero() {
  // The lengths given to the lists here decide how many saved entries read_masked_list takes, so
  // shortening one cuts off what is read from existing saves. Each masked member is set through
  // set_value so that a field left unread still unmasks to a proper number.
  c_hero h;
  h.idd = 1;
  // The loader treats a team slot as filled only when its serial is above 0.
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
  // Holds just the placeholder at index 0; read_value appends the skills behind it.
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
  // Entry 0 is masked here because this row is List_zero::masked: it is read like the others and
  // must hold a masked zero if its value is refused.
  h.race_killer_arr = masked_zeros(race_len(), true);
  h.undead = F().set_value(0);
  h.monster_info_yn = false;
  h.ap_plus = h.multi_atk = h.twice_active = h.counter_atk = F().set_value(0);
  h.devourer = false;
  // Eleven places give the usable entries 1 to 10; the null saved at index 0 is never read.
  h.sigil_arr = masked_zeros(kSigil, false);
  h.time_power = F().set_value(0);
  h.new_yn = false;
  return h;
}

// The type of out picks the table. On false, out is as it was before the call; the same holds for
// the named readers below.
bool Save_codec::read_hero(const Json& j, c_hero& out, Load_log& log, const std::string& where) {
  return read_record(j, out, log, where);
}
bool Save_codec::read_item(const Json& j, c_item& out, Load_log& log, const std::string& where) {
  return read_record(j, out, log, where);
}
bool Save_codec::read_item_skill(const Json& j, c_item_skill& out, Load_log& log, const std::string& where) {
  return read_record(j, out, log, where);
}
bool Save_codec::read_weapon(const Json& j, c_weapon& out, Load_log& log, const std::string& where) {
  return read_record(j, out, log, where);
}
bool Save_codec::read_armor(const Json& j, c_armor& out, Load_log& log, const std::string& where) {
  return read_record(j, out, log, where);
}
// Fields the save lacks keep what out holds: an object with only pass_yn leaves app_yn and
// get_item_type as they were, each noted as missing.
bool Save_codec::read_stage_stat(const Json& j, c_stage_stat& out, Load_log& log, const std::string& where) {
  return read_record(j, out, log, where);
}
