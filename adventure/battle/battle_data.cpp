// Reading a battle's numbers out of the game: the team's hero records (every
// masked number through Func::Loading_func), the stage row, the catalogues
// and the treasure bonuses. Damaged values (not finite) read as 0.
#include "adventure/battle/battle_data.hpp"

#include <algorithm>

#include "heroes/func.hpp"
#include "heroes/hero.hpp"
#include "heroes/hero_skill.hpp"
#include "heroes/skill.hpp"
#include "platform/numbers.hpp"
#include "world/monster.hpp"
#include "world/saved_flags.hpp"
#include "world/stagee.hpp"

// Copies the game's records into plain numbers, so the battle can work without masked values or
// catalogue lookups. from_game() starts from the defaults set here and overwrites what the game
// supplies: the stage, monster and special rows, then each team slot through read_hero(), then the
// bonuses. Whatever is absent keeps its default, and tables read by id or slot leave index 0
// unused.
Battle_data::Battle_data() {
  monster_rows.assign(2, Monster_row{});
  sp_atk_pic_num.fill(8);
}

// Id 0, negative ids and ids past the end share one static plain row, so the reference is valid
// for them at any time. A reference to a real row lasts only until monster_rows is reassigned.
const Battle_data::Monster_row& Battle_data::monster_row(int id) const {
  static const Monster_row plain{};
  if (id < 1 || static_cast<std::size_t>(id) >= monster_rows.size()) return plain;
  return monster_rows[static_cast<std::size_t>(id)];
}

namespace {
double plain(const Masked& m) { return plat::finite_or(Func::Loading_func.get_value(m), 0); }

// A table shorter than expected reads as 0 past its end, so callers need not check sizes.
double entry(const std::vector<Masked>& v, std::size_t i) { return i < v.size() ? plain(v[i]) : 0; }

// Layers 1 + 2 + 4 of a four-layer table.
double sum124(const std::vector<Masked>& v) { return entry(v, 1) + entry(v, 2) + entry(v, 4); }

// Fills out from index from up to its own size N; entries below from keep their value, and extra
// source entries are ignored.
template <std::size_t N>
void read_into(std::array<double, N>& out, const std::vector<Masked>& v, std::size_t from) {
  for (std::size_t i = from; i < N; ++i) out[i] = entry(v, i);
}

Battle_data::Hero read_hero(const c_hero& r) {
  Battle_data::Hero h;
  h.present = r.no > 0;
  h.idd = r.idd;
  const c_base_hero* row = ::Hero::row(r.idd);
  // A hero without a catalogue row gets star 1 and special 1. The clamp to 16 keeps sp_atk a valid
  // index into specials and sp_atk_pic_num, which hold 17 entries.
  h.star = row ? std::clamp(row->star, 1, 3) : 1;
  h.sp_atk = row ? std::clamp(row->sp_atk, 1, 16) : 1;
  read_into(h.hp_arr, r.hp_arr, 1);
  read_into(h.atk_arr, r.atk_arr, 1);
  read_into(h.def_arr, r.def_arr, 1);
  read_into(h.spd_arr, r.spd_arr, 1);
  // Layer 3 is left out: layers 1 to 4 of 5, 3, 10 and 2 give 10.
  h.hit = sum124(r.hit_arr);
  h.dodge = sum124(r.dodge_arr);
  read_into(h.self_heal_arr, r.self_heal_arr, 1);
  read_into(h.heal_arr, r.heal_arr, 1);
  h.formation = r.formation;
  // Both loops stop at the smaller of the two tables, so missing rows or cells stay at zero
  // healing.
  for (std::size_t row_i = 0; row_i < 4 && row_i < r.for_effect_arr.size(); ++row_i)
    for (std::size_t c = 0; c < 6 && c < r.for_effect_arr[row_i].size(); ++c)
      h.for_effect_arr[row_i][c] = {plain(r.for_effect_arr[row_i][c].heal_point),
                                    plain(r.for_effect_arr[row_i][c].heal_rate)};
  read_into(h.att_arr, r.att_arr, 1);
  read_into(h.resi_att_arr, r.resi_att_arr, 1);
  read_into(h.resi_stat_arr, r.resi_stat_arr, 1);
  // The record's list starts at 1, but the copy is packed from 0. Ids without a catalogue row are
  // dropped, so positions in the two lists do not match; the order does.
  for (std::size_t k = 1; k < r.skill_arr.size(); ++k) {
    const int id = r.skill_arr[k].idd;
    const c_base_skill* s = Skill::row(id);
    if (s) h.skill_arr.push_back({id, s->sortt_1, s->sortt_3});
  }
  h.lv = plat::to_int(plain(r.lv));
  h.coin_chance = plain(r.coin_chance);
  h.arms_chance = plain(r.arms_chance);
  h.exp_bonus = plain(r.exp_bonus);
  h.sexp_chance = plain(r.sexp_chance);
  h.damage_bonus = sum124(r.damage_bonus_arr);
  h.injure_debuff = sum124(r.injure_debuff_arr);
  h.injure_none = sum124(r.injure_none_arr);
  h.cri_hit_rate = sum124(r.cri_hit_rate_arr);
  h.super_cri_hit_rate = sum124(r.super_cri_hit_rate_arr);
  read_into(h.race_killer_arr, r.race_killer_arr, 0);
  h.undead = plain(r.undead);
  h.multi_atk = plain(r.multi_atk);
  h.twice_active = plain(r.twice_active);
  h.counter_atk = plain(r.counter_atk);
  h.time_power = plain(r.time_power);
  h.monster_info_yn = r.monster_info_yn;
  read_into(h.sigil_arr, r.sigil_arr, 1);
  return h;
}
}  // namespace

