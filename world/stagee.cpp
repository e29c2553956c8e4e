// Stages, stage progress, treasures and TP.
#include "world/stagee.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "localisation/lang.hpp"
#include "platform/clock.hpp"
#include "platform/numbers.hpp"

namespace {

// Builds the stage and treasure tables, turns stars into treasure bonuses and refills TP by the
// wall clock. init_vars copies the constant rows into one-based arrays and gives stage_stat_arr
// the same shape, so it has to run before stages are looked up. Stars pass through perfect_degree
// and treasure_bonus, and count_stage_item_effect stores the result, which stays unchanged until
// that method runs again. TP has no ticking counter: tp_full_time holds the moment it will be
// full, pay_tp moves that moment later, and recount_tp works out now_tp from it.
struct Stage_row {
  int lv, tp, wave_num;
  std::vector<int> monster_arr, boss_arr;
};

// The stage catalogue, location by location, stage by stage: level, TP
// cost, waves, the candidates of the ordinary waves and the boss wave.
const std::vector<std::vector<Stage_row>>& stage_rows() {
  // Built on the first call and then shared by reference. Both levels count from 0 here, while the
  // public tables count from 1, so stage 2-1 is rows[1][0].
  static const std::vector<std::vector<Stage_row>> rows = {
      {
          // location 1
          {1, 5, 3, {1, 2, 3, 15}, {4}},        // 1-1
          {2, 5, 3, {8, 9, 3, 17}, {16}},       // 1-2
          {3, 6, 3, {7, 12, 2, 15}, {14}},      // 1-3
          {4, 6, 3, {10, 4, 8, 16, 9}, {11}},   // 1-4
          {5, 7, 4, {13, 14, 9, 17, 11}, {6}},  // 1-5
      },
      {
          // location 2
          {6, 7, 3, {18, 19, 20, 21}, {22}},                    // 2-1
          {7, 8, 3, {20, 23, 24, 25}, {26}},                    // 2-2
          {8, 8, 3, {22, 27, 28, 29, 21, 23}, {30}},            // 2-3
          {9, 9, 4, {31, 32, 33, 20, 19, 26, 18, 28}, {34}},    // 2-4
          {10, 9, 4, {23, 24, 25, 27, 30, 35, 36, 37}, {38}},   // 2-5
          {11, 10, 4, {18, 33, 34, 38, 32, 39, 40, 41}, {42}},  // 2-6
      },
      {
          // location 3
          {12, 10, 4, {43, 44, 45, 46, 47, 48, 49, 50}, {51}},          // 3-1
          {13, 11, 4, {43, 45, 47, 49, 52, 53, 54, 55}, {56}},          // 3-2
          {14, 11, 4, {44, 46, 48, 50, 52, 57, 58, 59}, {60}},          // 3-3
          {15, 12, 4, {43, 47, 51, 53, 61, 62, 63, 64}, {65}},          // 3-4
          {16, 12, 4, {44, 48, 58, 56, 60, 62, 66, 67}, {68}},          // 3-5
          {17, 13, 5, {57, 59, 63, 64, 65, 46, 69, 70, 71, 72}, {73}},  // 3-6
      },
      {
          // location 4
          {19, 13, 4, {74, 75, 76, 77, 78, 79, 80, 81}, {82}},                     // 4-1
          {20, 14, 4, {74, 76, 78, 80, 83, 84, 85, 86}, {87}},                     // 4-2
          {21, 14, 4, {75, 77, 79, 81, 83, 82, 88, 89}, {90}},                     // 4-3
          {22, 15, 4, {74, 79, 85, 87, 89, 91, 92, 93}, {94}},                     // 4-4
          {23, 15, 5, {75, 81, 86, 90, 88, 92, 95, 96, 100, 101}, {99}},           // 4-5
          {24, 16, 5, {77, 87, 91, 93, 94, 95, 100, 101, 102, 103}, {104}},        // 4-6
          {25, 16, 5, {81, 87, 90, 99, 96, 103, 101, 102, 104, 105, 106}, {107}},  // 4-7
      },
      {
          // location 5
          {27, 17, 5, {108, 109, 110, 111, 112, 113, 114, 115, 116, 117}, {118}},            // 5-1
          {28, 17, 5, {108, 110, 112, 114, 116, 119, 120, 121, 122, 123}, {124}},            // 5-2
          {29, 18, 5, {113, 115, 117, 118, 119, 121, 123, 125, 126, 127}, {128}},            // 5-3
          {30, 18, 5, {109, 111, 124, 126, 127, 112, 129, 130, 131, 132}, {133}},            // 5-4
          {31, 19, 5, {119, 121, 123, 125, 127, 128, 131, 134, 135, 136}, {137}},            // 5-5
          {32, 19, 5, {120, 123, 125, 126, 133, 135, 138, 139, 140, 141}, {142}},            // 5-6
          {33, 20, 6, {128, 125, 110, 132, 134, 136, 137, 138, 139, 140, 141, 142}, {143}},  // 5-7
      },
      {
          // location 6
          {35, 20, 5, {144, 145, 146, 147, 148, 149, 150, 151, 152, 153}, {154}},            // 6-1
          {36, 21, 5, {144, 146, 148, 150, 152, 155, 156, 157, 158, 159}, {160}},            // 6-2
          {37, 21, 5, {145, 147, 149, 151, 153, 154, 155, 157, 159, 161}, {164}},            // 6-3
          {38, 22, 5, {144, 148, 152, 156, 160, 162, 163, 165, 166, 167}, {168}},            // 6-4
          {39, 22, 6, {145, 149, 153, 157, 161, 163, 164, 165, 167, 169, 170, 173}, {174}},  // 6-5
          {40, 23, 6, {156, 158, 160, 162, 164, 166, 168, 171, 172, 175, 176, 177}, {178}},  // 6-6
          {41, 23, 6, {155, 163, 167, 168, 173, 174, 176, 178, 179, 180, 183, 184}, {181}},  // 6-7
          {42, 24, 6, {154, 160, 164, 169, 171, 172, 175, 177, 178, 179, 181, 183}, {182}},  // 6-8
      },
      {
          // location 7
          {44, 24, 6, {185, 186, 187, 188, 189, 190, 191, 192, 193, 194, 195, 196}, {197}},            // 7-1
          {45, 25, 6, {185, 188, 187, 189, 191, 193, 194, 198, 199, 200, 201, 202}, {203}},            // 7-2
          {46, 25, 6, {185, 186, 188, 189, 190, 192, 194, 196, 198, 200, 202, 204}, {205}},            // 7-3
          {47, 26, 6, {185, 188, 189, 194, 197, 199, 201, 203, 206, 207, 208, 209}, {211}},            // 7-4
          {48, 26, 6, {185, 188, 189, 194, 198, 204, 205, 208, 210, 212, 213, 214}, {215}},            // 7-5
          {49, 27, 6, {185, 188, 189, 194, 203, 206, 207, 209, 211, 214, 216, 217}, {218}},            // 7-6
          {50, 27, 6, {185, 188, 189, 194, 199, 205, 207, 208, 210, 212, 213, 215}, {219}},            // 7-7
          {51, 28, 7, {185, 188, 189, 194, 200, 202, 204, 206, 211, 215, 216, 217, 218, 219}, {220}},  // 7-8
      },
      {
          // location 8
          {53, 28, 6, {221, 222, 223, 224, 225, 226, 227, 228, 229, 230, 231, 232}, {233}},            // 8-1
          {54, 29, 6, {221, 223, 225, 226, 227, 229, 230, 234, 235, 236, 239, 243}, {238}},            // 8-2
          {55, 29, 6, {221, 223, 225, 226, 227, 229, 230, 234, 236, 237, 240, 244}, {242}},            // 8-3
          {56, 30, 6, {221, 223, 225, 226, 227, 229, 230, 235, 237, 239, 243, 245}, {246}},            // 8-4
          {57, 30, 6, {221, 223, 225, 226, 227, 229, 230, 233, 240, 241, 242, 244}, {247}},            // 8-5
          {58, 31, 7, {221, 223, 225, 226, 227, 229, 238, 241, 244, 245, 246, 247, 252, 253}, {248}},  // 8-6
          {59, 31, 7, {221, 223, 225, 226, 227, 229, 230, 238, 243, 248, 249, 233, 252, 253}, {250}},  // 8-7
          {60, 32, 7, {221, 223, 225, 226, 227, 229, 242, 246, 247, 248, 249, 250, 252, 253}, {251}},  // 8-8
      },
      {
          // location 9
          {65, 32, 7, {254, 255, 256, 257, 258, 259, 260, 261, 262, 263, 264, 265, 266, 267}, {268, 281}},  // 9-1
          {67, 33, 7, {255, 256, 257, 259, 260, 261, 281, 265, 267, 269, 270, 271, 272, 273}, {274, 282}},  // 9-2
          {69, 33, 7, {255, 256, 257, 259, 260, 262, 265, 267, 268, 275, 276, 277, 278, 281}, {279, 280}},  // 9-3
          {71, 34, 7, {255, 256, 257, 259, 260, 261, 262, 265, 267, 270, 274, 278, 282, 287}, {283, 284}},  // 9-4
          {73, 34, 7, {255, 256, 257, 259, 260, 261, 262, 265, 267, 269, 276, 279, 280, 287}, {285, 286}},  // 9-5
          {75, 35, 7, {255, 256, 257, 259, 260, 261, 262, 265, 267, 271, 274, 279, 283, 284}, {288, 289}},  // 9-6
          {77, 35, 7, {255, 256, 257, 259, 260, 261, 262, 265, 267, 272, 277, 280, 285, 286}, {290, 291}},  // 9-7
          {79,
           36,
           8,
           {256, 257, 259, 260, 261, 262, 265, 267, 268, 273, 285, 286, 288, 289, 290, 291},
           {292, 293}},  // 9-8
      },
      {
          // location 10
          {85,
           36,
           7,
           {294, 295, 296, 297, 298, 299, 300, 301, 302, 303, 304, 305, 306, 307, 308, 309},
           {310, 311}},  // 10-1
          {87,
           37,
           7,
           {294, 296, 298, 299, 300, 303, 306, 308, 309, 312, 313, 314, 315, 316, 317, 318},
           {320, 321}},  // 10-2
          {89,
           37,
           7,
           {294, 296, 298, 299, 300, 303, 306, 308, 309, 312, 318, 319, 324, 325, 328, 329},
           {322, 323}},  // 10-3
          {91,
           38,
           7,
           {294, 296, 298, 299, 300, 303, 306, 308, 309, 313, 319, 320, 321, 329, 330, 331},
           {326, 327}},  // 10-4
          {93,
           38,
           7,
           {294, 296, 298, 299, 300, 303, 306, 308, 309, 314, 318, 322, 325, 326, 327, 323},
           {332, 333}},  // 10-5
          {95,
           39,
           8,
           {294, 296, 298, 299, 300, 303, 306, 308, 309, 315, 319, 324, 328, 330, 332, 333, 338, 339},
           {334, 335}},  // 10-6
          {97,
           39,
           8,
           {294, 296, 298, 299, 300, 303, 306, 308, 320, 316, 318, 323, 329, 331, 332, 334, 338, 339},
           {336, 337}},  // 10-7
          {99,
           40,
           8,
           {294, 296, 298, 299, 300, 303, 306, 308, 321, 317, 319, 327, 333, 335, 336, 337, 338, 339},
           {340, 341}},  // 10-8
      },
  };
  return rows;
}

// Full bonus of each location's treasure, [1..10].
constexpr int kTreasureNum[Stagee::location_num + 1] = {0, 100, 20, 15, 10, 50, 15, 10, 10, 100, 100};

}  // namespace

