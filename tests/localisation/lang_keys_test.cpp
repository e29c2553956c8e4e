// The key list: sizes the game relies on and the keys built by the naming rules.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "localisation/lang.hpp"
#include "localisation/lang_keys.hpp"

namespace {

// Finds a table by name with a linear search. An unknown name records a failure without stopping
// the test and yields an empty table; that one is static because the returned reference has to
// outlive the call.
const Text_table_keys& table(const std::string& name) {
  for (const auto& t : text_table_keys())
    if (t.name == name) return t;
  ADD_FAILURE() << "no table " << name;
  static const Text_table_keys none{};
  return none;
}

TEST(LangKeys, FieldsFollowTheNamingRule) {
  const auto& fields = text_field_keys();
  // 82 fields of the screens and 15 notices of the stage list and the save
  // (the notice of an unusable save is made of sentences)
  EXPECT_EQ(fields.size(), 97u);
  // Sets drop repeated values, so comparing their sizes with the list shows any duplicate. The
  // names and the field addresses are checked separately: two entries with different names could
  // still point at one string, and the later fill would overwrite the earlier.
  std::set<std::string> names, keys;
  std::set<const std::string*> targets;
  for (const auto& f : fields) {
    EXPECT_EQ(f.key, text_key_for_field(f.name));
    names.insert(f.name);
    keys.insert(f.key);
    targets.insert(f.field);
  }
  // no field listed twice, no two entries writing into the same field
  EXPECT_EQ(names.size(), fields.size());
  EXPECT_EQ(targets.size(), fields.size());
  // The rule upper-cases the field name and puts "IDS_" in front.
  EXPECT_EQ(text_key_for_field("text_exit_yn"), "IDS_TEXT_EXIT_YN");
  EXPECT_EQ(text_key_for_field("text_dsc_att_resi_darkness"), "IDS_TEXT_DSC_ATT_RESI_DARKNESS");
  // The plain and the resistance description of an attribute differ only by RESI, so both are
  // required by name.
  EXPECT_TRUE(keys.count("IDS_TEXT_DSC_ATT_DARKNESS"));
  EXPECT_TRUE(keys.count("IDS_TEXT_DSC_ATT_RESI_DARKNESS"));
}

TEST(LangKeys, TablesHoldTheirEntriesFromOne) {
  struct Case {
    const char* name;
    // Counts the real entries, without the blank one at index 0.
    std::size_t entries;
    const char* first;
    const char* last;
  };
  const Case cases[] = {
      {"location_name_arr", 10, "IDS_TEXT_LOCATION_NAME_1", "IDS_TEXT_LOCATION_NAME_10"},
      {"text_stage_item_arr", 10, "IDS_TEXT_STAGE_ITEM_1", "IDS_TEXT_STAGE_ITEM_10"},
      {"text_stage_item_dsc_arr", 10, "IDS_TEXT_STAGE_ITEM_DSC_1", "IDS_TEXT_STAGE_ITEM_DSC_10"},
      {"hero_name_arr", 49, "IDS_TEXT_HERO_NAME_1", "IDS_TEXT_HERO_NAME_49"},
      {"weapon_name_arr", 24, "IDS_TEXT_WEAPON_NAME_1", "IDS_TEXT_WEAPON_NAME_24"},
      {"armor_name_arr", 9, "IDS_TEXT_ARMOR_NAME_1", "IDS_TEXT_ARMOR_NAME_9"},
      {"skill_name_arr", 233, "IDS_TEXT_SKILL_NAME_1", "IDS_TEXT_SKILL_NAME_233"},
      {"skill_dsc_arr", 233, "IDS_TEXT_SKILL_DSC_1", "IDS_TEXT_SKILL_DSC_233"},
      {"hero_skill_name_arr", 16, "IDS_TEXT_HERO_SKILL_NAME_1", "IDS_TEXT_HERO_SKILL_NAME_16"},
      {"hero_skill_sp_name_arr", 2, "IDS_TEXT_HERO_SKILL_SP_NAME_1", "IDS_TEXT_HERO_SKILL_SP_NAME_2"},
      {"item_name_arr", 8, "IDS_TEXT_ITEM_NAME_1", "IDS_TEXT_ITEM_NAME_8"},
      {"item_dsc_arr", 8, "IDS_TEXT_ITEM_DSC_1", "IDS_TEXT_ITEM_DSC_8"},
      {"text_shop_item_name_arr", 18, "IDS_TEXT_SHOP_ITEM_NAME_1", "IDS_TEXT_SHOP_ITEM_NAME_18"},
      {"text_shop_item_dsc_arr", 18, "IDS_TEXT_SHOP_ITEM_DSC_1", "IDS_TEXT_SHOP_ITEM_DSC_18"},
      {"text_race_arr", 13, "IDS_TEXT_RACE_HUMAN", "IDS_TEXT_RACE_HUMAN_SUBSPCIES"},
      {"text_stat_accatk_arr", 5, "IDS_TEXT_STAT_BLIND_ACCATK", "IDS_TEXT_STAT_SILENCE_ACCATK"},
      {"text_hint_arr", 13, "IDS_TEXT_HINT_1", "IDS_TEXT_HINT_13"},
  };
  // Together with the lookup by name this ties the list to the code in both directions: a table
  // added there fails the count until it gets a row here.
  EXPECT_EQ(text_table_keys().size(), std::size(cases));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto& t = table(c.name);
    // Index 0 is a blank placeholder so that game numbers, which start at 1, can be used as
    // indices directly: 49 heroes make 50 keys, with hero 49 at index 49. ASSERT, because the
    // lines below read elements 0 and 1 and the last one.
    ASSERT_EQ(t.keys.size(), c.entries + 1);
    EXPECT_EQ(t.keys[0], "");
    EXPECT_EQ(t.keys[1], c.first);
    EXPECT_EQ(t.keys.back(), c.last);
  }
}

