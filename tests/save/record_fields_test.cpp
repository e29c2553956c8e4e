// The records' field tables as a whole: every field once, known to the fuzz
// dictionary, and read as its row says at the edges of its range.
#include <fstream>
#include <set>
#include <string>

#include "save/record_fields.hpp"
#include "save/save_codec.hpp"
#include "save_fixture.hpp"

namespace {

// A valid record of each type, and the field tables by name.
template <class R>
R valid_record();
template <>
c_hero valid_record() {
  return Hero::hero_arr[2];
}
template <>
c_skill valid_record() {
  return c_skill{211, masked(3), masked(1)};
}
template <>
c_battle_buff valid_record() {
  return c_battle_buff{masked(1), masked(2), masked(3), masked(4), masked(5), masked(6)};
}
template <>
c_stage_stat valid_record() {
  return c_stage_stat{true, false, 1};
}
template <>
c_item valid_record() {
  return c_item{5, masked(42), true};
}
template <>
c_item_skill valid_record() {
  return c_item_skill{233, masked(7), false};
}
template <>
c_weapon valid_record() {
  return c_weapon{24, 17, 104, 99, true, true, false};
}
template <>
c_armor valid_record() {
  return c_armor{9, 3, 8, 5, false, true, true};
}

template <class R>
class FieldTable : public SaveTest {};
using Records = ::testing::Types<c_hero, c_skill, c_battle_buff, c_stage_stat, c_item, c_item_skill, c_weapon, c_armor>;
TYPED_TEST_SUITE(FieldTable, Records);

}  // namespace

// A name twice would write one key over the other; the fuzzer's dictionary
// should know every name it can meet in a save.
TYPED_TEST(FieldTable, NamesEachFieldOnceAndTheFuzzDictionaryKnowsIt) {
  std::ifstream dict(fs::path(TOLLENMARK_SOURCE_DIR) / "tests" / "fuzz" / "save_keys.dict");
  ASSERT_TRUE(dict) << "no tests/fuzz/save_keys.dict";
  std::set<std::string> words;
  for (std::string line; std::getline(dict, line);) words.insert(line);
  std::set<std::string> seen;
  for (const auto& f : record_table<TypeParam>().fields) {
    EXPECT_TRUE(seen.insert(f.name).second) << f.name << " twice";
    EXPECT_TRUE(words.count(std::string("\"\\\"") + f.name + "\\\"\"")) << f.name << " is not in the fuzz dictionary";
    EXPECT_LE(f.since, Save_format::latest) << f.name;
  }
  const plat::Json j = Save_codec::to_json(valid_record<TypeParam>());
  EXPECT_EQ(j.size(), seen.size()) << "the writer writes every field of the table, and only those";
}

// Each number field at its edges, the rest of the record valid: the top
// itself is taken without a note; a step past either end is clamped (kept)
// or refused, noted at the field's own place, and the record is dropped only
// when the field is one it cannot do without (or the count left is none).
TYPED_TEST(FieldTable, ReadsEachFieldAtTheEdgesOfItsRange) {
  using R = TypeParam;
  const R rec = valid_record<R>();
  const plat::Json good = Save_codec::to_json(rec);
  constexpr double held = 2147483647.0;  // nothing lies past the largest int
  for (const auto& f : record_table<R>().fields) {
    const bool number = std::holds_alternative<int R::*>(f.member) || std::holds_alternative<Masked R::*>(f.member);
    if (!number) continue;
    SCOPED_TRACE(f.name);
    auto read = [&](double v, Save_codec::Load_log& log) {
      plat::Json j = good;
      j[f.name] = f.masked ? Save_codec::masked(masked(v)) : plat::Json(v);
      R back = rec;
      return Save_codec::read_record(j, back, log, "r");
    };
    if (f.high() < held && !f.known) {
      Save_codec::Load_log top;
      EXPECT_TRUE(read(f.high(), top));
      EXPECT_TRUE(top.problem_arr.empty()) << top.problem_arr.front();
    }
    for (double past : {f.high() + 1, f.lo - 1}) {
      if (std::abs(past) > held) continue;
      SCOPED_TRACE(past);
      Save_codec::Load_log log;
      const bool kept = read(past, log);
      ASSERT_FALSE(log.problem_arr.empty()) << "a number past an end is noted";
      EXPECT_EQ(
          log.problem_arr.front(),
          "r." + std::string(f.name) + (f.masked || f.clamp ? ": out of range; clamped" : ": out of range; refused"));
      if (f.drop_why) {
        EXPECT_FALSE(kept);
      } else if (!record_table<R>().check) {
        EXPECT_TRUE(kept);
      }
    }
  }
}
