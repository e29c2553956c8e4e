// The hero info block: a catalogue hero's star, name, gender, attribute and special attack.
#pragma once
#include <memory>
#include <string>

#include "platform/container.hpp"

// Drawn by the hero choice, the special-attack page of the team board, the
// collection's hero page and the draw overlay's hero page, each with its own
// choice of elements and places (host). The block's origin is the host's
// panel origin. Elements carry the names below so that tests and the
// headless driver can find them; an element whose condition does not hold
// (no percent line for an attack of strength 0, no side-effect lines
// without a side effect) is not made.
class Hero_info_mc : public plat::Container {
public:
  enum Host { hero_choice = 1, team_board = 2, collection = 3, draw_overlay = 4 };

  Hero_info_mc(int hero_idd, int host);
  ~Hero_info_mc() override;

  int hero_idd = 0;
  int host = hero_choice;

  // The texts of the lines, as drawn for hero idd ("" when the line is not drawn).
  static std::string star_text(int hero_idd);
  static std::string percent_text(int hero_idd);
  static std::string cd_text(int hero_idd);
  static std::string side_name_text(int hero_idd);
  static std::string side_amount_text(int hero_idd);
  static std::string side_duration_text(int hero_idd);
  // "♂" for gender 1, else "♀".
  static std::string gender_text(int gender);
  // A number as the block prints it: whole numbers without decimals, any
  // other value with at most three.
  static std::string num_text(double v);

private:
  void build();
};
