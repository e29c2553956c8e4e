// The arms board's hero panel: who may wear the selected piece, what it would change, and equipping it.
#include <string>

#include "boards/board_eq_mc.hpp"
#include "boards/board_kit.hpp"
#include "formats/text.hpp"
#include "heroes/func.hpp"
#include "heroes/hero.hpp"
#include "heroes/skill.hpp"
#include "pictures/game_prepare_pic.hpp"
#include "pictures/other_pic.hpp"
#include "platform/numbers.hpp"
#include "records/skill_kind.hpp"
#include "save/data.hpp"
#include "ui/hero_mc.hpp"
#include "ui/sud.hpp"
#include "ui/tap_guard.hpp"
#include "world/armor.hpp"
#include "world/weapon.hpp"

using K = Board_kit;

namespace {

const Func& F() { return Func::Loading_func; }

// Slots of the panel, top to bottom.
constexpr double slot_x = Board_eq_mc::team_x + 20, slot_y0 = 26, slot_dy = 48;
constexpr double slot_right = 150 - 20 - 2;  // a slot's texts end 2 pixels inside the panel

c_weapon* find_serial(std::vector<c_weapon>& arr, int serial) {
  if (serial <= 0) return nullptr;
  for (std::size_t i = 1; i < arr.size(); ++i)
    if (arr[i].no == serial) return &arr[i];
  return nullptr;
}

int& worn_field(c_hero& h, int kind) { return kind == 1 ? h.weapon : h.armor; }
int worn_field(const c_hero& h, int kind) { return kind == 1 ? h.weapon : h.armor; }

int reserve_count() { return static_cast<int>(Hero::hero_arr.size()) - 1; }

}  // namespace

// ---------------------------------------------------------------- rules

int Board_eq_mc::category_of(int kind, int idd) {
  if (kind == 1) return Weapon::valid_row(idd) ? Weapon::base_weapon_arr[static_cast<std::size_t>(idd)].sortt : 0;
  return Armor::valid_row(idd) ? Armor::base_armor_arr[static_cast<std::size_t>(idd)].sortt : 0;
}

bool Board_eq_mc::may_wear(const c_hero& h, int kind, int category) {
  if (category <= 0) return false;
  const int permission_kind = kind == 1 ? Skill_kind::weapon_permission : Skill_kind::armor_permission;
  for (std::size_t n = 1; n < h.skill_arr.size(); ++n) {
    const c_base_skill* s = Skill::row(h.skill_arr[n].idd);
    if (s && s->sortt_1 == permission_kind && s->sortt_3 == category) return true;
  }
  return false;
}

std::array<double, 4> Board_eq_mc::check_skill_eq(int serial, const std::vector<c_skill>& skill_arr) {
  std::array<double, 4> out{0, 0, 0, 0};
  const int w = Weapon::find_no(serial);
  const int c = w > 0 ? category_of(1, Weapon::weapon_arr[static_cast<std::size_t>(w)].idd) : 0;
  if (c == 0) return out;
  for (std::size_t n = 1; n < skill_arr.size(); ++n) {
    const c_base_skill* s = Skill::row(skill_arr[n].idd);
    if (!s || s->sortt_3 != c || s->sortt_1 < Skill_kind::weapon_atk || s->sortt_1 > Skill_kind::weapon_atk_percent)
      continue;
    // A later skill of the same kind replaces an earlier one.
    out[static_cast<std::size_t>(s->sortt_1 - 2)] = plat::finite_or(F().get_value(skill_arr[n].num), 0);
  }
  return out;
}

void Board_eq_mc::add_layer(std::vector<Masked>& layers, int i, double d) {
  if (i < 0 || static_cast<std::size_t>(i) >= layers.size() || d == 0) return;
  Masked& m = layers[static_cast<std::size_t>(i)];
  m = F().set_value(F().get_value(m) + d);
}

void Board_eq_mc::add_mastery(c_hero& h, int serial, double sign) {
  const auto a = check_skill_eq(serial, h.skill_arr);
  add_layer(h.atk_arr, 2, sign * (a[1] + a[2]));
  add_layer(h.atk_arr, 3, sign * a[3]);
}

// ---------------------------------------------------------------- drawing

