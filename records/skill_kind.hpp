// Skill kinds (sortt_1 of a catalogue row), the sub-kinds (sortt_3) the rules choose by, and the skill ids the
// rules name.
#pragma once

namespace Skill_kind {
constexpr int weapon_permission = 1;   // sub-kind: the weapon category it permits
constexpr int armor_permission = 2;    // sub-kind: the armor category it permits
constexpr int weapon_atk = 3;          // flat attack while a weapon of the sub-kind's category is worn
constexpr int weapon_atk_2 = 4;        // the same effect as weapon_atk
constexpr int weapon_atk_percent = 5;  // percent attack, same condition
constexpr int stat = 6;                // flat stat (Skill_sub::hp .. spd)
constexpr int stat_percent = 7;        // percent stat
constexpr int formation = 8;           // a formation cell (Skill_sub::formation_*)
constexpr int attribute_atk = 9;       // sub-kind: the attribute
constexpr int attribute_resi = 10;     // sub-kind: the attribute
constexpr int status_resi = 11;        // sub-kind: the status
constexpr int self_heal = 12;
constexpr int self_heal_percent = 13;
constexpr int team_heal = 14;
constexpr int team_heal_percent = 15;
constexpr int hit = 16;
constexpr int dodge = 17;
constexpr int loot = 18;        // Skill_sub::coins or arms
constexpr int experience = 19;  // Skill_sub::exp or skill_exp
constexpr int damage_bonus = 20;
constexpr int critical = 21;     // Skill_sub::critical or super_critical
constexpr int race_killer = 22;  // sub-kind: the race
constexpr int injury = 23;       // Skill_sub::injury_less or injury_none
constexpr int undead = 24;
constexpr int monster_info = 25;
constexpr int ap_plus = 26;
constexpr int multi_atk = 27;
constexpr int second_action = 28;
constexpr int counter_atk = 29;
constexpr int devourer = 30;
constexpr int skill_slots = 31;  // 999 skill slots
constexpr int sigil = 32;        // sub-kind: the sigil 1 to 10
constexpr int time_power = 33;
}  // namespace Skill_kind

namespace Skill_sub {
// Of stat and stat_percent: the stat changed.
constexpr int hp = 1, atk = 2, def = 3, spd = 4;
// Of formation: what the formation cell gains.
constexpr int formation_atk = 1, formation_def = 2, formation_atk_def = 3, formation_hit = 4, formation_dodge = 5,
              formation_atk_for_def = 6, formation_heal_point = 7, formation_heal_rate = 8;
// Of loot, experience, critical and injury: the first or the second field.
constexpr int coins = 1, arms = 2;
constexpr int exp = 1, skill_exp = 2;
constexpr int critical = 1, super_critical = 2;
constexpr int injury_less = 1, injury_none = 2;
}  // namespace Skill_sub

namespace Skill_id {
// The two skill books of a new game.
constexpr int first_book = 81, second_book = 32;
constexpr int undead = 211;
// The sigils by the number of their sub-kind.
constexpr int sigil_1 = 225, sigil_2 = 226, sigil_3 = 227, sigil_5 = 228, sigil_7 = 229, sigil_10 = 230;
}  // namespace Skill_id
