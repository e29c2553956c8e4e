// Start-up loader "att_resi": attribute-resistance icons.
#include "pictures/att_resi_pic.hpp"

#include "records/run_state.hpp"

// Puts the loaded resistance icons into the shared static table, empties slot 0, then reports
// finished.
Att_resi_pic::Att_resi_pic() : Pic_loader("Att_resi_pic", "att_resi") {}

void Att_resi_pic::loading_end() {
  att_resi_pic_arr = loaded();
  att_resi_pic_arr[0] = nullptr;
  fun_on = Run::finished;
}
