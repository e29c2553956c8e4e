// The process-wide catalogue instances, and the one change of language that
// builds their names again. Main names every one of them too.
#pragma once

#include <memory>

#include "platform/timers.hpp"

class Lang;
class Skill;
class Hero_skill;
class Monster;
class Hero;
class Item;
class Stagee;
class Weapon;
class Armor;
class Shop;

class Catalogues {
public:
  // ---- made once at start-up (Main::init_vars_2) and kept for the run ----
  inline static std::shared_ptr<Lang> Loading_lang;
  inline static std::shared_ptr<Skill> Loading_skill;
  inline static std::shared_ptr<Hero_skill> Loading_hero_skill;
  inline static std::shared_ptr<Monster> Loading_monster;
  inline static std::shared_ptr<Hero> Loading_hero;
  inline static std::shared_ptr<Item> Loading_item;
  inline static std::shared_ptr<Stagee> Loading_stage;
  inline static std::shared_ptr<Weapon> Loading_weapon;
  inline static std::shared_ptr<Armor> Loading_armor;
  inline static std::shared_ptr<Shop> Loading_shop;

  // Runs the nine catalogue builders again so that catalogue names follow
  // the language now loaded (the monster catalogue is not rebuilt).
  static void init_vars_lang();

  // A change of language (title chooser, settings board): sets which_lang,
  // asks the language holder for the file, and waits until it is in, then
  // runs init_vars_lang. The wait belongs to no screen, so it goes on even
  // when the box that asked is gone; it is looked at every 10 ms, and a
  // caller may look before it reads (lang_wait_poll). A second change
  // replaces a first still waiting. Nothing here calls the asker back: the
  // asker polls lang_waiting() and the two numbers below.
  static void change_lang(int n);
  // True from change_lang until init_vars_lang has run for it.
  static bool lang_waiting() { return lang_wait_on_; }
  // The number of the last change asked for (1, 2, ...) and of the last
  // that finished: a caller notes the first after asking, and its change is
  // done when the second reaches it (a replaced or dropped change never is).
  static int lang_change_no() { return lang_asked_no_; }
  static int lang_done_no() { return lang_done_no_; }
  // One step of the wait.
  static void lang_wait_poll();
  // Drops a wait in progress without finishing it (a new start-up).
  static void lang_wait_reset();

private:
  inline static bool lang_wait_on_ = false;
  inline static int lang_asked_no_ = 0;
  inline static int lang_done_no_ = 0;
  inline static plat::TimerId lang_timer_ = 0;
};
