// Start-up loader "sp atk": the special-attack animations cut into frames.
#pragma once
#include <array>
#include <vector>

#include "pictures/pic_loader.hpp"

class Sp_atk_pic : public Pic_loader {
public:
  Sp_atk_pic();

  // Frame width and height of each sheet by special-attack id 1..16.
  static constexpr std::array<std::array<int, 2>, 17> frame_size_arr{{{0, 0},
                                                                      {640, 360},
                                                                      {640, 360},
                                                                      {640, 360},
                                                                      {640, 360},
                                                                      {640, 360},
                                                                      {640, 360},
                                                                      {360, 360},
                                                                      {640, 360},
                                                                      {360, 360},
                                                                      {640, 240},
                                                                      {640, 240},
                                                                      {240, 240},
                                                                      {240, 240},
                                                                      {640, 240},
                                                                      {360, 360},
                                                                      {640, 360}}};

  // [sheet 1..16] = {0, frame width, frame height}; filled while cutting.
  inline static std::vector<std::vector<int>> sp_atk_pic_scale_arr;
  // [special attack 1..16][frame 1..n]: the animation's frames in playing
  // order, n the whole frames the sheet's width holds (at least one). Each
  // frame measures its frame size and stores only its opaque rectangle.
  inline static std::vector<std::vector<plat::BitmapRef>> sp_atk_pic_arr;
  // The loaded sheets [1..16]: empty entries, since each sheet is let go in
  // the job that cuts it.
  std::vector<plat::BitmapRef> sp_atk_ori_pic_arr;
  // The frame size of sheet k (640 x 360 beyond the table).
  static std::array<int, 2> frame_size_of(int k);

protected:
  void loading_end() override;
  plat::Picture_request request_for(int k, const std::string& path) const override;
};
