// Battle setup: the team's battle values, the HP bonus, bar speeds,
// cool-downs, the buttons' first state and the opening.
#include <algorithm>
#include <cmath>

#include "adventure/battle/battle_dice.hpp"
#include "adventure/battle/battle_engine.hpp"
#include "heroes/func.hpp"
#include "platform/build.hpp"
#include "platform/numbers.hpp"
#include "records/run_state.hpp"

// l[1] is the base, l[2] a flat addition, l[3] and l[4] percentages of their sum. With 100, 20, 10
// and 5, the bonus is 20 + 18 = 38 and the value 138.
int Battle_engine::battle_value(const std::array<double, 5>& l) {
  const double bonus = l[2] + plat::round_half_up((l[1] + l[2]) * (l[3] + l[4]) / 100.0);
  const double v = static_cast<double>(plat::to_int(bonus)) + static_cast<double>(plat::to_int(l[1]));
  return plat::to_int(v);
}

Battle_engine::Battle_engine(Battle_data d) : data(std::move(d)) {
  for (auto& a : hero_mc_arr) a = Battle_actor(Battle_actor::hero);
  stage_num = data.stage_num;
  exp_reward = Func::Loading_func.set_value(0);
  sexp_reward = Func::Loading_func.set_value(0);
  coin_reward = Func::Loading_func.set_value(0);
  arms_reward = Func::Loading_func.set_value(0);

  // One HP-bonus roll for the whole team.
  hp_bonus_yn = Battle_dice::percent() <= data.bonus.mhp;

  for (int s = 1; s <= 4; ++s) {
    // Entry 0 is a placeholder, so a size of 1 means no status, and searches start at begin() + 1.
    // Empty slots get it too.
    hero_stat_content_arr[s] = {0};
    if (!present(s)) continue;
    const Battle_data::Hero& h = hero(s);
    double hp = battle_value(h.hp_arr);
    // With the bonus, 138 becomes 172.5 and is rounded to 173. Current and maximum HP both start
    // from this figure.
    if (hp_bonus_yn) hp = plat::round_half_up(hp * 1.25);
    max_hero_hp_arr[s] = hero_hp_arr[s] = hp;
    hero_atk_arr[s] = battle_value(h.atk_arr);
    hero_def_arr[s] = battle_value(h.def_arr);
    hero_spd_arr[s] = battle_value(h.spd_arr);
    hero_bar_spd_multi_arr[s] = 1;
    // Five points of speed are worth one percent: speed 50 with a bar bonus of 5 gives 1.15.
    hero_bar_spd_arr[s] = (100 + hero_spd_arr[s] / 5 + data.bonus.action_bar) / 100;
    hero_active_yn_arr[s] = false;
    hero_sp_cd_arr[s] = 0;
    // The clamp keeps the index within rows 1 to 16, as sp_atk_active does when the special is
    // fired.
    const int sp = std::clamp(h.sp_atk, 1, 16);
    const Battle_data::Special_row& row = data.specials[static_cast<std::size_t>(sp)];
    // Counted in frames: a cd of 30 shortened by 3 for each of 2 stars is 24 seconds, or 24 × fps.
    // Many stars cannot take it below 0.
    hero_sp_max_cd_arr[s] = std::max(0.0, Build::fps * (row.cd - h.star * row.cd_minu));
    hero_stat_time_arr[s].fill(0);
    stat_i_arr[s] = 0;
  }

  // The screen: hero clips with a random start fill, the buttons' marks.
  for (int s = 1; s <= 4; ++s) {
    if (!present(s)) continue;
    Battle_actor& a = hero_mc_arr[s];
    // The multiplier is kept apart from the base speed, so haste can replace it without losing the
    // base.
    a.active_bar_move_num = hero_bar_spd_arr[s] * hero_bar_spd_multi_arr[s];
    a.active_bar_process = Battle_dice::roll(120);
    hero_skill_star_yn_arr[s] = true;
    // One hero with this ability is enough to open monster information for the whole team.
    if (hero(s).monster_info_yn) monster_info_yn = true;
    if (!hero_alive(s)) hero_skill_seal_yn_arr[s] = true;  // a hero without HP cannot fire
  }

  // The opening transition holds the battle until the first wave has slid in.
  hold_start(hold_opening);
}

Battle_engine::~Battle_engine() { timers_.clear(); }

void Battle_engine::emit(Battle_event::Kind k, int who, int value, int extra) {
  event_arr.push_back({k, frame_no_, who, value, extra});
}

// The swap empties the queue, so an event is handed over once, in the order emitted.
std::vector<Battle_event> Battle_engine::take_events() {
  std::vector<Battle_event> out;
  out.swap(event_arr);
  return out;
}

bool Battle_engine::hero_alive(int s) const { return present(s) && hero_hp_arr[s] > 0; }

bool Battle_engine::monster_alive(int m) const { return m >= 1 && m <= random_monster_num && monster_hp_arr[m] > 0; }

// The same conditions as the tap test in sp_atk_active; change both together, or the button's look
// and its response will differ.
bool Battle_engine::special_ready(int k) const {
  return check_open_yn && !all_die_yn && sp_atk_open_yn && !covered() && hero_alive(k) && hero_sp_cd_arr[k] == 0 &&
         !silenced(k) && fun_on == Run::running;
}

double Battle_engine::exp_count() const { return Func::Loading_func.get_value(exp_reward); }
double Battle_engine::sexp_count() const { return Func::Loading_func.get_value(sexp_reward); }
double Battle_engine::coin_count() const { return Func::Loading_func.get_value(coin_reward); }
double Battle_engine::arms_count() const { return Func::Loading_func.get_value(arms_reward); }

// A negative sub matches any skill of the kind. 0 means none was found, and show_skill ignores it.
int Battle_engine::first_skill(int s, int kind, int sub) const {
  for (const auto& sk : hero(s).skill_arr)
    if (sk.sortt_1 == kind && (sub < 0 || sk.sortt_3 == sub)) return sk.idd;
  return 0;
}

void Battle_engine::show_skill(int s, int skill_id) {
  if (skill_id <= 0) return;
  emit(Battle_event::skill_name, s, skill_id);
  // Only a flag, so several skills named before it is read ask for one sound.
  skill_effect_sound_yn = true;
}

void Battle_engine::show_first_skill(int s, int kind, int sub) { show_skill(s, first_skill(s, kind, sub)); }

// Codes 1 to 4 are heroes and 4 + m is monster m, so 6 is monster 2. Any other code gets a shared
// spare that is reset on each such call; nothing written to it lasts.
Battle_actor& Battle_engine::actor(int code) {
  if (code >= 1 && code <= 4) return hero_mc_arr[static_cast<std::size_t>(code)];
  const int m = code - 4;
  if (m >= 1 && static_cast<std::size_t>(m) < monster_mc_arr.size()) return monster_mc_arr[static_cast<std::size_t>(m)];
  static Battle_actor none(Battle_actor::monster);
  none = Battle_actor(Battle_actor::monster);
  return none;
}
