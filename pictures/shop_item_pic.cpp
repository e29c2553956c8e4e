// Start-up loader "shop item": shop pictures.
#include "pictures/shop_item_pic.hpp"

#include "records/run_state.hpp"

Shop_item_pic::Shop_item_pic() : Pic_loader("Shop_item_pic", "shop item") {}

void Shop_item_pic::loading_end() {
  shop_item_pic_arr = loaded();
  shop_item_pic_arr[0] = nullptr;
  fun_on = Run::finished;
}
