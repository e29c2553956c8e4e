// Reading the device's language from the override or the locale environment.
#include "platform/device_language.hpp"

#include <cstdlib>
#include <vector>

namespace plat {

namespace {

std::string g_override;

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool all_letters(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  return true;
}

}  // namespace

std::string language_code_for_locale(std::string_view locale) {
  // Drop the encoding and the modifier: "zh_TW.UTF-8@x" -> "zh_TW".
  size_t cut = locale.find_first_of(".@");
  if (cut != std::string_view::npos) locale = locale.substr(0, cut);
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t i = 0; i <= locale.size(); ++i)
    if (i == locale.size() || locale[i] == '_' || locale[i] == '-') {
      parts.push_back(lower(locale.substr(start, i - start)));
      start = i + 1;
    }
  const std::string& lang = parts[0];
  if (lang == "zh") {
    for (size_t i = 1; i < parts.size(); ++i) {
      const std::string& p = parts[i];
      if (p == "hant" || p == "tw" || p == "hk" || p == "mo") return "zh-TW";
      if (p == "hans" || p == "cn" || p == "sg") return "zh-CN";
    }
    return "zh-CN";
  }
  if (lang == "c" || lang == "posix" || !all_letters(lang) || lang.size() > 3) return "en";
  return lang;
}

std::string device_language() {
  if (!g_override.empty()) return language_code_for_locale(g_override);
  for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (!v || !*v) continue;
    std::string_view value(v);
    if (std::string_view(var) == "LANGUAGE") {
      // A list of preferences, "fr_CA:fr:en": the first non-empty entry.
      while (!value.empty() && value.front() == ':') value.remove_prefix(1);
      value = value.substr(0, value.find(':'));
      if (value.empty()) continue;
    }
    return language_code_for_locale(value);
  }
  return "en";
}

void set_device_language(std::string code) { g_override = std::move(code); }

}  // namespace plat
