// The paged lists of the boards: page bounds, the cell an entry takes on its page, and the cells' places.
#include <gtest/gtest.h>

#include "boards/board_kit.hpp"

namespace {

TEST(Paged_grid, TurnsOnlyWithinTheList) {
  struct Case {
    int page, per_page;
    long long count;
    bool back, on;
  };
  const Case cases[] = {
      {1, 16, 0, false, false},                           // an empty list has one page
      {1, 16, 16, false, false},                          // a full first page: 1 x 16 is not below 16
      {1, 16, 17, false, true},                           // one more entry opens page 2
      {2, 16, 17, true, false},                           // ... and no page 3
      {3, 10, 25, true, false},                           // 3 x 10 is not below 25
      {2, 10, 25, true, true},   {1, 1, 3, false, true},  // one entry a page
      {3, 1, 3, true, false},
  };
  for (const Case& c : cases) {
    const Paged_grid g{c.page, c.per_page};
    EXPECT_EQ(g.can_turn(-1, c.count), c.back) << "page " << c.page << " of " << c.count;
    EXPECT_EQ(g.can_turn(1, c.count), c.on) << "page " << c.page << " of " << c.count;
  }
}

TEST(Paged_grid, AnEntryHasACellOnlyOnItsOwnPage) {
  const Paged_grid g{3, 16};
  EXPECT_EQ(g.index_of(1), 33);
  EXPECT_EQ(g.index_of(16), 48);
  for (int k = 1; k <= 16; ++k) EXPECT_EQ(g.cell_of(g.index_of(k)), k);
  EXPECT_EQ(g.cell_of(32), 0);  // last of page 2
  EXPECT_EQ(g.cell_of(49), 0);  // first of page 4
  EXPECT_EQ(g.cell_of(0), 0);   // no selection
}

TEST(Paged_grid, CellsFillRowsLeftToRight) {
  constexpr Paged_grid::Cells cells{8, 10, 226, 50, 62};
  EXPECT_EQ(cells.x(1), 10);
  EXPECT_EQ(cells.y(1), 226);
  EXPECT_EQ(cells.x(8), 360);
  EXPECT_EQ(cells.y(8), 226);
  EXPECT_EQ(cells.x(9), 10);  // the second row
  EXPECT_EQ(cells.y(9), 288);
  constexpr Paged_grid::Cells two{2, 20, 190, 310, 28};
  EXPECT_EQ(two.x(3), 20);
  EXPECT_EQ(two.x(4), 330);
  EXPECT_EQ(two.y(4), 218);
}

}  // namespace
