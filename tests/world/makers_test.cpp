// The makers of weapons, armor, items and skill books: serials, rolls, stacks and marks.
#include <set>

#include "world_fixture.hpp"

using MakersTest = WorldTest;

// Both row lists carry a filler 0 so that their index equals the serial. Level 1 plus a roll of 1
// to 5 gives the range 2 to 6.
TEST_F(MakersTest, NewGameKitHasSerialsOneToFour) {
  const int wrows[] = {0, 1, 9, 6, 7}, arows[] = {0, 1, 3, 7, 9};
  ASSERT_EQ(Weapon::weapon_arr.size(), 5u);
  ASSERT_EQ(Armor::armor_arr.size(), 5u);
  for (int i = 1; i <= 4; ++i) {
    const c_weapon& w = Weapon::weapon_arr[i];
    EXPECT_EQ(w.idd, wrows[i]);
    EXPECT_EQ(w.no, i);
    EXPECT_EQ(w.lv, 1);
    EXPECT_GE(w.atk, 2);
    EXPECT_LE(w.atk, 6);
    EXPECT_TRUE(w.new_yn);
    EXPECT_FALSE(w.eq_yn || w.lock_yn);
    const c_armor& a = Armor::armor_arr[i];
    EXPECT_EQ(a.idd, arows[i]);
    EXPECT_EQ(a.no, i);
    EXPECT_GE(a.def, 2);
    EXPECT_LE(a.def, 6);
  }
  EXPECT_EQ(Weapon::weapon_no, 4);
  EXPECT_EQ(Armor::armor_no, 4);
  EXPECT_TRUE(Weapon::weapon_new_yn);
  EXPECT_TRUE(Armor::armor_new_yn);
}

TEST_F(MakersTest, RollGivesEveryValueFromOneToFiveAboveTheLevel) {
  std::set<int> seen;
  // With an even roll, 500 tries make it all but certain that each of the five values turns up, so
  // the set comparison at the end does not fail by chance.
  for (int i = 0; i < 500; ++i) {
    ASSERT_TRUE(Weapon::get_weapon(20, 12));
    const c_weapon& w = Weapon::weapon_arr.back();
    ASSERT_GE(w.atk, 13);
    ASSERT_LE(w.atk, 17);
    EXPECT_EQ(w.lv, 12);
    // Row 20 belongs to sort (20 + 3) / 4 = 5.
    EXPECT_EQ(Weapon::base_weapon_arr[w.idd].sortt, 5);
    seen.insert(w.atk);
    Armor::get_armor(9, 2.9);  // a fraction keeps only its whole part
    // Level 2.9 counts as 2, so the defence lies between 2 + 1 and 2 + 5.
    ASSERT_EQ(Armor::armor_arr.back().lv, 2);
    ASSERT_GE(Armor::armor_arr.back().def, 3);
    ASSERT_LE(Armor::armor_arr.back().def, 7);
  }
  EXPECT_EQ(seen, (std::set<int>{13, 14, 15, 16, 17}));
}

// The starting kit takes serials 1 to 4, so the next is 5. Selling that one must not free its
// number: the serial comes from a counter, not from the array's size or last entry.
TEST_F(MakersTest, SerialsAreNeverReusedAndBadRowsMakeNothing) {
  Weapon::weapon_new_yn = false;
  Weapon::get_weapon(3, 1);
  EXPECT_TRUE(Weapon::weapon_new_yn);
  EXPECT_EQ(Weapon::weapon_arr.back().no, 5);
  Weapon::weapon_arr.pop_back();  // the newest is sold
  Weapon::get_weapon(3, 1);
  EXPECT_EQ(Weapon::weapon_arr.back().no, 6);
  // The result is an index into the array. 0 means not found, which cannot be confused with a hit
  // because index 0 is a filler.
  EXPECT_EQ(Weapon::find_no(6), static_cast<int>(Weapon::weapon_arr.size()) - 1);
  EXPECT_EQ(Weapon::find_no(5), 0);
  EXPECT_EQ(Weapon::find_no(0), 0);

  const size_t wn = Weapon::weapon_arr.size(), an = Armor::armor_arr.size();
  // Row 0 is the filler and 25 is just past the last weapon; for armor the limit is 9. A refused
  // call must not use up a serial either, as the counters below show.
  for (int row : {0, -1, 25}) EXPECT_FALSE(Weapon::get_weapon(row, 1));
  for (int row : {0, 10}) EXPECT_FALSE(Armor::get_armor(row, 1));
  EXPECT_EQ(Weapon::weapon_arr.size(), wn);
  EXPECT_EQ(Armor::armor_arr.size(), an);
  EXPECT_EQ(Weapon::weapon_no, 6);
  EXPECT_EQ(Armor::armor_no, 4);
}

