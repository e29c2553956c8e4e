// Start-up loader "sp atk": the special-attack animations cut into frames.
#include "pictures/sp_atk_pic.hpp"

#include "records/run_state.hpp"

Sp_atk_pic::Sp_atk_pic() : Pic_loader("Sp_atk_pic", "sp atk") {}

std::array<int, 2> Sp_atk_pic::frame_size_of(int k) {
  return k >= 1 && k < static_cast<int>(frame_size_arr.size()) ? frame_size_arr[static_cast<size_t>(k)]
                                                               : std::array<int, 2>{640, 360};
}

plat::Picture_request Sp_atk_pic::request_for(int k, const std::string& path) const {
  // Each sheet is cut in its decoding job and only its frames come back,
  // each kept to the rectangle it draws: a whole sheet never outlives the
  // job, and the mostly clear full-screen frames take a fraction of their
  // size.
  plat::Picture_request rq = Pic_loader::request_for(k, path);
  const auto size = frame_size_of(k);
  rq.frame_w = size[0];
  rq.frame_h = size[1];
  rq.rows = 1;
  rq.trim = true;
  rq.keep_whole = false;
  return rq;
}

void Sp_atk_pic::loading_end() {
  sp_atk_ori_pic_arr = loaded();
  std::vector<std::vector<int>> scale(1);
  std::vector<std::vector<plat::BitmapRef>> table(1);
  for (int k = 1; k < static_cast<int>(frames().size()); ++k) {
    const auto size = frame_size_of(k);
    scale.push_back({0, size[0], size[1]});
    std::vector<plat::BitmapRef> row(1);
    for (const auto& f : frames()[static_cast<size_t>(k)]) row.push_back(f);
    table.push_back(std::move(row));
  }
  sp_atk_pic_scale_arr = std::move(scale);
  sp_atk_pic_arr = std::move(table);
  fun_on = Run::finished;
}
