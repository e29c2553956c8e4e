// A monster in battle: its picture with HP and action bars under it, the attack step, numbers, misses and ability
// labels.
#include "adventure/monster_battle_mc.hpp"

#include <algorithm>

#include "adventure/battle/battle_actor.hpp"
#include "adventure/battle_screen_kit.hpp"
#include "localisation/lang.hpp"
#include "pictures/monster_pic.hpp"

Monster_battle_mc::Monster_battle_mc(int idd) : Battle_combatant_clip(false), monster_idd(idd) {
  name = "Monster_battle_mc";
  monster_mc = sp_game->add_child(Battle_screen_kit::pic(Monster_pic::picture_of(idd), 64, 64));
  monster_mc->name = "monster_mc";
  // At least 1 pixel, so the bars never get a width of zero. These sizes also feed figure_w(),
  // body_h() and the popup place, and must be known before the bars are made.
  pic_w_ = std::max(1.0, monster_mc->width());
  pic_h_ = std::max(1.0, monster_mc->height());
  const int w = static_cast<int>(pic_w_);
  monster_hp_bar = sp_game->add_child(std::make_shared<Bar_mc>(w, 1));
  monster_hp_bar->name = "monster_hp_bar";
  // Under a picture 64 high the HP bar sits at 66 and the action bar at 71.
  monster_hp_bar->y = pic_h_ + 2;
  monster_active_bar = sp_game->add_child(std::make_shared<Bar_mc>(w, 2));
  monster_active_bar->name = "monster_active_bar";
  monster_active_bar->y = pic_h_ + 7;
}

void Monster_battle_mc::sync(const Battle_actor& a) {
  // Positive, where the hero's clip negates the lunge, because the two sides step toward each
  // other.
  monster_mc->x = a.lunge();  // toward the heroes, 2 pixels a step
  set_shake(a.po_sec > 0);
  monster_active_bar->move_bar(a.active_bar_process, a.active_bar_full_num);
}

void Monster_battle_mc::refresh_hp_bar(double hp, double max) { monster_hp_bar->move_bar(hp, max); }

// Type and sort travel as the a and b of one queue entry; popup_text() turns them into words.
void Monster_battle_mc::show_sp_atk(int type, int sort) { queue_popup({type, sort}); }

std::string Monster_battle_mc::popup_text(const Entry& e) const {
  if (e.a == 1) return Lang::text_att_accatk;
  if (e.a == 2) return Lang::text_multi_accatk;
  // The status labels count from 1. A sort outside the list, like an unknown type, falls through
  // to an empty text.
  if (e.a == 3 && e.b >= 1 && static_cast<std::size_t>(e.b) < Lang::text_stat_accatk_arr.size())
    return Lang::text_stat_accatk_arr[static_cast<std::size_t>(e.b)];
  return {};
}
