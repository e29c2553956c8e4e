// Masking (records/masked.cpp), and the hero rules: skill effects, skill
// order, levels, formation.
#include "heroes/func.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "heroes/hero.hpp"
#include "heroes/skill.hpp"
#include "platform/numbers.hpp"

// Only the header-defined static tables of these two are read, so the hero
// rules need no link to the world library.
#include "records/skill_kind.hpp"
#include "world/monster.hpp"
#include "world/weapon.hpp"

namespace {
// One level-up loop never runs longer than this; only a damaged save could
// hold enough experience to reach it, and the next call goes on from there.
constexpr int kMaxLevelSteps = 100000;

// Entry 0 of the working copy is a placeholder, so index 0 is refused like a negative one. The
// pointer leads into temp_hero_arr and dies when that vector is reassigned or grows.
c_hero* hero_at(int hero) {
  auto& arr = Hero::temp_hero_arr;
  if (hero < 1 || static_cast<std::size_t>(hero) >= arr.size()) return nullptr;
  return &arr[static_cast<std::size_t>(hero)];
}

// Unlike hero_at this accepts index 0, because some lists use it, such as target 0 of the
// formation cells. The sign is tested before the cast, which would turn -1 into a huge index. The
// result is a pointer to const when v is const.
template <class V>
auto* entry_at(V& v, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < v.size() ? &v[static_cast<std::size_t>(i)] : nullptr;
}
}  // namespace

Masked Func::set_value(double x) const { return mask_value(x); }
double Func::get_value(const Masked& m) const { return unmask_value(m); }

// ---------------------------------------------------------------- lookups

int Func::worn_weapon_category(const c_hero& h) {
  // The hero stores the serial number of its weapon, not a list index. The serial is matched
  // against no, the idd found there leads to the catalogue row, and that row's sortt is the
  // category.
  if (h.weapon <= 0) return 0;
  for (std::size_t i = 1; i < Weapon::weapon_arr.size(); ++i) {
    const auto& w = Weapon::weapon_arr[i];
    if (w.no != h.weapon) continue;
    const auto* base = entry_at(Weapon::base_weapon_arr, w.idd);
    // Row 0 is no real weapon, so an idd of 0 counts as category 0 even though entry_at finds an
    // entry for it.
    return base && w.idd > 0 ? base->sortt : 0;
  }
  return 0;
}

int Func::monster_race_num() { return Monster::monster_race_num; }

// ---------------------------------------------------------- skill effects

