// Start-up loader "sp atk icon": special-attack icons, one picture per file.
#pragma once
#include <vector>

#include "pictures/pic_loader.hpp"

class Sp_atk_icon_pic : public Pic_loader {
public:
  Sp_atk_icon_pic();

  // The special-attack icons [special attack 1..16]; index 0 empty. Filled once, when the last file is in.
  inline static std::vector<plat::BitmapRef> sp_atk_icon_pic_arr;

protected:
  void loading_end() override;
};
