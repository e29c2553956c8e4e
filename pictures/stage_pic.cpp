// Start-up loader "stage": battle backgrounds.
#include "pictures/stage_pic.hpp"

#include "records/run_state.hpp"

// Publishes the loaded pictures in a static array, clears slot 0, then sets fun_on to finished.
Stage_pic::Stage_pic() : Pic_loader("Stage_pic", "stage") {}

void Stage_pic::loading_end() {
  location_pic_arr = loaded();
  location_pic_arr[0] = nullptr;
  fun_on = Run::finished;
}