Battle_data Battle_data::from_game(int stage_num, int (*sp_atk_pictures)(int id)) {
  Battle_data d;
  d.location = Stagee::now_location;
  d.first_battle_yn = Saved_flags::new_event_arr[8] == 0;
  d.stage_num = stage_num;
  // The size checks come before the row is indexed. If any test fails, the stage keeps its
  // defaults: level 1, three waves and no monster or boss ids.
  if (Stagee::valid_stage(d.location, stage_num) &&
      static_cast<std::size_t>(d.location) < Stagee::base_stage_arr.size() &&
      static_cast<std::size_t>(stage_num) < Stagee::base_stage_arr[static_cast<std::size_t>(d.location)].size()) {
    const c_base_stage& row =
        Stagee::base_stage_arr[static_cast<std::size_t>(d.location)][static_cast<std::size_t>(stage_num)];
    d.stage.lv = row.lv;
    d.stage.wave_num = std::max(row.wave_num, 1);
    // An empty list becomes {0}, so [0] exists in both lists and the candidates start at 1.
    d.stage.monster_arr = row.monster_arr.empty() ? std::vector<int>{0} : row.monster_arr;
    d.stage.boss_arr = row.boss_arr.empty() ? std::vector<int>{0} : row.boss_arr;
  }
  // At least one row is kept even for an empty catalogue, and row 0 stays at its defaults.
  d.monster_rows.assign(std::max<std::size_t>(Monster::base_monster_arr.size(), 1), Monster_row{});
  for (std::size_t i = 1; i < Monster::base_monster_arr.size(); ++i) {
    const c_base_monster& m = Monster::base_monster_arr[i];
    d.monster_rows[i] = {m.atk_type, m.stat_atk, m.att, m.race};
  }
  if (Monster::monster_race_num > 0) d.race_num = Monster::monster_race_num;
  for (int i = 1; i <= 16; ++i) {
    const c_base_hero_skill* r = Hero_skill::row(i);
    // A special without a catalogue row keeps the default Special_row, with its cool-down of 45
    // seconds.
    if (!r) continue;
    d.specials[static_cast<std::size_t>(i)] = {r->typee,
                                               r->num,
                                               r->num_add,
                                               r->sp,
                                               static_cast<double>(r->sp_num),
                                               static_cast<double>(r->sp_num_add),
                                               r->sp_duration,
                                               static_cast<double>(r->cd),
                                               r->cd_minu};
  }
  // Without a callback the loop ends at its first test. A count of 0 or less keeps the 8 set by
  // the constructor.
  for (int i = 1; i <= 16 && sp_atk_pictures; ++i)
    if (const int n = sp_atk_pictures(i); n > 0) d.sp_atk_pic_num[static_cast<std::size_t>(i)] = n;
  // The leading :: is needed: inside this class, plain Hero means Battle_data::Hero. Slots beyond
  // the team's size stay not present.
  for (std::size_t s = 1; s <= 4 && s < ::Hero::team_arr.size(); ++s) d.heroes[s] = read_hero(::Hero::team_arr[s]);
  d.bonus.coin = plain(Stagee::stage_item_effect_coin);
  d.bonus.exp = plain(Stagee::stage_item_effect_exp);
  d.bonus.suffered_damage = plain(Stagee::stage_item_effect_suffered_damage);
  d.bonus.action_bar = plain(Stagee::stage_item_effect_action_bar);
  d.bonus.eq = plain(Stagee::stage_item_effect_eq);
  d.bonus.damage = plain(Stagee::stage_item_effect_damage);
  d.bonus.att_resi = plain(Stagee::stage_item_effect_att_resi);
  d.bonus.stat_resi = plain(Stagee::stage_item_effect_stat_resi);
  d.bonus.sexp = plain(Stagee::stage_item_effect_sexp);
  d.bonus.mhp = plain(Stagee::stage_item_effect_mhp);
  return d;
}
