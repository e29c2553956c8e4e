// The shop catalogue and the two balances.
#include "world/shop.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/numbers.hpp"

namespace {

// {sortt, price, effect, contentt, num} of rows 1 to 18. sortt: 1 coins,
// 2 gems; effect: 1, 2 book draws, 3, 4 hero draws, 5 one item, 6 coins.
constexpr int kShopRows[Shop::shop_item_num][5] = {
    {1, 10, 1, 0, 1},    {2, 5, 2, 0, 1},       {1, 40, 3, 0, 1}, {2, 20, 4, 0, 1},   {2, 5, 5, 7, 1},
    {2, 25, 5, 8, 1},    {2, 5, 5, 2, 1},       {2, 50, 5, 3, 1}, {2, 5, 5, 5, 1},    {2, 10, 5, 6, 1},
    {2, 100, 6, 0, 350}, {2, 1000, 6, 0, 3500}, {1, 50, 1, 0, 5}, {1, 100, 1, 0, 10}, {2, 25, 2, 0, 5},
    {2, 50, 2, 0, 10},   {1, 200, 3, 0, 5},     {2, 100, 4, 0, 5}};

void add_to(Masked& m, double d) {
  double v = unmask_value(m) + d;
  // Replaced before the clamp because std::clamp would let NaN through; a NaN d fails d > 0 and so
  // gives 0.
  if (!std::isfinite(v)) v = d > 0 ? INT_MAX : 0;
  m = mask_value(std::clamp(std::trunc(v), 0.0, static_cast<double>(INT_MAX)));
}

}  // namespace

void Shop::init_vars() {
  gem_num = mask_value(30);
  coin_num = mask_value(20);
  base_shop_item_arr.assign(1, c_base_shop_item{});
  set_base_shop_item();
}

void Shop::set_base_shop_item() {
  // Resizing keeps the placeholder at index 0 that init_vars put there.
  base_shop_item_arr.resize(shop_item_num + 1);
  for (int i = 1; i <= shop_item_num; ++i) {
    c_base_shop_item row;
    row.idd = i;
    row.namee = 0;
    row.sortt = kShopRows[i - 1][0];
    row.price = kShopRows[i - 1][1];
    row.effect = kShopRows[i - 1][2];
    row.contentt = kShopRows[i - 1][3];
    row.num = kShopRows[i - 1][4];
    base_shop_item_arr[i] = row;
  }
}

int Shop::coins() { return plat::to_int(unmask_value(coin_num)); }
int Shop::gems() { return plat::to_int(unmask_value(gem_num)); }
void Shop::add_coins(double d) { add_to(coin_num, d); }
void Shop::add_gems(double d) { add_to(gem_num, d); }
// Subtracting from INT_MAX cannot overflow once n is positive, whereas coins() + n could. For n =
// 350 the largest balance that fits is 2147483297.
bool Shop::coins_fit(int n) { return n <= 0 || coins() <= INT_MAX - n; }