void Func::count_skill_abi(int mode, int hero, int skill, int /*level*/) const {
  c_hero* hp = hero_at(hero);
  const c_base_skill* row = Skill::row(skill);
  if (!hp || !row) return;
  c_hero& h = *hp;

  const c_skill* entry = nullptr;
  for (std::size_t i = 1; i < h.skill_arr.size(); ++i)
    if (h.skill_arr[i].idd == skill) {
      entry = &h.skill_arr[i];
      break;
    }
  if (!entry) return;  // a skill the hero does not hold has no effect to fold

  const bool add = mode == 1;
  // Level 3 with a catalogue num of 2 gives 6, so d is +6 in mode 1 and -6 otherwise. The level is
  // read now, not remembered from the time of adding: to change a level, take the effect out
  // first, then store the level and fold the effect in again.
  const double amount = get_value(entry->lv) * row->num;
  const double d = add ? amount : -amount;

  // field += d, unless d is not a number (damaged level) or the field is missing.
  auto bump = [&](Masked* m, double delta) {
    // A NaN or infinite sum could not be undone by a later subtraction, so such an amount is
    // dropped here. The null test lets the cases below pass an entry that does not exist.
    if (!m || !std::isfinite(delta)) return;
    *m = set_value(get_value(*m) + delta);
  };
  auto at = [](std::vector<Masked>& v, int i) { return entry_at(v, i); };

  // What sub means depends on the kind: a weapon category, a stat, an effect of a formation cell,
  // or directly an index into one of the hero's lists.
  const int sub = row->sortt_3;
  switch (row->sortt_1) {
    case Skill_kind::weapon_atk:
    case Skill_kind::weapon_atk_2:
    case Skill_kind::weapon_atk_percent: {
      // The effect counts only while the worn weapon has the skill's category. Taking out checks
      // the weapon worn at that moment, so a change of weapon must take these effects out before
      // it and fold them in after it.
      const int cat = worn_weapon_category(h);
      if (cat == 0 || cat != sub) break;
      bump(at(h.atk_arr, row->sortt_1 == Skill_kind::weapon_atk_percent ? 3 : 2), d);
      break;
    }
    case Skill_kind::stat:
    case Skill_kind::stat_percent: {
      // Flat amounts go to layer 2 and percentages to layer 3, the places where stat_bonus reads
      // them.
      const int layer = row->sortt_1 == Skill_kind::stat ? 2 : 3;
      std::vector<Masked>* stat = sub == Skill_sub::hp    ? &h.hp_arr
                                  : sub == Skill_sub::atk ? &h.atk_arr
                                  : sub == Skill_sub::def ? &h.def_arr
                                  : sub == Skill_sub::spd ? &h.spd_arr
                                                          : nullptr;
      if (stat) bump(at(*stat, layer), d);
      break;
    }
    case Skill_kind::formation: {
      // The first index is the row in which the giver must stand, the second the target group. The
      // cell merely stores the effect; re_count_formation hands it out to the heroes it reaches.
      auto* cells = entry_at(h.for_effect_arr, row->formation);
      c_battle_buff* cell = cells ? entry_at(*cells, row->target_for) : nullptr;
      if (cell) {
        switch (sub) {
          case Skill_sub::formation_atk:
            bump(&cell->atk, d);
            break;
          case Skill_sub::formation_def:
            bump(&cell->def, d);
            break;
          case Skill_sub::formation_atk_def:
            bump(&cell->atk, d);
            bump(&cell->def, d);
            break;
          case Skill_sub::formation_hit:
            bump(&cell->hit, d);
            break;
          case Skill_sub::formation_dodge:
            bump(&cell->dodge, d);
            break;
          // One amount moves both fields in opposite directions: d = 5 gives attack +5 and defence
          // -5, and taking it out reverses both.
          case Skill_sub::formation_atk_for_def:
            bump(&cell->atk, d);
            bump(&cell->def, -d);
            break;
          case Skill_sub::formation_heal_point:
            bump(&cell->heal_point, d);
            break;
          case Skill_sub::formation_heal_rate:
            bump(&cell->heal_rate, d);
            break;
          default:
            break;
        }
      }
      // The working copy may hold the whole hero list instead of the team, so membership is
      // decided by serial number and not by index. The recount comes after the cell has changed,
      // since it reads the cells.
      const auto& team = Hero::team_arr;
      bool in_team = false;
      for (std::size_t s = 1; s < team.size() && s <= 4; ++s)
        if (team[s].no == h.no) in_team = true;
      if (in_team) re_count_formation();
      break;
    }
    // An attribute outside the list makes at() return null, and bump then leaves the hero
    // unchanged. The other kinds indexed by sub rely on the same check.
    case Skill_kind::attribute_atk:
      bump(at(h.att_arr, sub), d);
      break;
    case Skill_kind::attribute_resi:
      bump(at(h.resi_att_arr, sub), d);
      break;
    case Skill_kind::status_resi:
      bump(at(h.resi_stat_arr, sub), d);
      break;
    case Skill_kind::self_heal:
      bump(at(h.self_heal_arr, 2), d);
      break;
    case Skill_kind::self_heal_percent:
      bump(at(h.self_heal_arr, 3), d);
      break;
    case Skill_kind::team_heal:
      bump(at(h.heal_arr, 2), d);
      break;
    case Skill_kind::team_heal_percent:
      bump(at(h.heal_arr, 3), d);
      break;
    case Skill_kind::hit:
      bump(at(h.hit_arr, 2), d);
      break;
    case Skill_kind::dodge:
      bump(at(h.dodge_arr, 2), d);
      break;
    case Skill_kind::loot:
      if (sub == Skill_sub::coins)
        bump(&h.coin_chance, d);
      else if (sub == Skill_sub::arms)
        bump(&h.arms_chance, d);
      break;
    case Skill_kind::experience:
      if (sub == Skill_sub::exp)
        bump(&h.exp_bonus, d);
      else if (sub == Skill_sub::skill_exp)
        bump(&h.sexp_chance, d);
      break;
    case Skill_kind::damage_bonus:
      bump(at(h.damage_bonus_arr, 2), d);
      break;
    case Skill_kind::critical:
      if (sub == Skill_sub::critical)
        bump(at(h.cri_hit_rate_arr, 2), d);
      else if (sub == Skill_sub::super_critical)
        bump(at(h.super_cri_hit_rate_arr, 2), d);
      break;
    case Skill_kind::race_killer:
      bump(at(h.race_killer_arr, sub), d);
      break;
    case Skill_kind::injury:
      if (sub == Skill_sub::injury_less)
        bump(at(h.injure_debuff_arr, 2), d);
      else if (sub == Skill_sub::injury_none)
        bump(at(h.injure_none_arr, 2), d);
      break;
    case Skill_kind::undead:
      bump(&h.undead, d);
      break;
    // This is a switch and not a sum: level and num do not matter, mode 1 sets it and another mode
    // clears it.
    case Skill_kind::monster_info:
      h.monster_info_yn = add;
      break;
    case Skill_kind::ap_plus:
      bump(&h.ap_plus, d);
      break;
    case Skill_kind::multi_atk:
      bump(&h.multi_atk, d);
      break;
    case Skill_kind::second_action:
      bump(&h.twice_active, d);
      break;
    case Skill_kind::counter_atk:
      bump(&h.counter_atk, d);
      break;
    case Skill_kind::devourer:
      h.devourer = add;
      break;
    case Skill_kind::skill_slots:
      // The limit is replaced by 999, not raised by d. Taking the skill out restores the limit
      // create_hero gives by star: 20, 30 or 40 for 1, 2 or 3 stars. With an unknown star the
      // limit stays as it is.
      if (add) {
        h.max_skill_num = set_value(999);
      } else {
        const int star = Hero::star_of(h.idd);
        if (star >= 1 && star <= 3) h.max_skill_num = set_value(10.0 + 10.0 * star);
      }
      break;
    case Skill_kind::sigil:
      bump(at(h.sigil_arr, sub), d);
      break;
    case Skill_kind::time_power:
      bump(&h.time_power, d);
      break;
    default:
      break;  // kinds 1 and 2 are permissions only
  }
}

