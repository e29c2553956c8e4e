// Writes the three language files (XLIFF 1.0) from the text sources lang/src/*.tsv.
//
//   tollenmark_langgen --src DIR --out DIR
//
// Every source is UTF-8 text: a first line "key<TAB>zh_tw<TAB>zh_cn<TAB>en",
// then one key a line with its three texts; blank lines and lines starting
// with '#' are skipped; "\n" in a text stands for a line break and "\\" for
// a backslash. A duplicate key, a missing language column, a row with the
// wrong number of columns or an empty text stops the run with a message and
// exit status 1; nothing is written then.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "localisation/lang_keys.hpp"

namespace fs = std::filesystem;

namespace {

// Merges the text tables of a directory into one file per language. main sorts the .tsv files and
// passes them to read_source, which checks the rows and adds them to one entry list; the map of
// seen keys is shared by the whole run, so a key may occur once across the sources. Writing begins
// after every source has passed. main then settles a single order of pointers into that list and
// write_file walks it once per language, so a key has the same id in each output.
struct Language {
  const char* column;           // column name in the sources
  const char* file;             // output file name
  const char* xml_lang;         // xml:lang of the root
  const char* source_language;  // source-language of <file>
};

// The Simplified Chinese file carries xml:lang "zh-tw" like the Traditional
// one: the game picks a file by its loader code, never by these attributes.
const Language languages[] = {
    {"zh_tw", "tollenmark_zh_tw.xml", "zh-tw", "ZH_TW"},
    {"zh_cn", "tollenmark_zh_cn.xml", "zh-tw", "ZH_CN"},
    {"en", "tollenmark_en.xml", "en", "EN"},
};
// Must equal the number of rows in languages. One index l picks the row there, the cell in
// Entry::text and the slot in column_of.
constexpr int language_count = 3;

struct Entry {
  std::string key;
  std::string text[language_count];
  std::string where;  // file:line, for messages
};

// Empty cells are kept, including one after a trailing tab, so the column count stays right: a,
// tab, tab, b gives three cells.
std::vector<std::string> split_tabs(const std::string& line) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    std::size_t tab = line.find('\t', start);
    out.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  return out;
}

// "\n" -> line break, "\\" -> backslash; any other backslash stays as it is.
std::string unescape(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size() && (s[i + 1] == 'n' || s[i + 1] == '\\')) {
      out += s[i + 1] == 'n' ? '\n' : '\\';
      // Skips the second character of the pair, so a doubled backslash followed by n becomes a
      // backslash and an n, not a line break.
      ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

// Well-formed UTF-8 without control characters other than the line break:
// anything else could not stand in an XML 1.0 document.
bool valid_text(const std::string& s, std::string& why) {
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      if (c < 0x20 && c != '\n') {
        why = "a control character";
        return false;
      }
      ++i;
      continue;
    }
    // The top bits of the lead byte give the length: 0xC3 gives 2, 0xE4 gives 3, 0xF0 gives 4. A
    // continuation byte such as 0x80 gives 0 and is refused as a start.
    int n = (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // The length test must come before the loop below, which reads up to s[i + n - 1].
    if (n == 0 || i + n > s.size()) {
      why = "invalid UTF-8";
      return false;
    }
    for (int k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
        why = "invalid UTF-8";
        return false;
      }
    i += n;
  }
  return true;
}

// True for an empty string as well. It runs on unescaped text, so a cell holding just "\n" counts
// as missing.
bool blank(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\n'; });
}

