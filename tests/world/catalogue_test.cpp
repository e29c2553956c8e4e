// Whole-catalogue checks: every stage, monster, weapon, armor piece, item and shop row.
#include <map>
#include <set>

#include "world_fixture.hpp"

using CatalogueTest = WorldTest;

// Tallies each column over ids 1 to 341; row 0 is a filler. Each table's counts add up to 341, and
// comparing whole maps also catches a code that should not occur, such as race 3, which no monster
// has.
TEST_F(CatalogueTest, MonsterCodesCountAsTheTablesSay) {
  ASSERT_EQ(Monster::base_monster_arr.size(), 342u);
  EXPECT_EQ(Monster::monster_race_num, 13);
  std::map<int, int> atk_type, stat_atk, att, race;
  for (int id = 1; id <= 341; ++id) {
    const c_base_monster& m = Monster::base_monster_arr[id];
    ++atk_type[m.atk_type];
    ++stat_atk[m.stat_atk];
    ++att[m.att];
    ++race[m.race];
  }
  EXPECT_EQ(atk_type, (std::map<int, int>{{1, 204}, {2, 135}, {4, 1}, {5, 1}}));
  EXPECT_EQ(stat_atk, (std::map<int, int>{{0, 256}, {1, 15}, {2, 20}, {3, 16}, {4, 16}, {5, 18}}));
  EXPECT_EQ(att, (std::map<int, int>{{1, 56}, {2, 62}, {3, 71}, {4, 21}, {5, 33}, {6, 30}, {7, 68}}));
  EXPECT_EQ(race, (std::map<int, int>{{1, 16},
                                      {2, 8},
                                      {4, 83},
                                      {5, 30},
                                      {6, 12},
                                      {7, 27},
                                      {8, 84},
                                      {9, 13},
                                      {10, 4},
                                      {11, 42},
                                      {12, 4},
                                      {13, 18}}));
  // Cells named in the text: id 14 is 4/0/3/4, id 341 is 5/4/1/5.
  EXPECT_EQ(Monster::base_monster_arr[14], (c_base_monster{4, 0, 3, 4}));
  EXPECT_EQ(Monster::base_monster_arr[341], (c_base_monster{5, 4, 1, 5}));
  EXPECT_EQ(Monster::base_monster_arr[1], (c_base_monster{1, 0, 3, 11}));
}

// Walks the stages in playing order with one running number k over all locations. The per-location
// counts, 5 + 6 + 6 + 7 + 7 + 5 * 8, give the 71 checked at the end.
TEST_F(CatalogueTest, StagesHaveTheirShapeCostsAndLevels) {
  ASSERT_EQ(Stagee::base_stage_arr.size(), 11u);
  const int counts[] = {0, 5, 6, 6, 7, 7, 8, 8, 8, 8, 8};
  int k = 0, prev_lv = 0;
  std::set<int> used;
  for (int L = 1; L <= 10; ++L) {
    // One more than the stage count, because index 0 of each location is a filler.
    ASSERT_EQ(Stagee::base_stage_arr[L].size(), static_cast<size_t>(counts[L] + 1)) << L;
    for (int s = 1; s <= counts[L]; ++s) {
      ++k;
      const c_base_stage& st = Stagee::base_stage_arr[L][s];
      SCOPED_TRACE(std::to_string(L) + "-" + std::to_string(s));
      EXPECT_EQ(Stagee::running_num(L, s), k);
      // Whole-number division raises the cost by 1 every second stage: k = 5 and k = 6 both give 5
      // + 2 = 7, and k = 71 gives 5 + 35 = 40.
      EXPECT_EQ(st.tp, 5 + (k - 1) / 2);
      // prev_lv is not reset between locations, so the first stage of a location must also be
      // above the last stage of the one before.
      EXPECT_GT(st.lv, prev_lv);
      prev_lv = st.lv;
      EXPECT_GE(st.wave_num, 3);
      EXPECT_LE(st.wave_num, 8);
      ASSERT_GE(st.monster_arr.size(), 5u);
      EXPECT_LE(st.monster_arr.size(), 19u);
      EXPECT_EQ(st.monster_arr[0], 0);
      EXPECT_EQ(st.boss_arr[0], 0);
      // With the filler at index 0, this means one boss up to location 8 and two in locations 9
      // and 10.
      EXPECT_EQ(st.boss_arr.size(), L <= 8 ? 2u : 3u);
      // A set drops duplicates, so an equal size proves the candidates distinct. The filler is
      // skipped, or its 0 would count as a monster.
      std::set<int> cand(st.monster_arr.begin() + 1, st.monster_arr.end());
      EXPECT_EQ(cand.size(), st.monster_arr.size() - 1) << "a candidate listed twice";
      // A boss must not also turn up among the ordinary candidates of its own stage.
      for (size_t b = 1; b < st.boss_arr.size(); ++b) EXPECT_FALSE(cand.count(st.boss_arr[b]));
      for (size_t i = 1; i < st.monster_arr.size(); ++i) used.insert(st.monster_arr[i]);
      for (size_t i = 1; i < st.boss_arr.size(); ++i) used.insert(st.boss_arr[i]);
    }
  }
  EXPECT_EQ(k, 71);
  for (int id : used) EXPECT_TRUE(Monster::valid_id(id)) << id;
  // Every monster but 5, 97 and 98 fights somewhere.
  for (int id = 1; id <= 341; ++id) EXPECT_EQ(used.count(id) == 0, id == 5 || id == 97 || id == 98) << id;
  // Worked examples of the costs.
  EXPECT_EQ(Stagee::base_stage_arr[1][5].tp, 7);
  EXPECT_EQ(Stagee::base_stage_arr[2][1].tp, 7);
  EXPECT_EQ(Stagee::base_stage_arr[10][8].tp, 40);
  EXPECT_EQ(Stagee::base_stage_arr[9][1].lv, 65);
  EXPECT_EQ(Stagee::base_stage_arr[10][8].lv, 99);
  // A place outside the table gives 0, which no real stage has: location 0 does not exist, and
  // location 1 ends at stage 5.
  EXPECT_EQ(Stagee::running_num(0, 1), 0);
  EXPECT_EQ(Stagee::running_num(1, 6), 0);
}

