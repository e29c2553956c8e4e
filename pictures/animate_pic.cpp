// Start-up loader "animate": the summon circle cut into frames.
#include "pictures/animate_pic.hpp"

#include "platform/build.hpp"
#include "records/run_state.hpp"

Animate_pic::Animate_pic() : Pic_loader("Animate_pic", "animate") {}

void Animate_pic::loading_end() {
  ori_pic_arr = loaded();
  std::vector<std::vector<int>> scale(1);
  std::vector<Row_cut> jobs;
  for (int k = 1; k < static_cast<int>(ori_pic_arr.size()); ++k) {
    scale.push_back({0, Build::s_width, Build::s_height});
    jobs.push_back({ori_pic_arr[k], Build::s_width, Build::s_height});
  }
  // Full-screen frames: cut on the workers, stored all at once.
  cut_rows_in_background(std::move(jobs), [this, scale](std::vector<std::vector<plat::BitmapRef>> rows) {
    pic_scale_arr = scale;
    magic_circle_pic = rows.empty() ? std::vector<plat::BitmapRef>(1) : std::move(rows[0]);
    // The frames hold their own pixels; the wide sheet is let go.
    ori_pic_arr.assign(ori_pic_arr.size(), nullptr);
    release_loaded();
    fun_on = Run::finished;
  });
}
