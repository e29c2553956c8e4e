// The hit spark over a struck combatant: white for ordinary hits, the special-attack spark, or nothing.
#include "adventure/atk_single_mc.hpp"

#include "adventure/battle_screen_kit.hpp"
#include "pictures/battle_pic.hpp"
#include "records/run_state.hpp"

// Puts up one picture for kind 1 or 2 and counts frames in tick() until finish() takes it down;
// any other kind is finished at once without a picture. Both methods check fun_on first, so the
// ending runs once.
Atk_single_mc::Atk_single_mc(int type) : atk_type(type) {
  name = "Atk_single_mc";
  mouse_enabled = false;
  mouse_children = false;
  if (atk_type != 1 && atk_type != 2) {
    fun_on = Run::finished;
    return;
  }
  atk_mc = add_child(Battle_screen_kit::pic(atk_type == 1 ? Battle_pic::hit_whi_pic : Battle_pic::hit_pic, 48, 48));
  atk_mc->name = "atk_mc";
  on(plat::EventType::removed_from_stage, [this](plat::Event&) { finish(); });
}

// The listener captures this, so it must not outlive the object.
Atk_single_mc::~Atk_single_mc() { off_all(); }

void Atk_single_mc::tick() {
  if (fun_on != Run::running) return;
  if (++count_i >= 10) finish();
}

void Atk_single_mc::finish() {
  if (fun_on != Run::running) return;
  if (atk_mc) remove_child(atk_mc);
  atk_mc.reset();
  fun_on = Run::finished;
}
