// Transitions on display elements, timed by the game's clock and advanced
// once a frame by the frame loop (after timers, before frame handlers):
// - pixel_dissolve_out: the element breaks into a 10 x 10 grid of blocks
//   that vanish in random order, the share gone following a bounce
//   ease-out over the duration (the screen cover, 0.5 s);
// - fade_out: the element's alpha falls linearly to 0 (dying combatants,
//   1.5 s).
// When a transition ends, done runs once, on the frame of its end. A
// transition whose element is gone ends silently. The dissolve's order is
// drawn from its own generator, never from the game's random source.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/display_object.hpp"

namespace plat {

class Transition {
public:
  enum class Kind { pixel_dissolve_out, fade_out };

  static std::shared_ptr<Transition> pixel_dissolve_out(const DisplayRef& target, double seconds,
                                                        std::function<void()> done = {});
  static std::shared_ptr<Transition> fade_out(const DisplayRef& target, double seconds,
                                              std::function<void()> done = {});

  Kind kind() const { return kind_; }
  bool finished() const { return finished_; }
  // 0 at the start, 1 at the end (time share, before easing).
  double progress() const { return progress_; }
  // Stops where it is; done never runs.
  void cancel();

  // Advances every running transition to Clock::now_ms().
  static void tick_all();
  static void cancel_all();
  static std::size_t running();

  // The bounce ease-out curve: 0 at t = 0, 1 at t = 1, with three rebounds.
  static double bounce_ease_out(double t);

  Transition(Kind kind, const DisplayRef& target, double seconds, std::function<void()> done);

private:
  void apply(double share);

  Kind kind_;
  std::weak_ptr<DisplayObject> target_;
  std::int64_t start_ms_;
  double duration_ms_;
  std::function<void()> done_;
  double start_alpha_ = 1;
  std::vector<int> order_;  // dissolve: the order in which blocks vanish
  double progress_ = 0;
  bool finished_ = false;
};

}  // namespace plat