// Resets progress as well as building the catalogues, so running it during a game wipes stars,
// opened stages and TP.
void Stagee::init_vars() {
  now_location = 0;
  max_tp = mask_value(100);
  now_tp = mask_value(100);
  tp_full_time = 0;
  set_base_stage();
  stage_stat_arr.assign(location_num + 1, {});
  for (int L = 1; L <= location_num; ++L) {
    // One entry more than the number of stages, so that s itself is the index; entry 0 stays
    // unused.
    stage_stat_arr[L].assign(stage_count_arr[L] + 1, c_stage_stat{});
    for (int s = 1; s <= stage_count_arr[L]; ++s) {
      c_stage_stat& st = stage_stat_arr[L][s];
      st.app_yn = false;
      st.pass_yn = false;
      st.get_item_type = 0;
    }
  }
  // Has to follow the loop above, which closes every stage.
  stage_stat_arr[1][1].app_yn = true;
  set_base_stage_item();
  // The pointer needs no null test because locations 1 to 10 each have a case in
  // stage_item_effect. Zero is also what treasure_bonus would give for a location without stars.
  for (int L = 1; L <= location_num; ++L) *stage_item_effect(L) = mask_value(0);
}

// Reads as many rows per location as stage_count_arr states, without checking the table's own
// size. A stage added or removed must therefore be changed in both places, and in stage_total.
void Stagee::set_base_stage() {
  const auto& rows = stage_rows();
  std::vector<std::vector<c_base_stage>> arr(location_num + 1);
  for (int L = 1; L <= location_num; ++L) {
    arr[L].resize(stage_count_arr[L] + 1);
    for (int s = 1; s <= stage_count_arr[L]; ++s) {
      const Stage_row& r = rows[L - 1][s - 1];
      c_base_stage& st = arr[L][s];
      st.lv = r.lv;
      st.tp = r.tp;
      st.wave_num = r.wave_num;
      // A leading 0 makes the candidates start at index 1: stage 1-1 gets {0, 1, 2, 3, 15} and the
      // boss list {0, 4}. Code that picks a monster has to leave out index 0, and the number of
      // candidates is size() - 1.
      st.monster_arr = {0};
      st.monster_arr.insert(st.monster_arr.end(), r.monster_arr.begin(), r.monster_arr.end());
      st.boss_arr = {0};
      st.boss_arr.insert(st.boss_arr.end(), r.boss_arr.begin(), r.boss_arr.end());
    }
  }
  // The table is filled aside and moved in whole, so a second call replaces the rows instead of
  // appending to them.
  base_stage_arr = std::move(arr);
}

