// Records and values to and from the save store's JSON, with every read checked.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/store.hpp"
#include "records/c_armor.hpp"
#include "records/c_hero.hpp"
#include "records/c_item.hpp"
#include "records/c_item_skill.hpp"
#include "records/c_stage_stat.hpp"
#include "records/c_weapon.hpp"
#include "save/record_fields.hpp"

// Writers give the JSON form of a value: records as objects with their fields
// in the order of their field tables (save/record_fields.hpp), masked
// numbers as their raw (masked) form, 1-based lists with the placeholder 0 at
// index 0. Readers never trust the file: each returns false
// when it refuses a value (the target keeps what it held), and notes every
// refusal or repair in the Load_log, so nothing is dropped silently.
class Save_codec {
public:
  using Json = plat::Json;

  struct Load_log {
    // The first lines are kept; past them a hostile file's thousands of bad
    // entries are only counted.
    static constexpr size_t kept_max = 200;
    std::vector<std::string> problem_arr;
    size_t more_num = 0;
    // The format version of the save being read: record fields that came
    // later are not looked for.
    long long format = Save_format::latest;
    void add(const std::string& where, const std::string& what) {
      if (problem_arr.size() < kept_max)
        problem_arr.push_back(where + ": " + what);
      else
        ++more_num;
    }
  };

  // ---- writers ----
  static Json masked(const Masked& m);
  static Json masked_list(const std::vector<Masked>& v);
  // A masked list whose record has no entry 0: null stands at [0].
  static Json masked_list_from_1(const std::vector<Masked>& v);
  // A record as its field table writes it.
  template <class R>
  static Json to_json(const R& rec);
  // A list of records with the placeholder 0 at index 0.
  template <class T>
  static Json record_list(const std::vector<T>& v) {
    Json arr = Json::array();
    arr.push_back(0);
    for (size_t i = 1; i < v.size(); ++i) arr.push_back(to_json(v[i]));
    return arr;
  }
  static Json bool_list(const std::vector<bool>& v);
  static Json stage_stat_list(const std::vector<std::vector<c_stage_stat>>& v);

  // ---- scalar readers ----
  // A finite number, its fraction dropped toward zero, within lo..hi.
  // Out of range: clamped when clamp is true (noted), refused otherwise.
  static bool read_int(const Json& j, int& out, int lo, int hi, bool clamp, Load_log& log, const std::string& where);
  static bool read_real(const Json& j, double& out, double lo, double hi, Load_log& log, const std::string& where);
  static bool read_bool(const Json& j, bool& out, Load_log& log, const std::string& where);
  // A masked number: the raw form must be a finite number whose plain value
  // is finite; a plain value outside lo..hi is clamped and masked again; with
  // whole, a fraction is dropped toward zero.
  static bool read_masked(const Json& j, Masked& out, double lo, double hi, bool whole, Load_log& log,
                          const std::string& where);

  // ---- record readers: false when the record cannot be used at all ----
  // A record as its field table reads it, from the table's blank (or, for a
  // stage's progress, from what out holds); out is set only when it reads.
  // The named readers are the same, for the tables that take a reader.
  template <class R>
  static bool read_record(const Json& j, R& out, Load_log& log, const std::string& where);
  static bool read_hero(const Json& j, c_hero& out, Load_log& log, const std::string& where);
  static bool read_item(const Json& j, c_item& out, Load_log& log, const std::string& where);
  static bool read_item_skill(const Json& j, c_item_skill& out, Load_log& log, const std::string& where);
  static bool read_weapon(const Json& j, c_weapon& out, Load_log& log, const std::string& where);
  static bool read_armor(const Json& j, c_armor& out, Load_log& log, const std::string& where);
  static bool read_stage_stat(const Json& j, c_stage_stat& out, Load_log& log, const std::string& where);

  // ---- the tables for the tests and the fuzz targets ----
  // Every field of a record with its place ("where.name"), its row and its
  // saved form, in the table's order; the skills and formation cells inside
  // a hero field by field ("where.skill_arr[1].lv").
  using Field_visit = std::function<void(const std::string& place, const Field_info& f, const Json& value)>;
  template <class R>
  static void each_field(const R& rec, const std::string& where, const Field_visit& fn);
  // The row of the field at a place in a record: path[from] is the field's
  // name, or the name of a list of records that the path goes on into
  // (skill_arr, 1, lv). nullptr when no field stands there.
  template <class R>
  static const Field_info* field_at(const std::vector<std::string>& path, size_t from);

  // A hero record with every list in its shape and every number a masked 0,
  // level 1, middle row: what an empty team slot holds when none was saved.
  static c_hero blank_hero();
};
