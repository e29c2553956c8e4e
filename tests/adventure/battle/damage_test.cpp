// The damage rule: the worked examples, each bonus and its name, the order of
// the rolls, silence, weakness and the limits.
#include <climits>
#include <cmath>

#include "support/battle_fixture.hpp"

using namespace battle_test;

namespace {
class Damage : public BattleTest {
protected:
  // One hero in slot 1 and one monster in slot 1; no roll is left pending.
  std::unique_ptr<Battle_engine> make(double hero_atk, double hero_def, Wave_monster m) {
    Battle_data d = new_game_data();
    for (int s = 2; s <= 4; ++s) d.heroes[static_cast<std::size_t>(s)].present = false;
    auto b = std::make_unique<Battle_engine>(d);
    b->hero_atk_arr[1] = hero_atk;
    b->hero_def_arr[1] = hero_def;
    b->hero_hp_arr[1] = b->max_hero_hp_arr[1] = 10000;
    set_wave(*b, {m});
    Battle_dice::forced.clear();
    Battle_dice::log.clear();
    Battle_dice::log_on = true;
    return b;
  }
  Battle_data::Hero& h(Battle_engine& b) { return b.data.heroes[1]; }
  int names(Battle_engine& b, int skill) {
    int n = 0;
    for (const auto& e : b.events())
      if (e.kind == Battle_event::skill_name && e.value == skill) ++n;
    return n;
  }
};
}  // namespace

TEST_F(Damage, VarianceOfAPlainHit) {
  // Attack 20 against defence 10: base 32; the variance gives 28, 32 or 35.
  for (auto [roll, want] : {std::pair{1, 28}, std::pair{2, 32}, std::pair{3, 35}}) {
    auto b = make(20, 10, {7, 1, 1000, 10, 10, 10, 0});
    force({1000, 1000, roll});  // no critical, no super critical
    EXPECT_EQ(b->get_damage(1, 1, 1, 1), want) << roll;
    EXPECT_EQ(b->monster_hp_arr[1], 1000 - want);
  }
}

TEST_F(Damage, HeroSideWorkedExample) {
  // Attack 30 against defence 12 (base 50), attribute bonus 6 against a fire
  // monster, a critical with damage bonus 5, location bonus 10, variance 3:
  // 50 -> 53 -> 108 -> 118 -> 129.
  auto b = make(30, 10, {7, 1, 1000, 10, 12, 10, 0});
  b->data.monster_rows[7].att = 2;  // fire: the water bonus counts
  h(*b).att_arr[1] = 6;
  h(*b).skill_arr = {{41, 9, 1}};
  h(*b).cri_hit_rate = 10;
  h(*b).skill_arr.push_back({101, 21, 1});
  h(*b).damage_bonus = 5;
  b->data.bonus.damage = 10;
  force({100, 1000, 3});  // critical at 10.0, no super critical, variance 3
  EXPECT_EQ(b->get_damage(1, 1, 1, 1), 129);
  EXPECT_EQ(names(*b, 41), 1);
  EXPECT_EQ(names(*b, 101), 1);
  // The rolls: critical, super critical, variance.
  ASSERT_EQ(Battle_dice::log.size(), 3u);
  EXPECT_EQ(Battle_dice::log[0].n, 1000);
  EXPECT_EQ(Battle_dice::log[1].n, 1000);
  EXPECT_EQ(Battle_dice::log[2].n, 3);
}

TEST_F(Damage, MonsterSideWorkedExample) {
  // Monster attack 40 against defence 30 (base 14), attribute attack 30
  // against resistance 10 and location resistance 5 (E 15), injure debuff and
  // sigil 2 of 5 on an even level (R 30), suffered-damage bonus 10,
  // variance 1: 14 -> 16 -> 11 -> 9 -> 8.
  auto b = make(10, 30, {7, 2, 1000, 40, 10, 10, 30});
  b->data.monster_rows[7].att = 3;
  h(*b).resi_att_arr[3] = 10;
  b->data.bonus.att_resi = 5;
  h(*b).injure_debuff = 50;
  h(*b).sigil_arr[2] = 5;
  b->data.bonus.suffered_damage = 10;
  h(*b).skill_arr = {{150, 10, 3}, {160, 23, 1}};
  force({1, 1000, 1});  // injure debuff, no injure none, variance 1
  EXPECT_EQ(b->get_damage(2, 1, 1, 1), 8);
  EXPECT_EQ(names(*b, 150), 1);
  EXPECT_EQ(names(*b, 160), 1);
  EXPECT_EQ(names(*b, 226), 1);
  int labels = 0;
  for (const auto& e : b->events()) {
    if (e.kind != Battle_event::monster_label || e.value != 1) continue;
    ++labels;
    EXPECT_EQ(e.who, 4 + 1);  // the striking monster's combatant code
  }
  EXPECT_EQ(labels, 1);
}

TEST_F(Damage, TruncationAfterEveryStep) {
  // 100 under a bonus of 15 is 114: the product is just below 115.
  auto b = make(25, 10, {7, 1, 1000, 10, 10, 10, 0});
  b->data.monster_rows[7].att = 2;
  h(*b).att_arr[1] = 100;  // base 50 doubled to 100
  h(*b).damage_bonus = 15;
  force({1000, 1000, 2});
  EXPECT_EQ(b->get_damage(1, 1, 1, 1), 114);
}

