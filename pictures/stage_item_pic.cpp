// Start-up loader "stage item": treasure pictures.
#include "pictures/stage_item_pic.hpp"

#include "records/run_state.hpp"

Stage_item_pic::Stage_item_pic() : Pic_loader("Stage_item_pic", "stage item") {}

void Stage_item_pic::loading_end() {
  stage_item_pic_arr = loaded();
  stage_item_pic_arr[0] = nullptr;
  fun_on = Run::finished;
}
