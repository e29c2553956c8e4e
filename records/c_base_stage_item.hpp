// The treasure of one location: its name, description and full bonus.
#pragma once

#include <string>

struct c_base_stage_item {
  int no = 0;         // the location, 1 to 10
  std::string namee;  // name in the current language
  std::string dsc;    // description in the current language
  int num = 0;        // the bonus once every stage has three treasure stars

  bool operator==(const c_base_stage_item&) const = default;
};
