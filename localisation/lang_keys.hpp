// The one list of the language files' keys, built from their naming rules.
#pragma once
#include <string>
#include <string_view>
#include <vector>

// A static text field of Lang and the key that fills it.
struct Text_field_key {
  std::string name;    // "text_exit_yn"
  std::string key;     // "IDS_TEXT_EXIT_YN"
  std::string* field;  // &Lang::text_exit_yn
};

// A 1-based name table of Lang and the key of each entry ([0] empty).
struct Text_table_keys {
  std::string name;               // "hero_name_arr"
  std::vector<std::string> keys;  // keys[i] fills entry i; keys[0] is ""
  std::vector<std::string>* table;
};

// "IDS_TEXT_" + the field's name after "text_", in capitals.
std::string text_key_for_field(std::string_view field_name);

// The 82 text fields, in the order Lang declares them.
const std::vector<Text_field_key>& text_field_keys();

// The 17 flat name tables (all but the tutorial pages).
const std::vector<Text_table_keys>& text_table_keys();

// Pages per tutorial series, [0] unused: 5, 7, 2, 3, 2, 2, 2, 4.
const std::vector<int>& tutorial_page_counts();

// Keys of the tutorial pages: [series][page], both 1-based, [0] empty.
const std::vector<std::vector<std::string>>& tutorial_keys();

// Every distinct key the game reads, each once, in a stable order (fields,
// then the tables in their order, then the tutorial pages).
const std::vector<std::string>& all_text_keys();

// True when key is in all_text_keys().
bool is_text_key(std::string_view key);