// ------------------------------------------------------------ skill lists

void Func::add_new_skill(int hero, int skill, int level) const {
  c_hero* h = hero_at(hero);
  const c_base_skill* row = Skill::row(skill);
  if (!h || !row) return;
  if (h->skill_arr.empty()) h->skill_arr.emplace_back();  // the placeholder
  c_skill s;
  s.idd = skill;
  s.lv = set_value(level);
  // This stored number drops the fraction: level 3 with num 1.5 gives 4. count_skill_abi
  // multiplies afresh and folds in the full 4.5.
  s.num = set_value(plat::to_int(level * row->num));  // whole part, toward zero
  // The entry must be in the list before count_skill_abi runs, because that method looks it up
  // there for its level and does nothing without it.
  h->skill_arr.push_back(s);
  count_skill_abi(1, hero, skill, level);
  adj_skill_order(hero);
}

void Func::adj_skill_order(int hero) const {
  c_hero* h = hero_at(hero);
  if (!h || h->skill_arr.size() < 2) return;
  // Entry 0 is the placeholder and stays out of the sort; it is put back in front below, so real
  // skills still start at index 1.
  std::vector<c_skill> entries(h->skill_arr.begin() + 1, h->skill_arr.end());

  // Filed by kind 1..skill_sort_num, then star 1..5, then sub-kind; entries in
  // the same place keep their order. An entry the catalogue cannot file (a
  // damaged save) goes last, in its old order, rather than being lost.
  struct Key {
    int kind, star, sub;
    bool filed;
  };
  auto key_of = [](const c_skill& s) {
    const c_base_skill* r = Skill::row(s.idd);
    // Entries that fail a test share one equal key, which is what makes the stable sort keep their
    // old order among themselves.
    if (!r || r->sortt_1 < 1 || r->sortt_1 > Skill::skill_sort_num || r->star < 1 || r->star > 5)
      return Key{0, 0, 0, false};
    return Key{r->sortt_1, r->star, r->sortt_3, true};
  };
  std::stable_sort(entries.begin(), entries.end(), [&](const c_skill& a, const c_skill& b) {
    const Key ka = key_of(a), kb = key_of(b);
    if (ka.filed != kb.filed) return ka.filed;
    // Kind outweighs star: a kind 2 skill with 5 stars comes before a kind 3 skill with 1 star.
    if (ka.kind != kb.kind) return ka.kind < kb.kind;
    if (ka.star != kb.star) return ka.star < kb.star;
    return ka.sub < kb.sub;
  });
  std::vector<c_skill> rebuilt;
  rebuilt.reserve(entries.size() + 1);
  rebuilt.push_back(h->skill_arr[0]);
  rebuilt.insert(rebuilt.end(), entries.begin(), entries.end());
  h->skill_arr = clone(rebuilt);
}

// ----------------------------------------------------------------- levels

double Func::level_threshold(double lv) { return 10.0 * lv * (lv / 2.0); }

// Each step pays the threshold and raises the level by one. A level 1 hero with 30 experience pays
// 5 and has 25 left, pays 20 at level 2 and has 5 left, then stops at level 3, which needs 45.
void Func::judge_lv_up(int hero) const {
  c_hero* h = hero_at(hero);
  if (!h) return;
  const int star = Hero::star_of(h->idd);
  // A hero without a catalogue row has star 0: it still gains levels but gets no points from its
  // star.
  const double star_points = star == 1 ? 4 : star == 2 ? 5 : star == 3 ? 6 : 0;
  for (int step = 0; step < kMaxLevelSteps; ++step) {
    const double lv = get_value(h->lv);
    const double expp = get_value(h->expp);
    if (!std::isfinite(lv) || !std::isfinite(expp)) return;  // damaged: leave it
    const double need = level_threshold(lv);
    if (!(expp >= need)) return;
    h->expp = set_value(expp - need);
    h->lv = set_value(lv + 1);
    double ap = get_value(h->ap) + star_points;
    const double plus = get_value(h->ap_plus);
    // With 3 stars and an ap_plus of 2, a level brings 6 + 2 = 8 points.
    if (std::isfinite(plus) && plus > 0) ap += plus;
    h->ap = set_value(ap);
  }
}

