// The key list of the language files: fields, name tables and tutorial pages.
#include "localisation/lang_keys.hpp"

#include <algorithm>
#include <cctype>
#include <unordered_set>

#include "localisation/lang.hpp"

namespace {

// Builds the keys of the language files by rule and ties them to the Lang strings and tables they
// belong to. A single text gets its key from the member's own name; a table entry or tutorial page
// gets a prefix plus a number or word, with slot 0 left empty so that indexes start at 1. Each
// list is a function-local static, built on the first call and then shared by const reference.
// all_text_keys merges the three key lists, and is_text_key searches a set made from the merged
// result.
constexpr std::string_view key_prefix = "IDS_TEXT_";

// prefix + 1..n: keys[0] stays empty.
std::vector<std::string> numbered(const std::string& prefix, int n) {
  std::vector<std::string> keys(1);
  // With prefix "IDS_TEXT_HINT_" and n = 13 this gives 14 entries, IDS_TEXT_HINT_1 at index 1 and
  // IDS_TEXT_HINT_13 at the end; n of 0 leaves just the empty entry.
  for (int i = 1; i <= n; ++i) keys.push_back(prefix + std::to_string(i));
  return keys;
}

// A word's position in the list becomes its table index, counted from 1, so inserting or
// reordering words moves every later key to another entry.
std::vector<std::string> listed(std::vector<std::string> words, const std::string& before, const std::string& after) {
  std::vector<std::string> keys(1);
  for (auto& w : words) keys.push_back(before + w + after);
  return keys;
}

// Shop rows 5 to 10 sell single items and show those items' own texts.
constexpr int shop_rows = 18;
// Indexed by shop row, with [0] unused. A number is the item whose key the row borrows, and 0
// means the row has a key of its own.
constexpr int shop_row_item[shop_rows + 1] = {0, 0, 0, 0, 0, 7, 8, 2, 3, 5, 6, 0, 0, 0, 0, 0, 0, 0, 0};

// Called once for names and once for descriptions, so both shop tables follow the same row-to-item
// mapping.
std::vector<std::string> shop_keys(const std::string& row_prefix, const std::string& item_prefix) {
  std::vector<std::string> keys(1);
  for (int row = 1; row <= shop_rows; ++row) {
    // Row 5 maps to 7 and yields IDS_TEXT_ITEM_NAME_7, while row 4 maps to 0 and yields
    // IDS_TEXT_SHOP_ITEM_NAME_4. Either way one key is pushed, which keeps the index equal to the
    // row.
    if (shop_row_item[row] != 0)
      keys.push_back(item_prefix + std::to_string(shop_row_item[row]));
    else
      keys.push_back(row_prefix + std::to_string(row));
  }
  return keys;
}

}  // namespace

// "text_need_gem" loses "text_" and becomes IDS_TEXT_NEED_GEM. A name without that start is kept
// whole, and an empty name gives the bare prefix.
std::string text_key_for_field(std::string_view field_name) {
  std::string_view name = field_name;
  // substr stops at the end of a shorter name, and five characters are removed only after they
  // matched, so short names need no length check.
  if (name.substr(0, 5) == "text_") name.remove_prefix(5);
  std::string key(key_prefix);
  // toupper is undefined for negative values other than EOF, hence the cast to unsigned char
  // first. Digits and underscores pass through unchanged.
  for (char c : name) key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return key;
}

