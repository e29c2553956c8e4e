// Armor: catalogue, owned list and maker.
#include "world/armor.hpp"

#include <algorithm>
#include <climits>

#include "platform/numbers.hpp"
#include "platform/random.hpp"

// Fills the armor catalogue and the owned list, and adds pieces to the latter. The catalogue has
// to be built before the starting pieces are handed out, because add_armor copies the idd from its
// row. Both lists count from 1, with a blank entry at 0.
void Armor::init_vars() {
  set_base_armor();
  armor_arr.assign(1, c_armor{});
  armor_new_yn = false;
  armor_no = 0;
  for (int row : {1, 3, 7, 9}) get_armor(row, 1);
}

void Armor::set_base_armor() {
  std::vector<c_base_armor> arr(armor_kind_num + 1);
  for (int i = 1; i <= armor_kind_num; ++i) {
    arr[i].idd = i;
    // Three rows share a sort: rows 1 to 3 give 1, and row 7 gives 6 / 3 + 1 = 3.
    arr[i].sortt = (i - 1) / 3 + 1;
    arr[i].namee = 0;
  }
  base_armor_arr = std::move(arr);
}

bool Armor::get_armor(int row, double lv) {
  if (!valid_row(row)) return false;
  return add_armor(row, lv, roll_def(lv));
}

int Armor::roll_def(double lv) {
  // A level below 1 counts as 1, the same floor add_armor applies to the level it stores.
  const int level = std::max(1, plat::to_int(lv));
  return plat::to_int(static_cast<double>(level) + plat::Random::uniform_int(1, 5));
}

bool Armor::add_armor(int row, double lv, int def) {
  if (!valid_row(row)) return false;
  const int level = std::max(1, plat::to_int(lv));
  // Each piece gets the next number; at INT_MAX the counter stays put instead of overflowing.
  if (armor_no < INT_MAX) ++armor_no;
  c_armor w;
  w.idd = base_armor_arr[row].idd;
  w.no = armor_no;
  w.lv = level;
  w.def = def;
  w.eq_yn = false;
  w.lock_yn = false;
  w.new_yn = true;
  armor_arr.push_back(w);
  armor_new_yn = true;
  return true;
}

// Turns a piece's number into its index; 0 means not found, which is unambiguous since index 0 is
// the blank entry.
int Armor::find_no(int no) {
  if (no <= 0) return 0;
  for (int i = 1; i < static_cast<int>(armor_arr.size()); ++i)
    if (armor_arr[i].no == no) return i;
  return 0;
}
