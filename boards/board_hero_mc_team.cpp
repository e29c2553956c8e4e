// The team board's changes to the team: adjust-mode swaps, formation rows, and releasing a hero with its item refund.
#include <algorithm>
#include <cmath>

#include "boards/board_hero_mc.hpp"
#include "heroes/func.hpp"
#include "heroes/hero.hpp"
#include "localisation/lang.hpp"
#include "pictures/other_pic.hpp"
#include "platform/numbers.hpp"
#include "records/run_state.hpp"
#include "save/data.hpp"
#include "ui/message_free.hpp"
#include "ui/sud.hpp"
#include "world/armor.hpp"
#include "world/item.hpp"
#include "world/weapon.hpp"

namespace {

double plain(const Masked& m) { return Func::Loading_func.get_value(m); }

bool in_list(const std::vector<c_hero>& v, int i) { return i >= 1 && i < static_cast<int>(v.size()); }

// Refund counts above this are held there (a damaged save's levels).
constexpr double refund_cap = 1e12;

long long refund_count(double n) {
  if (!std::isfinite(n) || n <= 0) return 1;
  return static_cast<long long>(std::min(n, refund_cap));
}

}  // namespace

void Board_hero_mc::reset_formation_layer(c_hero& h) {
  for (auto* L : {&h.atk_arr, &h.def_arr, &h.hit_arr, &h.dodge_arr}) {
    if (L->size() < 5) L->resize(5);
    (*L)[4] = Func::Loading_func.set_value(0);
  }
}

// ---------------------------------------------------------------- adjust mode

void Board_hero_mc::adj_team(int list, int index) {
  if (!check_open_yn || fun_on != Run::running || mode_type != 2) return;
  if (list == 1 ? (index < 1 || index > team_num || !in_list(Hero::team_arr, index)) : !in_list(Hero::hero_arr, index))
    return;
  check_open_yn = false;
  Sud::play_sound(Sud::ok_sound);
  if (choosed_num == 0) {
    temp_arr = {Func::clone(list_of(list)[static_cast<size_t>(index)])};
    choosed_num = 1;
    choosed_arr = list;
    choosed_order = index;
    if (list == 1) {
      if (auto& slot = team_slot_arr[static_cast<size_t>(index)])
        slot->add_child(std::make_shared<plat::Picture>(Other_pic::box_big_pic, true))->name = "select_box";
    } else {
      const int k = index - (page_num - 1) * per_page_num;
      if (k >= 1 && k <= per_page_num)
        if (auto& cell = content_cell_arr[static_cast<size_t>(k)])
          cell->add_child(std::make_shared<plat::Picture>(Other_pic::box_pic, true))->name = "select_box";
    }
    check_open_yn = true;
    return;
  }

  // Second pick: the two places trade their contents. A picked place that
  // is gone meanwhile (it cannot be, but a damaged list must not be read
  // past its end) makes the swap a no-op.
  const int l1 = choosed_arr, i1 = choosed_order, l2 = list, i2 = index;
  std::vector<c_hero>& from = list_of(l1);
  std::vector<c_hero>& to = list_of(l2);
  if (!temp_arr.empty() && in_list(from, i1) && in_list(to, i2)) {
    c_hero kept = temp_arr[0];
    from[static_cast<size_t>(i1)] = Func::clone(to[static_cast<size_t>(i2)]);
    if (l1 == 2 && l2 == 1) reset_formation_layer(from[static_cast<size_t>(i1)]);
    to[static_cast<size_t>(i2)] = kept;
    if (l1 == 1 && l2 == 2) reset_formation_layer(to[static_cast<size_t>(i2)]);
  }
  choosed_num = 0;
  temp_arr.clear();
  clear_team();
  clear_content();
  // An empty team slot that went into the reserve leaves it again.
  for (size_t j = 1; j < Hero::hero_arr.size(); ++j) {
    if (Hero::hero_arr[j].no == 0) {
      Hero::hero_arr.erase(Hero::hero_arr.begin() + static_cast<long>(j));
      break;
    }
  }
  Hero::temp_hero_arr = Func::clone(Hero::team_arr);
  Func::Loading_func.re_count_formation();
  Hero::team_arr = Func::clone(Hero::temp_hero_arr);
  show_team();
  show_content();
  Data::Save_game(Data::now_data);
  check_open_yn = true;
}

// ---------------------------------------------------------------- formation rows

namespace {
enum class Row_move { front, back };
}

