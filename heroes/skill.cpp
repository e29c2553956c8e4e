// Building the passive skill catalogue from its constant table and the language's names.
#include "heroes/skill.hpp"

#include "localisation/lang.hpp"
#include "world/item.hpp"

void Skill::init_vars() {
  skill_sort_num = 33;
  set_base_skill();
  skill_collection_arr.assign(base_skill_arr.size(), false);
}

void Skill::set_base_skill() {
  std::vector<c_base_skill> arr(1);  // entry 0 stays an empty row
  for (const Row& r : table()) {
    c_base_skill s;
    s.idd = r.idd;
    s.star = r.star;
    s.namee = Lang::entry(Lang::skill_name_arr, r.idd);
    s.draw_yn = r.draw_yn;
    s.effect_yn = r.effect_yn;
    s.formation = r.formation;
    s.target_for = r.target_for;
    s.sort_own = r.sort_own;
    s.sortt_1 = r.sortt_1;
    s.sortt_2 = r.sortt_2;
    s.sortt_3 = r.sortt_3;
    s.app_plus_yn = r.app_plus_yn;
    s.app_count = r.app_count;
    s.num = r.num;
    arr.push_back(std::move(s));
  }
  base_skill_arr = std::move(arr);
  // Skill books in the inventory name skills of this catalogue.
  Item::skill_known = [](int idd) { return row(idd) != nullptr; };
  Item::skill_obtained = [](int idd) {
    if (idd < static_cast<int>(skill_collection_arr.size())) skill_collection_arr[idd] = true;
  };
}

const c_base_skill* Skill::row(int idd) {
  if (idd < 1 || static_cast<std::size_t>(idd) >= base_skill_arr.size()) return nullptr;
  const c_base_skill& r = base_skill_arr[static_cast<std::size_t>(idd)];
  return r.idd == idd ? &r : nullptr;
}
