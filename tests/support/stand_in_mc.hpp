// A stand-in for a screen that is not built yet: its name, and one button per way on.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/container.hpp"
#include "platform/text_field.hpp"
#include "records/run_state.hpp"

// Follows the run-state protocol of a screen: built in the constructor with
// fun_on Run::running; a tap on a button records its number in choosed_num,
// takes the display down and sets fun_on Run::finished. Buttons are named
// "choice_" followed by their number; the title text carries the name of the
// screen it stands for.
class Stand_in_mc : public plat::Container {
public:
  using Choice = std::pair<int, std::string>;  // number, label

  Stand_in_mc(const std::string& screen_name, std::vector<Choice> choices);

  void choose(int num);

  int fun_on = Run::running;
  bool check_open_yn = true;
  int choosed_num = -1;  // the button tapped; -1 before
  std::string screen_name;
  plat::TextFieldRef title_text;
  std::vector<plat::ContainerRef> choice_arr;
};
