// The moving part of one combatant's clip without its pictures: the action
// bar, the attack step with its strike frame and the hit shake. The battle
// screen's clips show what it holds; the battle reads and sets its fields.
#pragma once

class Battle_actor {
public:
  enum Side { hero, monster };
  explicit Battle_actor(Side side = hero) : side_(side) {}

  double active_bar_process = 0;     // fill of the action bar
  double active_bar_full_num = 150;  // fill at which the bar is full
  double active_bar_move_num = 1;    // gain per frame
  bool active_bar_run_yn = false;    // the bar is filling
  bool go_on_yn = false;             // the clip may move at all
  bool attacking_yn = false;         // the attack step is under way
  bool end_attacking_yn = false;     // from the strike frame until back in place
  bool paralysis_yn = false;         // heroes: bar and step stand still
  int walk_i = 1;                    // heroes: walk frame 1, 2, 3 (strike)
  int step_counter = 0;              // monsters: steps taken 0 to 3
  int count_i = 0;                   // frames since the last step
  int po_sec = 0;                    // frames left of the hit shake

  // One frame of the clip's own work.
  void frame();
  // Starts the hit shake.
  void move_po() { po_sec = 8; }
  // Pixels the figure stands forward of its place (heroes toward the left).
  int lunge() const;
  Side side() const { return side_; }

private:
  Side side_;
};
