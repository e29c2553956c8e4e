// Start-up loader "att": attribute icons, one picture per file.
#pragma once
#include <vector>

#include "pictures/pic_loader.hpp"

class Att_pic : public Pic_loader {
public:
  Att_pic();

  // The attribute icons [attribute 1..7]: 1 water, 2 fire, 3 earth, 4 wind, 5 thunder, 6 light, 7 darkness; index 0
  // empty. Filled once, when the last file is in.
  inline static std::vector<plat::BitmapRef> att_pic_arr;

protected:
  void loading_end() override;
};
