// One kind of weapon of the weapon catalogue.
#pragma once

struct c_base_weapon {
  int idd = 0;    // id, equal to the row
  int sortt = 0;  // category 1 to 6, four rows each in row order
  int namee = 0;  // always 0: names come from Lang::weapon_name_arr by idd

  bool operator==(const c_base_weapon&) const = default;
};
