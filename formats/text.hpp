// The 26 shared text formats, named by size and colour, built once at start-up.
#pragma once
#include "platform/text_format.hpp"

// Every text of the game is drawn in one of these formats: a field gets its
// whole text first, then a format is applied to all of it, again after each
// change of text. No screen builds or changes a format.
class Text {
public:
  Text() = delete;

  // Builds all 26 formats. Called once by start-up before anything is drawn.
  static void set_text();

  inline static plat::TextFormat textfo12_whi;  // drawn at size 10
  inline static plat::TextFormat textfo14_whi;
  inline static plat::TextFormat textfo14_red;
  inline static plat::TextFormat textfo16_yel;  // the orange of textfo16_ori
  inline static plat::TextFormat textfo16_whi;
  inline static plat::TextFormat textfo16_ori;
  inline static plat::TextFormat textfo18_bla;
  inline static plat::TextFormat textfo18_red;
  inline static plat::TextFormat textfo18_pur;
  inline static plat::TextFormat textfo18_gre;
  inline static plat::TextFormat textfo18_whi;
  inline static plat::TextFormat textfo20_red;
  inline static plat::TextFormat textfo20_bla;
  inline static plat::TextFormat textfo20_ori;
  inline static plat::TextFormat textfo20_gre;  // dark green
  inline static plat::TextFormat textfo20_glay;
  inline static plat::TextFormat textfo20_yel;
  inline static plat::TextFormat textfo20_whi;
  inline static plat::TextFormat textfo24_red;  // no font of its own (empty font)
  inline static plat::TextFormat textfo24_bla;
  inline static plat::TextFormat textfo24_whi;
  inline static plat::TextFormat textfo24_ori;
  inline static plat::TextFormat textfo24_glay;
  inline static plat::TextFormat textfo24_yel;
  inline static plat::TextFormat textfo30_whi;
  inline static plat::TextFormat textfo40_whi;

private:
  // Sizes of the size families; the family named 12 is drawn at 10.
  static constexpr int text_size12 = 10;
  static constexpr int text_size14 = 14;
  static constexpr int text_size16 = 16;
  static constexpr int text_size18 = 18;
  static constexpr int text_size20 = 20;
  static constexpr int text_size24 = 24;
  static constexpr int text_size30 = 30;
  static constexpr int text_size40 = 40;
};