// -------------------------------------------------------------- formation

void Func::re_count_formation() const {
  auto& team = Hero::temp_hero_arr;
  // An empty team gives -1 and a lone placeholder 0, so neither loop below runs.
  const int last = std::min<int>(4, static_cast<int>(team.size()) - 1);
  auto layer4 = [](std::vector<Masked>& v) { return entry_at(v, 4); };
  auto put = [&](Masked* m, double x) {
    if (m) *m = set_value(x);
  };
  auto bump = [&](Masked* m, const Masked& by) {
    const double x = get_value(by);
    if (m && std::isfinite(x)) *m = set_value(get_value(*m) + x);
  };

  // Layer 4 is overwritten for every slot before any gift is added. Resetting inside the second
  // loop would wipe out what earlier givers had added to a later slot, and without a reset
  // repeated recounts would pile up.
  for (int s = 1; s <= last; ++s) {
    c_hero& h = team[static_cast<std::size_t>(s)];
    // Row 1 trades defence for attack (+20 and -20), row 3 does the opposite, and other rows start
    // at 0.
    const double atk = h.formation == 1 ? 20 : h.formation == 3 ? -20 : 0;
    put(layer4(h.atk_arr), atk);
    put(layer4(h.def_arr), -atk);
    put(layer4(h.hit_arr), 0);
    put(layer4(h.dodge_arr), 0);
  }
  for (int g = 1; g <= last; ++g) {
    c_hero& giver = team[static_cast<std::size_t>(g)];
    if (giver.no <= 0) continue;
    auto* cells = entry_at(giver.for_effect_arr, giver.formation);
    if (!cells) continue;  // a row the hero cannot stand in gives nothing
    for (int r = 1; r <= last; ++r) {
      c_hero& to = team[static_cast<std::size_t>(r)];
      if (to.no <= 0) continue;
      auto give = [&](int target) {
        const c_battle_buff* c = entry_at(*cells, target);
        if (!c) return;
        bump(layer4(to.atk_arr), c->atk);
        bump(layer4(to.def_arr), c->def);
        bump(layer4(to.hit_arr), c->hit);
        bump(layer4(to.dodge_arr), c->dodge);
      };
      // Targets 1 to 3 mean receivers standing in that row, 5 everyone, 0 the giver itself and 4
      // its neighbours. They add up: a giver in row 2 receives its own cells 2, 5 and 0.
      if (to.formation >= 1 && to.formation <= 3) give(to.formation);
      give(5);
      if (g == r) give(0);
      // Neighbours are counted by slot and not by row: the hero in slot 2 reaches slots 1 and 3,
      // the one in slot 4 only slot 3.
      if (g == r - 1 || g == r + 1) give(4);
    }
  }
}

// ----------------------------------------------------------- battle value

int Func::stat_bonus(const std::vector<Masked>& layers) const {
  double l[5] = {0, 0, 0, 0, 0};
  for (std::size_t i = 1; i < 5 && i < layers.size(); ++i) l[i] = get_value(layers[i]);
  // With layers 10, 5, 10 and 20 this is 5 + R(15 x 30 / 100) = 5 + R(4.5) = 10, so stat_value
  // shows 20.
  const double bonus = l[2] + plat::round_half_up((l[1] + l[2]) * (l[3] + l[4]) / 100.0);
  return plat::to_int(bonus);
}

int Func::stat_value(const std::vector<Masked>& layers) const {
  const double base = layers.size() > 1 ? get_value(layers[1]) : 0.0;
  // The base loses its fraction before the sum, so the value equals the two numbers stat_text
  // prints; the bonus itself is worked out from the full base.
  return plat::to_int(static_cast<double>(plat::to_int(base)) + stat_bonus(layers));
}

std::string Func::stat_text(const std::vector<Masked>& layers) const {
  const double base = layers.size() > 1 ? get_value(layers[1]) : 0.0;
  // The wider type keeps llabs defined even for the lowest int, whose positive counterpart does
  // not fit in an int.
  const long long bonus = stat_bonus(layers);
  return std::to_string(plat::to_int(base)) + (bonus >= 0 ? "+(" : "-(") + std::to_string(std::llabs(bonus)) + ")";
}
