// Start-up loader "stat": two-frame status icons.
#include "pictures/stat_pic.hpp"

#include "records/run_state.hpp"

// Cuts each loaded sheet into a row of two 32 x 32 frames, replacing the static table only once
// every row is built.
Stat_pic::Stat_pic() : Pic_loader("Stat_pic", "stat") {}

void Stat_pic::loading_end() {
  stat_ori_pic_arr = loaded();
  std::vector<std::vector<plat::BitmapRef>> table(1);
  for (int k = 1; k < static_cast<int>(stat_ori_pic_arr.size()); ++k)
    table.push_back(cut_row(stat_ori_pic_arr[k], 32, 32, 2));
  stat_pic_arr = std::move(table);
  fun_on = Run::finished;
}
