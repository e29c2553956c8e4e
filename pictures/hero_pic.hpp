// Start-up loader "hero", the first: the heroes' walking sheets cut into frames.
#pragma once
#include <vector>

#include "pictures/pic_loader.hpp"

class Hero_pic : public Pic_loader {
public:
  Hero_pic();

  // Frame size of every hero sheet.
  static constexpr int frame_w = 32;
  static constexpr int frame_h = 48;

  // [hero id 1..49][row 1..2][step 1..4], 32 x 48 each; index 0 empty at
  // every level. Row 1 is the walk shown everywhere outside battle, row 2
  // the battle pose. Filled once, when the last sheet is in.
  inline static std::vector<std::vector<std::vector<plat::BitmapRef>>> hero_pic_arr;
  // The loaded sheets [1..49].
  std::vector<plat::BitmapRef> hero_ori_pic_arr;

protected:
  void loading_end() override;
};
