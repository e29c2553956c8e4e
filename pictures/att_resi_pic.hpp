// Start-up loader "att_resi": attribute-resistance icons, one picture per file.
#pragma once
#include <vector>

#include "pictures/pic_loader.hpp"

class Att_resi_pic : public Pic_loader {
public:
  Att_resi_pic();

  // The attribute-resistance icons [attribute 1..7]; index 0 empty. Filled once, when the last file is in.
  inline static std::vector<plat::BitmapRef> att_resi_pic_arr;

protected:
  void loading_end() override;
};
