// One marker of the world map: the location picture, pulsing by itself.
#pragma once
#include <memory>

#include "platform/container.hpp"
#include "platform/picture.hpp"
#include "records/run_state.hpp"

// The picture grows for four steps and shrinks for four, one step every
// fourth frame tick: wide scale 1.05 .. 1.20 .. 1.00, tall scale 0.05 above
// it while growing and 0.05 below it while shrinking, scaled about the
// picture's top-left corner, which drifts half a pixel a step and comes
// back to the origin at the end of every cycle.
class Location_mc : public plat::Container {
public:
  Location_mc();
  ~Location_mc() override;

  // Frame ticks between two pulse steps.
  static constexpr int step_ticks = 4;
  // Pulse steps from the smallest to the largest wide scale.
  static constexpr int grow_steps = 4;

  int fun_on = Run::idle;  // 1 while shown, 2 once taken off the display
  double max_size = 1.2;   // largest wide scale of the pulse
  double min_size = 1;     // smallest wide scale of the pulse
  int effect_on = 1;       // 1 growing, 2 shrinking
  int effect_timer = 0;    // ticks since the last step, 0..3

  plat::PictureRef location_mc;  // the marker picture

  // One frame tick: counts, and steps every fourth tick.
  void tick();
  // Wide scale shown now.
  double size() const;

private:
  void step();
  // Steps above the smallest size, 0..grow_steps; the scales follow from it
  // exactly, so a cycle never drifts.
  int size_i_ = 0;
  plat::ListenerId frame_id_ = 0;
  plat::ListenerId removed_id_ = 0;
};