void Board_eq_mc::show_team() {
  // 1. The working copy of the list the page shows.
  team_var = team_page_num == 1 ? 0 : 1;
  Hero::temp_hero_arr = Func::clone(team_page_num == 1 ? Hero::team_arr : Hero::hero_arr);
  eq_permit_yn_arr.fill(false);
  show_team_yn = true;
  // The panel lies just above the info panel, below the list area.
  const int at = sp_info ? get_child_index(sp_info) + 1 : num_children();
  team_bg_mc = K::pic_at(*this, Game_prepare_pic::part_team_3_pic, 150, 220, team_x, 0, "team_bg_mc");
  set_child_index(team_bg_mc, at);
  sp_team = add_child_at(std::make_shared<plat::Container>(), at + 1);
  sp_team->name = "sp_team";

  auto [l, r] = Paged_grid::hero_panel_arrows(
      *sp_team, team_x, [this] { change_hero_pre(); }, [this] { change_hero_next(); });
  K::hit_area(*l, 20, 20);
  K::hit_area(*r, 20, 20);

  if (!has_piece(point_item_order)) return;
  const c_weapon& p = point_item_arr[static_cast<std::size_t>(point_item_order)];
  const int cat = category_of(point_arr, p.idd);

  hero_slot_arr.fill(nullptr);
  for (int k = 1; k <= 4; ++k) {
    auto slot = sp_team->add_child(std::make_shared<plat::Container>());
    slot->name = "hero_" + std::to_string(k);
    slot->x = slot_x;
    slot->y = slot_y0 + (k - 1) * slot_dy;
    slot->mouse_children = false;
    hero_slot_arr[static_cast<std::size_t>(k)] = slot;
    const int j = index_of_slot(k);
    if (j < 1 || j >= static_cast<int>(Hero::temp_hero_arr.size())) continue;
    const c_hero& h = Hero::temp_hero_arr[static_cast<std::size_t>(j)];
    if (h.no <= 0) continue;  // an empty slot shows nothing and takes no taps
    K::hit_area(*slot, 110, 46);
    auto fig = slot->add_child(std::make_shared<Hero_mc>(h.idd, 1));
    fig->name = "hero_mc";
    fig->x = 9;
    fig->y = 0;
    K::pic_at(*slot, Other_pic::box_pic, 50, 50, 0, -2, "box_mc");
    K::text_at(*slot, Text::textfo14_whi, "Lv " + K::num(F().get_value(h.lv)), 56, 2, "lv_text");

    // Permission, then what the piece would change.
    std::string eq_text = "×";
    const plat::TextFormat* fmt = &Text::textfo18_whi;
    if (may_wear(h, point_arr, cat)) {
      eq_permit_yn_arr[static_cast<std::size_t>(k)] = true;
      const int worn = worn_field(h, point_arr);
      if (worn == p.no) {
        eq_text = "E";
      } else {
        const c_weapon* w = find_serial(point_item_arr, worn);
        temp_num = w ? p.atk - w->atk : p.atk;
        if (temp_num > 0) {
          eq_text = "+ " + std::to_string(temp_num);
          fmt = &Text::textfo18_gre;
        } else if (temp_num == 0) {
          eq_text = "+ 0";
        } else {
          eq_text = "-" + std::to_string(-static_cast<long long>(temp_num));
          fmt = &Text::textfo18_red;
        }
      }
    }
    auto eq = K::text_at(*slot, *fmt, eq_text, 56, 22, "eq_text");
    K::fit_into(*eq, *fmt, 56, slot_right, 22, K::Side::left);
    slot->on_click([this, k](plat::Event&) { use_item_m(k); });
  }
}

void Board_eq_mc::clear_team() {
  if (sp_team) {
    sp_team->remove_children();
    remove_child(sp_team);
  }
  if (team_bg_mc) remove_child(team_bg_mc);
  sp_team.reset();
  team_bg_mc.reset();
  hero_slot_arr.fill(nullptr);
  eq_permit_yn_arr.fill(false);
  show_team_yn = false;
}

// ---------------------------------------------------------------- taps

void Board_eq_mc::change_hero_pre() { Paged_grid::turn_hero_panel(*this, -1, reserve_count()); }

