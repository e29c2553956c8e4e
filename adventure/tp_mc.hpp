// The TP display of the stage list: current TP of the ceiling, and the time until TP is full.
#pragma once
#include <memory>
#include <string>

#include "platform/container.hpp"
#include "platform/text_field.hpp"
#include "records/run_state.hpp"

// The only place that counts TP back up by the wall clock: when it is made
// and every 12th frame tick after, while TP is below the ceiling and the
// full time lies ahead. Line 1 reads "TP 85 / 100"; line 2 counts down to
// full TP ("14:05  <recover text>"). Time spent anywhere else, the game
// closed included, is caught up at once when the next display is made.
class Tp_mc : public plat::Container {
public:
  // Width of both lines.
  static constexpr int line_width = 200;
  // Frame ticks between two recounts.
  static constexpr int count_ticks = 12;

  Tp_mc();
  ~Tp_mc() override;

  int fun_on = Run::idle;  // 1 while shown, 2 once taken off the display
  int count_i = 0;         // ticks since the last recount, 0..11
  int min_num = 0;         // the countdown's minutes
  int sec_num = 0;         // and seconds

  plat::TextFieldRef tp_text;    // line 1
  plat::TextFieldRef time_text;  // line 2, only while counting down

  // Recounts TP from the clock now and redraws both lines; the countdown
  // ends for good once TP is full.
  void refresh();
  // One frame tick: recounts every 12th tick while counting down.
  void tick();
  bool counting() const { return counting_; }

  // Line 1 for the given values: "TP 85 / 100".
  static std::string tp_line(int now_tp, int max_tp);
  // Line 2 for left_ms until full: "1:31  " and the recover text.
  static std::string time_line(double left_ms);

private:
  void show_tp();
  void show_time(double left_ms);
  void stop_counting();

  bool counting_ = false;
  plat::ListenerId frame_id_ = 0;
  plat::ListenerId removed_id_ = 0;
};
