// A coin or arms piece flying from a defeated monster to its counter at the top of the battle.
#include "adventure/drop_item_mc.hpp"

#include "adventure/battle_screen_kit.hpp"
#include "pictures/battle_pic.hpp"
#include "records/run_state.hpp"

Drop_item_mc::Drop_item_mc(int item, double mx, double my) : point_item(item), move_x(mx), move_y(my) {
  name = "Drop_item_mc";
  mouse_enabled = false;
  mouse_children = false;
  drop_item_mc =
      add_child(Battle_screen_kit::pic(item == 1 ? Battle_pic::battle_coin_pic : Battle_pic::battle_arms_pic, 20, 20));
  drop_item_mc->name = "drop_item_mc";
}

void Drop_item_mc::tick() {
  if (fun_on != Run::running) return;
  drop_item_mc->x += move_x;
  drop_item_mc->y += move_y;
  if (hit_yn) fun_on = Run::finished;
}
