// Start-up loader "sp atk": the special-attack animations cut into frames.
#include "pictures/sp_atk_pic.hpp"

#include "records/run_state.hpp"

Sp_atk_pic::Sp_atk_pic() : Pic_loader("Sp_atk_pic", "sp atk") {}

void Sp_atk_pic::loading_end() {
  sp_atk_ori_pic_arr = loaded();
  std::vector<std::vector<int>> scale(1);
  std::vector<Row_cut> jobs;
  for (int k = 1; k < static_cast<int>(sp_atk_ori_pic_arr.size()); ++k) {
    const auto size = k < static_cast<int>(frame_size_arr.size()) ? frame_size_arr[static_cast<size_t>(k)]
                                                                 : std::array<int, 2>{640, 360};
    scale.push_back({0, size[0], size[1]});
    jobs.push_back({sp_atk_ori_pic_arr[k], size[0], size[1]});
  }
  // Sixteen wide sheets: cut on the workers, stored all at once.
  cut_rows_in_background(std::move(jobs), [this, scale](std::vector<std::vector<plat::BitmapRef>> rows) {
    std::vector<std::vector<plat::BitmapRef>> table(1);
    for (auto& row : rows) table.push_back(std::move(row));
    sp_atk_pic_scale_arr = scale;
    sp_atk_pic_arr = std::move(table);
    // The frames hold their own pixels; the sixteen wide sheets (about 100
    // MiB decoded) are let go.
    sp_atk_ori_pic_arr.assign(sp_atk_ori_pic_arr.size(), nullptr);
    release_loaded();
    fun_on = Run::finished;
  });
}