void Board_eq_mc::change_hero_next() { Paged_grid::turn_hero_panel(*this, 1, reserve_count()); }

// Takes the piece off every hero who holds its serial: first in the working
// copy, then in the other hero list. A sound game has exactly one such hero;
// a damaged save may have more, and none of them keeps the piece.
void Board_eq_mc::take_off_wearers(const c_weapon& piece, std::vector<c_hero>& other, bool& other_changed) {
  auto take_off = [&](c_hero& w) {
    if (point_arr == 1) {
      add_mastery(w, piece.no, -1);
      w.weapon = 0;
      add_layer(w.atk_arr, 2, -piece.atk);
    } else {
      w.armor = 0;
      add_layer(w.def_arr, 2, -piece.atk);
    }
  };
  for (std::size_t n = 1; n < Hero::temp_hero_arr.size(); ++n) {
    c_hero& w = Hero::temp_hero_arr[n];
    if (w.no > 0 && worn_field(w, point_arr) == piece.no) take_off(w);
  }
  for (std::size_t n = 1; n < other.size(); ++n) {
    c_hero& w = other[n];
    if (w.no > 0 && worn_field(w, point_arr) == piece.no) {
      take_off(w);
      other_changed = true;
    }
  }
}

void Board_eq_mc::use_item_m(int slot) {
  Tap_guard guard(check_open_yn);
  if (!guard) return;
  if (slot < 1 || slot > 4 || !show_team_yn || !has_piece(point_item_order)) return;
  // 1. Only a hero with the permission drawn for this piece.
  if (!eq_permit_yn_arr[static_cast<std::size_t>(slot)]) {
    Sud::play_sound(Sud::forbid_sound);
    return;
  }
  const int j = index_of_slot(slot);
  if (j < 1 || j >= static_cast<int>(Hero::temp_hero_arr.size()) ||
      Hero::temp_hero_arr[static_cast<std::size_t>(j)].no <= 0) {
    return;
  }
  Sud::play_sound(Sud::happen_sound);
  const bool on_team_page = team_page_num == 1;
  c_weapon& p = point_item_arr[static_cast<std::size_t>(point_item_order)];

  // 3. The piece leaves whoever wears it. The heroes are searched even when
  // the piece says it is not worn: in a sound game nobody holds it then, and
  // a damaged save that lets a hero hold it anyway still ends with one holder.
  std::vector<c_hero> other = Func::clone(on_team_page ? Hero::hero_arr : Hero::team_arr);
  bool other_changed = false;
  take_off_wearers(p, other, other_changed);
  p.eq_yn = false;

  c_hero& t = Hero::temp_hero_arr[static_cast<std::size_t>(j)];
  // 4. The hero's own piece of that kind comes off. A serial that is in no
  // list (only a damaged save holds one) leaves the hero as he is, and the
  // piece is not put on.
  bool put_on = true;
  const int worn = worn_field(t, point_arr);
  if (worn > 0) {
    c_weapon* q = find_serial(point_item_arr, worn);
    if (!q) {
      put_on = false;
    } else if (point_arr == 1) {
      add_mastery(t, q->no, -1);
      q->eq_yn = false;
      add_layer(t.atk_arr, 2, -q->atk);
    } else {
      q->eq_yn = false;
      add_layer(t.def_arr, 2, -q->atk);
    }
  }
  // 5. The piece goes on.
  if (put_on) {
    worn_field(t, point_arr) = p.no;
    if (point_arr == 1) {
      add_mastery(t, p.no, 1);
      p.eq_yn = true;
      add_layer(t.atk_arr, 2, p.atk);
    } else {
      p.eq_yn = true;
      add_layer(t.def_arr, 2, p.atk);
    }
  }

  // 6. Everything back whole.
  write_back_list();
  if (on_team_page) {
    Hero::team_arr = Func::clone(Hero::temp_hero_arr);
    if (other_changed) Hero::hero_arr = Func::clone(other);
  } else {
    Hero::hero_arr = Func::clone(Hero::temp_hero_arr);
    if (other_changed) Hero::team_arr = Func::clone(other);
  }

  // 7. Marks and values again; the selection and the info panel stay.
  clear_team();
  clear_content();
  show_content();
  show_team();
  Data::Save_game(Data::now_data);
}
