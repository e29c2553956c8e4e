// Start-up loader "shop item": shop pictures, one picture per file.
#pragma once
#include <vector>

#include "pictures/pic_loader.hpp"

class Shop_item_pic : public Pic_loader {
public:
  Shop_item_pic();

  // The shop pictures [shop row 1..18]; index 0 empty. Filled once, when the last file is in.
  inline static std::vector<plat::BitmapRef> shop_item_pic_arr;

protected:
  void loading_end() override;
};
