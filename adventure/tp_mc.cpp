// The TP display of the stage list: current TP of the ceiling, and the time until TP is full.
#include "adventure/tp_mc.hpp"

#include <algorithm>
#include <cmath>

#include "formats/text.hpp"
#include "localisation/lang.hpp"
#include "platform/glow_filter.hpp"
#include "platform/numbers.hpp"
#include "records/run_state.hpp"
#include "world/stagee.hpp"

namespace {

const plat::GlowFilter outline{0x000000, 1.0, 2, 2, 10};

}  // namespace

std::string Tp_mc::tp_line(int now_tp, int max_tp) {
  return "TP " + std::to_string(now_tp) + " / " + std::to_string(max_tp);
}

std::string Tp_mc::time_line(double left_ms) {
  // Held below 10^15 ms (the far end of a damaged full time), where every
  // whole second is still exact.
  const double total = plat::round_half_up(std::clamp(left_ms, 0.0, 1e15) / 1000.0);
  const long long m = plat::to_long_long(std::floor(total / 60));
  const long long sec = plat::to_long_long(total - 60.0 * static_cast<double>(m));
  return std::to_string(m) + (sec < 10 ? ":0" : ":") + std::to_string(sec) + "  " + Lang::text_recover_full;
}

Tp_mc::Tp_mc() {
  name = "Tp_mc";
  fun_on = Run::running;
  count_i = 0;
  tp_text = add_child(std::make_shared<plat::TextField>(Text::textfo18_whi, std::string()));
  tp_text->name = "tp_text";
  tp_text->set_width(line_width);
  tp_text->set_height(24);
  tp_text->set_glow(outline);
  tp_text->mouse_enabled = false;
  show_tp();
  // Nothing is recounted at full TP; below it the clock decides.
  if (Stagee::tp_now() < Stagee::tp_max()) refresh();
  frame_id_ = on_frame([this] { tick(); });
  removed_id_ = on(plat::EventType::removed_from_stage, [this](plat::Event&) {
    fun_on = Run::finished;
    counting_ = false;
  });
}

Tp_mc::~Tp_mc() { off_all(); }

void Tp_mc::show_tp() {
  tp_text->set_text(tp_line(Stagee::tp_now(), Stagee::tp_max()));
  tp_text->set_format(Text::textfo18_whi);
}

void Tp_mc::show_time(double left_ms) {
  if (!time_text) {
    time_text = add_child(std::make_shared<plat::TextField>(Text::textfo14_whi, std::string()));
    time_text->name = "tp_time_text";
    time_text->set_width(line_width);
    time_text->set_height(20);
    time_text->set_glow(outline);
    time_text->mouse_enabled = false;
    time_text->x = 0;
    time_text->y = 23;
  }
  const double total = plat::round_half_up(std::max(0.0, left_ms) / 1000.0);
  min_num = plat::to_int(std::floor(total / 60));
  sec_num = plat::to_int(total - 60.0 * min_num);
  time_text->set_text(time_line(left_ms));
  time_text->set_format(Text::textfo14_whi);
}

void Tp_mc::stop_counting() {
  counting_ = false;
  if (time_text) {
    remove_child(time_text);
    time_text = nullptr;
  }
}

void Tp_mc::refresh() {
  // recount_tp keeps TP within 0..ceiling even when the clock was set back.
  const double left = Stagee::recount_tp();
  show_tp();
  if (left > 0) {
    show_time(left);
    counting_ = true;
    count_i = 0;
  } else {
    stop_counting();
  }
}

void Tp_mc::tick() {
  if (!counting_ || fun_on != Run::running) return;
  if (++count_i < count_ticks) return;
  count_i = 0;
  refresh();
}
