// The three catalogues: totals and check columns recomputed, spot rows, names from the language.
#include <map>
#include <set>

#include "hero_fixture.hpp"

namespace {

using Catalogue = HeroTest;

// Checks the built skill, hero and special-attack tables against expected totals, index formulas
// and hand-picked rows, then rebuilds them under other names. The tables are static and shared, so
// the fixture's set-up refills the name tables and rebuilds the catalogues before a test body
// runs; the last two tests rely on this, because they overwrite that state. The tally helper
// starts at index 1, since entry 0 is a placeholder, and returns value-to-count pairs, so a column
// value that does not occur has no key and an unexpected one makes the map comparison fail.
std::map<int, int> count_by(int (*col)(const c_base_skill&), bool drawable_only = false) {
  std::map<int, int> m;
  for (std::size_t i = 1; i < Skill::base_skill_arr.size(); ++i) {
    const c_base_skill& r = Skill::base_skill_arr[i];
    if (drawable_only && r.draw_yn != 1) continue;
    ++m[col(r)];
  }
  return m;
}

TEST_F(Catalogue, SkillTotalsByColumn) {
  // 233 rows plus the placeholder at index 0. The counts in a full tally below must therefore add
  // up to 233, for example 49 + 37 + 57 + 31 + 59.
  ASSERT_EQ(Skill::base_skill_arr.size(), 234u);
  EXPECT_EQ(Skill::skill_sort_num, 33);
  using M = std::map<int, int>;
  // The outer parentheses around M{...} are required: the preprocessor does not treat braces as
  // grouping, so the commas inside would split the macro's arguments.
  EXPECT_EQ(count_by([](const c_base_skill& r) { return r.star; }), (M{{1, 49}, {2, 37}, {3, 57}, {4, 31}, {5, 59}}));
  // Leaving out rows that cannot be drawn lowers just the five-star count, from 59 to 58. The
  // single excluded row is 224, checked among the spot rows.
  EXPECT_EQ(count_by([](const c_base_skill& r) { return r.star; }, true),
            (M{{1, 49}, {2, 37}, {3, 57}, {4, 31}, {5, 58}}));
  EXPECT_EQ(count_by([](const c_base_skill& r) { return r.sort_own; }), (M{{0, 208}, {1, 25}}));
  EXPECT_EQ(count_by([](const c_base_skill& r) { return r.app_plus_yn; }), (M{{0, 38}, {1, 193}, {2, 2}}));
  EXPECT_EQ(count_by([](const c_base_skill& r) { return r.app_count; }), (M{{0, 13}, {1, 54}, {2, 166}}));
  EXPECT_EQ(count_by([](const c_base_skill& r) { return r.effect_yn; }), (M{{0, 124}, {1, 109}}));
  EXPECT_EQ(count_by([](const c_base_skill& r) { return r.draw_yn; }), (M{{0, 1}, {1, 232}}));
}

TEST_F(Catalogue, SkillRowsFollowTheirKinds) {
  int last_kind = 0;
  std::set<int> zero_num_kinds = {1, 2, 25, 26, 30, 31};
  for (int i = 1; i <= 233; ++i) {
    const c_base_skill& r = Skill::base_skill_arr[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(r.idd, i);
    EXPECT_EQ(r.namee, "skill " + std::to_string(i));
    // Together with the upper bound below, this lets the kind stay or rise by one per row.
    // Starting from 0 and ending at 33, the run can neither skip a kind nor return to an earlier
    // one.
    EXPECT_GE(r.sortt_1, last_kind);  // one run per kind, ascending
    EXPECT_LE(r.sortt_1, last_kind + 1);
    last_kind = r.sortt_1;
    EXPECT_GE(r.star, 1);
    EXPECT_LE(r.star, 5);
    EXPECT_GE(r.num, 0);
    EXPECT_LE(r.num, 30);
    if (zero_num_kinds.count(r.sortt_1)) { EXPECT_EQ(r.num, 0); }
    if (r.app_count == 0) { EXPECT_EQ(r.num, 0); }
    // The formation and target columns carry data just for kind 8; other kinds must leave both at
    // 0.
    if (r.sortt_1 != 8) {
      EXPECT_EQ(r.formation, 0);
      EXPECT_EQ(r.target_for, 0);
    } else {
      EXPECT_GE(r.formation, 1);
      EXPECT_LE(r.formation, 3);
      EXPECT_LE(r.target_for, 5);
      EXPECT_EQ(r.effect_yn, r.sortt_3 >= 7 ? 1 : 0);
      EXPECT_EQ(r.app_count, (r.sortt_3 == 4 || r.sortt_3 == 5 || r.sortt_3 == 7) ? 1 : 2);
    }
    if (r.sortt_2 > 1) { EXPECT_EQ(r.sort_own, 0); }  // only levelled kinds have tiers
  }
  EXPECT_EQ(last_kind, 33);
}

TEST_F(Catalogue, SkillRowsGivenByRule) {
  for (int sub = 1; sub <= 2; ++sub)
    for (int f = 1; f <= 3; ++f) {
      // Covers rows 72 to 77, three formations per sub-kind. Sub 2 with formation 3 gives 72 + 3 +
      // 2 = 77.
      const c_base_skill& r = Skill::base_skill_arr[72 + 3 * (sub - 1) + (f - 1)];
      EXPECT_EQ(r.sortt_3, sub);
      EXPECT_EQ(r.formation, f);
      EXPECT_EQ(r.target_for, 4);
      EXPECT_EQ(r.star, 2);
      EXPECT_EQ(r.num, 0.5);
      for (int g = 0; g < 3; ++g) {
        // Covers rows 80 to 97: nine per sub-kind, in three star grades of three formations. Sub
        // 2, grade index 1, formation 3 gives 80 + 9 + 3 + 2 = 94, which must have star 3 and
        // amount 1.
        const c_base_skill& q = Skill::base_skill_arr[80 + 9 * (sub - 1) + 3 * g + (f - 1)];
        EXPECT_EQ(q.sortt_3, sub);
        EXPECT_EQ(q.formation, f);
        EXPECT_EQ(q.target_for, 0);
        const int stars[] = {1, 3, 5};
        const double nums[] = {0.5, 1, 2};
        EXPECT_EQ(q.star, stars[g]);
        EXPECT_EQ(q.num, nums[g]);
      }
    }
  for (int k = 9; k <= 10; ++k)
    for (int t = 1; t <= 3; ++t)
      for (int a = 1; a <= 7; ++a) {
        // Each kind fills 21 consecutive rows, 107 to 127 and 128 to 148, with the tier changing
        // every seven. Kind 10, tier 2, sub-kind 3 gives 128 + 7 + 2 = 137 and amount 6.
        const c_base_skill& r = Skill::base_skill_arr[(k == 9 ? 107 : 128) + 7 * (t - 1) + (a - 1)];
        EXPECT_EQ(r.sortt_1, k);
        EXPECT_EQ(r.sortt_2, t);
        EXPECT_EQ(r.sortt_3, a);
        const double nums[] = {3, 6, 10};
        EXPECT_EQ(r.num, nums[t - 1]);
      }
  for (int s = 1; s <= 4; ++s)
    for (int j = 0; j < 4; ++j) {
      // Rows 28 to 43, four stars per sub-kind. Sub-kind 1 has its own larger scale: row 31 holds
      // 30, while row 35, also five-star, holds 5.
      const c_base_skill& r = Skill::base_skill_arr[28 + 4 * (s - 1) + j];
      EXPECT_EQ(r.sortt_3, s);
      const int stars[] = {1, 2, 3, 5};
      const double hp[] = {5, 10, 20, 30}, other[] = {1, 2, 3, 5};
      EXPECT_EQ(r.star, stars[j]);
      EXPECT_EQ(r.num, s == 1 ? hp[j] : other[j]);
    }
}

TEST_F(Catalogue, SkillSpotRows) {
  const auto& b = Skill::base_skill_arr;
  // Works on copies so that id and name can be blanked; the equality then shows that rows 46 and
  // 48 agree in everything else the comparison covers.
  c_base_skill r46 = b[46], r48 = b[48];
  r46.idd = r48.idd = 0;
  r46.namee = r48.namee = "";
  EXPECT_EQ(r46, r48);
  EXPECT_EQ(b[46].num, 1.5);
  EXPECT_EQ(b[208].sortt_2, 1);
  EXPECT_EQ(b[209].sortt_2, 3);
  EXPECT_EQ(b[210].sortt_2, 4);
  EXPECT_EQ(b[208].num, 0.05);
  // The comparison is exact, so the table must hold the same double as the literal. Computing it
  // as 3 * 0.05 would give a slightly larger value and fail.
  EXPECT_EQ(b[210].num, 0.15);
  EXPECT_EQ(b[211].sortt_3, 2);
  EXPECT_EQ(b[224].draw_yn, 0);
  EXPECT_EQ(b[224].sortt_1, 31);
  EXPECT_EQ(b[213].sortt_1, 26);
  EXPECT_EQ(b[213].num, 0);
  EXPECT_EQ(b[22].num, 10);
  EXPECT_EQ(b[22].sort_own, 1);
  EXPECT_EQ(b[230].num, 20);
  EXPECT_EQ(b[230].sortt_3, 10);
  EXPECT_EQ(b[226].app_plus_yn, 2);
  const int races[] = {2, 4, 5, 6, 7, 8, 9, 10};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(b[197 + i].sortt_3, races[i]);
  const int sigils[] = {1, 2, 3, 5, 7, 10};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(b[225 + i].sortt_3, sigils[i]);
  EXPECT_EQ(b[100].sortt_3, 6);
  EXPECT_EQ(b[100].num, 10);
}

TEST_F(Catalogue, MissingSkillRowsAreNull) {
  // Covers both ends: the placeholder index 0 counts as missing although the array has that entry,
  // and 234 is the first id past the last row.
  for (int id : {0, -1, 234, 100000}) EXPECT_EQ(Skill::row(id), nullptr) << id;
  EXPECT_EQ(Skill::row(233)->idd, 233);
}

TEST_F(Catalogue, HeroRows) {
  ASSERT_EQ(Hero::base_hero_arr.size(), 50u);
  std::map<int, int> stars;
  for (int k = 1; k <= 49; ++k) {
    const c_base_hero& h = Hero::base_hero_arr[k];
    SCOPED_TRACE(k);
    EXPECT_EQ(h.idd, k);
    EXPECT_EQ(h.namee, "hero " + std::to_string(k));
    EXPECT_EQ(h.sortt, k <= 7 ? 1 : 2);
    // Heroes 8 to 27 give 20 one-star rows and 28 to 42 give 15 two-star rows. The first seven and
    // the last seven make the 14 three-star rows tallied at the end.
    EXPECT_EQ(h.star, k <= 7 ? 3 : k <= 27 ? 1 : k <= 42 ? 2 : 3);
    ++stars[h.star];
    // Fatal assertions here and on the size below stop the test before a short list is indexed out
    // of range.
    ASSERT_FALSE(h.skill_arr.empty());
    EXPECT_EQ(h.skill_arr[0], 0);
    ASSERT_EQ(h.skill_arr.size(), k <= 7 ? 4u : 3u);
    int weapons = 0, armors = 0;
    for (std::size_t i = 1; i < h.skill_arr.size(); ++i) {
      const int s = h.skill_arr[i];
      // Adds the Boolean result as 0 or 1, so the list may hold its weapon and armor skills in
      // either order.
      weapons += s >= 1 && s <= 6;
      armors += s >= 7 && s <= 9;
    }
    EXPECT_EQ(weapons, 1);
    EXPECT_EQ(armors, 1);
    if (k <= 7) { EXPECT_EQ(h.skill_arr[3], 224); }
    EXPECT_GE(h.att, 1);
    EXPECT_LE(h.att, 7);
    EXPECT_GE(h.sp_atk, 1);
    EXPECT_LE(h.sp_atk, 16);
  }
  EXPECT_EQ(stars, (std::map<int, int>{{1, 20}, {2, 15}, {3, 14}}));
}

// The check columns of the special attacks: strength and cool-down for
// stars 1/2/3, and the heroes that own each row.
TEST_F(Catalogue, SpecialAttacksDerivedValues) {
  struct Check {
    int id;
    int p[3];
    int c[3];
    std::set<int> heroes;
  };
  // The owner sets split the 49 heroes without overlap, since a hero has one sp_atk value. Moving
  // a hero to another attack means editing two rows here.
  const Check checks[] = {
      {1, {125, 150, 175}, {43, 41, 39}, {1, 13, 36, 44}},
      {2, {115, 140, 165}, {38, 36, 34}, {8, 18, 24, 38}},
      {3, {155, 180, 205}, {58, 56, 54}, {5, 14, 20, 26, 28, 42, 48}},
      {4, {130, 155, 180}, {45, 43, 41}, {22, 30, 39, 43}},
      {5, {145, 170, 195}, {53, 51, 49}, {6, 11}},
      {6, {100, 125, 150}, {30, 28, 26}, {12, 27, 33, 46}},
      {7, {145, 170, 195}, {53, 51, 49}, {2}},
      {8, {155, 180, 205}, {58, 56, 54}, {3, 9, 37}},
      {9, {175, 200, 225}, {68, 66, 64}, {15, 32}},
      {10, {140, 165, 190}, {53, 51, 49}, {23, 34, 47}},
      {11, {115, 140, 165}, {38, 36, 34}, {17, 35}},
      {12, {12, 14, 16}, {58, 56, 54}, {10, 21, 25, 29, 49}},
      {13, {7, 9, 11}, {53, 51, 49}, {4, 16, 40, 45}},
      {14, {7, 9, 11}, {53, 51, 49}, {7}},
      {15, {0, 0, 0}, {48, 46, 44}, {19, 31}},
      {16, {125, 150, 175}, {43, 41, 39}, {41}},
  };
  ASSERT_EQ(Hero_skill::base_hero_skill_arr.size(), 17u);
  for (const Check& c : checks) {
    const c_base_hero_skill* r = Hero_skill::row(c.id);
    ASSERT_NE(r, nullptr);
    SCOPED_TRACE(c.id);
    EXPECT_EQ(r->namee, "attack " + std::to_string(c.id));
    EXPECT_EQ(r->typee, c.id >= 12 && c.id <= 15 ? 2 : 1);
    for (int s = 1; s <= 3; ++s) {
      EXPECT_EQ(Hero_skill::strength(*r, s), c.p[s - 1]);
      EXPECT_EQ(Hero_skill::cool_down(*r, s), c.c[s - 1]);
    }
    std::set<int> owners;
    for (int k = 1; k <= 49; ++k)
      if (Hero::base_hero_arr[k].sp_atk == c.id) owners.insert(k);
    EXPECT_EQ(owners, c.heroes);
    if (r->typee == 1) { EXPECT_EQ(r->sp, 0); }
  }
  const c_base_hero_skill& haste14 = Hero_skill::base_hero_skill_arr[14];
  const c_base_hero_skill& haste15 = Hero_skill::base_hero_skill_arr[15];
  for (int s = 1; s <= 3; ++s) {
    // Gives 7, 9 and 11 for stars 1 to 3, the same numbers as row 14's strength. Row 15 gives 12,
    // 14 and 16 although its strength is 0.
    EXPECT_EQ(Hero_skill::haste(haste14, s), 5 + 2 * s);
    EXPECT_EQ(Hero_skill::haste(haste15, s), 10 + 2 * s);
  }
  EXPECT_EQ(haste14.sp_duration, 10);
  EXPECT_EQ(haste15.sp_duration, 12);
  EXPECT_EQ(Hero_skill::base_hero_skill_arr[13].sp, 1);
  EXPECT_EQ(Hero_skill::base_hero_skill_arr[13].sp_num, 0);
  EXPECT_EQ(Hero_skill::row(0), nullptr);
  EXPECT_EQ(Hero_skill::row(17), nullptr);
}

// A language change rebuilds the catalogues: names follow, nothing else moves,
// and owned heroes and collection flags stay.
TEST_F(Catalogue, LanguageChangeRenamesOnly) {
  // These are copies by value, not references, so they keep the old contents while the rebuild
  // replaces the static tables.
  const auto skills = Skill::base_skill_arr;
  const auto heroes = Hero::base_hero_arr;
  const auto attacks = Hero_skill::base_hero_skill_arr;
  const auto owned = Hero::hero_arr;
  const auto collected = Skill::skill_collection_arr;
  // The new names must be in place before the builders run, because a rebuild is what carries them
  // into the rows.
  Lang::skill_name_arr = names("S", 233);
  Lang::hero_name_arr = names("H", 49);
  Lang::hero_skill_name_arr = names("A", 16);
  Skill().set_base_skill();
  Hero().set_base_hero();
  Hero_skill().set_base_skill();
  for (int i = 1; i <= 233; ++i) {
    c_base_skill r = Skill::base_skill_arr[i];
    EXPECT_EQ(r.namee, "S" + std::to_string(i));
    // Restoring the old name makes the whole-row equality below test all the other compared fields
    // at once.
    r.namee = skills[i].namee;
    EXPECT_EQ(r, skills[i]);
  }
  for (int k = 1; k <= 49; ++k) {
    c_base_hero r = Hero::base_hero_arr[k];
    EXPECT_EQ(r.namee, "H" + std::to_string(k));
    r.namee = heroes[k].namee;
    EXPECT_EQ(r, heroes[k]);
  }
  for (int i = 1; i <= 16; ++i) {
    c_base_hero_skill r = Hero_skill::base_hero_skill_arr[i];
    EXPECT_EQ(r.namee, "A" + std::to_string(i));
    r.namee = attacks[i].namee;
    EXPECT_EQ(r, attacks[i]);
  }
  EXPECT_EQ(Hero::hero_arr, owned);
  EXPECT_EQ(Skill::skill_collection_arr, collected);
}

// A language whose tables are short or missing still builds every row.
TEST_F(Catalogue, ShortNameTablesGiveEmptyNames) {
  // Three names put the boundary between rows 3 and 4. The hero table is emptied completely,
  // without even its entry 0, so no hero index is valid in it.
  Lang::skill_name_arr = names("S", 3);
  Lang::hero_name_arr.clear();
  Skill().set_base_skill();
  Hero().set_base_hero();
  EXPECT_EQ(Skill::base_skill_arr.size(), 234u);
  EXPECT_EQ(Skill::base_skill_arr[3].namee, "S3");
  EXPECT_EQ(Skill::base_skill_arr[4].namee, "");
  EXPECT_EQ(Hero::base_hero_arr[49].namee, "");
  // A missing name must not cost the row its other data.
  EXPECT_EQ(Hero::base_hero_arr[49].star, 3);
}

}  // namespace
