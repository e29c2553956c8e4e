// One weapon the player owns, known by its serial number.
#pragma once

struct c_weapon {
  int idd = 0;           // catalogue row 1 to 24
  int no = 0;            // serial number from 1 (Weapon::weapon_no), never reused
  int atk = 0;           // attack added to the wearer's flat layer
  int lv = 0;            // level of the piece, from 1
  bool eq_yn = false;    // a hero wears it
  bool lock_yn = false;  // locked: cannot be sold
  bool new_yn = false;   // new mark

  bool operator==(const c_weapon&) const = default;
};
