// Reading the device's language from the override or the locale environment.
#include "platform/device_language.hpp"

#include <cstdlib>

namespace plat {

namespace {

std::string g_override;

}  // namespace

std::string language_code_for_locale(std::string_view locale) {
  // Drop the encoding and the modifier: "zh_TW.UTF-8@x" -> "zh_TW".
  const size_t cut = locale.find_first_of(".@");
  if (cut != std::string_view::npos) locale = locale.substr(0, cut);
  // The C locale names no language.
  if (locale.empty() || locale == "C" || locale == "POSIX") return "en";
  std::string code(locale);
  for (char& c : code)
    if (c == '_') c = '-';
  return code;
}

std::string device_language() {
  if (!g_override.empty()) return g_override;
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
