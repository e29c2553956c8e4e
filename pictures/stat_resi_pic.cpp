// Start-up loader "stat_resi": two-frame status-resistance icons.
#include "pictures/stat_resi_pic.hpp"

#include "records/run_state.hpp"

// Keeps the loaded sheets, cuts two 32 x 32 frames from each into a local table, and moves that
// into the static table before setting fun_on.
Stat_resi_pic::Stat_resi_pic() : Pic_loader("Stat_resi_pic", "stat_resi") {}

void Stat_resi_pic::loading_end() {
  stat_resi_ori_pic_arr = loaded();
  std::vector<std::vector<plat::BitmapRef>> table(1);
  for (int k = 1; k < static_cast<int>(stat_resi_ori_pic_arr.size()); ++k)
    table.push_back(cut_row(stat_resi_ori_pic_arr[k], 32, 32, 2));
  stat_resi_pic_arr = std::move(table);
  fun_on = Run::finished;
}
