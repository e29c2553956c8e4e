// One-shot waits of the battle.
#include "adventure/battle/battle_timers.hpp"

#include "platform/clock.hpp"

void Battle_timers::start(std::int64_t ms, std::function<void()> fn) {
  waits_.push_back({plat::Clock::now_ms() + ms, next_order_++, std::move(fn)});
}

void Battle_timers::fire_due() {
  const std::int64_t now = plat::Clock::now_ms();
  const std::uint64_t limit = next_order_;  // waits started from here on wait for the next call
  for (;;) {
    std::size_t best = waits_.size();
    for (std::size_t i = 0; i < waits_.size(); ++i) {
      const Wait& w = waits_[i];
      if (w.due > now || w.order >= limit) continue;
      if (best == waits_.size() || w.due < waits_[best].due ||
          (w.due == waits_[best].due && w.order < waits_[best].order))
        best = i;
    }
    if (best == waits_.size()) return;
    std::function<void()> fn = std::move(waits_[best].fn);
    waits_.erase(waits_.begin() + static_cast<std::ptrdiff_t>(best));
    fn();  // may start or clear waits
  }
}
