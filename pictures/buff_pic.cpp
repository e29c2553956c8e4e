// Start-up loader "buff": two-frame buff icons.
#include "pictures/buff_pic.hpp"

#include "records/run_state.hpp"

// Cuts each loaded sheet into two 32 x 32 frames, building the table aside and moving it in whole
// before reporting finished.
Buff_pic::Buff_pic() : Pic_loader("Buff_pic", "buff") {}

void Buff_pic::loading_end() {
  buff_ori_pic_arr = loaded();
  std::vector<std::vector<plat::BitmapRef>> table(1);
  for (int k = 1; k < static_cast<int>(buff_ori_pic_arr.size()); ++k)
    table.push_back(cut_row(buff_ori_pic_arr[k], 32, 32, 2));
  buff_pic_arr = std::move(table);
  fun_on = Run::finished;
}
