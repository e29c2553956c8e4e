// The damage rule, both ways: attack against defence, the hero's skills,
// the treasure bonuses, weakness, the variance, the multiplier and the limits.
#include <algorithm>

#include "adventure/battle/battle_dice.hpp"
#include "adventure/battle/battle_engine.hpp"
#include "platform/numbers.hpp"
#include "records/skill_kind.hpp"
#include "records/status.hpp"

namespace {
// The hero attribute that counts against a monster of attribute att.
int countering_attribute(int att) {
  // Indexed by the monster's attribute: 1 gives 5, 2 to 5 give the number below, 6 and 7 give each
  // other. 0 means that nothing counters it.
  static const int table[8] = {0, 5, 1, 2, 3, 4, 7, 6};
  return att >= 1 && att <= 7 ? table[att] : 0;
}

// d × (100 + x) / 100 with the factor taken first, kept as a whole number.
int scaled(int d, double x) { return plat::to_int(d * ((100 + x) / 100)); }

// 4 × atk² / (def² / 2); a defence below 1 counts as 1, so nothing divides by 0.
int base_damage(double atk, double def) {
  // Attack 100 against defence 50 gives 40000 / 1250 = 32. Doubling the attack quadruples the
  // result, since both values count squared.
  def = std::max(def, 1.0);
  return plat::to_int(4 * atk * atk / (def * def / 2));
}
}  // namespace

// Works out one hit and also lands it: the target's HP is lowered here, and skill names are
// emitted on the way. side 1 is a hero striking a monster, anything else a monster striking a
// hero. attacker and target are slots, not combatant codes. Death is left to the caller, which
// must check HP afterwards.
int Battle_engine::get_damage(int side, int attacker, int target, double multiplier) {
  int d;
  if (side == 1) {
    const int a = attacker, t = target;
    const Battle_data::Hero& h = hero(a);
    const Battle_data::Monster_row& row = data.monster_row(choosed_monster_arr[static_cast<std::size_t>(t)]);
    const int mlv = monster_lv_arr[static_cast<std::size_t>(t)];
    d = base_damage(hero_atk_arr[a], monster_def_arr[t]);
    double b = 0;
    if (!silenced(a)) {
      const int ca = countering_attribute(row.att);
      // The attribute is a factor of its own, applied before the summed bonuses in b: 200 with an
      // attribute of 30 becomes 260, and b then works on the 260.
      if (ca > 0 && h.att_arr[static_cast<std::size_t>(ca)] > 0) {
        d = scaled(d, h.att_arr[static_cast<std::size_t>(ca)]);
        show_first_skill(a, Skill_kind::attribute_atk, ca);
      }
      for (int r = 1; r <= data.race_num && r <= 13; ++r) {
        if (r != row.race) continue;
        if (h.race_killer_arr[static_cast<std::size_t>(r)] > 0) {
          b += h.race_killer_arr[static_cast<std::size_t>(r)];
          static const int names[11] = {0, 0, 197, 0, 198, 199, 200, 201, 202, 203, 204};
          // names ends at index 10, so the r <= 10 test must come first. Races 11 to 13 still get
          // their bonus, only without a name shown.
          if (r <= 10 && names[r] > 0) show_skill(a, names[r]);
        }
      }
      // The two level sigils are independent and add up: level 21 is odd and a multiple of 7, so
      // both count, while level 14 gets only the second.
      if (h.sigil_arr[1] > 0 && mlv % 2 == 1) {
        b += h.sigil_arr[1];
        show_skill(a, Skill_id::sigil_1);
      }
      if (h.sigil_arr[7] > 0 && mlv % 7 == 0) {
        b += h.sigil_arr[7];
        show_skill(a, Skill_id::sigil_7);
      }
      if (Battle_dice::fine() <= h.cri_hit_rate) {
        b += 100;
        show_first_skill(a, Skill_kind::critical, Skill_sub::critical);
      }
      // Rolled apart from the critical above. When both succeed, b gains 300 and the hit is worth
      // four times its value before other bonuses.
      if (Battle_dice::fine() <= h.super_cri_hit_rate) {
        b += 200;
        show_first_skill(a, Skill_kind::critical, Skill_sub::super_critical);
      }
      b += h.damage_bonus;
    }
    d = scaled(d, b);
    d = scaled(d, data.bonus.damage);
    if (hero_stat_time_arr[a][Status::weakness] > 0) d = plat::to_int(d / 2.0);
  } else {
    const int m = attacker, t = target;
    const Battle_data::Hero& h = hero(t);
    const Battle_data::Monster_row& row = data.monster_row(choosed_monster_arr[static_cast<std::size_t>(m)]);
    const int mlv = monster_lv_arr[static_cast<std::size_t>(m)];
    const bool sil = silenced(t);
    d = base_damage(monster_atk_arr[m], hero_def_arr[t]);
    const int a_atk = monster_att_atk_arr[static_cast<std::size_t>(m)];
    if (a_atk > 0) {
      emit(Battle_event::monster_label, 4 + m, 1, 0);
      const std::size_t att = static_cast<std::size_t>(std::clamp(row.att, 0, 7));
      if (!sil) {
        // Resistance can only cancel the monster's extra: 40 - 25 - 5 leaves 10 percent more
        // damage, but a resistance of 60 leaves d unchanged instead of lowering it.
        const double e = a_atk - h.resi_att_arr[att] - data.bonus.att_resi;
        if (e > 0) d = scaled(d, e);
        show_first_skill(t, Skill_kind::attribute_resi, row.att);
      } else {
        const double e = a_atk - data.bonus.att_resi;
        if (e > 0) d = scaled(d, e);
      }
    }
    double r = 0;
    if (!sil) {
      if (Battle_dice::fine() <= h.injure_debuff) {
        r += 25;
        show_first_skill(t, Skill_kind::injury, Skill_sub::injury_less);
      }
      if (h.sigil_arr[2] > 0 && mlv % 2 == 0) {
        r += h.sigil_arr[2];
        show_skill(t, Skill_id::sigil_2);
      }
      if (h.sigil_arr[10] > 0 && mlv % 10 == 0) {
        r += h.sigil_arr[10];
        show_skill(t, Skill_id::sigil_10);
      }
    }
    // The reductions are summed before they are applied: 25 and 15 leave 60 percent. The treasure
    // reduction follows as a separate factor.
    d = scaled(d, -r);
    d = scaled(d, -data.bonus.suffered_damage);
    if (hero_stat_time_arr[t][Status::weakness] > 0) d = plat::to_int(d * 2.0);
    if (!sil && Battle_dice::fine() <= h.injure_none) {
      d = 0;
      show_first_skill(t, Skill_kind::injury, Skill_sub::injury_none);
    }
  }

  // Common steps.
  const int v = Battle_dice::roll(3);
  // A roll of 2 changes nothing, so 100 becomes 90, 100 or 110.
  if (v == 1)
    d = plat::to_int(d * 0.9);
  else if (v == 3)
    d = plat::to_int(d * 1.1);
  d = plat::round_to_int(d * multiplier);
  if (d < 1) d = 1;
  double& hp =
      side == 1 ? monster_hp_arr[static_cast<std::size_t>(target)] : hero_hp_arr[static_cast<std::size_t>(target)];
  // Limited after the minimum of 1, so the returned number is what the target really lost: 50
  // against 30 HP returns 30 and leaves 0, and a target already at 0 loses nothing.
  if (d > hp) d = plat::to_int(std::max(hp, 0.0));
  hp -= d;
  return d;
}
