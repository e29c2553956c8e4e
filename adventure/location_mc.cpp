// One marker of the world map: the location picture, pulsing by itself.
#include "adventure/location_mc.hpp"

#include "pictures/other_pic.hpp"
#include "records/run_state.hpp"

// The marker drives itself through its own frame listener. A full pulse is four steps up and four
// down at four ticks each, so it repeats every 32 ticks.
Location_mc::Location_mc() {
  fun_on = Run::running;
  effect_on = 1;
  effect_timer = 0;
  location_mc = add_child(std::make_shared<plat::Picture>(Other_pic::location_pic, true));
  location_mc->name = "location_pic";
  frame_id_ = on_frame([this] { tick(); });
  removed_id_ = on(plat::EventType::removed_from_stage, [this](plat::Event&) { fun_on = Run::finished; });
}

Location_mc::~Location_mc() { off_all(); }

// Worked out from the step count instead of being added up: step 2 gives 1 + 0.2 x 2 / 4 = 1.1.
double Location_mc::size() const { return min_size + (max_size - min_size) * size_i_ / grow_steps; }

void Location_mc::tick() {
  if (++effect_timer < step_ticks) return;
  effect_timer = 0;
  step();
}

void Location_mc::step() {
  const double d = (max_size - min_size) / grow_steps;  // 0.05
  if (effect_on == 1) {
    ++size_i_;
    location_mc->scale_x = size();
    // The first growing step shows 1.05 wide and 1.10 tall.
    location_mc->scale_y = size() + d;
    location_mc->x -= 0.5;
    location_mc->y -= 0.5;
    if (size_i_ >= grow_steps) effect_on = 2;
  } else {
    --size_i_;
    location_mc->scale_x = size();
    // The first shrinking step, from 4 down to 3, shows 1.15 wide and 1.10 tall.
    location_mc->scale_y = size() - d;
    location_mc->x += 0.5;
    location_mc->y += 0.5;
    if (size_i_ <= 0) {
      effect_on = 1;
      location_mc->x = 0;
      location_mc->y = 0;
    }
  }
}
