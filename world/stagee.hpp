// Locations and stages, the player's stage progress, TP and the ten treasure bonuses.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "records/c_base_stage.hpp"
#include "records/c_base_stage_item.hpp"
#include "records/c_stage_stat.hpp"
#include "records/masked.hpp"

class Stagee {
public:
  static constexpr int location_num = 10;
  // Stages of each location, [1..10]; 71 in all.
  static constexpr std::array<int, location_num + 1> stage_count_arr{0, 5, 6, 6, 7, 7, 8, 8, 8, 8, 8};
  static constexpr int stage_total = 71;
  // TP comes back at one point a minute.
  static constexpr double tp_point_ms = 60000.0;

  // 0 the home, 1..10 a location; set by the world map. Not saved.
  inline static int now_location = 0;
  // The stage 1..n last tapped on the stage list; 0 until then. Not saved.
  inline static int now_stagee_num = 0;
  // TP ceiling (100, +15 per location cleared) and current TP; masked.
  inline static Masked max_tp;
  inline static Masked now_tp;
  // Wall-clock time (ms since the epoch) at which TP is full again; 0: full.
  inline static double tp_full_time = 0;

  // [location 1..10][stage 1..n]; index 0 of both levels is unused.
  inline static std::vector<std::vector<c_base_stage>> base_stage_arr;
  // Progress of every stage, shaped like base_stage_arr. Saved whole.
  inline static std::vector<std::vector<c_stage_stat>> stage_stat_arr;
  // [1..10] the treasure of each location, in the current language.
  inline static std::vector<c_base_stage_item> base_stage_item_arr;

  // Treasure bonuses of locations 1 to 10 in that order; masked reals.
  inline static Masked stage_item_effect_coin;
  inline static Masked stage_item_effect_exp;
  inline static Masked stage_item_effect_suffered_damage;
  inline static Masked stage_item_effect_action_bar;
  inline static Masked stage_item_effect_eq;
  inline static Masked stage_item_effect_damage;
  inline static Masked stage_item_effect_att_resi;
  inline static Masked stage_item_effect_stat_resi;
  inline static Masked stage_item_effect_sexp;
  inline static Masked stage_item_effect_mhp;

  // The new-game state: TP 100 of 100, stage 1-1 open and nothing else,
  // no treasure stars, every bonus 0; builds both catalogues.
  static void init_vars();
  // Builds base_stage_arr anew (71 rows).
  static void set_base_stage();
  // Builds base_stage_item_arr anew with the treasure texts of Lang.
  static void set_base_stage_item();

  // ---- helpers over the tables ----
  static bool valid_location(int L) { return L >= 1 && L <= location_num; }
  static bool valid_stage(int L, int s) { return valid_location(L) && s >= 1 && s <= stage_count_arr[L]; }
  // Running number 1..71 of stage s of location L (1-1 is 1, 2-1 is 6); 0 when invalid.
  static int running_num(int L, int s);
  // The treasure bonus field of location L (1..10), or nullptr.
  static Masked* stage_item_effect(int L);
  // Perfect degree of location L: its treasure stars as a rounded percentage
  // of three per stage. 0 for an invalid location. With s above 0, stage s
  // counts as holding `stars` stars instead of its own.
  static int perfect_degree(int L, int s = 0, int stars = 0);
  // The bonus that the current stars of L give: num x (degree / 100), rounded
  // half up, the division first; with s, as if stage s held `stars`.
  static double treasure_bonus(int L, int s = 0, int stars = 0);
  // Recomputes the bonus of L from its stars and stores it (masked).
  static void count_stage_item_effect(int L);

  // ---- TP by the wall clock (plat::Clock::wall_ms) ----
  // Plain values of the two masked TP fields.
  static int tp_now();
  static int tp_max();
  // Recomputes now_tp from the clock: full once the full time has passed,
  // otherwise the ceiling less one point per started minute still missing.
  // A clock set back never lowers TP: the missing points never exceed what
  // was missing before, and the full time is pulled back to match. Returns
  // the milliseconds still to wait until TP is full (0 when full).
  static double recount_tp();
  // Milliseconds until TP is full by the clock, 0 when full or past.
  static double tp_left_ms();
  // Pays cost TP when at least that much is held and moves the full time
  // on by one minute per point (counted from now when TP was full).
  // Returns false, changing nothing, when TP is short or cost is negative.
  static bool pay_tp(int cost);
};
