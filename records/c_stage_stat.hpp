// The player's progress in one stage.
#pragma once

struct c_stage_stat {
  bool app_yn = false;    // open: the stage may be entered
  bool pass_yn = false;   // won at least once
  int get_item_type = 0;  // most treasure stars found in the stage, 0 to 3

  bool operator==(const c_stage_stat&) const = default;
};
