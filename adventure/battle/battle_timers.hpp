// The battle's one-shot millisecond waits on the game clock. Several may be
// pending at once; they fire between frames in the order they fall due, and
// all of them are dropped when the battle is taken down.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class Battle_timers {
public:
  // Runs fn once, ms milliseconds after now (plat::Clock::now_ms).
  void start(std::int64_t ms, std::function<void()> fn);
  // Runs every wait that has fallen due, earliest first (equal times in the
  // order started); a wait started by a handler runs at a later call at the
  // earliest.
  void fire_due();
  // Drops every pending wait.
  void clear() { waits_.clear(); }
  std::size_t pending() const { return waits_.size(); }

private:
  struct Wait {
    std::int64_t due;
    std::uint64_t order;
    std::function<void()> fn;
  };
  std::vector<Wait> waits_;
  std::uint64_t next_order_ = 0;
};
