// Start-up loader "armor": armor pictures.
#include "pictures/armor_pic.hpp"

#include "records/run_state.hpp"

// Publishes the loaded armor pictures with slot 0 emptied, then marks the loader finished.
Armor_pic::Armor_pic() : Pic_loader("Armor_pic", "armor") {}

void Armor_pic::loading_end() {
  armor_pic_arr = loaded();
  armor_pic_arr[0] = nullptr;
  fun_on = Run::finished;
}
