// One item of the item catalogue and what it gives the hero it is used on.
#pragma once

struct c_base_item {
  int idd = 0;         // item id 1 to 8
  int namee = 0;       // always 0: names come from Lang::item_name_arr by idd
  int effect = 0;      // 1 experience, 2 skill experience, 3 skill slots
  int effect_num = 0;  // the amount given

  bool operator==(const c_base_item&) const = default;
};
