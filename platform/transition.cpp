// Transition state and its once-a-frame advance.
#include "platform/transition.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/clock.hpp"

namespace plat {

namespace {
// Owns a reference to each started transition, so one keeps running even if the caller drops the
// returned pointer.
std::vector<std::shared_ptr<Transition>>& running_list() {
  static std::vector<std::shared_ptr<Transition>> list;
  return list;
}
std::uint64_t g_dissolve_seed = 0x2545F4914F6CDD1Dull;
}  // namespace

double Transition::bounce_ease_out(double t) {
  t = std::clamp(t, 0.0, 1.0);
  constexpr double n = 7.5625, d = 2.75;
  // Each branch is a parabola shifted to its own stretch of t. For t = 0.5 the second applies: 0.5
  // - 1.5 / 2.75 is about -0.0455, giving 0.0156 + 0.75 = 0.7656.
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5 / d;
    return n * t * t + 0.75;
  }
  if (t < 2.5 / d) {
    t -= 2.25 / d;
    return n * t * t + 0.9375;
  }
  t -= 2.625 / d;
  return n * t * t + 0.984375;
}

// Does not enter the running list; only the two factories do that. With a null target, target_
// stays expired and the first tick ends the transition without calling done.
Transition::Transition(Kind kind, const DisplayRef& target, double seconds, std::function<void()> done)
    : kind_(kind),
      target_(target),
      start_ms_(Clock::now_ms()),
      duration_ms_(std::max(0.0, seconds * 1000.0)),
      done_(std::move(done)) {
  if (!target) return;
  if (kind_ == Kind::fade_out) {
    start_alpha_ = target->alpha;
  } else {
    auto cover = std::make_shared<BlockCover>();
    const int n = cover->cols * cover->rows;
    cover->shown.assign(static_cast<std::size_t>(n), 1);
    order_.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) order_[i] = i;
    // Fisher-Yates with a xorshift generator of the dissolves' own.
    std::uint64_t s = (g_dissolve_seed += 0x9E3779B97F4A7C15ull);
    // The index drawn lies in 0 to i, so order_ remains a permutation and each block vanishes
    // exactly once.
    for (int i = n - 1; i > 0; --i) {
      s ^= s << 13;
      s ^= s >> 7;
      s ^= s << 17;
      std::swap(order_[i], order_[static_cast<int>(s % static_cast<std::uint64_t>(i + 1))]);
    }
    target->block_cover = cover;
    Display_changes::note();
  }
}

std::shared_ptr<Transition> Transition::pixel_dissolve_out(const DisplayRef& target, double seconds,
                                                           std::function<void()> done) {
  auto t = std::make_shared<Transition>(Kind::pixel_dissolve_out, target, seconds, std::move(done));
  running_list().push_back(t);
  return t;
}

std::shared_ptr<Transition> Transition::fade_out(const DisplayRef& target, double seconds, std::function<void()> done) {
  auto t = std::make_shared<Transition>(Kind::fade_out, target, seconds, std::move(done));
  running_list().push_back(t);
  return t;
}

void Transition::apply(double share) {
  auto target = target_.lock();
  if (!target) return;
  if (kind_ == Kind::fade_out) {
    // Scaled from the alpha at the start, not the current one, so repeated ticks do not compound:
    // 0.8 at share 0.25 gives 0.6.
    target->alpha = start_alpha_ * (1.0 - share);
    return;
  }
  if (!target->block_cover) return;
  auto& shown = target->block_cover->shown;
  const double eased = std::clamp(bounce_ease_out(share), 0.0, 1.0);
  // The small addend keeps a product that rounding left just under a whole number from losing a
  // block.
  const auto gone = static_cast<std::size_t>(std::floor(eased * static_cast<double>(order_.size()) + 1e-9));
  // The bounce can bring blocks back for a moment, as the curve dips.
  bool changed = false;
  for (std::size_t i = 0; i < order_.size(); ++i) {
    const std::uint8_t now = i < gone ? 0 : 1;
    changed = changed || shown[order_[i]] != now;
    shown[order_[i]] = now;
  }
  if (changed) Display_changes::note();
}

// The entry stays listed until the next tick_all erases it; alpha or cover keep their last applied
// state.
void Transition::cancel() {
  finished_ = true;
  done_ = nullptr;
}

void Transition::tick_all() {
  auto& list = running_list();
  if (list.empty()) return;
  // A done callback may start or cancel transitions and so change the list; the copy keeps this
  // loop valid, and new ones wait for the next pass.
  const std::vector<std::shared_ptr<Transition>> copy = list;
  DisplayObject::DispatchScope scope;
  const std::int64_t now = Clock::now_ms();
  for (const auto& t : copy) {
    if (t->finished_) continue;
    if (t->target_.expired()) {
      t->finished_ = true;
      continue;
    }
    const double elapsed = static_cast<double>(now - t->start_ms_);
    // A zero duration ends on its first tick and avoids dividing by zero.
    t->progress_ = t->duration_ms_ <= 0 ? 1.0 : std::clamp(elapsed / t->duration_ms_, 0.0, 1.0);
    t->apply(t->progress_);
    if (t->progress_ >= 1.0) {
      t->finished_ = true;
      // Moved to a local first, so a callback that cancels its own transition does not destroy the
      // function being run.
      if (auto done = std::move(t->done_)) done();
    }
  }
  std::erase_if(list, [](const std::shared_ptr<Transition>& t) { return t->finished_; });
}

// Each is marked finished before the list is emptied, so a tick_all pass under way skips those
// still in its copy.
void Transition::cancel_all() {
  for (auto& t : running_list()) t->cancel();
  running_list().clear();
}

std::size_t Transition::running() {
  return static_cast<std::size_t>(
      std::count_if(running_list().begin(), running_list().end(), [](const auto& t) { return !t->finished_; }));
}

}  // namespace plat
