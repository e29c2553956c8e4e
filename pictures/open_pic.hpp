// Start-up loader "open": the title screen's pictures, one named picture each.
#pragma once
#include "pictures/pic_loader.hpp"

class Open_pic : public Pic_loader {
public:
  Open_pic();

  // Filled once, when the last file is in; empty before. Fields in load order.
  inline static plat::BitmapRef btn_start_zh_tw_pic;
  inline static plat::BitmapRef btn_start_zh_cn_pic;
  inline static plat::BitmapRef btn_start_en_pic;
  inline static plat::BitmapRef title_zh_tw_pic;
  inline static plat::BitmapRef title_zh_cn_pic;
  inline static plat::BitmapRef title_en_pic;
  inline static plat::BitmapRef btn_set_lang_pic;
  inline static plat::BitmapRef open_bg_pic;

protected:
  void loading_end() override;
};
