// Start-up loader "item": item pictures.
#include "pictures/item_pic.hpp"

#include "records/run_state.hpp"

Item_pic::Item_pic() : Pic_loader("Item_pic", "item") {}

void Item_pic::loading_end() {
  item_pic_arr = loaded();
  item_pic_arr[0] = nullptr;
  fun_on = Run::finished;
}
