// The device's language as the game's language code.
#pragma once
#include <string>
#include <string_view>

namespace plat {

// "zh-TW" for Traditional Chinese (Taiwan, Hong Kong, Macao or the Hant
// script), "zh-CN" for every other Chinese, otherwise the lower-case
// language part ("en", "fr"); "en" when nothing is set or the locale is C or
// POSIX. Taken from the override when one is set, else from the first
// non-empty of LANGUAGE (its first entry), LC_ALL, LC_MESSAGES and LANG.
std::string device_language();

// The --lang flag: code is used instead of the environment (read through the
// same mapping, so "zh_TW" gives "zh-TW"). An empty code removes the override.
void set_device_language(std::string code);

// The mapping itself, for one locale name such as "zh_TW.UTF-8" or "fr_CA@euro".
std::string language_code_for_locale(std::string_view locale);

}  // namespace plat
