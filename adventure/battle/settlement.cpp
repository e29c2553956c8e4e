// The victory settlement: coins, arms pieces, experience, skill experience and
// level-ups, the first clear with its unlocks and TP maximum, the treasure
// star and the location's bonus. The battle works it out once from the
// game's state, rolling what it rolls in its order; apply() writes it into
// the game, and the battle screen then saves.
#include "adventure/battle/battle_settlement.hpp"

#include <algorithm>

#include "adventure/battle/battle_dice.hpp"
#include "adventure/battle/battle_engine.hpp"
#include "heroes/func.hpp"
#include "heroes/hero.hpp"
#include "platform/numbers.hpp"
#include "world/armor.hpp"
#include "world/shop.hpp"
#include "world/stagee.hpp"
#include "world/weapon.hpp"

void Battle_engine::count_battle_ending() {
  if (settled_yn_) return;  // never twice, however the end was reached
  settled_yn_ = true;
  const Func& f = Func::Loading_func;
  Settlement& out = settlement;
  const int L = data.location, s = data.stage_num;
  const double lv = data.stage.lv;

  // Coins, with the location-1 treasure's extra coin.
  double coins = f.get_value(coin_reward);
  if (Battle_dice::percent() <= data.bonus.coin) coins += 1;
  coin_reward = f.set_value(coins);
  out.coins = coins;
  out.coin_gain = plat::to_int(coins);

  // Arms pieces: kind, level, catalogue row, one piece after another; the
  // piece's attack or defence is rolled with it.
  double arms = f.get_value(arms_reward);
  if (Battle_dice::percent() <= data.bonus.eq) arms += 1;
  arms_reward = f.set_value(arms);
  for (int i = 0; i < plat::to_int(arms); ++i) {
    const int kind = Battle_dice::roll(2);
    const int plv = std::max(1, plat::to_int(lv - 5 + Battle_dice::roll(10)));
    const int rows = kind == 1 ? static_cast<int>(Weapon::base_weapon_arr.size()) - 1
                               : static_cast<int>(Armor::base_armor_arr.size()) - 1;
    const int row = Battle_dice::roll(std::max(rows, 1));
    Settlement::Piece piece{kind, row, plv};
    piece.valid = kind == 1 ? Weapon::valid_row(row) : Armor::valid_row(row);
    if (piece.valid) piece.power = kind == 1 ? Weapon::roll_atk(plv) : Armor::roll_def(plv);
    out.pieces.push_back(piece);
  }

  // Experience and skill experience for every hero of the team, counted on
  // the working copy, which is left as it was.
  std::vector<c_hero> working = std::move(Hero::temp_hero_arr);
  Hero::temp_hero_arr = Func::clone(Hero::team_arr);
  const double exp = plat::round_half_up(f.get_value(exp_reward) * (100 + data.bonus.exp) / 100);
  exp_reward = f.set_value(exp);
  double sexp = f.get_value(sexp_reward);
  if (Battle_dice::percent() <= data.bonus.sexp) sexp = plat::round_half_up(sexp * 1.3);
  sexp_reward = f.set_value(sexp);
  out.exp_gain = plat::to_int(exp);
  out.sexp_gain = plat::to_int(sexp);
  for (int i = 1; i <= 4 && static_cast<std::size_t>(i) < Hero::temp_hero_arr.size(); ++i) {
    c_hero& h = Hero::temp_hero_arr[static_cast<std::size_t>(i)];
    if (h.no <= 0) continue;
    h.expp = f.set_value(f.get_value(h.expp) + exp);
    const double before = f.get_value(h.lv);
    f.judge_lv_up(i);
    const double after = f.get_value(h.lv);
    out.lv_before[static_cast<std::size_t>(i)] = plat::to_int(before);
    out.lv_after[static_cast<std::size_t>(i)] = plat::to_int(after);
    if (after > before && hero_hp_arr[i] > 0) emit(Battle_event::level_up, i);
    h.sexp = f.set_value(f.get_value(h.sexp) + sexp);
  }
  out.team = std::move(Hero::temp_hero_arr);
  Hero::temp_hero_arr = std::move(working);

  // The stage: first clear, unlocks, TP maximum, treasure star and bonus.
  out.max_tp_before = out.max_tp_after = Stagee::tp_max();
  treasure_type = 0;
  if (Stagee::valid_stage(L, s) && static_cast<std::size_t>(L) < Stagee::stage_stat_arr.size() &&
      static_cast<std::size_t>(s) < Stagee::stage_stat_arr[static_cast<std::size_t>(L)].size()) {
    const auto& stats = Stagee::stage_stat_arr;
    const c_stage_stat& st = stats[static_cast<std::size_t>(L)][static_cast<std::size_t>(s)];
    const int n = Stagee::stage_count_arr[static_cast<std::size_t>(L)];
    out.location = L;
    out.stage = s;
    if (!st.pass_yn) {
      out.first_clear = true;
      if (s == n) {
        out.tp_raised = true;
        out.max_tp = f.set_value(f.get_value(Stagee::max_tp) + 15);
        out.max_tp_after = plat::to_int(f.get_value(out.max_tp));
      }
      if (s < n) {
        if (static_cast<std::size_t>(s) + 1 < stats[static_cast<std::size_t>(L)].size()) {
          out.opened_location = L;
          out.opened_stage = s + 1;
        }
      } else if (L < Stagee::location_num && static_cast<std::size_t>(L) + 1 < stats.size() &&
                 stats[static_cast<std::size_t>(L) + 1].size() > 1) {
        out.opened_location = L + 1;
        out.opened_stage = 1;
      }
    }
    if (st.get_item_type <= 2) {
      if (Battle_dice::percent() <= 35) {
        const int b = Battle_dice::percent();
        const int band = b <= 50 ? 1 : b <= 85 ? 2 : 3;
        treasure_type = std::min(std::max(st.get_item_type, 0) + band, 3);
      }
    }
    if (treasure_type > 0)
      out.treasure_bonus = Stagee::treasure_bonus(L, s, treasure_type);
    else if (const Masked* m = Stagee::stage_item_effect(L))
      out.treasure_bonus = f.get_value(*m);
  }
  out.treasure_type = treasure_type;
  out.done = true;
}

void Battle_settlement::apply() {
  if (!done || applied) return;
  applied = true;
  if (coins > 0) Shop::add_coins(coins);
  for (const Piece& p : pieces) {
    if (!p.valid) continue;
    if (p.kind == 1)
      Weapon::add_weapon(p.row, p.lv, p.power);
    else
      Armor::add_armor(p.row, p.lv, p.power);
  }
  Hero::temp_hero_arr = Func::clone(team);
  Hero::team_arr = Func::clone(team);
  if (location == 0) return;
  auto& stats = Stagee::stage_stat_arr;
  c_stage_stat& st = stats[static_cast<std::size_t>(location)][static_cast<std::size_t>(stage)];
  if (first_clear) st.pass_yn = true;
  if (tp_raised) Stagee::max_tp = max_tp;
  if (opened_location > 0)
    stats[static_cast<std::size_t>(opened_location)][static_cast<std::size_t>(opened_stage)].app_yn = true;
  if (treasure_type > 0) {
    st.get_item_type = treasure_type;
    Stagee::count_stage_item_effect(location);
  }
}
