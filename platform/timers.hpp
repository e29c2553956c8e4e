// Millisecond timers on the game's one clock (plat::Clock): one-shot and
// repeating, fired between frames by the frame loop, earliest deadline
// first and, for equal deadlines, in the order they were made.
//
// A timer given an owner (any weak pointer, e.g. element->life()) never
// fires once its owner is gone. A cancelled timer never fires, even when it
// was due in the same pass. A timer made while timers are firing waits for
// the next pass, however short its delay.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace plat {

using TimerId = std::uint64_t;

class Timers {
public:
  // Fires fn once, delay_ms after now.
  static TimerId once(std::int64_t delay_ms, std::function<void()> fn, std::weak_ptr<const void> owner = {});
  // Fires fn every interval_ms (at least 1), count times (0: until cancelled).
  // Deadlines follow from the start, so a late pass does not shift them.
  static TimerId repeat(std::int64_t interval_ms, std::function<void()> fn, int count = 0,
                        std::weak_ptr<const void> owner = {});
  static void cancel(TimerId id);
  static bool pending(TimerId id);
  static std::size_t count();
  // Fires every timer whose deadline is at or before Clock::now_ms().
  static void run_due();
  // Forgets every timer (tests, shutdown).
  static void clear();
};

// A set of timers that are all cancelled when the set is destroyed or
// cancel_all is called: a screen keeps one and its waits end with it.
class TimerSet {
public:
  TimerSet() = default;
  ~TimerSet() { cancel_all(); }
  TimerSet(const TimerSet&) = delete;
  TimerSet& operator=(const TimerSet&) = delete;

  TimerId once(std::int64_t delay_ms, std::function<void()> fn);
  TimerId repeat(std::int64_t interval_ms, std::function<void()> fn, int count = 0);
  void cancel(TimerId id);
  void cancel_all();
  // Timers of this set that have not yet fired their last time.
  std::size_t pending() const;

private:
  std::vector<TimerId> ids_;
};

}  // namespace plat
