// A monster in battle: its picture with HP and action bars under it, the attack step, numbers, misses and ability
// labels.
#pragma once
#include <memory>

#include "adventure/battle_combatant_clip.hpp"
#include "ui/bar_mc.hpp"

class Battle_actor;

// The picture is the stage's loaded picture of the monster id at (0, 0);
// with w x h its size, the HP bar is w wide at (0, h + 2) and the action bar
// at (0, h + 7). sync() shows the battle's Battle_actor.
class Monster_battle_mc : public Battle_combatant_clip {
public:
  explicit Monster_battle_mc(int monster_idd);

  void sync(const Battle_actor& a);
  void refresh_hp_bar(double hp, double max);
  // Queues an ability label: 1 attribute attack, 2 attack on all, 3 status
  // attack with sort the status 1 to 5.
  void show_sp_atk(int type, int sort);

  double figure_w() const override { return pic_w_; }
  double figure_h() const override { return pic_h_; }
  // Picture and bars: what the wave placement and the drops measure.
  double body_h() const { return pic_h_ + 13; }

  int monster_idd;
  plat::PictureRef monster_mc;
  std::shared_ptr<Bar_mc> monster_hp_bar;
  std::shared_ptr<Bar_mc> monster_active_bar;

protected:
  std::string popup_text(const Entry& e) const override;
  double popup_x() const override { return pic_w_; }
  double popup_w() const override { return 100; }

private:
  double pic_w_ = 64, pic_h_ = 64;
};
