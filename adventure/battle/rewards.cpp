// Rewards of each kill: experience, skill experience, coins and arms pieces
// gathered during the battle (nothing reaches the game before a victory).
#include "adventure/battle/battle_dice.hpp"
#include "adventure/battle/battle_engine.hpp"
#include "heroes/func.hpp"
#include "platform/numbers.hpp"
#include "records/skill_kind.hpp"
#include "records/status.hpp"

// k is the hero credited with the kill, m the monster's slot. The counters are read through
// get_value and stored through set_value, never added to directly.
void Battle_engine::get_reward(int k, int m) {
  const Func& f = Func::Loading_func;
  const Battle_data::Hero& h = hero(k);
  const bool sil = hero_stat_time_arr[k][Status::silence] != 0;
  const double lv = data.stage.lv;

  // Stage level 20 with a bonus of 15 gives 23; a silenced hero earns the plain 20.
  const double gain = sil ? lv : plat::round_half_up(lv * ((100 + h.exp_bonus) / 100));
  exp_reward = f.set_value(f.get_value(exp_reward) + gain);

  sexp_reward = f.set_value(f.get_value(sexp_reward) + 1);
  if (!sil && Battle_dice::fine() < h.sexp_chance) {
    sexp_reward = f.set_value(f.get_value(sexp_reward) + 1);
    show_first_skill(k, Skill_kind::experience, Skill_sub::skill_exp);
  }

  // Silence takes away only the hero's own share. The battle's base chance still applies, here and
  // for arms.
  const double coin_bonus = sil ? 0 : h.coin_chance;
  if (Battle_dice::fine() < coin_chance + coin_bonus) {
    coin_reward = f.set_value(f.get_value(coin_reward) + 1);
    emit(Battle_event::drop, m, 1);
  }
  const double arms_bonus = sil ? 0 : h.arms_chance;
  if (Battle_dice::fine() < arms_chance + arms_bonus) {
    arms_reward = f.set_value(f.get_value(arms_reward) + 1);
    emit(Battle_event::drop, m, 2);
  }
}
