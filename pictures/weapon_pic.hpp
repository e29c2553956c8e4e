// Start-up loader "weapon": weapon pictures, one picture per file.
#pragma once
#include <vector>

#include "pictures/pic_loader.hpp"

class Weapon_pic : public Pic_loader {
public:
  Weapon_pic();

  // The weapon pictures [weapon catalogue id 1..24]; index 0 empty. Filled once, when the last file is in.
  inline static std::vector<plat::BitmapRef> weapon_pic_arr;

protected:
  void loading_end() override;
};