// Touches neither stars nor stored bonuses, so the treasure texts can be built again without
// affecting progress.
void Stagee::set_base_stage_item() {
  std::vector<c_base_stage_item> arr(location_num + 1);
  for (int L = 1; L <= location_num; ++L) {
    c_base_stage_item& it = arr[L];
    it.no = L;
    it.namee = Lang::entry(Lang::text_stage_item_arr, L);
    it.dsc = Lang::entry(Lang::text_stage_item_dsc_arr, L);
    it.num = kTreasureNum[L];
  }
  base_stage_item_arr = std::move(arr);
}

// Adds the stage counts of all earlier locations to s. Stage 3-2 gives 2 + 5 + 6 = 13, and the
// last stage, 10-8, gives 71.
int Stagee::running_num(int L, int s) {
  if (!valid_stage(L, s)) return 0;
  int k = s;
  for (int l = 1; l < L; ++l) k += stage_count_arr[l];
  return k;
}

// Hands out the address of the static field itself, so a caller can write through it. The case
// order ties each field to the catalogue row of the same number; swapping two cases would store a
// bonus under the wrong effect.
Masked* Stagee::stage_item_effect(int L) {
  switch (L) {
    case 1:
      return &stage_item_effect_coin;
    case 2:
      return &stage_item_effect_exp;
    case 3:
      return &stage_item_effect_suffered_damage;
    case 4:
      return &stage_item_effect_action_bar;
    case 5:
      return &stage_item_effect_eq;
    case 6:
      return &stage_item_effect_damage;
    case 7:
      return &stage_item_effect_att_resi;
    case 8:
      return &stage_item_effect_stat_resi;
    case 9:
      return &stage_item_effect_sexp;
    case 10:
      return &stage_item_effect_mhp;
    default:
      return nullptr;
  }
}

