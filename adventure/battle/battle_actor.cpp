// Per-frame work of a combatant: bar, step motion, shake.
#include "adventure/battle/battle_actor.hpp"

// Advances one combatant by a frame: the bar fills, the attack step goes out to the strike frame
// and back, and the shake runs down. The battle sets attacking_yn and then waits for
// end_attacking_yn; with go_on_yn false everything here freezes, the shake included.
void Battle_actor::frame() {
  if (!go_on_yn) return;
  if (side_ == hero) {
    if (!paralysis_yn) {
      if (active_bar_run_yn) active_bar_process += active_bar_move_num;
      if (attacking_yn && !end_attacking_yn) {
        if (++count_i >= 3 && walk_i < 3) {
          count_i = 0;
          ++walk_i;
          if (walk_i == 3) {  // the strike frame
            attacking_yn = false;
            end_attacking_yn = true;
          }
        }
      } else if (end_attacking_yn) {
        if (++count_i >= 3 && walk_i > 0) {
          count_i = 0;
          --walk_i;
          if (walk_i <= 1) {
            walk_i = 1;
            end_attacking_yn = false;
          }
        }
      }
    }
  } else {
    if (active_bar_run_yn) active_bar_process += active_bar_move_num;
    if (attacking_yn && !end_attacking_yn) {
      if (++count_i >= 2 && step_counter < 3) {
        count_i = 0;
        ++step_counter;
        if (step_counter == 3) {  // the strike frame
          attacking_yn = false;
          end_attacking_yn = true;
        }
      }
    }
    // Not an else: the strike frame already counts toward the way back, which then ends five
    // frames later instead of six.
    if (end_attacking_yn) {
      if (++count_i >= 2 && step_counter > 0) {
        count_i = 0;
        --step_counter;
        if (step_counter == 0) end_attacking_yn = false;
      }
    }
  }
  if (po_sec > 0) --po_sec;
}

// Heroes give 0, 5 or 10; monsters 0, 2, 4 or 6.
int Battle_actor::lunge() const { return side_ == hero ? (walk_i - 1) * 5 : step_counter * 2; }
