// One offer of the shop: price, currency and what it gives.
#pragma once

struct c_base_shop_item {
  int idd = 0;       // id 1 to 18
  int namee = 0;     // always 0; nothing reads it
  int sortt = 0;     // currency: 1 coins, 2 gems; for a draw also its grade
  int price = 0;     // price in that currency
  int effect = 0;    // 1, 2 skill-book draw; 3, 4 hero draw; 5 one item; 6 coins
  int contentt = 0;  // effect 5: the item id 1 to 8; 0 otherwise
  int num = 0;       // effects 1-4: draws; effect 6: coins given; effect 5: 1

  bool operator==(const c_base_shop_item&) const = default;
};