// Sums get_item_type, the stars of each stage, and divides by three per stage. Location 1 with
// stars 3, 3, 2, 0, 0 has 8 of 15, which is 53.3 and rounds to 53. Nothing is stored, so a caller
// can ask what a result would give before recording it.
int Stagee::perfect_degree(int L, int s_as, int stars) {
  // The size test covers a call made before init_vars has filled stage_stat_arr.
  if (!valid_location(L) || L >= static_cast<int>(stage_stat_arr.size())) return 0;
  const auto& row = stage_stat_arr[L];
  const int n = stage_count_arr[L];
  double sum = 0;
  // The default s_as of 0 matches no stage because s starts at 1. If a row is shorter than the
  // location, the absent stages add no stars but still count in the divisor.
  for (int s = 1; s <= n && s < static_cast<int>(row.size()); ++s) sum += s == s_as ? stars : row[s].get_item_type;
  // The real 3.0 keeps the division from being cut to a whole number.
  return plat::round_to_int(sum / (n * 3.0) * 100.0);
}

// Works from the already rounded degree, so the bonus moves in steps of whole percents. Location 3
// with 9 of its 18 stars has degree 50, and 15 x 0.5 = 7.5 becomes 8.
double Stagee::treasure_bonus(int L, int s, int stars) {
  if (!valid_location(L)) return 0;
  // Before the treasure catalogue is built, the number comes straight from the constant table that
  // the catalogue is filled from, so the result is the same.
  const double num = L < static_cast<int>(base_stage_item_arr.size()) ? base_stage_item_arr[L].num : kTreasureNum[L];
  return plat::round_half_up(num * (perfect_degree(L, s, stars) / 100.0));
}

