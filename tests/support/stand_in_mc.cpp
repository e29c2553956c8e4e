// A stand-in for a screen that is not built yet: its name, and one button per way on.
#include "support/stand_in_mc.hpp"

#include "formats/text.hpp"
#include "platform/build.hpp"
#include "platform/shape.hpp"
#include "records/run_state.hpp"
#include "ui/box_kit.hpp"

namespace {
// Four buttons of 140 with three gaps of 12, starting at x 20, end at x 616.
constexpr int per_row = 4;
constexpr double button_w = 140, button_h = 36, gap = 12;
}  // namespace

Stand_in_mc::Stand_in_mc(const std::string& screen_name_, std::vector<Choice> choices) : screen_name(screen_name_) {
  name = screen_name;
  add_child(std::make_shared<plat::Shape>(0, 0, Build::s_width, Build::s_height, 0x1E2633))->name = "bg_mc";
  title_text = add_child(std::make_shared<plat::TextField>(Text::textfo24_whi, screen_name));
  title_text->name = "title_text";
  title_text->set_width(Build::s_width - 40);
  title_text->set_height(36);
  title_text->x = 20;
  title_text->y = 20;

  // The place follows the index k, not the choice's number, so skipped numbers leave no holes: k =
  // 5 is column 1 of row 1, at x 20 + 152 = 172 and y 80 + 48 = 128.
  for (std::size_t k = 0; k < choices.size(); ++k) {
    const auto& [num, label] = choices[k];
    auto btn = add_child(std::make_shared<plat::Container>());
    btn->name = "choice_" + std::to_string(num);
    btn->x = 20 + static_cast<double>(k % per_row) * (button_w + gap);
    btn->y = 80 + static_cast<double>(k / per_row) * (button_h + gap);
    btn->add_child(std::make_shared<plat::Shape>(0, 0, button_w, button_h, 0x3C5A80));
    auto t = btn->add_child(std::make_shared<plat::TextField>(Text::textfo18_whi, label));
    t->set_width(button_w - 10);
    t->set_height(button_h - 6);
    t->x = 5;
    t->y = 6;
    Box_kit::as_button(btn);
    // The handler outlives choices, so it keeps its own copy of the number.
    const int n = num;
    btn->on_click([this, n](plat::Event& e) {
      e.stop_propagation();
      choose(n);
    });
    choice_arr.push_back(btn);
  }
}

// Only the first call counts; later ones return at once and leave the answer as it is. fun_on
// changes last, so whoever sees Run::finished finds choosed_num already set.
void Stand_in_mc::choose(int num) {
  if (!check_open_yn) return;
  check_open_yn = false;
  choosed_num = num;
  for (auto& b : choice_arr) b->off_all();
  remove_children();
  fun_on = Run::finished;
}
