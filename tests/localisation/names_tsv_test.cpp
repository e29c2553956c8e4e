// The name-table sources lang/src/names_*.tsv: well-formed, and every table entry written once in three languages.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "localisation/lang_keys.hpp"

namespace {

namespace fs = std::filesystem;

// One data row that had exactly four columns, so cols[0] to cols[3] can be read without a check.
struct Row {
  std::string file;
  // Counted from 1, with comments and empty lines included, as an editor shows it.
  int line = 0;
  std::vector<std::string> cols;  // key, zh_tw, zh_cn, en
};

// What one pass over the files found. Problems are collected as text, not asserted on the spot,
// because the result is shared by several tests and only one of them reports these.
struct Sources {
  std::vector<std::string> files;
  std::vector<std::string> problems;
  std::vector<Row> rows;
};

// Keeps empty fields, so n tabs give n + 1 fields: "a\t\tb" gives "a", "" and "b", and an empty
// string gives one empty field. A missing text therefore shows as an empty column and does not
// shift the others.
std::vector<std::string> split_tabs(const std::string& s) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == '\t') {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  // The last field has no tab after it, so the loop has not stored it yet.
  out.push_back(cur);
  return out;
}

// True for an empty string too, since all_of over nothing holds.
bool blank(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c == ' '; });
}

// The files are read on the first call and kept for the whole process, so references and pointers
// into the rows stay valid between tests.
const Sources& sources() {
  static const Sources src = [] {
    Sources s;
    const fs::path dir = fs::path(TOLLENMARK_SOURCE_DIR) / "lang" / "src";
    for (const auto& e : fs::directory_iterator(dir)) {
      const std::string name = e.path().filename().string();
      // rfind with position 0 matches at the start only, which makes it a prefix test.
      if (name.rfind("names_", 0) == 0 && e.path().extension() == ".tsv") s.files.push_back(e.path().string());
    }
    // A directory is listed in no fixed order; sorting keeps the rows and messages the same on
    // every machine.
    std::sort(s.files.begin(), s.files.end());
    for (const auto& path : s.files) {
      std::ifstream in(path, std::ios::binary);
      std::string line;
      int n = 0;
      while (std::getline(in, line)) {
        ++n;
        const std::string where = fs::path(path).filename().string() + ":" + std::to_string(n);
        // Seen only because the file is opened in binary mode. The line is still handled below, so
        // a header with CRLF is reported twice, the second time as a wrong header.
        if (!line.empty() && line.back() == '\r') s.problems.push_back(where + ": carriage return");
        if (n == 1) {
          // The order matters as well as the names, since the tests read the languages by index 1
          // to 3.
          if (line != "key\tzh_tw\tzh_cn\ten") s.problems.push_back(where + ": header is \"" + line + "\"");
          continue;
        }
        if (line.empty() || line[0] == '#') continue;
        Row r{fs::path(path).filename().string(), n, split_tabs(line)};
        // The row is left out, so its key may also be reported as missing by the completeness
        // test.
        if (r.cols.size() != 4) {
          s.problems.push_back(where + ": " + std::to_string(r.cols.size()) + " columns");
          continue;
        }
        // A row with a blank text is still kept: its key counts as written.
        for (std::size_t c = 1; c < 4; ++c)
          if (blank(r.cols[c])) s.problems.push_back(where + ": " + r.cols[0] + " has an empty column");
        s.rows.push_back(std::move(r));
      }
      // No line could be read, whether the file is empty or did not open.
      if (n == 0) s.problems.push_back(path + ": empty file");
    }
    return s;
  }();
  return src;
}

// Every key that a name table or the tutorial strip reads, with the table it belongs to.
std::map<std::string, std::string> table_keys() {
  // Index 0 of every list is skipped. emplace leaves an existing key alone, so a key that several
  // tables share counts once, under the first table that names it.
  std::map<std::string, std::string> keys;
  for (const auto& t : text_table_keys())
    for (std::size_t i = 1; i < t.keys.size(); ++i) keys.emplace(t.keys[i], t.name);
  const auto& series = tutorial_keys();
  for (std::size_t s = 1; s < series.size(); ++s)
    for (std::size_t p = 1; p < series[s].size(); ++p) keys.emplace(series[s][p], "text_new_arr");
  return keys;
}

