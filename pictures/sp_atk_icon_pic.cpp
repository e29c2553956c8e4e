// Start-up loader "sp atk icon": special-attack icons.
#include "pictures/sp_atk_icon_pic.hpp"

#include "records/run_state.hpp"

Sp_atk_icon_pic::Sp_atk_icon_pic() : Pic_loader("Sp_atk_icon_pic", "sp atk icon") {}

void Sp_atk_icon_pic::loading_end() {
  sp_atk_icon_pic_arr = loaded();
  sp_atk_icon_pic_arr[0] = nullptr;
  fun_on = Run::finished;
}
