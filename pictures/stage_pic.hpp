// Start-up loader "stage": battle backgrounds, one picture per file.
#pragma once
#include <vector>

#include "pictures/pic_loader.hpp"

class Stage_pic : public Pic_loader {
public:
  Stage_pic();

  // The battle backgrounds [location 1..10]; index 0 empty. Filled once, when the last file is in.
  inline static std::vector<plat::BitmapRef> location_pic_arr;

protected:
  void loading_end() override;
};
