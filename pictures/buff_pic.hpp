// Start-up loader "buff": two-frame buff icons, cut from their sheets.
#pragma once
#include <vector>

#include "pictures/pic_loader.hpp"

class Buff_pic : public Pic_loader {
public:
  Buff_pic();

  // The buff icons [status - 5][phase 1..2]: entry 1 the haste buff; 32 x 32 frames. Index 0 empty at every level.
  inline static std::vector<std::vector<plat::BitmapRef>> buff_pic_arr;
  // The loaded sheets [1..N].
  std::vector<plat::BitmapRef> buff_ori_pic_arr;

protected:
  void loading_end() override;
};
