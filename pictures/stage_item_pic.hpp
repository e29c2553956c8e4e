// Start-up loader "stage item": treasure pictures, one picture per file.
#pragma once
#include <vector>

#include "pictures/pic_loader.hpp"

class Stage_item_pic : public Pic_loader {
public:
  Stage_item_pic();

  // The treasure pictures [location 1..10]; index 0 empty. Filled once, when the last file is in.
  inline static std::vector<plat::BitmapRef> stage_item_pic_arr;

protected:
  void loading_end() override;
};
