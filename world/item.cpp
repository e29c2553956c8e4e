// Items and skill books: catalogue, stacks and makers.
#include "world/item.hpp"

#include <climits>
#include <cmath>

#include "records/skill_kind.hpp"

namespace {

// {effect, effect_num} of items 1 to 8: 1 experience, 2 skill experience, 3 skill slots.
constexpr int kItemRows[Item::item_kind_num][2] = {{1, 100}, {1, 1000}, {1, 10000}, {2, 10},
                                                   {2, 100}, {2, 1000}, {3, 1},     {3, 5}};

// Rejects NaN, infinity, zero and negative counts, so neither maker can shrink a stack or create
// an empty one.
bool positive_count(double n) { return std::isfinite(n) && n > 0; }

// The masked sum of a masked count and n, kept within the int range.
Masked add_count(const Masked& num, double n) {
  double sum = unmask_value(num) + n;
  // A sum that overflows to infinity also ends at the cap, so a full stack swallows further gains
  // without wrapping round.
  if (!std::isfinite(sum) || sum > INT_MAX) sum = INT_MAX;
  return mask_value(sum);
}

}  // namespace

void Item::init_vars() {
  set_base_item();
  item_arr.assign(1, c_item{});
  item_skill_arr.assign(1, c_item_skill{});
  item_new_yn = false;
  item_skill_new_yn = false;
  // These calls add books only if skill_known is already set; otherwise get_skill_item leaves at
  // once and the list keeps just its placeholder.
  get_skill_item(Skill_id::first_book, 1);
  get_skill_item(Skill_id::second_book, 1);
}

void Item::set_base_item() {
  std::vector<c_base_item> arr(item_kind_num + 1);
  for (int i = 1; i <= item_kind_num; ++i) {
    arr[i].idd = i;
    arr[i].namee = 0;
    arr[i].effect = kItemRows[i - 1][0];
    arr[i].effect_num = kItemRows[i - 1][1];
  }
  base_item_arr = std::move(arr);
}

void Item::get_item(int idd, double n) {
  if (!valid_id(idd) || !positive_count(n)) return;
  for (int i = 1; i < static_cast<int>(item_arr.size()); ++i) {
    if (item_arr[i].idd == idd) {
      // Growing an existing stack leaves new_yn and the badge flag as they are; only a first gain
      // raises them.
      item_arr[i].num = add_count(item_arr[i].num, n);
      return;
    }
  }
  c_item it;
  it.idd = base_item_arr[idd].idd;
  // Starting from a masked 0 puts the first gain under the same cap as later ones.
  it.num = add_count(mask_value(0), n);
  it.new_yn = true;
  item_arr.push_back(it);
  item_new_yn = true;
}

void Item::get_skill_item(int idd, double n) {
  if (!skill_known || !skill_known(idd) || !positive_count(n)) return;
  bool found = false;
  for (int i = 1; i < static_cast<int>(item_skill_arr.size()); ++i) {
    if (item_skill_arr[i].idd == idd) {
      item_skill_arr[i].num = add_count(item_skill_arr[i].num, n);
      found = true;
      break;
    }
  }
  if (!found) {
    c_item_skill it;
    it.idd = idd;
    it.num = add_count(mask_value(0), n);
    it.new_yn = true;
    item_skill_arr.push_back(it);
    item_skill_new_yn = true;
  }
  // Reached for old and new stacks alike, but not for a rejected id or count.
  skill_obtained(idd);
}
