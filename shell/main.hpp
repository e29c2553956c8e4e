// The root of the application: the start-up that brings the game up frame by
// frame, the lifecycle, and the names through which every part of the game
// reaches the build constants, the saved flags and the process-wide
// instances (each defined on the lowest floor that needs it).
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "heroes/catalogues.hpp"
#include "heroes/func.hpp"
#include "platform/build.hpp"
#include "platform/container.hpp"
#include "world/saved_flags.hpp"

// The catalogue classes are declared with their instances in heroes/catalogues.hpp.
class Pic_loader;
class Hero_pic;
class Open_pic;
class Game_prepare_pic;
class Att_pic;
class Att_resi_pic;
class Stat_pic;
class Stat_resi_pic;
class Buff_pic;
class Item_pic;
class Stage_item_pic;
class Weapon_pic;
class Armor_pic;
class Battle_pic;
class Sp_atk_pic;
class Sp_atk_icon_pic;
class Stage_pic;
class Shop_item_pic;
class Animate_pic;
class Other_pic;
class Hero_mc;
class Open;
class Game_run;
class Confirm_click;

// The application's root element (plat::App::set_root). Its constructor
// opens the save store, builds the text formats and the sounds and asks for
// the language file; pre_game_process then, one frame at a time, builds the
// catalogues once the texts are in, runs the nineteen picture loaders one
// after another with a hero walking above their progress text, reads a
// saved game back, applies the volumes and shows the title; START hands
// the screen to Game_run. The lifecycle handlers stay for the whole run.
class Main : public plat::Container {
public:
  // Build constants (platform/build.hpp).
  static constexpr int s_width = Build::s_width;
  static constexpr int s_height = Build::s_height;
  static constexpr int fps = Build::fps;
  static constexpr int version_num_1 = Build::version_num_1;
  static constexpr int version_num_2 = Build::version_num_2;
  static constexpr int version_num_3 = Build::version_num_3;
  static constexpr int platform = Build::platform;

  // The saved flags (world/saved_flags.hpp).
  inline static int& rank_yn = Saved_flags::rank_yn;
  inline static std::array<int, 10>& new_event_arr = Saved_flags::new_event_arr;
  inline static int& last_version_num_1 = Saved_flags::last_version_num_1;
  inline static int& last_version_num_2 = Saved_flags::last_version_num_2;
  inline static int& last_version_num_3 = Saved_flags::last_version_num_3;
  // Start-up phase: 0 loading, 1 opening the title, 2 title shown, 3 Game_run.
  inline static int judge_on = 0;

  // The one rule helper (Func::Loading_func).
  inline static Func& Loading_func = Func::Loading_func;

  // ---- process-wide instances, made once and kept for the run (heroes/catalogues.hpp) ----
  inline static std::shared_ptr<Lang>& Loading_lang = Catalogues::Loading_lang;
  inline static std::shared_ptr<Skill>& Loading_skill = Catalogues::Loading_skill;
  inline static std::shared_ptr<Hero_skill>& Loading_hero_skill = Catalogues::Loading_hero_skill;
  inline static std::shared_ptr<Monster>& Loading_monster = Catalogues::Loading_monster;
  inline static std::shared_ptr<Hero>& Loading_hero = Catalogues::Loading_hero;
  inline static std::shared_ptr<Item>& Loading_item = Catalogues::Loading_item;
  inline static std::shared_ptr<Stagee>& Loading_stage = Catalogues::Loading_stage;
  inline static std::shared_ptr<Weapon>& Loading_weapon = Catalogues::Loading_weapon;
  inline static std::shared_ptr<Armor>& Loading_armor = Catalogues::Loading_armor;
  inline static std::shared_ptr<Shop>& Loading_shop = Catalogues::Loading_shop;

  Main();
  ~Main() override;

  // The catalogues' names again in the language now loaded
  // (Catalogues::init_vars_lang).
  static void init_vars_lang() { Catalogues::init_vars_lang(); }

  // A change of language and its wait (Catalogues::change_lang): Main looks
  // at the wait every frame too. Callers poll lang_waiting().
  static void change_lang(int n) { Catalogues::change_lang(n); }
  static bool lang_waiting() { return Catalogues::lang_waiting(); }
  static void lang_wait_poll() { Catalogues::lang_wait_poll(); }

  // ---- start-up ----
  void init_vars_1();
  void init_vars_2();
  void pre_game_process();
  // ---- lifecycle ----
  void handleActivate(plat::Event& e);
  void handleDeactivate(plat::Event& e);
  void handleKeys(plat::Event& e);
  void confirm_active();

  // The nineteen loaders, idle until their turn, and the same in start-up order.
  std::shared_ptr<Hero_pic> Loading_hero_pic;
  std::shared_ptr<Open_pic> Loading_open_pic;
  std::shared_ptr<Game_prepare_pic> Loading_game_prepare_pic;
  std::shared_ptr<Att_pic> Loading_att_pic;
  std::shared_ptr<Att_resi_pic> Loading_att_resi_pic;
  std::shared_ptr<Stat_pic> Loading_stat_pic;
  std::shared_ptr<Stat_resi_pic> Loading_stat_resi_pic;
  std::shared_ptr<Buff_pic> Loading_buff_pic;
  std::shared_ptr<Item_pic> Loading_item_pic;
  std::shared_ptr<Stage_item_pic> Loading_stage_item_pic;
  std::shared_ptr<Weapon_pic> Loading_weapon_pic;
  std::shared_ptr<Armor_pic> Loading_armor_pic;
  std::shared_ptr<Battle_pic> Loading_battle_pic;
  std::shared_ptr<Sp_atk_pic> Loading_sp_atk_pic;
  std::shared_ptr<Sp_atk_icon_pic> Loading_sp_atk_icon_pic;
  std::shared_ptr<Stage_pic> Loading_stage_pic;
  std::shared_ptr<Shop_item_pic> Loading_shop_item_pic;
  std::shared_ptr<Animate_pic> Loading_animate_pic;
  std::shared_ptr<Other_pic> Loading_other_pic;
  std::vector<std::shared_ptr<Pic_loader>> loader_arr;

  // The walking figure shown while the pictures load.
  std::shared_ptr<Hero_mc> hero_mc;
  // The title screen, the screen flow, and the exit confirmation while open.
  std::shared_ptr<Open> Loading_op;
  std::shared_ptr<plat::Container> Loading_game;
  std::shared_ptr<Confirm_click> Loading_confirm;

  // The two full-screen layers: sp_game the loaders, title and screen flow;
  // sp_game_2 above it, the walking figure during start-up.
  std::shared_ptr<plat::Container> sp_game;
  std::shared_ptr<plat::Container> sp_game_2;

private:
  void listen_stage();
  void unlisten_stage();
  void start_loader(const std::shared_ptr<Pic_loader>& loader);
  void show_title();
  void hand_over();

  plat::Container* listened_stage_ = nullptr;
  plat::ListenerId activate_id_ = 0, deactivate_id_ = 0, keys_id_ = 0;
  plat::ListenerId pre_game_id_ = 0, lang_wait_id_ = 0, confirm_id_ = 0;
};
