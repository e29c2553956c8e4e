// Start-up loader "stat_resi": two-frame status-resistance icons, cut from their sheets.
#pragma once
#include <vector>

#include "pictures/pic_loader.hpp"

class Stat_resi_pic : public Pic_loader {
public:
  Stat_resi_pic();

  // The status-resistance icons [status 1..5][frame 1..2]; 32 x 32 frames. Index 0 empty at every level.
  inline static std::vector<std::vector<plat::BitmapRef>> stat_resi_pic_arr;
  // The loaded sheets [1..N].
  std::vector<plat::BitmapRef> stat_resi_ori_pic_arr;

protected:
  void loading_end() override;
};