const std::vector<Text_field_key>& text_field_keys() {
  static const std::vector<Text_field_key> fields = [] {
    struct Named {
      const char* name;
      // A plain pointer works because the Lang texts are static members; only the address is taken
      // here, so it does not matter whether the text is filled yet.
      std::string* field;
    };
// Makes the name and the address from one token, so the two cannot drift apart: renaming a Lang
// member without changing its row here stops the build, and changing the row changes the key as
// well.
#define TM_FIELD(f) \
  Named { #f, &Lang::f }
    // The order of these rows is the order of the returned list, and so of the first part of
    // all_text_keys.
    const Named named[] = {
        TM_FIELD(text_exit_yn),
        TM_FIELD(text_yes),
        TM_FIELD(text_need_more_tp),
        TM_FIELD(text_need_gem),
        TM_FIELD(text_rank_game),
        TM_FIELD(text_choose_lang),
        TM_FIELD(text_team),
        TM_FIELD(text_item),
        TM_FIELD(text_eq),
        TM_FIELD(text_collection),
        TM_FIELD(text_setting),
        TM_FIELD(text_shop),
        TM_FIELD(text_battle),
        TM_FIELD(text_adj_volume),
        TM_FIELD(text_web),
        TM_FIELD(text_adj_team),
        TM_FIELD(text_cancel_adjust),
        TM_FIELD(text_release_hero),
        TM_FIELD(text_cancel_release),
        TM_FIELD(text_release_check),
        TM_FIELD(text_attribute),
        TM_FIELD(text_get_release_item),
        TM_FIELD(text_get_remove_item),
        TM_FIELD(text_remove),
        TM_FIELD(text_item_normal),
        TM_FIELD(text_item_skill),
        TM_FIELD(text_need_skill_space),
        TM_FIELD(text_already_have_skill),
        TM_FIELD(text_have_better_skill),
        TM_FIELD(text_upgrade_skill_yn),
        TM_FIELD(text_change_weapon),
        TM_FIELD(text_change_armor),
        TM_FIELD(text_sell_all),
        TM_FIELD(text_sell_yn),
        TM_FIELD(text_hero),
        TM_FIELD(text_skill),
        TM_FIELD(text_stage_item),
        TM_FIELD(text_perfect_degree),
        TM_FIELD(text_damage),
        TM_FIELD(text_heal),
        TM_FIELD(text_cd),
        TM_FIELD(text_duration),
        TM_FIELD(text_effect),
        TM_FIELD(text_skill_lv),
        TM_FIELD(text_choose_char),
        TM_FIELD(text_recover_full),
        TM_FIELD(text_back),
        TM_FIELD(text_battle_continue),
        TM_FIELD(text_battle_leave),
        TM_FIELD(text_get_treasure_star_1),
        TM_FIELD(text_get_treasure_star_2),
        TM_FIELD(text_get_treasure_star_3),
        TM_FIELD(text_att_accatk),
        TM_FIELD(text_multi_accatk),
        TM_FIELD(text_dsc_hp),
        TM_FIELD(text_dsc_atk),
        TM_FIELD(text_dsc_def),
        TM_FIELD(text_dsc_spd),
        TM_FIELD(text_dsc_att),
        TM_FIELD(text_dsc_lv),
        TM_FIELD(text_dsc_exp),
        TM_FIELD(text_dsc_sexp),
        TM_FIELD(text_dsc_ap),
        TM_FIELD(text_dsc_att_water),
        TM_FIELD(text_dsc_att_fire),
        TM_FIELD(text_dsc_att_earth),
        TM_FIELD(text_dsc_att_wind),
        TM_FIELD(text_dsc_att_thunder),
        TM_FIELD(text_dsc_att_light),
        TM_FIELD(text_dsc_att_darkness),
        TM_FIELD(text_dsc_att_resi_water),
        TM_FIELD(text_dsc_att_resi_fire),
        TM_FIELD(text_dsc_att_resi_earth),
        TM_FIELD(text_dsc_att_resi_wind),
        TM_FIELD(text_dsc_att_resi_thunder),
        TM_FIELD(text_dsc_att_resi_light),
        TM_FIELD(text_dsc_att_resi_darkness),
        TM_FIELD(text_dsc_stat_resi_blind),
        TM_FIELD(text_dsc_stat_resi_poison),
        TM_FIELD(text_dsc_stat_resi_paralysis),
        TM_FIELD(text_dsc_stat_resi_weak),
        TM_FIELD(text_dsc_stat_resi_silence),
        TM_FIELD(text_no_team_hero),
        TM_FIELD(text_save_reset),
        TM_FIELD(text_save_backup),
        TM_FIELD(text_save_repaired),
        TM_FIELD(text_save_repaired_not_kept),
        TM_FIELD(text_save_missing),
        TM_FIELD(text_save_damaged_kept),
        TM_FIELD(text_save_damaged_not_kept),
        TM_FIELD(text_save_no_rights),
        TM_FIELD(text_save_unreadable),
        TM_FIELD(text_save_backup_damaged_kept),
        TM_FIELD(text_save_backup_damaged_not_kept),
        TM_FIELD(text_save_backup_no_rights),
        TM_FIELD(text_save_backup_unreadable),
        TM_FIELD(text_save_failed),
    };
#undef TM_FIELD
    std::vector<Text_field_key> out;
    // The key is worked out once here and stored beside the name, so later readers of the list
    // need not derive it again.
    for (const Named& n : named) out.push_back({n.name, text_key_for_field(n.name), n.field});
    return out;
  }();
  return fields;
}

// Each row holds the member's name, its keys and the address of the table. The sizes are written
// by hand, and a key beyond the given count is also unknown to all_text_keys and is_text_key.
const std::vector<Text_table_keys>& text_table_keys() {
  static const std::vector<Text_table_keys> tables = [] {
    const std::string p(key_prefix);
    std::vector<Text_table_keys> t;
    t.push_back({"location_name_arr", numbered(p + "LOCATION_NAME_", 10), &Lang::location_name_arr});
    t.push_back({"text_stage_item_arr", numbered(p + "STAGE_ITEM_", 10), &Lang::text_stage_item_arr});
    t.push_back({"text_stage_item_dsc_arr", numbered(p + "STAGE_ITEM_DSC_", 10), &Lang::text_stage_item_dsc_arr});
    t.push_back({"hero_name_arr", numbered(p + "HERO_NAME_", 49), &Lang::hero_name_arr});
    t.push_back({"weapon_name_arr", numbered(p + "WEAPON_NAME_", 24), &Lang::weapon_name_arr});
    t.push_back({"armor_name_arr", numbered(p + "ARMOR_NAME_", 9), &Lang::armor_name_arr});
    t.push_back({"skill_name_arr", numbered(p + "SKILL_NAME_", 233), &Lang::skill_name_arr});
    t.push_back({"skill_dsc_arr", numbered(p + "SKILL_DSC_", 233), &Lang::skill_dsc_arr});
    t.push_back({"hero_skill_name_arr", numbered(p + "HERO_SKILL_NAME_", 16), &Lang::hero_skill_name_arr});
    t.push_back({"hero_skill_sp_name_arr", numbered(p + "HERO_SKILL_SP_NAME_", 2), &Lang::hero_skill_sp_name_arr});
    t.push_back({"item_name_arr", numbered(p + "ITEM_NAME_", 8), &Lang::item_name_arr});
    t.push_back({"item_dsc_arr", numbered(p + "ITEM_DSC_", 8), &Lang::item_dsc_arr});
    // Has to come after item_name_arr if the borrowed item keys are to keep their place among the
    // items in all_text_keys, where the first occurrence decides the position.
    t.push_back({"text_shop_item_name_arr", shop_keys(p + "SHOP_ITEM_NAME_", p + "ITEM_NAME_"),
                 &Lang::text_shop_item_name_arr});
    t.push_back(
        {"text_shop_item_dsc_arr", shop_keys(p + "SHOP_ITEM_DSC_", p + "ITEM_DSC_"), &Lang::text_shop_item_dsc_arr});
    // Race 13's key is spelt this way in every language file.
    t.push_back({"text_race_arr",
                 listed({"HUMAN", "PLANT", "NONE", "ANIMAL", "DRAGON", "UNDEAD", "GOD", "DEMON", "ELF", "INSECT",
                         "INORGANICS", "FAIRY", "HUMAN_SUBSPCIES"},
                        p + "RACE_", ""),
                 &Lang::text_race_arr});
    // The word sits between two fixed parts here: entry 1 is IDS_TEXT_STAT_BLIND_ACCATK.
    t.push_back({"text_stat_accatk_arr",
                 listed({"BLIND", "POISON", "PARALYSIS", "WEAKNESS", "SILENCE"}, p + "STAT_", "_ACCATK"),
                 &Lang::text_stat_accatk_arr});
    t.push_back({"text_hint_arr", numbered(p + "HINT_", 13), &Lang::text_hint_arr});
    return t;
  }();
  return tables;
}

// The number of series follows from the length of this list, so adding a count at the end also
// adds a series to tutorial_keys.
const std::vector<int>& tutorial_page_counts() {
  static const std::vector<int> counts = {0, 5, 7, 2, 3, 2, 2, 2, 4};
  return counts;
}

const std::vector<std::vector<std::string>>& tutorial_keys() {
  static const std::vector<std::vector<std::string>> keys = [] {
    const auto& counts = tutorial_page_counts();
    std::vector<std::vector<std::string>> series(1);
    // Starts at 1 to skip the unused count. Series 2 has 7 pages, so its keys run from
    // IDS_TEXT_NEW_2_1 to IDS_TEXT_NEW_2_7.
    for (std::size_t s = 1; s < counts.size(); ++s)
      series.push_back(numbered(std::string(key_prefix) + "NEW_" + std::to_string(s) + "_", counts[s]));
    return series;
  }();
  return keys;
}

// Calls the other lists while its own static is being built, so none of them may call back into
// this function: re-entering a static's initialisation is undefined.
const std::vector<std::string>& all_text_keys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> out;
    // Used just to detect repeats, such as the item keys that shop rows 5 to 10 share with the
    // item tables; the vector keeps the order, which a hash set would not. The empty slot 0
    // entries are dropped too.
    std::unordered_set<std::string> seen;
    auto add = [&](const std::string& k) {
      if (!k.empty() && seen.insert(k).second) out.push_back(k);
    };
    for (const auto& f : text_field_keys()) add(f.key);
    for (const auto& t : text_table_keys())
      for (const auto& k : t.keys) add(k);
    for (const auto& s : tutorial_keys())
      for (const auto& k : s) add(k);
    return out;
  }();
  return keys;
}

// The match is exact and case-sensitive, and an empty key gives false because all_text_keys leaves
// empty entries out.
bool is_text_key(std::string_view key) {
  // Filled on the first call; both iterators come from the same static vector, so they form a
  // valid range.
  static const std::unordered_set<std::string> set(all_text_keys().begin(), all_text_keys().end());
  return set.count(std::string(key)) != 0;
}
