// The busiest frame of a battle drawn in software: a whole first stage with every special fired as soon as it is ready,
// each frame drawn, the costliest redrawn to take its median.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

#include "battle_screen_fixture.hpp"
#include "platform/renderer.hpp"
#include "records/run_state.hpp"

using namespace battle_screen_test;

namespace {

int count_elements(const plat::DisplayObject& o) {
  int n = 1;
  if (auto* c = dynamic_cast<const plat::Container*>(&o))
    for (const auto& ch : c->children()) n += count_elements(*ch);
  return n;
}

double ms_since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

TEST_F(Screen, TheBusiestBattleFrameIsDrawnInSoftwareAndMeasured) {
  open(1, 1);
  auto r = plat::Renderer::create_offscreen(640, 360);
  ASSERT_NE(r, nullptr);
  double worst_single = 0, busiest_median = 0;
  int busiest_elements = 0, drawn = 0;
  std::vector<double> every;
  for (int f = 0; f < 24 * 60 * 5 && battle->fun_on == Run::running; ++f) {
    frames();
    // The player fires every special the moment it is ready.
    for (int k = 1; k <= 4; ++k)
      if (battle->engine->special_ready(k)) click("hero_" + std::to_string(k));
    if (battle->engine->ending_back_yn && find("sp_btn_back")) click("sp_btn_back");
    auto t = std::chrono::steady_clock::now();
    r->render(stage());
    const double one = ms_since(t);
    every.push_back(one);
    ++drawn;
    if (one <= worst_single) continue;
    worst_single = one;
    // A new costliest frame: draw it again and take the median.
    std::vector<double> again;
    for (int i = 0; i < 21; ++i) {
      t = std::chrono::steady_clock::now();
      r->render(stage());
      again.push_back(ms_since(t));
    }
    std::nth_element(again.begin(), again.begin() + 10, again.end());
    if (again[10] > busiest_median) {
      busiest_median = again[10];
      busiest_elements = count_elements(stage());
    }
  }
  EXPECT_EQ(battle->fun_on, Run::finished);
  std::nth_element(every.begin(), every.begin() + static_cast<long>(every.size() / 2), every.end());
  std::printf("battle frames drawn: %d, median %.2f ms; busiest frame (%d elements): median %.2f ms of 21 draws\n",
              drawn, every[every.size() / 2], busiest_elements, busiest_median);
  // The target is 8 ms; the times are figures (bench/draw.sh takes their
  // median over runs), never a pass or a fail.
}
