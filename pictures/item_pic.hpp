// Start-up loader "item": item pictures, one picture per file.
#pragma once
#include <vector>

#include "pictures/pic_loader.hpp"

class Item_pic : public Pic_loader {
public:
  Item_pic();

  // The item pictures [item id 1..8]; index 0 empty. Filled once, when the last file is in.
  inline static std::vector<plat::BitmapRef> item_pic_arr;

protected:
  void loading_end() override;
};