TEST_F(MakersTest, NewGameHoldsTwoSkillBooks) {
  // Size 1 is the filler alone: a new game holds books but no items.
  EXPECT_EQ(Item::item_arr.size(), 1u);
  ASSERT_EQ(Item::item_skill_arr.size(), 3u);
  EXPECT_EQ(Item::item_skill_arr[1].idd, 81);
  EXPECT_EQ(Item::item_skill_arr[2].idd, 32);
  for (int i = 1; i <= 2; ++i) {
    EXPECT_EQ(plain(Item::item_skill_arr[i].num), 1);
    EXPECT_TRUE(Item::item_skill_arr[i].new_yn);
  }
  EXPECT_TRUE(Item::item_skill_new_yn);
  EXPECT_FALSE(Item::item_new_yn);
  EXPECT_TRUE(Skill::skill_collection_arr[81]);
  EXPECT_TRUE(Skill::skill_collection_arr[32]);
  EXPECT_FALSE(Skill::skill_collection_arr[33]);
}

TEST_F(MakersTest, StacksGrowInPlaceAndKeepTheirMark) {
  Item::get_item(7, 1);
  EXPECT_TRUE(Item::item_new_yn);
  // Both marks are cleared by hand, as if the player had looked, so that the second gain would
  // show if it set either again.
  Item::item_new_yn = false;
  Item::item_arr[1].new_yn = false;
  Item::get_item(7, 1);
  ASSERT_EQ(Item::item_arr.size(), 2u);
  EXPECT_EQ(plain(Item::item_arr[1].num), 2);
  EXPECT_FALSE(Item::item_arr[1].new_yn);
  EXPECT_FALSE(Item::item_new_yn);  // only the first gain sets the badge
  Item::get_item(2, 3);
  ASSERT_EQ(Item::item_arr.size(), 3u);
  EXPECT_EQ(Item::item_arr[2].idd, 2);
  EXPECT_EQ(plain(Item::item_arr[2].num), 3);

  Skill::skill_collection_arr[81] = false;
  Item::item_skill_new_yn = false;
  // The book is already held, so its count goes from 1 to 3 in place and the badge stays off.
  Item::get_skill_item(81, 2);
  EXPECT_EQ(plain(Item::item_skill_arr[1].num), 3);
  EXPECT_FALSE(Item::item_skill_new_yn);
  EXPECT_TRUE(Skill::skill_collection_arr[81]);  // set again on every gain
  // A used-up stack that was dropped comes back at the end, marked new.
  Item::item_skill_arr.erase(Item::item_skill_arr.begin() + 1);
  // With its stack gone, the same id counts as a first gain again and sets both marks.
  Item::get_skill_item(81, 1);
  EXPECT_EQ(Item::item_skill_arr.back().idd, 81);
  EXPECT_TRUE(Item::item_skill_arr.back().new_yn);
  EXPECT_TRUE(Item::item_skill_new_yn);
}

TEST_F(MakersTest, BadIdsAndCountsChangeNothingAndCountsSaturate) {
  const auto items = Item::item_arr;
  const auto books = Item::item_skill_arr;
  // Ids run from 1 to 8, so 0 and 9 fall just outside. A count of zero, below zero or NaN must be
  // refused before it reaches a stack.
  Item::get_item(0, 1);
  Item::get_item(9, 1);
  Item::get_item(1, 0);
  Item::get_item(1, -3);
  Item::get_item(1, std::nan(""));
  Item::get_skill_item(0, 1);
  Item::get_skill_item(234, 1);
  EXPECT_EQ(Item::item_arr, items);
  EXPECT_EQ(Item::item_skill_arr, books);
  Item::get_item(1, 2147483000.0);
  // The sum, 4294966000, is beyond the 32-bit signed limit; the count stops at 2147483647 instead
  // of wrapping.
  Item::get_item(1, 2147483000.0);
  EXPECT_EQ(plain(Item::item_arr.back().num), 2147483647.0);
}

TEST_F(MakersTest, BalancesStartAtTwentyCoinsAndThirtyGemsAndStayInRange) {
  EXPECT_EQ(Shop::coins(), 20);
  EXPECT_EQ(Shop::gems(), 30);
  Shop::add_coins(-10);
  EXPECT_EQ(Shop::coins(), 10);
  // Taking 11 from 10 stops at 0 instead of leaving -1. Adding is capped at the other end, at
  // 2147483647.
  Shop::add_coins(-11);
  EXPECT_EQ(Shop::coins(), 0);
  Shop::add_gems(1e12);
  EXPECT_EQ(Shop::gems(), 2147483647);
}