TEST(LangKeys, ShopRowsFiveToTenReuseTheItemKeys) {
  const auto& names = table("text_shop_item_name_arr").keys;
  const auto& dscs = table("text_shop_item_dsc_arr").keys;
  // Indexed by shop row; the zeros for rows 0 to 4 are padding and are not read. Row 5 shows item
  // 7, row 6 item 8, and rows 7 to 10 show items 2, 3, 5 and 6.
  const int item_of_row[] = {0, 0, 0, 0, 0, 7, 8, 2, 3, 5, 6};
  for (int row = 1; row <= 18; ++row) {
    SCOPED_TRACE(row);
    // Rows 1 to 4 and 11 to 18 have keys numbered by the row itself. The six rows between borrow
    // both name and description, which makes the 12 shared entries that the total in
    // AllKeysDistinctWithTheSharedOnesOnce subtracts.
    if (row >= 5 && row <= 10) {
      EXPECT_EQ(names[row], "IDS_TEXT_ITEM_NAME_" + std::to_string(item_of_row[row]));
      EXPECT_EQ(dscs[row], "IDS_TEXT_ITEM_DSC_" + std::to_string(item_of_row[row]));
    } else {
      EXPECT_EQ(names[row], "IDS_TEXT_SHOP_ITEM_NAME_" + std::to_string(row));
      EXPECT_EQ(dscs[row], "IDS_TEXT_SHOP_ITEM_DSC_" + std::to_string(row));
    }
  }
}

