// One kind of armor of the armor catalogue.
#pragma once

struct c_base_armor {
  int idd = 0;    // id, equal to the row
  int sortt = 0;  // category 1 to 3, three rows each in row order
  int namee = 0;  // always 0: names come from Lang::armor_name_arr by idd

  bool operator==(const c_base_armor&) const = default;
};
