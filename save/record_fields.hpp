// One field table per saved record: each field's saved name, the member that
// holds it, the range a read accepts, whether it is stored masked and the
// format version it came in. Save_codec writes and reads every record by
// walking its table; the tests' snapshot and the fuzz targets walk the same
// tables. The names are saved keys: renaming one changes the save.
#pragma once

#include <variant>
#include <vector>

#include "records/c_armor.hpp"
#include "records/c_battle_buff.hpp"
#include "records/c_hero.hpp"
#include "records/c_item.hpp"
#include "records/c_item_skill.hpp"
#include "records/c_skill.hpp"
#include "records/c_stage_stat.hpp"
#include "records/c_weapon.hpp"
#include "save/save_format.hpp"

// What stands at index 0 of a list of masked numbers.
enum class List_zero {
  placeholder,  // a plain placeholder, written as it is held and never read
  masked,       // a real entry, masked and read like the others
  none,         // nothing: null is written there and nothing is read
};

// A field's description apart from its member: what the writer, the reader,
// the snapshot and the fuzz targets need to know of it.
struct Field_info {
  // The key in the record's object.
  const char* name = "";
  // The range a read accepts, for numbers and lists of numbers (each entry);
  // hi_now, when given, is asked at read time instead of hi (a catalogue's
  // last row). Outside it a number is clamped when clamp, else refused; a
  // masked number is always clamped and masked again.
  double lo = 0, hi = 0;
  double (*hi_now)() = nullptr;
  bool clamp = false;
  // Stored in masked form (a masked number, or a list of them).
  bool masked = false;
  // A masked count: a fraction is dropped toward zero.
  bool whole = false;
  // Lists of masked numbers: what stands at index 0.
  List_zero zero = List_zero::placeholder;
  // An id must name a row of its catalogue, or it is refused.
  bool (*known)(int id) = nullptr;
  // A missing or refused value drops the whole record, noted with this
  // reason; without one the record keeps its blank value.
  const char* drop_why = nullptr;
  // The save format version the field came in: saves before it are not
  // looked at for it.
  long long since = Save_format::original;

  double high() const { return hi_now ? hi_now() : hi; }
};

template <class R>
struct Record_field : Field_info {
  // The member that holds the field. Lists of records (skill_arr) and the
  // formation grid (for_effect_arr) hold records with tables of their own.
  using Member = std::variant<int R::*, bool R::*, Masked R::*, std::vector<Masked> R::*, std::vector<c_skill> R::*,
                              std::vector<std::vector<c_battle_buff>> R::*>;
  Member member;
  // When a value is missing or refused (and the record is kept): sets the
  // member from fields read before it; without it the blank value stays.
  void (*otherwise)(R&) = nullptr;
};

// The table of one record: its fields in the saved order, and what stands
// around them.
template <class R>
struct Record_table {
  // The note when the value is not an object at all.
  const char* not_object;
  // What a read starts from when the record is read anew (an entry of a
  // list); nullptr for a record read into what it holds (a stage's progress).
  R (*blank)() = nullptr;
  std::vector<Record_field<R>> fields;
  // A check across the fields once all are read: the reason to drop the
  // record (noted), or nullptr to keep it.
  const char* (*check)(const R&) = nullptr;
};

// The record tables, one for each saved record type (in save_codec.cpp).
template <class R>
const Record_table<R>& record_table();
template <>
const Record_table<c_hero>& record_table<c_hero>();
template <>
const Record_table<c_skill>& record_table<c_skill>();
template <>
const Record_table<c_battle_buff>& record_table<c_battle_buff>();
template <>
const Record_table<c_stage_stat>& record_table<c_stage_stat>();
template <>
const Record_table<c_item>& record_table<c_item>();
template <>
const Record_table<c_item_skill>& record_table<c_item_skill>();
template <>
const Record_table<c_weapon>& record_table<c_weapon>();
template <>
const Record_table<c_armor>& record_table<c_armor>();