// Has to be called after the stars of L change, since the stored field does not follow them by
// itself. An invalid L yields a null pointer and nothing is written.
void Stagee::count_stage_item_effect(int L) {
  if (Masked* m = stage_item_effect(L)) *m = mask_value(treasure_bonus(L));
}

int Stagee::tp_now() { return plat::to_int(unmask_value(now_tp)); }
int Stagee::tp_max() { return plat::to_int(unmask_value(max_tp)); }

// Only reads the clock and the full time. Unlike recount_tp it leaves now_tp alone and does not
// correct a clock that was set back.
double Stagee::tp_left_ms() {
  if (tp_full_time == 0) return 0;
  const double left = tp_full_time - static_cast<double>(plat::Clock::wall_ms());
  return left > 0 ? left : 0;
}

// Turns the time left into missing points. With a ceiling of 100, at least 3 points missing at the
// last count and 150000 ms left, 2.5 minutes round up to 3, so now_tp becomes 97 and 150000 is
// returned. A repeated call at the same moment gives the same result.
double Stagee::recount_tp() {
  const int mx = tp_max();
  const int cur = tp_now();
  // Both conditions are needed. TP below the ceiling with a full time of 0 goes on to the next
  // test, where the clock is already past 0, and is filled up.
  if (cur >= mx && tp_full_time == 0) return 0;  // full: nothing counts
  const double now = static_cast<double>(plat::Clock::wall_ms());
  // A full time that is NaN or infinite could never be reached or would spoil the sums below, so
  // it is treated as already past.
  if (!std::isfinite(tp_full_time) || now >= tp_full_time) {
    now_tp = max_tp;
    tp_full_time = 0;
    return 0;
  }
  // Greater than 0 from here on, because a full time that has been reached returned above.
  const double left = tp_full_time - now;
  // What was missing at the last count bounds what may be missing now, so
  // a clock set back cannot take TP away (nor below 0).
  const int bound = std::clamp(mx - cur, 0, std::max(mx, 0));
  // A minute only partly waited still counts as a whole missing point: even 1 ms left means one
  // point short.
  double missing = std::ceil(left / tp_point_ms);
  // Happens when the clock went back. With 97 of 100 held and 63 minutes apparently left, 63
  // missing points are cut to 3 and the full time becomes now plus 180000 ms. Without moving the
  // full time, the player would wait the extra hour for those 3 points.
  if (missing > bound) {
    missing = bound;
    tp_full_time = now + bound * tp_point_ms;
  }
  // Reached when the bound is 0, as when TP is at or above the ceiling while a full time is still
  // set. TP is then set to exactly the ceiling.
  if (missing <= 0) {
    now_tp = max_tp;
    tp_full_time = 0;
    return 0;
  }
  // Cannot go below 0, because missing is at most the bound and the bound is at most the ceiling.
  now_tp = mask_value(mx - missing);
  // Computed afresh instead of returning left, since the full time may have been pulled back
  // above.
  return tp_full_time - now;
}

// Keeps now_tp and tp_full_time in step, so that a later recount_tp arrives at the reduced TP
// instead of giving the cost back. Changing only one of the two would break that.
bool Stagee::pay_tp(int cost) {
  // Compares with the TP last stored. Points that came back since then are not seen here, so
  // recount_tp has to run first for them to count towards the cost.
  if (cost < 0 || tp_now() < cost) return false;
  now_tp = mask_value(tp_now() - cost);
  // If 97 TP are held with 150 seconds left, a cost of 5 leaves 92 and 450 seconds; recount_tp
  // rounds 7.5 minutes up to 8 missing points and finds 92 again. If the full time has passed but
  // 90 is still stored, the same cost stores 85 and sets five minutes from now, and the next
  // recount gives 95.
  const double now = static_cast<double>(plat::Clock::wall_ms());
  // A full time already past counts as full: the minutes start from now.
  if (tp_full_time == 0 || tp_full_time < now)
    tp_full_time = now + cost * tp_point_ms;
  else
    tp_full_time += cost * tp_point_ms;
  return true;
}