static void move_row(Board_hero_mc& b, int slot, Row_move dir) {
  if (!b.check_open_yn || b.fun_on != Run::running || b.mode_type != 1 || b.release_mode_type != 0) return;
  if (slot < 1 || slot > Board_hero_mc::team_num || !in_list(Hero::team_arr, slot)) return;
  if (Hero::team_arr[static_cast<size_t>(slot)].no <= 0) return;
  b.check_open_yn = false;
  if (b.point_order > 0) {
    if (b.point_arr == 1)
      b.clear_team_box();
    else
      b.clear_content_box();
  }
  if (b.show_info_yn) b.clear_info();
  b.point_arr = 1;
  b.point_order = slot;
  Hero::temp_hero_arr = Func::clone(Hero::team_arr);
  c_hero& h = Hero::temp_hero_arr[static_cast<size_t>(slot)];
  const bool allowed = dir == Row_move::front ? h.formation >= 2 : h.formation <= 2;
  if (allowed) {
    Sud::play_sound(Sud::ok_sound);
    h.formation += dir == Row_move::front ? -1 : 1;
    Func::Loading_func.re_count_formation();
    b.clear_team();
    Hero::team_arr = Func::clone(Hero::temp_hero_arr);
    b.show_team();
  } else {
    b.show_team_box();
  }
  // The page last chosen, for the hero of this slot.
  if (b.info_page_num == 2)
    b.show_info_status();
  else if (b.info_page_num == 3)
    b.show_info_hero_skill();
  else
    b.show_info_base();
  Data::Save_game(Data::now_data);
  b.check_open_yn = true;
}

void Board_hero_mc::formation_front(int slot) { move_row(*this, slot, Row_move::front); }
void Board_hero_mc::formation_back(int slot) { move_row(*this, slot, Row_move::back); }

// ---------------------------------------------------------------- release

void Board_hero_mc::item_refund(long long n, int a, int b, int c) {
  long long ones = n, tens = 0, hundreds = 0;
  // Exactly 10 stays as ten of the smaller item.
  if (ones > 10) {
    tens = ones / 10;
    ones -= 10 * tens;
  }
  if (tens > 10) {
    hundreds = tens / 10;
    tens -= 10 * hundreds;
  }
  if (ones > 0) Item::get_item(a, static_cast<double>(ones));
  if (tens > 0) Item::get_item(b, static_cast<double>(tens));
  if (hundreds > 0) Item::get_item(c, static_cast<double>(hundreds));
}

long long Board_hero_mc::exp_refund_num(const c_hero& h) {
  // The experience the levels took, 5 (i - 1)^2 for i = 1..lv, in closed form.
  const double lv = std::floor(plat::finite_or(plain(h.lv), 1));
  const double m = std::max(0.0, lv - 1);
  const double e = 5 * m * (m + 1) * (2 * m + 1) / 6 + plat::finite_or(plain(h.expp), 0);
  double n = std::floor(e / 100);
  n = plat::round_half_up(n / 2 + n * Hero::star_of(h.idd) / 10);
  return refund_count(n);
}

long long Board_hero_mc::sexp_refund_num(const c_hero& h) {
  // What levelling each skill from 1 to its level cost: 10 (j + 1)^2 for j = 1..lv-1.
  double s = 0;
  for (size_t i = 1; i < h.skill_arr.size(); ++i) {
    const double L = std::floor(plat::finite_or(plain(h.skill_arr[i].lv), 1));
    if (L < 2) continue;
    s += 10 * (L * (L + 1) * (2 * L + 1) / 6 - 1);
  }
  double m = std::floor(s / 10);
  m = plat::round_half_up(m / 2);
  return refund_count(m);
}

void Board_hero_mc::release_check() {
  if (!check_open_yn || fun_on != Run::running || release_mode_type != 1) return;
  c_hero* hp = selected_hero();
  if (!hp || hp->idd == Hero::main_char_idd) return;
  // Any hero but the main hero may go, the last one of the team too: the
  // stage list refuses a team with nobody in it before any TP is paid.
  check_open_yn = false;
  Sud::play_sound(Sud::system_sound);
  clear_info();
  c_hero& h = *hp;
  if (h.weapon > 0) {
    if (const int i = Weapon::find_no(h.weapon); i > 0) Weapon::weapon_arr[static_cast<size_t>(i)].eq_yn = false;
    h.weapon = 0;
  }
  if (h.armor > 0) {
    if (const int i = Armor::find_no(h.armor); i > 0) Armor::armor_arr[static_cast<size_t>(i)].eq_yn = false;
    h.armor = 0;
  }
  item_refund(exp_refund_num(h), 1, 2, 3);
  item_refund(sexp_refund_num(h), 4, 5, 6);
  Message_free::global()->show_message(Lang::text_get_release_item);

  const int order = point_order;
  point_order = 0;
  if (point_arr == 1) {
    clear_team();
    Hero::team_arr = Func::clone(Hero::temp_hero_arr);
    Hero::team_arr[static_cast<size_t>(order)].no = 0;
    Hero::temp_hero_arr = Func::clone(Hero::team_arr);
    Func::Loading_func.re_count_formation();
    Hero::team_arr = Func::clone(Hero::temp_hero_arr);
    show_team();
  } else {
    clear_content();
    Hero::hero_arr = Func::clone(Hero::temp_hero_arr);
    Hero::hero_arr.erase(Hero::hero_arr.begin() + order);
    show_content();
  }
  release_yn = true;
  Data::Save_game(Data::now_data);
  check_open_yn = true;
}
