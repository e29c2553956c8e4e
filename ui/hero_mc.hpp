// A hero walking in place: the figure shown wherever a hero stands as a person.
#pragma once
#include <memory>

#include "platform/container.hpp"
#include "platform/picture.hpp"
#include "records/run_state.hpp"

// Shows frame [hero_idd][hero_dir][walk_i] of Hero_pic::hero_pic_arr and
// steps through the four walking steps, each held 8 frame ticks, counted
// from the figure's construction (a figure made before it is shown starts
// at the step it has reached). Taking it, or any container above it, off
// the display takes it down for good (fun_on 2). Make figures only once
// Hero_pic has finished; an id or direction without frames shows nothing.
class Hero_mc : public plat::Container {
public:
  // Frame ticks each walking step is held.
  static constexpr int step_ticks = 8;

  Hero_mc(int hero_idd, int hero_dir);
  ~Hero_mc() override;

  // Run state: 1 from construction, 2 once taken off the display.
  int fun_on = Run::idle;
  int hero_idd = 0;  // catalogue id 1..49
  int hero_dir = 1;  // sheet row: 1 the walk, 2 the battle pose
  int count_i = 0;   // ticks since the last step, 0..7
  int walk_i = 1;    // step shown, 1..4

  std::shared_ptr<plat::Container> sp_game;  // the figure's own layer
  plat::PictureRef hero_mc;                  // the frame shown

  // One frame tick: counts, and steps every 8 ticks.
  void tick();

private:
  void show_step();
  void take_down();
  void catch_up();

  plat::ListenerId frame_id_ = 0;
  plat::ListenerId removed_id_ = 0;
  plat::ListenerId added_id_ = 0;
  // Frames of the application run when the figure was made, and ticks
  // counted since: the difference is made up when it is first shown.
  long born_frame_ = -1;
  long ticks_ = 0;
};
