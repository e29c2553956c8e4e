// The monster pictures of the stage being entered, loaded before its battle.
#include "pictures/monster_pic.hpp"

#include <cstdio>

#include "pictures/picture_manifest.hpp"
#include "platform/picture_loader.hpp"
#include "records/run_state.hpp"
#include "world/stagee.hpp"

// Loads the monster pictures of one stage, all from the constructor. set_str turns the stage row
// into ids and paths, load_pic sizes its tables from those paths and starts the loads, and
// loading_ok stores each answer until the last one publishes the shared table. set_str must run
// before load_pic, and running is set before both because load_pic may itself set finished.
Monster_pic::Monster_pic() {
  name = "Monster_pic";
  fun_on = Run::running;
  pic_j = 0;
  set_str();
  load_pic();
}

void Monster_pic::set_str() {
  std::vector<int> ids{0};
  const int L = Stagee::now_location;
  const int s = Stagee::now_stagee_num;
  const auto& stages = Stagee::base_stage_arr;
  // Locations and stages count from 1. On a bad pair just the leading 0 is left in ids, so
  // load_pic finishes at once.
  if (L >= 1 && L < static_cast<int>(stages.size()) && s >= 1 && s < static_cast<int>(stages[L].size())) {
    const auto& row = stages[L][s];
    for (size_t k = 1; k < row.monster_arr.size(); ++k) ids.push_back(row.monster_arr[k]);
    for (size_t k = 1; k < row.boss_arr.size(); ++k) ids.push_back(row.boss_arr[k]);
  } else {
    std::fprintf(stderr, "pictures: no stage %d of location %d to load monsters for\n", s, L);
  }
  monster_id_arr = ids;
  pic_str_arr.assign(1, std::string());
  for (size_t k = 1; k < ids.size(); ++k) {
    // Only ids the file-name rule covers name a file; any other is a placeholder.
    pic_str_arr.push_back(ids[k] >= 1 && ids[k] <= 999 ? Picture_manifest::monster_path(ids[k]) : std::string());
  }
}

void Monster_pic::load_pic() {
  const int n = static_cast<int>(pic_str_arr.size()) - 1;
  loaded_.assign(static_cast<size_t>(n) + 1, nullptr);
  arrived_.assign(static_cast<size_t>(n) + 1, false);
  // Reset before the loop: a pathless entry calls loading_ok straight away.
  pic_j = 0;
  failed_ = 0;
  if (n == 0) {
    monster_pic_arr.assign(1, nullptr);
    fun_on = Run::finished;
    return;
  }
  std::weak_ptr<int> alive = alive_;
  for (int k = 1; k <= n; ++k) {
    if (pic_str_arr[static_cast<size_t>(k)].empty()) {
      // Counts as a failed load; if it were skipped, pic_j would never reach n.
      loading_ok(k, nullptr, false);
      continue;
    }
    plat::load_picture(pic_str_arr[static_cast<size_t>(k)], [this, alive, k](plat::BitmapRef pic, bool ok) {
      // Tested before this is touched, since the instance may be gone by then.
      if (alive.expired()) return;
      loading_ok(k, std::move(pic), ok);
    });
  }
}

void Monster_pic::loading_ok(int k, plat::BitmapRef pic, bool ok) {
  const int n = static_cast<int>(pic_str_arr.size()) - 1;
  if (k < 1 || k > n || arrived_[static_cast<size_t>(k)]) return;
  arrived_[static_cast<size_t>(k)] = true;
  if (!ok || !pic) {
    ++failed_;
    const Monster_picture* m = Picture_manifest::monster(monster_id_arr[static_cast<size_t>(k)]);
    // Half the largest drawn size: 150 x 160 for monster 6, 75 x 72 for monster 4.
    pic = (m && m->max_w > 0 && m->max_h > 0) ? plat::placeholder_bitmap(m->max_w / 2, m->max_h / 2)
                                              : plat::placeholder_bitmap();
  }
  loaded_[static_cast<size_t>(k)] = std::move(pic);
  ++pic_j;
  if (pic_j == n) {
    std::vector<plat::BitmapRef> table(1);
    for (int q = 1; q <= n; ++q) table.push_back(loaded_[static_cast<size_t>(q)]);
    // Swapped in whole, before fun_on changes.
    monster_pic_arr = std::move(table);
    fun_on = Run::finished;
  }
}

plat::BitmapRef Monster_pic::picture_of(int m) {
  for (size_t k = 1; k < monster_id_arr.size() && k < monster_pic_arr.size(); ++k)
    if (monster_id_arr[k] == m) return monster_pic_arr[k];
  return nullptr;
}
