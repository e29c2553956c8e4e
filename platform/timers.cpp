// The timer queue: ordered by (deadline, creation number).
#include "platform/timers.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>

#include "platform/clock.hpp"
#include "platform/display_object.hpp"

namespace plat {

namespace {
// Runs callbacks once their deadlines on Clock have passed, in order of deadline and then of
// creation. One shared queue holds each timer as an entry found by id, with a sorted key that says
// when it is due. run_due takes the earliest keys off, puts a repeating timer back before calling
// it, and holds back timers made during the same pass. TimerSet keeps the ids of the timers it
// started so that they can be cancelled together.
struct Entry {
  std::int64_t deadline = 0;
  std::int64_t interval = 0;  // 0 for one-shot
  int remaining = 0;          // repeats left; 0 forever (repeating only)
  std::uint64_t order = 0;    // creation number
  std::uint64_t pass = 0;     // the firing pass during which it was made
  bool has_owner = false;
  std::weak_ptr<const void> owner;
  std::function<void()> fn;
};

using TimerKey = std::tuple<std::int64_t, std::uint64_t, TimerId>;  // deadline, order, id

// A key in order must match its entry's deadline and order, because cancel rebuilds the key from
// the entry to find it.
struct Queue {
  std::set<TimerKey> order;
  std::unordered_map<TimerId, Entry> entries;
  TimerId next_id = 1;
  std::uint64_t next_order = 1;
  std::uint64_t pass = 0;  // current pass number while firing, else 0
  // Pass numbers start at 1, so a timer made outside a pass, which carries 0, is not held back.
  std::uint64_t passes = 0;
};

Queue& q() {
  static Queue queue;
  return queue;
}

TimerId add(std::int64_t delay, std::int64_t interval, int count, std::function<void()> fn,
            std::weak_ptr<const void> owner) {
  Queue& Q = q();
  Entry e;
  e.deadline = Clock::now_ms() + std::max<std::int64_t>(0, delay);
  e.interval = interval;
  e.remaining = count;
  e.order = Q.next_order++;
  e.pass = Q.pass;
  std::weak_ptr<const void> empty;
  // Tells "no owner given" from "owner already gone": expired() is true for both, but only a
  // weak_ptr that never had an owner compares equal to an empty one. Without this, timers without
  // an owner would be dropped unfired.
  e.has_owner = owner.owner_before(empty) || empty.owner_before(owner);
  e.owner = std::move(owner);
  e.fn = std::move(fn);
  const TimerId id = Q.next_id++;
  Q.order.insert(TimerKey{e.deadline, e.order, id});
  Q.entries.emplace(id, std::move(e));
  return id;
}
}  // namespace

TimerId Timers::once(std::int64_t delay_ms, std::function<void()> fn, std::weak_ptr<const void> owner) {
  return add(delay_ms, 0, 0, std::move(fn), std::move(owner));
}

TimerId Timers::repeat(std::int64_t interval_ms, std::function<void()> fn, int count, std::weak_ptr<const void> owner) {
  // An interval of 0 would mark the timer as one-shot, hence the minimum of 1. A count of 0 or
  // less repeats for ever.
  interval_ms = std::max<std::int64_t>(1, interval_ms);
  return add(interval_ms, interval_ms, std::max(0, count), std::move(fn), std::move(owner));
}

void Timers::cancel(TimerId id) {
  Queue& Q = q();
  auto it = Q.entries.find(id);
  // An id that has finished or was cancelled before is ignored.
  if (it == Q.entries.end()) return;
  Q.order.erase(TimerKey{it->second.deadline, it->second.order, id});
  Q.entries.erase(it);
}

bool Timers::pending(TimerId id) { return q().entries.count(id) != 0; }

std::size_t Timers::count() { return q().entries.size(); }

// next_id keeps counting, so an old id cannot come to name a newer timer.
void Timers::clear() {
  q().order.clear();
  q().entries.clear();
}

void Timers::run_due() {
  Queue& Q = q();
  // Read once, so time spent in callbacks does not make further timers due in this pass.
  const std::int64_t now = Clock::now_ms();
  // A callback may call run_due itself; the inner pass gets its own number and the outer one is
  // put back at the end.
  const std::uint64_t outer = Q.pass;
  Q.pass = ++Q.passes;
  DisplayObject::DispatchScope scope;
  // Timers made during this pass carry its number and are passed over.
  std::vector<TimerKey> skipped;
  while (!Q.order.empty()) {
    const TimerKey k = *Q.order.begin();
    if (std::get<0>(k) > now) break;
    Q.order.erase(Q.order.begin());
    auto it = Q.entries.find(std::get<2>(k));
    if (it == Q.entries.end()) continue;
    Entry& e = it->second;
    if (e.pass == Q.pass) {
      // Kept out of the order until the pass ends. A callback that starts another timer with no
      // delay would otherwise keep this loop going for ever.
      skipped.push_back(k);
      continue;
    }
    if (e.has_owner && e.owner.expired()) {
      Q.entries.erase(it);
      continue;
    }
    const TimerId id = std::get<2>(k);
    // Copied because the callback may cancel its own timer, which destroys the entry while the
    // function still runs.
    std::function<void()> fn = e.fn;
    // A count of 3 goes 3, 2, 1 and fires at each, the last time as the final one; 0 never reaches
    // 1.
    bool last = e.interval == 0 || e.remaining == 1;
    if (!last) {
      if (e.remaining > 1) --e.remaining;
      // Steps from the old deadline, not from now, so late calls do not make the beat drift. With
      // interval 100 and deadline 1000, a pass at 1350 fires four times and leaves 1400. At 2530
      // the next deadline, 1100, is over 1000 behind, so it fires once and moves to 2630 - 30 =
      // 2600, still on the beat.
      e.deadline += e.interval;
      // Far behind (a long stall): skip the missed beats instead of a burst.
      if (now - e.deadline > 10 * e.interval) e.deadline = now + e.interval - (now - e.deadline) % e.interval;
      Q.order.insert(TimerKey{e.deadline, e.order, id});
    } else {
      // Removed before the call, so pending() is already false inside a timer's last callback.
      Q.entries.erase(it);
    }
    fn();
  }
  // A callback may have cancelled a held-back timer or cleared the queue, so only keys that still
  // have an entry return.
  for (const TimerKey& k : skipped)
    if (Q.entries.count(std::get<2>(k))) Q.order.insert(k);
  Q.pass = outer;
}

TimerId TimerSet::once(std::int64_t delay_ms, std::function<void()> fn) {
  // Drops the ids of finished timers, which would otherwise pile up in a long-lived set.
  std::erase_if(ids_, [](TimerId id) { return !Timers::pending(id); });
  const TimerId id = Timers::once(delay_ms, std::move(fn));
  ids_.push_back(id);
  return id;
}

TimerId TimerSet::repeat(std::int64_t interval_ms, std::function<void()> fn, int count) {
  std::erase_if(ids_, [](TimerId id) { return !Timers::pending(id); });
  const TimerId id = Timers::repeat(interval_ms, std::move(fn), count);
  ids_.push_back(id);
  return id;
}

void TimerSet::cancel(TimerId id) {
  Timers::cancel(id);
  std::erase(ids_, id);
}

void TimerSet::cancel_all() {
  for (TimerId id : ids_) Timers::cancel(id);
  ids_.clear();
}

// ids_ may still hold timers that have finished since the last start, so its size alone would
// count too many.
std::size_t TimerSet::pending() const {
  return static_cast<std::size_t>(
      std::count_if(ids_.begin(), ids_.end(), [](TimerId id) { return Timers::pending(id); }));
}

}  // namespace plat
