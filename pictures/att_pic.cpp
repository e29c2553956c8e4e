// Start-up loader "att": attribute icons.
#include "pictures/att_pic.hpp"

#include "records/run_state.hpp"

Att_pic::Att_pic() : Pic_loader("Att_pic", "att") {}

void Att_pic::loading_end() {
  att_pic_arr = loaded();
  att_pic_arr[0] = nullptr;
  fun_on = Run::finished;
}
