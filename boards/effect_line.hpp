// The text that shows a passive skill's effect, in the forms the skill, item, collection and draw boards write it.
#pragma once
#include <string>

struct c_base_skill;

// Every form starts with Lang::text_effect and ": ". Values are rounded to
// one decimal with halves upward and written in their shortest form (2,
// 1.5, 0.1), except on the draw overlay, which writes the catalogue value
// as it stands. The sign follows app_plus_yn (0 none, 1 "+", 2 "-") and "%"
// stands for app_count 2, except where a form says otherwise.
class Effect_line {
public:
  Effect_line() = delete;

  // v rounded to one decimal (v x 10 rounded halves upward, then / 10), in
  // plain decimal without trailing zeros.
  static std::string value_text(double v);
  // v unrounded, in its shortest plain decimal form (0.05, 1.5, 10).
  static std::string exact_text(double v);
  // "", "+" or "-" by app_plus_yn.
  static std::string sign_text(int app_plus_yn);
  // "%" for app_count 2, else "".
  static std::string unit_text(int app_count);

  // Skill board: the value at the skill's level (level x num for a levelled
  // skill, num for a fixed one). Empty for a fixed skill whose num is 0.
  static std::string skill_board_line(const c_base_skill& s, int level);
  // Skill board, beside the effect line: "Next: +" and the value one level
  // up, for a levelled skill below level 10; empty otherwise.
  static std::string next_level_line(const c_base_skill& s, int level);
  // Item board: "+(" Lv " x " v ")" for a levelled skill, always with "+",
  // and "%" unless app_count is 1. Empty for a fixed skill.
  static std::string item_board_line(const c_base_skill& s);
  // Collection: the sign, "(" Lv " x " v ")" for a levelled skill; the sign
  // and v for a fixed skill whose num is above 0; empty for any other.
  static std::string collection_line(const c_base_skill& s);
  // Draw overlay: the collection's form without the brackets and with the
  // catalogue value unrounded: the sign, Lv " x " num for a levelled skill;
  // the sign and num for a fixed skill whose num is above 0; empty for any
  // other.
  static std::string draw_line(const c_base_skill& s);

private:
  // The per-level and fixed forms that the collection and the draw overlay
  // share, with the value already written.
  static std::string sign_value_line(const c_base_skill& s, const std::string& value, bool brackets);
};