TEST(LangKeys, RacesAndStatusAttacksInIndexOrder) {
  // These keys end in words, not numbers, so the position is all that links an index to its race.
  // The whole list is compared because the first and last key, checked in
  // TablesHoldTheirEntriesFromOne, would not reveal two swapped in the middle.
  const std::vector<std::string> races = {"",
                                          "IDS_TEXT_RACE_HUMAN",
                                          "IDS_TEXT_RACE_PLANT",
                                          "IDS_TEXT_RACE_NONE",
                                          "IDS_TEXT_RACE_ANIMAL",
                                          "IDS_TEXT_RACE_DRAGON",
                                          "IDS_TEXT_RACE_UNDEAD",
                                          "IDS_TEXT_RACE_GOD",
                                          "IDS_TEXT_RACE_DEMON",
                                          "IDS_TEXT_RACE_ELF",
                                          "IDS_TEXT_RACE_INSECT",
                                          "IDS_TEXT_RACE_INORGANICS",
                                          "IDS_TEXT_RACE_FAIRY",
                                          "IDS_TEXT_RACE_HUMAN_SUBSPCIES"};
  EXPECT_EQ(table("text_race_arr").keys, races);
  const std::vector<std::string> stats = {"",
                                          "IDS_TEXT_STAT_BLIND_ACCATK",
                                          "IDS_TEXT_STAT_POISON_ACCATK",
                                          "IDS_TEXT_STAT_PARALYSIS_ACCATK",
                                          "IDS_TEXT_STAT_WEAKNESS_ACCATK",
                                          "IDS_TEXT_STAT_SILENCE_ACCATK"};
  EXPECT_EQ(table("text_stat_accatk_arr").keys, stats);
}

TEST(LangKeys, TutorialSeriesPages) {
  const auto& series = tutorial_keys();
  // Pages per tutorial series, indexed by series number; index 0 is unused, as in the tables.
  const int pages[] = {0, 5, 7, 2, 3, 2, 2, 2, 4};
  ASSERT_EQ(series.size(), 9u);
  EXPECT_TRUE(series[0].empty());
  int total = 0;
  for (int s = 1; s <= 8; ++s) {
    SCOPED_TRACE(s);
    // One more than the page count for the blank at index 0: series 2 has 7 pages and 8 entries,
    // the last being IDS_TEXT_NEW_2_7.
    ASSERT_EQ(series[s].size(), static_cast<std::size_t>(pages[s] + 1));
    EXPECT_EQ(series[s][0], "");
    EXPECT_EQ(series[s][1], "IDS_TEXT_NEW_" + std::to_string(s) + "_1");
    EXPECT_EQ(series[s].back(), "IDS_TEXT_NEW_" + std::to_string(s) + "_" + std::to_string(pages[s]));
    total += pages[s];
  }
  // These 27 pages are part of the 706 table entries counted in
  // AllKeysDistinctWithTheSharedOnesOnce; the other 679 are the entries of the 17 named tables.
  EXPECT_EQ(total, 27);
}

TEST(LangKeys, AllKeysDistinctWithTheSharedOnesOnce) {
  const auto& keys = all_text_keys();
  // A key used by both an item and a shop row must be listed once; a repeat would make the set
  // smaller than the list.
  std::set<std::string> unique(keys.begin(), keys.end());
  EXPECT_EQ(unique.size(), keys.size());
  // 82 fields of the screens, 15 notices of the stage list and the save,
  // 706 table entries, 12 of which reuse item keys
  EXPECT_EQ(keys.size(), 82u + 15u + 706u - 12u);
  for (const auto& k : keys) {
    // rfind with position 0 can only match at the start, so this is a prefix test. It also shows
    // that the blank placeholders of the tables are not in the list.
    EXPECT_EQ(k.rfind("IDS_TEXT_", 0), 0u) << k;
    EXPECT_TRUE(is_text_key(k));
  }
  // Each is one past an end: there are 49 heroes, and tutorial series 1 has 5 pages. The empty
  // string fills index 0 of the tables and must not pass as a key.
  EXPECT_FALSE(is_text_key("IDS_TEXT_HERO_NAME_50"));
  EXPECT_FALSE(is_text_key("IDS_TEXT_NEW_1_6"));
  EXPECT_FALSE(is_text_key(""));
}

}  // namespace