TEST_F(CatalogueTest, TreasureRowsCarryTheirBonusAndTexts) {
  // Entry 0 is a blank filler, so location L reads text L. The rows take their texts when they are
  // built, so the builder has to run after the texts are set.
  Lang::text_stage_item_arr = {"", "Coin", "Exp", "Shield", "Wing", "Anvil", "Blade", "Ward", "Charm", "Book", "Heart"};
  Lang::text_stage_item_dsc_arr.assign(11, "d");
  Stagee::set_base_stage_item();
  const int num[] = {0, 100, 20, 15, 10, 50, 15, 10, 10, 100, 100};
  ASSERT_EQ(Stagee::base_stage_item_arr.size(), 11u);
  for (int L = 1; L <= 10; ++L) {
    EXPECT_EQ(Stagee::base_stage_item_arr[L].no, L);
    EXPECT_EQ(Stagee::base_stage_item_arr[L].num, num[L]);
    EXPECT_EQ(Stagee::base_stage_item_arr[L].namee, Lang::text_stage_item_arr[L]);
  }
  // A language change rebuilds the texts and nothing else.
  Lang::text_stage_item_arr[1] = "Pièce";
  // Without this call the row would keep "Coin", since it holds the text from the last build.
  Stagee::set_base_stage_item();
  EXPECT_EQ(Stagee::base_stage_item_arr[1].namee, "Pièce");
  // With no language loaded the builder still makes every row.
  Lang::text_stage_item_arr.clear();
  // The builder must cope with a name list shorter than its rows: the name comes out empty and the
  // bonus stays whole.
  Stagee::set_base_stage_item();
  EXPECT_EQ(Stagee::base_stage_item_arr[10].namee, "");
  EXPECT_EQ(Stagee::base_stage_item_arr[10].num, 100);
}

TEST_F(CatalogueTest, ArmsItemsAndShopRows) {
  ASSERT_EQ(Weapon::base_weapon_arr.size(), 25u);
  // Four weapons share a sort: rows 1 to 4 give 1, row 5 gives (5 + 3) / 4 = 2 and row 24 gives 6.
  for (int i = 1; i <= 24; ++i) EXPECT_EQ(Weapon::base_weapon_arr[i], (c_base_weapon{i, (i + 3) / 4, 0}));
  ASSERT_EQ(Armor::base_armor_arr.size(), 10u);
  // Three pieces share a sort: rows 1 to 3 give 1 and row 9 gives (9 + 2) / 3 = 3.
  for (int i = 1; i <= 9; ++i) EXPECT_EQ(Armor::base_armor_arr[i], (c_base_armor{i, (i + 2) / 3, 0}));

  ASSERT_EQ(Item::base_item_arr.size(), 9u);
  const int effect[] = {0, 1, 1, 1, 2, 2, 2, 3, 3};
  const int amount[] = {0, 100, 1000, 10000, 10, 100, 1000, 1, 5};
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(Item::base_item_arr[i], (c_base_item{i, 0, effect[i], amount[i]}));

  ASSERT_EQ(Shop::base_shop_item_arr.size(), 19u);
  EXPECT_EQ(Shop::base_shop_item_arr[0], c_base_shop_item{});
  for (int i = 1; i <= 18; ++i) EXPECT_EQ(Shop::base_shop_item_arr[i].idd, i);
  EXPECT_EQ(Shop::base_shop_item_arr[12], (c_base_shop_item{12, 0, 2, 1000, 6, 0, 3500}));
  EXPECT_EQ(Shop::base_shop_item_arr[5], (c_base_shop_item{5, 0, 2, 5, 5, 7, 1}));
  // Multi-draw rows cost what their single draws would; items 1 and 4 are never sold.
  const auto& r = Shop::base_shop_item_arr;
  // Prices are compared with each other, not with fixed numbers, so changing a single draw's price
  // means changing its multi-draw rows as well.
  EXPECT_EQ(r[13].price, 5 * r[1].price);
  EXPECT_EQ(r[14].price, 10 * r[1].price);
  EXPECT_EQ(r[15].price, 5 * r[2].price);
  EXPECT_EQ(r[16].price, 10 * r[2].price);
  EXPECT_EQ(r[17].price, 5 * r[3].price);
  EXPECT_EQ(r[18].price, 5 * r[4].price);
  std::set<int> sold;
  for (int i = 1; i <= 18; ++i) {
    // The sort follows from the effect: 1 and 3 belong to sort 1, every other effect to sort 2.
    EXPECT_EQ(r[i].sortt, r[i].effect == 1 || r[i].effect == 3 ? 1 : 2) << i;
    // Only rows with effect 5 name an item in contentt; in the others it must stay 0.
    if (r[i].effect == 5)
      sold.insert(r[i].contentt);
    else
      EXPECT_EQ(r[i].contentt, 0);
  }
  EXPECT_EQ(sold, (std::set<int>{2, 3, 5, 6, 7, 8}));
  // Rebuilding gives the same 18 rows.
  auto before = r;
  // before is a copy, as plain auto drops the reference, while r still refers to the live array. A
  // builder that appended instead of replacing would make the two differ.
  Shop::set_base_shop_item();
  EXPECT_EQ(Shop::base_shop_item_arr, before);
}
