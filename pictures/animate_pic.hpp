// Start-up loader "animate": the summon circle of the draw overlay cut into frames.
#pragma once
#include <vector>

#include "pictures/pic_loader.hpp"

class Animate_pic : public Pic_loader {
public:
  Animate_pic();

  // [sheet 1] = {0, 640, 360}; filled while cutting.
  inline static std::vector<std::vector<int>> pic_scale_arr;
  // [frame 1..n]: full-screen frames of the summon circle, left to right,
  // n the whole 640-pixel frames the sheet holds (at least one); each stores
  // only its opaque rectangle.
  inline static std::vector<plat::BitmapRef> magic_circle_pic;
  // The loaded sheet [1], the same picture as magic_circle_pic of Other_pic.
  std::vector<plat::BitmapRef> ori_pic_arr;

protected:
  void loading_end() override;
  plat::Picture_request request_for(int k, const std::string& path) const override;
};
