// A hero in battle: the figure in its battle pose with HP and action bars, the attack step, numbers, skill-name popups
// and the status icon.
#pragma once
#include <memory>

#include "adventure/battle_combatant_clip.hpp"
#include "ui/bar_mc.hpp"

class Battle_actor;

// The moving part (bar fill, step, shake, paralysis) lives in the battle's
// Battle_actor; sync() shows it. The figure is 32 x 48 at (0, 0) of the
// content, the HP bar at (2, 50) and the action bar at (2, 55), both 32 wide.
class Hero_battle_mc : public Battle_combatant_clip {
public:
  Hero_battle_mc(int hero_idd, int hero_dir);

  // Shows the actor's walk frame, lunge, shake and action-bar fill.
  void sync(const Battle_actor& a);
  void refresh_hp_bar(double hp, double max);
  // Queues a passive skill's name for a popup.
  void show_skill(int skill_id);
  // The status icon: created empty above the figure, set to picture 1 or 2
  // of a status (1..5, and 6 haste), taken down.
  void add_stat_mc();
  void refresh_stat(int status, int frame);
  void remove_stat_mc();

  double figure_w() const override { return 32; }
  double figure_h() const override { return 48; }

  int hero_idd;
  int hero_dir;
  int walk_i = 1;
  plat::PictureRef hero_mc;
  std::shared_ptr<Bar_mc> hero_hp_bar;
  std::shared_ptr<Bar_mc> hero_active_bar;
  plat::PictureRef hero_stat_mc;  // null while the hero has no status

protected:
  std::string popup_text(const Entry& e) const override;
  double popup_x() const override { return 32; }
  double popup_w() const override { return 90; }

private:
  plat::BitmapRef frame_of(int walk) const;
};
