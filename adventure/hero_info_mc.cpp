// The hero info block: a catalogue hero's star, name, gender, attribute and special attack.
#include "adventure/hero_info_mc.hpp"

#include <array>
#include <cmath>
#include <cstdio>
#include <optional>

#include "formats/text.hpp"
#include "heroes/hero.hpp"
#include "heroes/hero_skill.hpp"
#include "localisation/lang.hpp"
#include "pictures/att_pic.hpp"
#include "pictures/battle_pic.hpp"
#include "pictures/other_pic.hpp"
#include "pictures/sp_atk_icon_pic.hpp"
#include "platform/picture.hpp"
#include "platform/text_field.hpp"

namespace {

// The values index both the places in a Layout and the names in element_name(), and count sizes
// both arrays. A new element must be put in at the same position in the enum, in every filled
// layout row and in the name list.
enum Element {
  e_star,
  e_name,
  e_gender,
  e_att,
  e_sp_name,
  e_sp_icon,
  e_percent,
  e_cd,
  e_side_name,
  e_side_amount,
  e_side_duration,
  count
};

struct Place {
  double x, y;
};
using Layout = std::array<std::optional<Place>, count>;
constexpr std::nullopt_t none = std::nullopt;

// Offsets from the host's panel origin; none: the host does not draw it.
const std::array<Layout, 5>& layouts() {
  // Indexed directly by the Host value. Hosts start at 1, so the empty row 0 only keeps the
  // numbering straight.
  static const std::array<Layout, 5> t{{
      Layout{},
      // hero choice
      Layout{none, Place{10, 5}, Place{300, 2}, Place{340, 5}, Place{10, 40}, Place{10, 70}, Place{50, 70},
             Place{50, 95}, Place{220, 70}, Place{220, 95}, Place{220, 120}},
      // team board, special-attack page
      Layout{Place{10, 5}, Place{40, 5}, none, none, Place{5, 40}, none, Place{5, 70}, Place{5, 100}, Place{200, 70},
             Place{200, 100}, Place{200, 130}},
      // collection, hero page
      Layout{Place{10, 5}, Place{40, 5}, Place{280, 5}, Place{320, 8}, Place{10, 40}, Place{10, 70}, Place{50, 70},
             Place{50, 95}, Place{220, 70}, Place{220, 95}, Place{350, 95}},
      // draw overlay, hero page
      Layout{none, none, Place{10, 5}, Place{60, 8}, Place{10, 40}, Place{10, 70}, Place{50, 70}, Place{50, 95},
             Place{220, 70}, Place{220, 95}, Place{220, 120}},
  }};
  return t;
}

const char* element_name(int e) {
  static const char* names[count] = {"info_star",      "info_name",        "info_gender",       "info_att",
                                     "info_sp_name",   "info_sp_icon",     "info_percent",      "info_cd",
                                     "info_side_name", "info_side_amount", "info_side_duration"};
  return names[e];
}

// Passes a null hero through as a null attack, so the text functions below can chain the two
// lookups and test only the attack.
const c_base_hero_skill* attack_of(const c_base_hero* b) { return b ? Hero_skill::row(b->sp_atk) : nullptr; }

// Entry 0 counts as no picture: ids start at 1, and anything outside the table gives null.
plat::BitmapRef table_pic(const std::vector<plat::BitmapRef>& t, int i) {
  return i >= 1 && i < static_cast<int>(t.size()) ? t[static_cast<size_t>(i)] : nullptr;
}

std::string table_text(const std::vector<std::string>& t, int i) {
  return i >= 1 && i < static_cast<int>(t.size()) ? t[static_cast<size_t>(i)] : std::string();
}

}  // namespace