// Serves attribute values as well as element text, which is why the double quote is replaced too.
std::string xml_escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Header problems end the reading at once, since no row can be placed without the columns. Row
// problems are printed and reading goes on, so one run reports them together. After false, entries
// may contain rows with bad texts and must not be written.
bool read_source(const fs::path& path, std::vector<Entry>& entries,
                 std::unordered_map<std::string, std::string>& seen) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "langgen: cannot open " << path.string() << "\n";
    return false;
  }
  const std::string name = path.filename().string();
  std::string line;
  int line_no = 0;
  int column_of[language_count] = {-1, -1, -1};
  bool header_seen = false;
  bool ok = true;
  while (std::getline(in, line)) {
    ++line_no;
    // With the byte order mark left on, the first cell wouldn't equal "key".
    if (line_no == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string where = name + ":" + std::to_string(line_no);
    if (!header_seen) {
      if (line.empty() || line[0] == '#') continue;
      std::vector<std::string> cols = split_tabs(line);
      if (cols.empty() || cols[0] != "key") {
        std::cerr << "langgen: " << where << ": the first line must be key<TAB>zh_tw<TAB>zh_cn<TAB>en\n";
        return false;
      }
      for (int l = 0; l < language_count; ++l) {
        // Columns are found by name and may stand in another order: key, en, zh_tw, zh_cn gives
        // column_of 2, 3, 1.
        auto it = std::find(cols.begin() + 1, cols.end(), languages[l].column);
        if (it == cols.end()) {
          std::cerr << "langgen: " << where << ": no column " << languages[l].column << "\n";
          ok = false;
        } else {
          column_of[l] = static_cast<int>(it - cols.begin());
        }
      }
      if (!ok) return false;
      // With the three names found, a count of four rules out extra or repeated columns.
      if (cols.size() != 1 + language_count) {
        std::cerr << "langgen: " << where << ": expected exactly the columns key, zh_tw, zh_cn, en\n";
        return false;
      }
      header_seen = true;
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> cols = split_tabs(line);
    // Has to precede the texts: column_of indexes cols without a check of its own.
    if (cols.size() != 1 + language_count) {
      std::cerr << "langgen: " << where << ": " << cols.size() << " columns, expected " << 1 + language_count
                << " (a missing text, or a tab inside a text)\n";
      ok = false;
      continue;
    }
    Entry e;
    e.key = cols[0];
    e.where = where;
    if (e.key.empty() || e.key.find_first_of(" \"<>&") != std::string::npos) {
      std::cerr << "langgen: " << where << ": bad key \"" << e.key << "\"\n";
      ok = false;
      continue;
    }
    auto [it, inserted] = seen.emplace(e.key, where);
    if (!inserted) {
      std::cerr << "langgen: " << where << ": duplicate key " << e.key << " (first at " << it->second << ")\n";
      ok = false;
      continue;
    }
    for (int l = 0; l < language_count; ++l) {
      e.text[l] = unescape(cols[column_of[l]]);
      std::string why;
      if (blank(e.text[l])) {
        std::cerr << "langgen: " << where << ": " << e.key << " has no " << languages[l].column << " text\n";
        ok = false;
      } else if (!valid_text(e.text[l], why)) {
        std::cerr << "langgen: " << where << ": " << e.key << " (" << languages[l].column << ") holds " << why << "\n";
        ok = false;
      }
    }
    entries.push_back(std::move(e));
  }
  if (!header_seen) {
    std::cerr << "langgen: " << name << ": empty, no header line\n";
    return false;
  }
  return ok;
}

bool write_file(const fs::path& out_dir, int l, const std::vector<const Entry*>& order) {
  std::ostringstream xml;
  xml << "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  xml << "<xliff version=\"1.0\" xml:lang=\"" << languages[l].xml_lang << "\">\n";
  xml << "  <file datatype=\"plaintext\" original=\"CMakeLists.txt\" source-language=\"" << languages[l].source_language
      << "\">\n";
  xml << "    <header/>\n";
  xml << "    <body>\n";
  int id = 0;
  for (const Entry* e : order) {
    xml << "      <trans-unit id=\"" << ++id << "\" resname=\"" << xml_escape(e->key) << "\">\n";
    xml << "        <source>" << xml_escape(e->text[l]) << "</source>\n";
    xml << "      </trans-unit>\n";
  }
  xml << "    </body>\n";
  xml << "  </file>\n";
  xml << "</xliff>\n";

  const fs::path target = out_dir / languages[l].file;
  // Written beside the target and renamed over it, so a failed write leaves the old file whole.
  // The same directory keeps the rename on one file system.
  const fs::path temp = out_dir / (std::string(languages[l].file) + ".tmp");
  {
    // The block closes the stream before the rename, which some platforms refuse on an open file.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << xml.str();
    out.flush();
    if (!out) {
      std::cerr << "langgen: cannot write " << temp.string() << "\n";
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temp, target, ec);
  if (ec) {
    std::cerr << "langgen: cannot rename " << temp.string() << ": " << ec.message() << "\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path src, out;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // An option given last without a value falls through to the usage message.
    if (a == "--src" && i + 1 < argc)
      src = argv[++i];
    else if (a == "--out" && i + 1 < argc)
      out = argv[++i];
    else {
      std::cerr << "usage: tollenmark_langgen --src DIR --out DIR\n";
      return 2;
    }
  }
  if (src.empty() || out.empty()) {
    std::cerr << "usage: tollenmark_langgen --src DIR --out DIR\n";
    return 2;
  }
  std::error_code ec;
  std::vector<fs::path> sources;
  // If the directory can't be opened, the iterator equals the end, the loop is skipped and ec is
  // tested after it.
  for (const auto& de : fs::directory_iterator(src, ec))
    if (de.is_regular_file() && de.path().extension() == ".tsv") sources.push_back(de.path());
  if (ec) {
    std::cerr << "langgen: cannot read " << src.string() << ": " << ec.message() << "\n";
    return 1;
  }
  // Directory order is unspecified; sorting keeps the output and the "first at" messages the same
  // from run to run.
  std::sort(sources.begin(), sources.end());
  if (sources.empty()) {
    std::cerr << "langgen: no .tsv sources in " << src.string() << "\n";
    return 1;
  }

  std::vector<Entry> entries;
  entries.reserve(1024);
  std::unordered_map<std::string, std::string> seen;
  bool ok = true;
  // read_source stands left of && so that it runs for the later files even after one has failed.
  for (const auto& p : sources) ok = read_source(p, entries, seen) && ok;
  if (!ok) {
    std::cerr << "langgen: nothing written\n";
    return 1;
  }

  // The game's keys first, in the key list's order, then any others in the
  // order of the sources.
  std::unordered_map<std::string, const Entry*> by_key;
  // Pointers into entries are kept from here on: adding to it could move the elements and leave
  // them dangling.
  for (const Entry& e : entries) by_key[e.key] = &e;
  std::vector<const Entry*> order;
  std::vector<std::string> missing;
  // A listed key without a text is left out of the output and just warned about; it doesn't change
  // the exit status.
  for (const std::string& k : all_text_keys()) {
    auto it = by_key.find(k);
    if (it == by_key.end())
      missing.push_back(k);
    else
      order.push_back(it->second);
  }
  for (const Entry& e : entries)
    if (!is_text_key(e.key)) {
      std::cerr << "langgen: warning: " << e.where << ": " << e.key << " is no key the game reads\n";
      order.push_back(&e);
    }
  if (!missing.empty()) {
    std::cerr << "langgen: warning: " << missing.size() << " keys have no text yet, first " << missing.front() << "\n";
  }

  fs::create_directories(out, ec);
  if (ec) {
    std::cerr << "langgen: cannot make " << out.string() << ": " << ec.message() << "\n";
    return 1;
  }
  for (int l = 0; l < language_count; ++l)
    if (!write_file(out, l, order)) return 1;
  return 0;
}