TEST_F(Damage, CriticalAndSuperCriticalTogetherQuadruple) {
  auto b = make(20, 10, {7, 1, 1000, 10, 10, 10, 0});
  h(*b).cri_hit_rate = 100;
  h(*b).super_cri_hit_rate = 100;
  force({1000, 1000, 2});
  EXPECT_EQ(b->get_damage(1, 1, 1, 1), 128);
}

TEST_F(Damage, RaceKillerAndSigils) {
  struct Case {
    int race;
    int lv;
    double killer, s1, s7;
    int want;
    int name;
  };
  // Base 32 each time; race 2 adds 50 % with skill 197's name, race 11 adds
  // it without a name; sigil 1 on odd levels, sigil 7 on multiples of 7.
  for (const Case c : {Case{2, 2, 50, 0, 0, 48, 197}, Case{11, 2, 50, 0, 0, 48, 0}, Case{1, 3, 0, 25, 0, 40, 225},
                       Case{1, 4, 0, 25, 0, 32, 0}, Case{1, 14, 0, 0, 50, 48, 229}, Case{1, 7, 0, 25, 50, 56, 229}}) {
    auto b = make(20, 10, {7, c.lv, 1000, 10, 10, 10, 0});
    b->data.monster_rows[7].race = c.race;
    h(*b).race_killer_arr[static_cast<std::size_t>(c.race)] = c.killer;
    h(*b).sigil_arr[1] = c.s1;
    h(*b).sigil_arr[7] = c.s7;
    force({1000, 1000, 2});
    EXPECT_EQ(b->get_damage(1, 1, 1, 1), c.want) << c.race << " " << c.lv;
    if (c.name) { EXPECT_EQ(names(*b, c.name), 1) << c.name; }
  }
}

TEST_F(Damage, WeaknessHalvesDealtAndDoublesTaken) {
  auto b = make(20, 10, {7, 1, 1000, 20, 10, 10, 0});
  b->hero_stat_time_arr[1][4] = 100;
  force({1000, 1000, 2});
  EXPECT_EQ(b->get_damage(1, 1, 1, 1), 16);
  force({1000, 1000, 2});
  EXPECT_EQ(b->get_damage(2, 1, 1, 1), 64);
}

TEST_F(Damage, SilenceDrawsNoSkillRollsButKeepsTreasureBonuses) {
  auto b = make(20, 10, {7, 1, 1000, 20, 10, 10, 30});
  b->hero_stat_time_arr[1][5] = 100;
  h(*b).cri_hit_rate = 100;
  h(*b).damage_bonus = 100;
  b->data.bonus.damage = 10;
  force({2});
  EXPECT_EQ(b->get_damage(1, 1, 1, 1), 35);  // 32 x 1.1, nothing else
  ASSERT_EQ(Battle_dice::log.size(), 1u);    // only the variance
  // Struck while silenced: the attribute attack counts in full less the
  // location resistance, the own resistance is ignored.
  h(*b).resi_att_arr[3] = 100;
  b->data.bonus.att_resi = 10;
  b->data.monster_rows[7].att = 3;
  Battle_dice::log.clear();
  force({2});
  EXPECT_EQ(b->get_damage(2, 1, 1, 1), 38);  // 32 x 1.2
  EXPECT_EQ(Battle_dice::log.size(), 1u);
}

TEST_F(Damage, MinimumNullifiedAndLethal) {
  // Attack 7 against defence 20 truncates to 0 and still takes 1.
  auto b = make(10, 20, {7, 1, 1000, 7, 10, 10, 0});
  force({1000, 1000, 2});
  EXPECT_EQ(b->get_damage(2, 1, 1, 1), 1);
  // Injure none nullifies the hit: 1.
  h(*b).injure_none = 100;
  b->monster_atk_arr[1] = 100;
  force({1000, 1, 2});
  EXPECT_EQ(b->get_damage(2, 1, 1, 1), 1);
  // A lethal hit returns the HP that was left.
  b->monster_hp_arr[1] = 5;
  force({1000, 1000, 2});
  EXPECT_EQ(b->get_damage(1, 1, 1, 1), 5);
  EXPECT_EQ(b->monster_hp_arr[1], 0);
}

TEST_F(Damage, SpecialMultiplierRoundsHalfUp) {
  auto b = make(20, 10, {7, 1, 1000, 10, 10, 10, 0});
  force({1000, 1000, 3});  // 32 -> 35, then x 1.5 = 52.5
  EXPECT_EQ(b->get_damage(1, 1, 1, 1.5), 53);
}

TEST_F(Damage, ZeroDefenceAndHugeValuesStayDefined) {
  auto b = make(1e200, 0, {7, 1, 1e300, 1e200, 0, 10, 0});
  force({1000, 1000, 3});
  const int d = b->get_damage(1, 1, 1, 1);
  EXPECT_EQ(d, INT_MAX);
  EXPECT_TRUE(std::isfinite(b->monster_hp_arr[1]));
  force({1000, 1000, 1});
  const int e = b->get_damage(2, 1, 1, 1);
  EXPECT_EQ(e, 10000);  // takes what is left, no more
  EXPECT_EQ(b->hero_hp_arr[1], 0);
}