TEST(NamesTsv, FilesAreWellFormed) {
  const Sources& s = sources();
  // Without this check a folder with no matching file would give no problems and pass.
  ASSERT_FALSE(s.files.empty());
  std::string all;
  for (const auto& p : s.problems) all += p + "\n";
  EXPECT_TRUE(s.problems.empty()) << all;
}

TEST(NamesTsv, EveryTableKeyIsWrittenExactlyOnce) {
  const auto expected = table_keys();
  // 706 table entries (27 of them tutorial pages), 12 of which reuse item keys for shop rows 5 to 10.
  EXPECT_EQ(expected.size(), 706u - 12u);
  // Maps each key to all the places where it is written, so that one pass shows missing, repeated
  // and unknown keys.
  std::map<std::string, std::vector<std::string>> seen;
  for (const Row& r : sources().rows) seen[r.cols[0]].push_back(r.file + ":" + std::to_string(r.line));
  for (const auto& [key, table] : expected) {
    auto it = seen.find(key);
    if (it == seen.end())
      ADD_FAILURE() << key << " (" << table << ") is missing";
    else if (it->second.size() != 1)
      ADD_FAILURE() << key << " is written " << it->second.size() << " times, first at " << it->second[0];
  }
  // The other direction: a row whose key no table reads, such as a misspelt one, fails here.
  for (const auto& [key, where] : seen)
    EXPECT_TRUE(expected.count(key)) << key << " at " << where[0] << " belongs to no name table";
}

// Two entries of one table with the same name could not be told apart on a list.
TEST(NamesTsv, NamesWithinATableDiffer) {
  // Points into the shared rows. If a key is written twice the later row wins; the test above
  // reports the repeat.
  std::map<std::string, const Row*> by_key;
  for (const Row& r : sources().rows) by_key[r.cols[0]] = &r;
  // Only these tables are compared; entries of the others may share a text.
  const std::vector<std::string> named = {
      "location_name_arr", "text_stage_item_arr", "hero_name_arr", "weapon_name_arr",         "armor_name_arr",
      "skill_name_arr",    "hero_skill_name_arr", "item_name_arr", "text_shop_item_name_arr", "text_race_arr"};
  for (const auto& t : text_table_keys()) {
    if (std::find(named.begin(), named.end(), t.name) == named.end()) continue;
    // Each language is checked by itself, as two names can differ in one and coincide in another.
    for (std::size_t c = 1; c < 4; ++c) {
      std::map<std::string, std::string> first_key;
      for (std::size_t i = 1; i < t.keys.size(); ++i) {
        auto it = by_key.find(t.keys[i]);
        if (it == by_key.end()) continue;  // reported by the completeness test
        // emplace fails when the text is already there, and pos then leads to the key that used it
        // first, so the message can name both.
        auto [pos, fresh] = first_key.emplace(it->second->cols[c], t.keys[i]);
        EXPECT_TRUE(fresh) << t.name << ": " << t.keys[i] << " and " << pos->second << " share \""
                           << it->second->cols[c] << "\"";
      }
    }
  }
}

// A name is one line without padding; a text never begins or ends with a space.
TEST(NamesTsv, TextsHaveNoStrayWhitespace) {
  for (const Row& r : sources().rows) {
    // Descriptions, hints and the IDS_TEXT_NEW_ texts may hold line breaks; every other key counts
    // as a name.
    const bool is_name = r.cols[0].find("_DSC_") == std::string::npos && r.cols[0].rfind("IDS_TEXT_HINT_", 0) != 0 &&
                         r.cols[0].rfind("IDS_TEXT_NEW_", 0) != 0;
    for (std::size_t c = 1; c < 4; ++c) {
      const std::string& t = r.cols[c];
      // front() and back() are undefined on an empty string.
      if (t.empty()) continue;  // reported by the well-formedness test
      EXPECT_TRUE(t.front() != ' ' && t.back() != ' ') << r.file << ":" << r.line << " " << r.cols[0];
      // Looks for the two characters backslash and n, the way a line break is written in the
      // tables.
      if (is_name) { EXPECT_EQ(t.find("\\n"), std::string::npos) << r.file << ":" << r.line << " " << r.cols[0]; }
    }
  }
}

}  // namespace
