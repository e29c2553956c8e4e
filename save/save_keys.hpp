// The saved keys: one table, in the order Save_game writes them, that names
// each key's owner and holds its writer and its reader with the range it
// accepts. Save_game, Load_game and the tests' snapshot all walk this table.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/store.hpp"
#include "save/save_codec.hpp"
#include "save/save_format.hpp"

struct Saved_key {
  using Json = plat::Json;
  using Log = Save_codec::Load_log;

  const char* name;
  // The field that holds the value, as "Class::field".
  const char* owner;
  // The owner's current value in its saved form (masked numbers masked,
  // lists deep-copied).
  std::function<Json()> write;
  // Sets the owner from a stored value: what is out of range is clamped or
  // refused, as the key allows, and every such case is noted in the log.
  std::function<void(const Json&, Log&)> read;
  // The format version the key came in: read back only from saves of this
  // version code or later.
  long long from_version = Save_format::original;
  // For a key holding records: every field of every record, with its place
  // ("team_arr[1].coin_chance"), its row of the record's field table and its
  // saved form, and the row of the field at a place of the key's value
  // (path[0] is the key's name); nullptr when nothing of a record stands there.
  std::function<void(const Save_codec::Field_visit&)> each_field = nullptr;
  const Field_info* (*field_at)(const std::vector<std::string>& path) = nullptr;
};

// Every saved key, in the file's order.
const std::vector<Saved_key>& saved_keys();

// The version code of the loaded save (major × 10000 + minor × 100 + patch).
long long loaded_version_code();
