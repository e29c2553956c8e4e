// The device's language code, as the device gives it.
#pragma once
#include <string>
#include <string_view>

namespace plat {

// The language of the device's locale with its region or script, as the
// locale names them: "zh_TW.UTF-8" gives "zh-TW", "zh_HK" gives "zh-HK",
// "en_US" gives "en-US" (the encoding and modifier dropped, '_' written as
// '-', letter case kept); "en" when nothing is set or the locale is C or
// POSIX. The override, when one is set, is given back unchanged. The game
// itself decides what a code means. Taken from the first non-empty of
// LANGUAGE (its first entry), LC_ALL, LC_MESSAGES and LANG.
std::string device_language();

// The --lang flag: code is reported instead of the environment, exactly as
// given. An empty code removes the override.
void set_device_language(std::string code);

// The code of one locale name such as "zh_TW.UTF-8" or "fr_CA@euro".
std::string language_code_for_locale(std::string_view locale);

}  // namespace plat