std::string Hero_info_mc::num_text(double v) {
  // Infinity and NaN print as "0", which also keeps them away from the integer cast below.
  if (!std::isfinite(v)) return "0";
  // The 1e15 limit keeps the cast well inside the range of long long; larger whole numbers take
  // the decimal path.
  if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  // Trailing zeros go first, then a bare point: 12.5 is printed as "12.500" and cut to "12.5",
  // while 0.0004 becomes "0.000", then "0." and at last "0". The point stops the loop, so zeros
  // before it survive.
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

std::string Hero_info_mc::gender_text(int g) { return g == 1 ? "\u2642" : "\u2640"; }

std::string Hero_info_mc::star_text(int idd) {
  const c_base_hero* b = Hero::row(idd);
  return b ? std::to_string(b->star) : std::string();
}

std::string Hero_info_mc::percent_text(int idd) {
  const c_base_hero* b = Hero::row(idd);
  const c_base_hero_skill* k = attack_of(b);
  // Written as a negated test so that a NaN strength is refused along with zero and negative ones.
  if (!k || !(k->num > 0)) return {};
  // The strength grows with the hero's stars: num 150 and num_add 10 at 3 stars give 150 + 3 x 10
  // = "180". The type then picks the wording, and a type other than 1 or 2 gives no line.
  const std::string v = num_text(k->num + b->star * k->num_add);
  if (k->typee == 1) return Lang::text_damage + ":" + v + "%";
  if (k->typee == 2) return Lang::text_heal + ":" + v + "% MHP";
  return {};
}

std::string Hero_info_mc::cd_text(int idd) {
  const c_base_hero* b = Hero::row(idd);
  const c_base_hero_skill* k = attack_of(b);
  if (!k || !(k->num > 0)) return {};
  // Stars shorten the cooldown: cd 20 and cd_minu 0.5 at 3 stars give 20 - 1.5, printed as
  // "18.5s".
  return Lang::text_cd + ":" + num_text(k->cd - b->star * k->cd_minu) + "s";
}

std::string Hero_info_mc::side_name_text(int idd) {
  const c_base_hero_skill* k = attack_of(Hero::row(idd));
  if (!k || k->sp <= 0) return {};
  // k->sp is a 1-based index into the localised names; one past the end of the list gives an empty
  // text.
  return table_text(Lang::hero_skill_sp_name_arr, k->sp);
}

std::string Hero_info_mc::side_amount_text(int idd) {
  const c_base_hero* b = Hero::row(idd);
  const c_base_hero_skill* k = attack_of(b);
  if (!k || k->sp <= 0 || k->sp_num <= 0) return {};
  // Stars raise the amount: sp_num 10 and sp_num_add 2 at 4 stars print as "+18%".
  return "+" + num_text(k->sp_num + b->star * static_cast<double>(k->sp_num_add)) + "%";
}

// Needs a positive amount just as side_amount_text() does, so the two lines appear together. Stars
// do not change the duration.
std::string Hero_info_mc::side_duration_text(int idd) {
  const c_base_hero_skill* k = attack_of(Hero::row(idd));
  if (!k || k->sp <= 0 || k->sp_num <= 0) return {};
  return Lang::text_duration + ":" + num_text(k->sp_duration) + "s";
}

// The block is drawn once, here. Setting hero_idd or host later redraws nothing, so showing
// another hero takes a new block.
Hero_info_mc::Hero_info_mc(int idd, int host_kind) : hero_idd(idd), host(host_kind) {
  name = "Hero_info_mc";
  build();
}

Hero_info_mc::~Hero_info_mc() { off_all(); }

void Hero_info_mc::build() {
  const c_base_hero* b = Hero::row(hero_idd);
  // An unknown hero or host leaves the block empty; the host test also keeps the index into
  // layouts() in range.
  if (!b || host < hero_choice || host > draw_overlay) return;
  const c_base_hero_skill* k = attack_of(b);
  const Layout& lay = layouts()[static_cast<size_t>(host)];

  // Reads the optional place without testing it, so the element must be in the layout. text()
  // checks that itself; picture elements must be guarded with drawn(). Mouse input is switched off
  // on each element, so the block's parts do not catch taps.
  auto place = [&](int e, const plat::DisplayRef& obj) {
    obj->name = element_name(e);
    obj->x = lay[static_cast<size_t>(e)]->x;
    obj->y = lay[static_cast<size_t>(e)]->y;
    obj->mouse_enabled = false;
    add_child(obj);
  };
  auto text = [&](int e, const plat::TextFormat& f, const std::string& s) {
    if (!lay[static_cast<size_t>(e)]) return;
    auto t = std::make_shared<plat::TextField>(f, s);
    t->set_auto_size(plat::TextField::AutoSize::left);
    t->set_format(f);
    place(e, t);
  };
  auto drawn = [&](int e) { return lay[static_cast<size_t>(e)].has_value(); };

  if (drawn(e_star)) {
    auto mark = std::make_shared<plat::Container>();
    mark->mouse_children = false;
    mark->add_child(std::make_shared<plat::Picture>(Other_pic::star_pic, true));
    // The count centred in a 20-pixel field 5 right and 3 down of the picture.
    auto n = mark->add_child(std::make_shared<plat::TextField>(Text::textfo20_whi, star_text(hero_idd)));
    n->set_auto_size(plat::TextField::AutoSize::left);
    n->set_format(Text::textfo20_whi);
    n->name = "info_star_num";
    // Measured after the auto size and format are set. A count 10 pixels wide lands at 5 + (20 -
    // 10) / 2 = 10.
    n->x = 5 + (20 - n->width()) / 2;
    n->y = 3;
    place(e_star, mark);
  }
  text(e_name, Text::textfo20_whi, b->namee);
  text(e_gender, Text::textfo24_whi, gender_text(b->gender));
  if (drawn(e_att)) place(e_att, std::make_shared<plat::Picture>(table_pic(Att_pic::att_pic_arr, b->att), true));
  // A hero without an attack row still gets the star, name, gender and attribute above.
  if (!k) return;
  text(e_sp_name, Text::textfo18_whi, k->namee);
  if (drawn(e_sp_icon)) {
    auto icon = std::make_shared<plat::Container>();
    icon->add_child(std::make_shared<plat::Picture>(Battle_pic::skill_block_pic, true));
    // Added after the block picture so that it lies on top of it. The icon is chosen by the hero's
    // sp_atk, the same id that finds the attack row.
    icon->add_child(std::make_shared<plat::Picture>(table_pic(Sp_atk_icon_pic::sp_atk_icon_pic_arr, b->sp_atk), true));
    place(e_sp_icon, icon);
  }
  // The same condition that percent_text() and cd_text() test, so an attack without strength gets
  // no empty fields.
  if (k->num > 0) {
    text(e_percent, Text::textfo18_whi, percent_text(hero_idd));
    text(e_cd, Text::textfo18_whi, cd_text(hero_idd));
  }
  // The side effect's name needs only an effect id; amount and duration also need a positive
  // sp_num, so an effect without an amount shows its name alone.
  if (k->sp > 0) {
    text(e_side_name, Text::textfo18_whi, side_name_text(hero_idd));
    if (k->sp_num > 0) {
      text(e_side_amount, Text::textfo18_whi, side_amount_text(hero_idd));
      text(e_side_duration, Text::textfo18_whi, side_duration_text(hero_idd));
    }
  }
}
