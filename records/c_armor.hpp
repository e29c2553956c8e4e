// One armor piece the player owns, known by its serial number.
#pragma once

struct c_armor {
  int idd = 0;           // catalogue row 1 to 9
  int no = 0;            // serial number from 1 (Armor::armor_no), never reused
  int def = 0;           // defence added to the wearer's flat layer
  int lv = 0;            // level of the piece, from 1
  bool eq_yn = false;    // a hero wears it
  bool lock_yn = false;  // locked: cannot be sold
  bool new_yn = false;   // new mark

  bool operator==(const c_armor&) const = default;
};
