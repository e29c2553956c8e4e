// The victory settlement (written into the game once the game-state classes
// it needs are in place; for now it only marks the battle settled).
#include "adventure/battle/battle_engine.hpp"

void Battle_engine::count_battle_ending() {
  if (settled_yn_) return;
  settled_yn_ = true;
  settlement.done = true;
}
