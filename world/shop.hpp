// The shop catalogue of 18 offers and the player's coins and gems.
#pragma once

#include <vector>

#include "records/c_base_shop_item.hpp"
#include "records/masked.hpp"

class Shop {
public:
  static constexpr int shop_item_num = 18;

  // Coins and gems owned; masked whole numbers, 20 and 30 in a new game.
  inline static Masked coin_num;
  inline static Masked gem_num;
  // [0] placeholder, then rows 1..18.
  inline static std::vector<c_base_shop_item> base_shop_item_arr;

  // 30 gems, 20 coins, and the catalogue.
  static void init_vars();
  // Writes rows 1..18 into base_shop_item_arr (index 0 holds the placeholder).
  static void set_base_shop_item();

  // Plain values of the balances.
  static int coins();
  static int gems();
  // Adds d (may be negative) to a balance, kept within 0 and the int range.
  static void add_coins(double d);
  static void add_gems(double d);
  // Whether n more coins fit under the balance's cap (the int range), so
  // that a purchase of coins is never paid for coins that would be lost.
  static bool coins_fit(int n);
};
