// Start-up loader "weapon": weapon pictures.
#include "pictures/weapon_pic.hpp"

#include "records/run_state.hpp"

// Publishes the loaded pictures in a static array, empties index 0, then marks the loader
// finished.
Weapon_pic::Weapon_pic() : Pic_loader("Weapon_pic", "weapon") {}

void Weapon_pic::loading_end() {
  weapon_pic_arr = loaded();
  weapon_pic_arr[0] = nullptr;
  fun_on = Run::finished;
}
