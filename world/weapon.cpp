// Weapons: catalogue, owned list and maker.
#include "world/weapon.hpp"

#include <algorithm>
#include <climits>

#include "platform/numbers.hpp"
#include "platform/random.hpp"

// Builds the weapon catalogue and makes owned weapons from its rows. get_weapon rolls an attack
// and passes it to add_weapon, which assigns the serial and appends the weapon. The catalogue has
// to be built first, because valid_row rejects every row while it is empty.
void Weapon::init_vars() {
  set_base_weapon();
  weapon_arr.assign(1, c_weapon{});
  weapon_new_yn = false;
  weapon_no = 0;
  for (int row : {1, 9, 6, 7}) get_weapon(row, 1);
}

void Weapon::set_base_weapon() {
  std::vector<c_base_weapon> arr(weapon_kind_num + 1);
  for (int i = 1; i <= weapon_kind_num; ++i) {
    arr[i].idd = i;
    // Whole-number division groups rows by four: rows 1 to 4 give 1, row 5 gives 2 and row 24
    // gives 6.
    arr[i].sortt = (i - 1) / 4 + 1;
    arr[i].namee = 0;
  }
  base_weapon_arr = std::move(arr);
}

bool Weapon::get_weapon(int row, double lv) {
  // Checked before the roll, so a bad row draws no random number.
  if (!valid_row(row)) return false;
  return add_weapon(row, lv, roll_atk(lv));
}

int Weapon::roll_atk(double lv) {
  const int level = std::max(1, plat::to_int(lv));
  // Level 1 gives an attack of 2 to 6.
  return plat::to_int(static_cast<double>(level) + plat::Random::uniform_int(1, 5));
}

bool Weapon::add_weapon(int row, double lv, int atk) {
  if (!valid_row(row)) return false;
  const int level = std::max(1, plat::to_int(lv));
  if (weapon_no < INT_MAX) ++weapon_no;
  c_weapon w;
  w.idd = base_weapon_arr[row].idd;
  w.no = weapon_no;
  w.lv = level;
  w.atk = atk;
  w.eq_yn = false;
  w.lock_yn = false;
  w.new_yn = true;
  weapon_arr.push_back(w);
  weapon_new_yn = true;
  return true;
}

int Weapon::find_no(int no) {
  // Keeps serial 0 and negative ones from matching anything, so 0 can mean no weapon.
  if (no <= 0) return 0;
  for (int i = 1; i < static_cast<int>(weapon_arr.size()); ++i)
    if (weapon_arr[i].no == no) return i;
  return 0;
}
