// The click guard of one tap handler: a busy component refuses the tap, an idle one is busy until the handler returns.
#pragma once

// Built on a component's check_open_yn at the top of a handler. When the flag
// is false the guard refuses (it tests false) and touches nothing; otherwise it
// sets the flag false and sets it true again when the handler returns, on every
// way out. A handler whose work goes on after it returns (a box left open, a
// load still running) calls keep_closed(); whatever ends that work opens the
// flag again.
class Tap_guard {
public:
  explicit Tap_guard(bool& open_yn) : open_yn_(open_yn), held_(open_yn) { open_yn_ = false; }
  ~Tap_guard() {
    if (held_ && !keep_closed_) open_yn_ = true;
  }
  Tap_guard(const Tap_guard&) = delete;
  Tap_guard& operator=(const Tap_guard&) = delete;

  // False when the component was busy: the handler does nothing.
  explicit operator bool() const { return held_; }
  // The flag stays false after the handler returns.
  void keep_closed() { keep_closed_ = true; }

private:
  bool& open_yn_;
  bool held_;
  bool keep_closed_ = false;
};
