// Start-up loader "stat": two-frame status icons, cut from their sheets.
#pragma once
#include <vector>

#include "pictures/pic_loader.hpp"

class Stat_pic : public Pic_loader {
public:
  Stat_pic();

  // The status icons [status 1..5][phase 1..2]: 1 blind, 2 poison, 3 paralysis, 4 weakness, 5 silence; 32 x 32 frames.
  // Index 0 empty at every level.
  inline static std::vector<std::vector<plat::BitmapRef>> stat_pic_arr;
  // The loaded sheets [1..N].
  std::vector<plat::BitmapRef> stat_ori_pic_arr;

protected:
  void loading_end() override;
};
