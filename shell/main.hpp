// The root of the application: build constants, the process-wide instances
// and the state that every part of the game reaches through Main, and the
// start-up that brings the game up frame by frame.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "heroes/func.hpp"
#include "platform/container.hpp"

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
  // Build constants.
  static constexpr int s_width = 640;
  static constexpr int s_height = 360;
  static constexpr int fps = 24;
  static constexpr int version_num_1 = 1;
  static constexpr int version_num_2 = 1;
  static constexpr int version_num_3 = 38;
  // Which store the build is made for: 1 none, 2 Android, 3 iOS.
  static constexpr int platform = 2;

  // Rate-prompt state: 0 never asked, 1 asked once, 2 asked twice, 9 accepted.
  inline static int rank_yn = 0;
  // First-time hints: entry n is 1 once tutorial series n was shown; [0] unused.
  inline static std::array<int, 10> new_event_arr{};
  // The version that wrote the saved game last loaded.
  inline static int last_version_num_1 = 1;
  inline static int last_version_num_2 = 0;
  inline static int last_version_num_3 = 0;
  // Start-up phase: 0 loading, 1 opening the title, 2 title shown, 3 Game_run.
  inline static int judge_on = 0;

  // The one rule helper; masks and unmasks every stored number.
  inline static Func Loading_func;

  // ---- process-wide instances, made once and kept for the run ----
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

  // Called once when the title shows (start-up measurements); may be empty.
  inline static std::function<void()> title_shown_hook;

  Main();
  ~Main() override;

  // Runs the nine catalogue builders again so that catalogue names follow
  // the language now loaded (the monster catalogue is not rebuilt).
  static void init_vars_lang();

  // A change of language (title chooser, settings board): sets which_lang,
  // asks the language holder for the file, and waits each frame until it is
  // in, then runs init_vars_lang. The wait belongs to Main, so it goes on
  // even when the box that asked is gone. Callers poll lang_waiting().
  static void change_lang(int n);
  // True from change_lang until init_vars_lang has run for it.
  static bool lang_waiting() { return lang_wait_on_; }
  // One step of the wait (Main runs it every frame; a caller may run it
  // before looking, so that it sees the rebuilt names in the same frame).
  static void lang_wait_poll();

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

  inline static bool lang_wait_on_ = false;

  plat::Container* listened_stage_ = nullptr;
  plat::ListenerId activate_id_ = 0, deactivate_id_ = 0, keys_id_ = 0;
  plat::ListenerId pre_game_id_ = 0, lang_wait_id_ = 0, confirm_id_ = 0;
};
