// Writing the whole game into the save store, every key in its fixed order.
#include <iostream>

#include "heroes/hero.hpp"
#include "heroes/skill.hpp"
#include "localisation/lang.hpp"
#include "platform/build.hpp"
#include "save/data.hpp"
#include "save/save_codec.hpp"
#include "ui/sud.hpp"
#include "world/armor.hpp"
#include "world/item.hpp"
#include "world/saved_flags.hpp"
#include "world/shop.hpp"
#include "world/stagee.hpp"
#include "world/weapon.hpp"

using C = Save_codec;
using Json = plat::Json;

bool Data::Save_game(int slot) {
  plat::Store* st = store(slot);
  if (!st) {
    save_failed_yn = true;
    save_problem = "no save store is open for slot " + std::to_string(slot);
    std::cerr << "save: " << save_problem << "\n";
    return false;
  }
  // Rewritten whole, so the keys stand in this order in the file.
  st->clear();
  st->set("which_lang", Lang::which_lang);
  st->set("version_num_1", Build::version_num_1);
  st->set("version_num_2", Build::version_num_2);
  st->set("version_num_3", Build::version_num_3);
  st->set("rank_yn", Saved_flags::rank_yn);
  Json events = Json::array();
  for (int v : Saved_flags::new_event_arr) events.push_back(v);
  st->set("new_event_arr", std::move(events));
  st->set("vocontrol_sound", Sud::vocontrol_sound);
  st->set("vocontrol_music", Sud::vocontrol_music);
  st->set("main_char_idd", Hero::main_char_idd);
  st->set("hero_no", Hero::hero_no);
  st->set("team_arr", C::record_list(Hero::team_arr));
  st->set("hero_arr", C::record_list(Hero::hero_arr));
  st->set("hero_collection_arr", C::bool_list(Hero::hero_collection_arr));
  st->set("hero_new_yn", Hero::hero_new_yn);
  st->set("item_arr", C::record_list(Item::item_arr));
  st->set("item_skill_arr", C::record_list(Item::item_skill_arr));
  st->set("item_skill_new_yn", Item::item_skill_new_yn);
  st->set("weapon_no", Weapon::weapon_no);
  st->set("weapon_arr", C::record_list(Weapon::weapon_arr));
  st->set("weapon_new_yn", Weapon::weapon_new_yn);
  st->set("armor_no", Armor::armor_no);
  st->set("armor_arr", C::record_list(Armor::armor_arr));
  st->set("armor_new_yn", Armor::armor_new_yn);
  st->set("skill_collection_arr", C::bool_list(Skill::skill_collection_arr));
  st->set("max_tp", C::masked(Stagee::max_tp));
  st->set("now_tp", C::masked(Stagee::now_tp));
  st->set("tp_full_time", Stagee::tp_full_time);
  st->set("stage_stat_arr", C::stage_stat_list(Stagee::stage_stat_arr));
  st->set("stage_item_effect_coin", C::masked(Stagee::stage_item_effect_coin));
  st->set("stage_item_effect_exp", C::masked(Stagee::stage_item_effect_exp));
  st->set("stage_item_effect_suffered_damage", C::masked(Stagee::stage_item_effect_suffered_damage));
  st->set("stage_item_effect_action_bar", C::masked(Stagee::stage_item_effect_action_bar));
  st->set("stage_item_effect_eq", C::masked(Stagee::stage_item_effect_eq));
  st->set("stage_item_effect_damage", C::masked(Stagee::stage_item_effect_damage));
  st->set("stage_item_effect_att_resi", C::masked(Stagee::stage_item_effect_att_resi));
  st->set("stage_item_effect_stat_resi", C::masked(Stagee::stage_item_effect_stat_resi));
  st->set("stage_item_effect_sexp", C::masked(Stagee::stage_item_effect_sexp));
  st->set("stage_item_effect_mhp", C::masked(Stagee::stage_item_effect_mhp));
  st->set("gem_num", C::masked(Shop::gem_num));
  st->set("coin_num", C::masked(Shop::coin_num));
  st->set("item_new_yn", Item::item_new_yn);

  // Flushed on every platform: a save that only lives in memory is lost
  // with the process.
  if (!st->flush()) {
    save_failed_yn = true;
    save_problem = "the save file " + st->path().string() + " could not be written";
    return false;
  }
  save_failed_yn = false;
  save_problem.clear();
  return true;
}
