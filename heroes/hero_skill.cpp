// The sixteen special attacks as constants, built with the language's names.
#include "heroes/hero_skill.hpp"

#include "localisation/lang.hpp"

namespace {
// Joins a constant number table with the loaded language's names into one shared catalogue, which
// lookups then index by id. The value formulas keep no state: they take a row found there and a
// hero's star. The language texts must be loaded before the build, or the names come out empty.
struct Row {
  int idd, typee;
  double num, num_add;
  int sp, sp_num, sp_num_add, sp_duration, cd;
  double cd_minu;
};
// idd, typee, num, num_add, sp, sp_num, sp_num_add, sp_duration, cd, cd_minu
constexpr Row kRows[] = {
    {1, 1, 100, 25, 0, 0, 0, 0, 45, 2},  {2, 1, 90, 25, 0, 0, 0, 0, 40, 2},  {3, 1, 130, 25, 0, 0, 0, 0, 60, 2},
    {4, 1, 105, 25, 0, 0, 0, 0, 47, 2},  {5, 1, 120, 25, 0, 0, 0, 0, 55, 2}, {6, 1, 75, 25, 0, 0, 0, 0, 32, 2},
    {7, 1, 120, 25, 0, 0, 0, 0, 55, 2},  {8, 1, 130, 25, 0, 0, 0, 0, 60, 2}, {9, 1, 150, 25, 0, 0, 0, 0, 70, 2},
    {10, 1, 115, 25, 0, 0, 0, 0, 55, 2}, {11, 1, 90, 25, 0, 0, 0, 0, 40, 2}, {12, 2, 10, 2, 0, 0, 0, 0, 60, 2},
    {13, 2, 5, 2, 1, 0, 0, 0, 55, 2},    {14, 2, 5, 2, 2, 5, 2, 10, 55, 2},  {15, 2, 0, 0, 2, 10, 2, 12, 50, 2},
    {16, 1, 100, 25, 0, 0, 0, 0, 45, 2},
};

}  // namespace

void Hero_skill::init_vars() { set_base_skill(); }

void Hero_skill::set_base_skill() {
  std::vector<c_base_hero_skill> arr(1);  // entry 0 stays an empty row
  for (const Row& r : kRows) {
    c_base_hero_skill s;
    s.idd = r.idd;
    s.namee = Lang::entry(Lang::hero_skill_name_arr, r.idd);
    s.typee = r.typee;
    s.num = r.num;
    s.num_add = r.num_add;
    s.sp = r.sp;
    s.sp_num = r.sp_num;
    s.sp_num_add = r.sp_num_add;
    s.sp_duration = r.sp_duration;
    s.cd = r.cd;
    s.cd_minu = r.cd_minu;
    // The position in the list becomes the lookup key, so kRows must stay in id order without
    // gaps.
    arr.push_back(std::move(s));
  }
  // Replacing the whole list ends the old rows, so a pointer from row() must not be kept across a
  // rebuild.
  base_hero_skill_arr = std::move(arr);
}

const c_base_hero_skill* Hero_skill::row(int idd) {
  if (idd < 1 || static_cast<std::size_t>(idd) >= base_hero_skill_arr.size()) return nullptr;
  const c_base_hero_skill& r = base_hero_skill_arr[static_cast<std::size_t>(idd)];
  // A row standing at the wrong position yields nullptr rather than another attack's values.
  return r.idd == idd ? &r : nullptr;
}

// Row 1 at star 3 gives 100 + 3 x 25 = 175.
double Hero_skill::strength(const c_base_hero_skill& r, int star) { return r.num + star * r.num_add; }
// Row 1 at star 3 gives 45 - 3 x 2 = 39.
double Hero_skill::cool_down(const c_base_hero_skill& r, int star) { return r.cd - star * r.cd_minu; }
// Row 14 at star 2 gives 5 + 2 x 2 = 9; rows with both haste columns zero give 0.
double Hero_skill::haste(const c_base_hero_skill& r, int star) {
  return r.sp_num + static_cast<double>(star) * r.sp_num_add;
}
