// The draw's pools, star bands and odds: pool members by kind and grade, band edges, star shares over many seeded
// rolls, heroes made through the shop.
#include <cmath>
#include <map>

#include "board_shop_fixture.hpp"

namespace shop_test {
namespace {

using Shop_draw_odds = Shop_fixture;

std::map<int, int> stars_in(int kind, const std::vector<int>& pool) {
  std::map<int, int> m;
  for (std::size_t i = 1; i < pool.size(); ++i) ++m[Shop_draw_mc::member_star(kind, pool[i])];
  return m;
}

TEST_F(Shop_draw_odds, PoolsHoldTheirMembersInCatalogueOrder) {
  struct Case {
    int kind, grade;
    std::map<int, int> by_star;
  };
  const std::vector<Case> cases{
      {1, 1, {{1, 49}, {2, 37}, {3, 57}, {4, 31}, {5, 58}}},
      {1, 2, {{2, 37}, {3, 57}, {4, 31}, {5, 58}}},
      {2, 1, {{1, 20}, {2, 15}, {3, 7}}},
      {2, 2, {{2, 15}, {3, 7}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind * 10 + c.grade);
    const std::vector<int> pool = Shop_draw_mc::pool_of(c.kind, c.grade);
    ASSERT_FALSE(pool.empty());
    EXPECT_EQ(pool[0], 0);
    EXPECT_EQ(stars_in(c.kind, pool), c.by_star);
    for (std::size_t i = 2; i < pool.size(); ++i) EXPECT_LT(pool[i - 1], pool[i]);
  }
  // Skill 224 is never drawn; main characters are never drawn.
  for (int id : Shop_draw_mc::pool_of(1, 1)) EXPECT_NE(id, 224);
  for (int id : Shop_draw_mc::pool_of(2, 1)) EXPECT_TRUE(id == 0 || Hero::row(id)->sortt == 2);
}

TEST_F(Shop_draw_odds, BandEdgesGiveTheirStars) {
  struct Case {
    int kind, grade, r, star;
  };
  const std::vector<Case> cases{
      {1, 1, 1, 1},   {1, 1, 30, 1},  {1, 1, 31, 2},  {1, 1, 60, 2}, {1, 1, 61, 3},  {1, 1, 85, 3}, {1, 1, 86, 4},
      {1, 1, 99, 4},  {1, 1, 100, 5}, {1, 2, 1, 2},   {1, 2, 30, 2}, {1, 2, 31, 3},  {1, 2, 60, 3}, {1, 2, 61, 4},
      {1, 2, 90, 4},  {1, 2, 91, 5},  {1, 2, 100, 5}, {2, 1, 1, 1},  {2, 1, 70, 1},  {2, 1, 71, 2}, {2, 1, 99, 2},
      {2, 1, 100, 3}, {2, 2, 1, 2},   {2, 2, 85, 2},  {2, 2, 86, 3}, {2, 2, 100, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Shop_draw_mc::star_of_roll(Shop_draw_mc::bands_of(c.kind, c.grade), c.r), c.star)
        << c.kind << "/" << c.grade << " r " << c.r;
}

TEST_F(Shop_draw_odds, StarSharesOverManySeededRolls) {
  struct Case {
    int kind, grade;
    std::vector<double> share;  // [star] in percent
  };
  const std::vector<Case> cases{
      {1, 1, {0, 30, 30, 25, 14, 1}},
      {1, 2, {0, 0, 30, 30, 30, 10}},
      {2, 1, {0, 70, 29, 1}},
      {2, 2, {0, 0, 85, 15}},
  };
  const int n = 40000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind * 10 + c.grade);
    plat::Random::seed(7);
    const std::vector<int> pool = Shop_draw_mc::pool_of(c.kind, c.grade);
    const std::vector<int> bands = Shop_draw_mc::bands_of(c.kind, c.grade);
    std::vector<int> count(c.share.size(), 0);
    std::map<int, int> seen;
    for (int i = 0; i < n; ++i) {
      const int id = Shop_draw_mc::roll_one(c.kind, pool, bands);
      ASSERT_GE(id, 1);
      ++seen[id];
      const int s = Shop_draw_mc::member_star(c.kind, id);
      ASSERT_GE(s, 1);
      ASSERT_LT(s, static_cast<int>(count.size()));
      ++count[static_cast<std::size_t>(s)];
    }
    for (std::size_t s = 1; s < count.size(); ++s) {
      const double p = c.share[s] / 100.0;
      const double sigma = std::sqrt(n * p * (1 - p));
      if (p == 0)
        EXPECT_EQ(count[s], 0) << "star " << s;
      else
        EXPECT_NEAR(count[s], n * p, 4 * sigma + 1) << "star " << s;
    }
    // Every member of the pool comes up: the pick within a star is uniform.
    EXPECT_EQ(seen.size(), pool.size() - 1);
  }
}

// Coin-grade hero draws bought one after another on the shop board, each
// driven through the overlay's own steps: the heroes made follow the odds.
TEST_F(Shop_draw_odds, HeroesMadeByTheShopFollowTheCoinGradeOdds) {
  auto shop = std::make_shared<Board_shop_mc>();  // off the stage: the steps are driven by hand
  Board_shop_mc& board = *shop;
  board.show_info_m(7);  // row 3: one hero for 40 coins
  const int draws = 1000;
  set_balance(40 * draws, 0);
  std::vector<int> count(4, 0);
  for (int i = 0; i < draws; ++i) {
    Hero::hero_arr = {c_hero{}};
    board.buy_item();
    Shop_draw_mc* d = board.Loading_draw_mc.get();
    ASSERT_NE(d, nullptr);
    d->after_draw_active();
    d->stop_process();
    for (int f = 0; f < 200 && !d->done_yn; ++f) d->name_process();
    ASSERT_TRUE(d->done_yn);
    board.draw_done_process();
    ASSERT_EQ(Hero::hero_arr.size(), 2u);
    ++count[static_cast<std::size_t>(Hero::star_of(Hero::hero_arr[1].idd))];
    d->leave_active();
    board.draw_process();
    ASSERT_EQ(board.Loading_draw_mc, nullptr);
  }
  EXPECT_EQ(Shop::coins(), 0);
  EXPECT_NEAR(count[1], 0.70 * draws, 4 * std::sqrt(draws * 0.7 * 0.3));
  EXPECT_NEAR(count[2], 0.29 * draws, 4 * std::sqrt(draws * 0.29 * 0.71));
  EXPECT_NEAR(count[3], 0.01 * draws, 4 * std::sqrt(draws * 0.01 * 0.99) + 1);
  EXPECT_GT(count[3], 0);
}

}  // namespace
}  // namespace shop_test
