// The effect line of a passive skill: value rounding and the board forms.
#include "boards/effect_line.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "localisation/lang.hpp"
#include "platform/numbers.hpp"
#include "records/c_base_skill.hpp"

// Builds the one-line effect text of a passive skill for several boards. Each form picks its case
// by sort_own, where 0 means the value grows with the skill's level, then joins a sign, a number
// and a unit. The collection and draw forms differ only in the number text and the brackets they
// hand to sign_value_line. No state is kept between calls, and an empty result means there is no
// line to show.
std::string Effect_line::value_text(double v) {
  if (!std::isfinite(v)) return "0";
  const double tenths = plat::round_half_up(v * 10.0);
  char buf[64];
  if (std::fmod(tenths, 10.0) == 0.0) {
    std::snprintf(buf, sizeof buf, "%.0f", tenths / 10.0 + 0.0);
  } else {
    std::snprintf(buf, sizeof buf, "%.1f", tenths / 10.0);
  }
  std::string s = buf;
  if (s == "-0") s = "0";
  return s;
}

// Nothing is rounded here, so 0.05 stays 0.05 where value_text gives 0.1. A number too long for
// the buffer in plain decimals falls back to %g, which may write an exponent.
std::string Effect_line::exact_text(double v) {
  if (!std::isfinite(v)) return "0";
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  if (res.ec != std::errc()) {
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
  }
  std::string s(buf, res.ptr);
  if (s == "-0") s = "0";
  return s;
}

std::string Effect_line::sign_text(int app_plus_yn) {
  if (app_plus_yn == 1) return "+";
  if (app_plus_yn == 2) return "-";
  return "";
}

std::string Effect_line::unit_text(int app_count) { return app_count == 2 ? "%" : ""; }

std::string Effect_line::skill_board_line(const c_base_skill& s, int level) {
  if (s.sort_own == 1 && s.num == 0) return "";
  // Level 3 with a num of 0.3 shows 0.9; value_text rounds away the binary error of the product.
  const double v = s.sort_own == 0 ? level * s.num : s.num;
  return Lang::text_effect + ": " + sign_text(s.app_plus_yn) + value_text(v) + unit_text(s.app_count);
}

std::string Effect_line::next_level_line(const c_base_skill& s, int level) {
  // Level 9 still previews level 10; from 10 on there is no next value.
  if (s.sort_own != 0 || level >= 10) return "";
  return "Next: +" + value_text((level + 1) * s.num) + unit_text(s.app_count);
}

std::string Effect_line::item_board_line(const c_base_skill& s) {
  if (s.sort_own != 0) return "";
  std::string line = Lang::text_effect + ": +(" + Lang::text_skill_lv + " x " + value_text(s.num) + ")";
  if (s.app_count != 1) line += "%";
  return line;
}

std::string Effect_line::sign_value_line(const c_base_skill& s, const std::string& value, bool brackets) {
  const std::string head = Lang::text_effect + ": " + sign_text(s.app_plus_yn);
  if (s.sort_own == 0) {
    const std::string per_level = Lang::text_skill_lv + " x " + value;
    return head + (brackets ? "(" + per_level + ")" : per_level) + unit_text(s.app_count);
  }
  if (s.num > 0) return head + value + unit_text(s.app_count);
  return "";
}

std::string Effect_line::collection_line(const c_base_skill& s) { return sign_value_line(s, value_text(s.num), true); }

std::string Effect_line::draw_line(const c_base_skill& s) { return sign_value_line(s, exact_text(s.num), false); }
