// Start-up loader "armor": armor pictures, one picture per file.
#pragma once
#include <vector>

#include "pictures/pic_loader.hpp"

class Armor_pic : public Pic_loader {
public:
  Armor_pic();

  // The armor pictures [armor catalogue id 1..9]; index 0 empty. Filled once, when the last file is in.
  inline static std::vector<plat::BitmapRef> armor_pic_arr;

protected:
  void loading_end() override;
};
