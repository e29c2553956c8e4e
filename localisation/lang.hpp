// The language holder: picks the language, loads its file and keeps every text of the game.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "records/run_state.hpp"

namespace plat {
class Store;
struct XliffResult;
}  // namespace plat

// Every visible text that changes with the language lives in a static field
// or a 1-based name table here (index 0 holds nothing; readers loop from 1 to
// size() - 1). The load callback refills all of them in one go, so no frame
// ever sees two languages mixed. Every load makes each table a new list: code
// that shows a name reads it from here each time it draws.
class Lang {
public:
  using Table = std::vector<std::string>;
  // Entry i of a name table, or an empty text when the table has no such
  // entry (an id outside the catalogue, or a table not loaded yet).
  static const std::string& entry(const Table& t, int i) {
    static const std::string none;
    return i >= 0 && static_cast<std::size_t>(i) < t.size() ? t[static_cast<std::size_t>(i)] : none;
  }

  // Current language: 1 Traditional Chinese, 2 Simplified Chinese, 3 English;
  // 0 before any choice (shown as English). Saved under the key "which_lang".
  inline static std::int32_t which_lang = 0;
  // The file of the language asked for last could not be read, and the
  // English texts were loaded instead (which_lang then names English).
  inline static bool english_instead_yn = false;
  // Language names for the choosers, [0] the state before any choice.
  inline static Table lang_arr;

  // The save store that set_lang(0) reads the saved which_lang from. Set by
  // start-up once the store is open; null means no saved language.
  inline static const plat::Store* save_store = nullptr;

  // ---- text fields: key "IDS_TEXT_" + the name after text_ in capitals ----
  inline static std::string text_exit_yn;
  inline static std::string text_yes;
  inline static std::string text_need_more_tp;
  inline static std::string text_need_gem;
  inline static std::string text_rank_game;
  inline static std::string text_choose_lang;
  // home menu parts
  inline static std::string text_team;
  inline static std::string text_item;
  inline static std::string text_eq;
  inline static std::string text_collection;
  inline static std::string text_setting;
  inline static std::string text_shop;
  inline static std::string text_battle;
  // settings board
  inline static std::string text_adj_volume;
  inline static std::string text_web;
  // team board
  inline static std::string text_adj_team;
  inline static std::string text_cancel_adjust;
  inline static std::string text_release_hero;
  inline static std::string text_cancel_release;
  // hero details
  inline static std::string text_release_check;
  inline static std::string text_attribute;  // the screen adds ":"
  inline static std::string text_get_release_item;
  inline static std::string text_get_remove_item;
  // skill board
  inline static std::string text_remove;
  // item board
  inline static std::string text_item_normal;
  inline static std::string text_item_skill;
  inline static std::string text_need_skill_space;
  inline static std::string text_already_have_skill;
  inline static std::string text_have_better_skill;
  inline static std::string text_upgrade_skill_yn;
  // arms board
  inline static std::string text_change_weapon;
  inline static std::string text_change_armor;
  inline static std::string text_sell_all;
  inline static std::string text_sell_yn;
  // collection board
  inline static std::string text_hero;
  inline static std::string text_skill;
  inline static std::string text_stage_item;
  inline static std::string text_perfect_degree;
  // special-attack lines of the hero info block (the screen adds ":")
  inline static std::string text_damage;
  inline static std::string text_heal;
  inline static std::string text_cd;
  inline static std::string text_duration;
  // effect lines
  inline static std::string text_effect;
  inline static std::string text_skill_lv;
  // adventure
  inline static std::string text_choose_char;
  inline static std::string text_recover_full;
  // notices of the stage list and of the save
  inline static std::string text_no_team_hero;
  // The notice of an unusable save is made of sentences: what became of the
  // save file, of its backup when that was needed, and what was loaded.
  inline static std::string text_save_reset;
  inline static std::string text_save_backup;
  inline static std::string text_save_repaired;
  inline static std::string text_save_repaired_not_kept;
  inline static std::string text_save_missing;
  inline static std::string text_save_damaged_kept;
  inline static std::string text_save_damaged_not_kept;
  inline static std::string text_save_no_rights;
  inline static std::string text_save_unreadable;
  inline static std::string text_save_backup_damaged_kept;
  inline static std::string text_save_backup_damaged_not_kept;
  inline static std::string text_save_backup_no_rights;
  inline static std::string text_save_backup_unreadable;
  inline static std::string text_save_failed;
  // battle overlays
  inline static std::string text_back;
  inline static std::string text_battle_continue;
  inline static std::string text_battle_leave;
  inline static std::string text_get_treasure_star_1;
  inline static std::string text_get_treasure_star_2;
  inline static std::string text_get_treasure_star_3;
  // monster info
  inline static std::string text_att_accatk;
  inline static std::string text_multi_accatk;
  // explanations of the hero details' labels
  inline static std::string text_dsc_hp;
  inline static std::string text_dsc_atk;
  inline static std::string text_dsc_def;
  inline static std::string text_dsc_spd;
  inline static std::string text_dsc_att;
  inline static std::string text_dsc_lv;
  inline static std::string text_dsc_exp;
  inline static std::string text_dsc_sexp;
  inline static std::string text_dsc_ap;
  // attribute attacks, attribute order 1..7
  inline static std::string text_dsc_att_water;
  inline static std::string text_dsc_att_fire;
  inline static std::string text_dsc_att_earth;
  inline static std::string text_dsc_att_wind;
  inline static std::string text_dsc_att_thunder;
  inline static std::string text_dsc_att_light;
  inline static std::string text_dsc_att_darkness;
  // attribute resistances, attribute order 1..7
  inline static std::string text_dsc_att_resi_water;
  inline static std::string text_dsc_att_resi_fire;
  inline static std::string text_dsc_att_resi_earth;
  inline static std::string text_dsc_att_resi_wind;
  inline static std::string text_dsc_att_resi_thunder;
  inline static std::string text_dsc_att_resi_light;
  inline static std::string text_dsc_att_resi_darkness;
  // status resistances, status order 1..5
  inline static std::string text_dsc_stat_resi_blind;
  inline static std::string text_dsc_stat_resi_poison;
  inline static std::string text_dsc_stat_resi_paralysis;
  inline static std::string text_dsc_stat_resi_weak;
  inline static std::string text_dsc_stat_resi_silence;

