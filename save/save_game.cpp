// Writing the whole game into the save store, every key in its fixed order.
#include <iostream>

#include "save/data.hpp"
#include "save/save_keys.hpp"

bool Data::Save_game(int slot) {
  plat::Store* st = store(slot);
  if (!st) {
    save_failed_yn = true;
    save_problem = "no save store is open for slot " + std::to_string(slot);
    std::cerr << "save: " << save_problem << "\n";
    return false;
  }
  // Rewritten whole, so the keys stand in the table's order in the file.
  st->clear();
  for (const Saved_key& k : saved_keys()) st->set(k.name, k.write());

  // Flushed on every platform: a save that only lives in memory is lost
  // with the process.
  if (!st->flush()) {
    save_failed_yn = true;
    save_problem = "the save file " + st->path().string() + " could not be written";
    return false;
  }
  save_failed_yn = false;
  save_problem.clear();
  return true;
}
