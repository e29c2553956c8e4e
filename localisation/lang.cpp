// The language holder: language choice, loading the file and filling every text.
#include "localisation/lang.hpp"

#include <iostream>
#include <set>

#include <nlohmann/json.hpp>

#include "localisation/lang_keys.hpp"
#include "platform/device_language.hpp"
#include "platform/fonts.hpp"
#include "platform/store.hpp"
#include "platform/xliff.hpp"
#include "records/run_state.hpp"

namespace {

// Loader code of a language number; anything but 1 and 2 is English.
std::string code_for(std::int32_t which) {
  if (which == 1) return "zh-TW";
  if (which == 2) return "zh-CN";
  return "en";
}

// The saved language, or 0 when there is none. A saved number outside 1..3
// (a damaged save) reads as English; a value that is no number counts as none.
std::int32_t saved_language(const plat::Store* store) {
  if (store == nullptr) return 0;
  const plat::Json* v = store->get("which_lang");
  if (v == nullptr) return 0;
  double d = 0;
  if (v->is_number_integer() || v->is_number_unsigned()) {
    d = static_cast<double>(v->get<std::int64_t>());
  } else if (v->is_number_float()) {
    d = v->get<double>();
  } else {
    std::cerr << "lang: the saved which_lang is not a number; no saved language\n";
    return 0;
  }
  if (d == 0) return 0;
  if (d == 1 || d == 2 || d == 3) return static_cast<std::int32_t>(d);
  std::cerr << "lang: the saved which_lang " << v->dump() << " is no language; using English\n";
  return 3;
}

const char* language_name(const std::string& code) {
  if (code == "zh-TW") return "Traditional Chinese";
  if (code == "zh-CN") return "Simplified Chinese";
  return "English";
}

// Without a font that has a language's characters its texts show as boxes:
// one line on stderr says so, once a run for each language, naming a few of
// the missing characters and the package that brings them.
void report_missing_glyphs(const plat::XliffResult& file, const std::string& code) {
  static std::set<std::string> looked_at;
  if (!file.ok || !looked_at.insert(code).second) return;
  const plat::TextFormat game_font;  // the font request of every format
  std::set<char32_t> seen;
  int missing = 0;
  std::string sample;
  for (const auto& [key, text] : file.strings) {
    for (std::size_t i = 0; i < text.size();) {
      const std::size_t from = i;
      const char32_t c = plat::Fonts::next_char(text, i);
      if (c < 0x20 || !seen.insert(c).second || plat::Fonts::has_glyph(game_font, c)) continue;
      if (++missing <= 8) sample += text.substr(from, i - from);
    }
  }
  if (missing == 0) return;
  const std::string family = plat::Fonts::family_for(game_font);
  std::cerr << "text: " << missing << " different characters of the " << language_name(code) << " (" << code
            << ") texts, such as " << sample << ", have no glyph in "
            << (family.empty() ? std::string("any font found") : "the font \"" + family + "\"")
            << " and show as boxes; install the package fonts-noto-cjk\n";
}

}  // namespace

Lang::Lang() : lang(plat::device_language()) {}

void Lang::set_lang(std::int32_t n) {
  fun_on = Run::running;
  english_instead_yn = false;
  lang_arr = {"English", "繁體中文", "简体中文", "English"};
  if (n == 0) {
    std::int32_t saved = saved_language(save_store);
    if (saved != 0) {
      which_lang = saved;
    } else if (lang == "zh-TW") {
      which_lang = 1;
    } else if (lang == "zh-CN") {
      which_lang = 2;
    } else {
      which_lang = 3;
    }
  } else {
    which_lang = n;
  }
  // Any other number loads English; keep which_lang a valid index of lang_arr.
  if (which_lang < 1 || which_lang > 3) which_lang = 3;
  request(code_for(which_lang));
}

void Lang::request(const std::string& code) {
  const std::uint64_t no = ++*request_no_;
  std::weak_ptr<std::uint64_t> current = request_no_;
  plat::load_xliff_async(plat::language_file_for_code(code), [this, current, no, code](plat::XliffResult result) {
    auto alive = current.lock();
    if (!alive || *alive != no) return;
    localeCallback(result, code);
  });
}

void Lang::localeCallback(const plat::XliffResult& result, const std::string& code) {
  const std::string file = plat::language_file_for_code(code);
  if (!result.ok) {
    std::cerr << "lang: cannot read " << result.error << (code != "en" ? "; using the English texts instead\n" : "\n");
    if (code != "en") {
      // English is shown instead, so English is the language from now on:
      // the choosers' marks, the title's pictures and the save follow it.
      which_lang = 3;
      english_instead_yn = true;
      request("en");
      return;  // still loading: the run state stays 1
    }
  }
  plat::Fonts::set_language(code);
  fill_from(result, file);
  report_missing_glyphs(result, code);
  fun_on = Run::finished;
}

void Lang::fill_from(const plat::XliffResult& file, const std::string& file_name) {
  // Keys the file lacks: counted, and the first few named on one line.
  int missing = 0;
  std::string named;
  constexpr int named_max = 8;
  auto text = [&](const std::string& key) -> std::string {
    auto it = file.strings.find(key);
    if (it != file.strings.end()) return it->second;
    if (++missing <= named_max) named += (missing > 1 ? ", " : "") + key;
    return key;
  };
  for (const Text_field_key& f : text_field_keys()) *f.field = text(f.key);
  for (const Text_table_keys& t : text_table_keys()) {
    std::vector<std::string> table(t.keys.size());
    for (std::size_t i = 1; i < t.keys.size(); ++i) table[i] = text(t.keys[i]);
    *t.table = std::move(table);
  }
  std::vector<std::vector<std::string>> series(tutorial_keys().size());
  for (std::size_t s = 1; s < series.size(); ++s) {
    const auto& keys = tutorial_keys()[s];
    series[s].resize(keys.size());
    for (std::size_t p = 1; p < keys.size(); ++p) series[s][p] = text(keys[p]);
  }
  text_new_arr = std::move(series);
  if (!file.ok) {
    std::cerr << "lang: no language file could be read; every text shows as its key\n";
  } else if (missing > 0) {
    std::cerr << "lang: " << file_name << " has no text for " << missing << " keys, shown as the key: " << named
              << (missing > named_max ? ", ..." : "") << "\n";
  }
}
