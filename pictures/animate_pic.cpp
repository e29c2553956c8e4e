// Start-up loader "animate": the summon circle cut into frames.
#include "pictures/animate_pic.hpp"

#include "shell/main.hpp"

Animate_pic::Animate_pic() : Pic_loader("Animate_pic", "animate") {}

void Animate_pic::loading_end() {
  ori_pic_arr = loaded();
  std::vector<std::vector<int>> scale(1);
  std::vector<std::vector<plat::BitmapRef>> frames(1);
  for (int k = 1; k < static_cast<int>(ori_pic_arr.size()); ++k) {
    scale.push_back({0, Main::s_width, Main::s_height});
    frames.push_back(cut_row(ori_pic_arr[k], Main::s_width, Main::s_height, -1));
  }
  pic_scale_arr = std::move(scale);
  magic_circle_pic = frames.size() > 1 ? std::move(frames[1]) : std::vector<plat::BitmapRef>(1);
  fun_on = 2;
}