  // ---- name tables, 1-based ----
  inline static Table location_name_arr;        // [1..10] by location
  inline static Table text_stage_item_arr;      // [1..10] treasure names by location
  inline static Table text_stage_item_dsc_arr;  // [1..10] treasure descriptions
  inline static Table hero_name_arr;            // [1..49] by hero id
  inline static Table weapon_name_arr;          // [1..24] by weapon id
  inline static Table armor_name_arr;           // [1..9] by armor id
  inline static Table skill_name_arr;           // [1..233] by passive skill id
  inline static Table skill_dsc_arr;            // [1..233]
  inline static Table hero_skill_name_arr;      // [1..16] by special-attack id
  inline static Table hero_skill_sp_name_arr;   // [1..2] side effect: 1 cleanse, 2 haste
  inline static Table item_name_arr;            // [1..8] by item id
  inline static Table item_dsc_arr;             // [1..8]
  inline static Table text_shop_item_name_arr;  // [1..18] by shop row
  inline static Table text_shop_item_dsc_arr;   // [1..18]
  inline static Table text_race_arr;            // [1..13] by monster race
  inline static Table text_stat_accatk_arr;     // [1..5] status attacks by status
  inline static Table text_hint_arr;            // [1..13] loading-card hints
  // Tutorial pages: [series 1..8][page 1..n], each series 1-based too.
  inline static std::vector<std::vector<std::string>> text_new_arr;

  // ---- instance ----
  // Run state: 0 nothing requested, 1 loading, 2 every text loaded,
  // 3 the first load taken over by start-up.
  std::int32_t fun_on = Run::idle;
  // The device's language code, read once at creation.
  std::string lang;

  Lang();
  Lang(const Lang&) = delete;
  Lang& operator=(const Lang&) = delete;

  // Picks language n (0: the saved one, else the device's; 1..3 as
  // which_lang) and starts loading its file. Returns before the texts are in:
  // callers wait until fun_on is 2 or more (plat::deliver_picture_loads
  // delivers the load between frames). A file that cannot be read is
  // replaced by the English one, and which_lang becomes 3 with it.
  void set_lang(std::int32_t n);

  // Fills every field and table from the strings of one loaded file; a key
  // the file lacks shows as the key itself (one line on stderr for each).
  // Used by the load callback; public so tools and tests can fill from a
  // file read directly.
  static void fill_from(const plat::XliffResult& file, const std::string& file_name);

private:
  // Asks the loader for the file of code; the answer comes to localeCallback.
  void request(const std::string& code);
  void localeCallback(const plat::XliffResult& result, const std::string& code);

  // The number of the newest request, shared with the pending callbacks: a
  // callback of an older request, or one arriving after this holder is
  // gone, changes nothing.
  std::shared_ptr<std::uint64_t> request_no_ = std::make_shared<std::uint64_t>(0);
};
