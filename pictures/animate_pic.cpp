// Start-up loader "animate": the summon circle cut into frames.
#include "pictures/animate_pic.hpp"

#include "platform/build.hpp"
#include "records/run_state.hpp"

Animate_pic::Animate_pic() : Pic_loader("Animate_pic", "animate") {}

plat::Picture_request Animate_pic::request_for(int k, const std::string& path) const {
  // Full-screen frames cut in the decoding job, each kept to the rectangle
  // it draws. The whole sheet comes back too, made of those frames: the same
  // file is also held whole by the last loader, and one decode serves both.
  plat::Picture_request rq = Pic_loader::request_for(k, path);
  rq.frame_w = Build::s_width;
  rq.frame_h = Build::s_height;
  rq.rows = 1;
  rq.trim = true;
  return rq;
}

void Animate_pic::loading_end() {
  ori_pic_arr = loaded();
  std::vector<std::vector<int>> scale(1);
  for (int k = 1; k < static_cast<int>(ori_pic_arr.size()); ++k) scale.push_back({0, Build::s_width, Build::s_height});
  pic_scale_arr = std::move(scale);
  std::vector<plat::BitmapRef> table(1);
  if (frames().size() > 1)
    for (const auto& f : frames()[1]) table.push_back(f);
  magic_circle_pic = std::move(table);
  fun_on = Run::finished;
}
