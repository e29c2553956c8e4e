// The device language from environments and from the --lang override, as given.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/device_language.hpp"

namespace {

// The order matters: Env fills its values by the same index, and it is also the order in which the
// variables take precedence.
const char* const kVars[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

// Sets exactly the given variables (nullptr: unset), restoring them afterwards.
class Env {
public:
  // The old value is copied before the variable is changed, since setenv may invalidate the
  // pointer getenv returned. had_ keeps whether the variable existed, which the saved string alone
  // cannot tell.
  Env(const char* language, const char* lc_all, const char* lc_messages, const char* lang) {
    const char* values[] = {language, lc_all, lc_messages, lang};
    for (int i = 0; i < 4; ++i) {
      const char* old = std::getenv(kVars[i]);
      saved_[i] = old ? old : "";
      had_[i] = old != nullptr;
      if (values[i])
        setenv(kVars[i], values[i], 1);
      else
        unsetenv(kVars[i]);
    }
  }
  // A variable that did not exist is removed again, not set to some value, so later tests see the
  // environment as it was.
  ~Env() {
    for (int i = 0; i < 4; ++i)
      if (had_[i])
        setenv(kVars[i], saved_[i].c_str(), 1);
      else
        unsetenv(kVars[i]);
  }

private:
  std::string saved_[4];
  bool had_[4];
};

TEST(DeviceLanguage, TableOfEnvironments) {
  struct Case {
    const char *language, *lc_all, *lc_messages, *lang, *want;
  };
  // The expected tag drops whatever follows a dot or an at sign, turns underscores into hyphens
  // and keeps the letter case: fr_FR.UTF-8@euro gives fr-FR, and zh_tw gives zh-tw. C and POSIX
  // name no language and give en. LANGUAGE may be a list, whose first filled entry counts:
  // :fr_CA:en gives fr-CA, while a lone colon passes the choice on to LC_ALL.
  const Case cases[] = {
      {nullptr, nullptr, nullptr, nullptr, "en"},
      {nullptr, nullptr, nullptr, "C", "en"},
      {nullptr, nullptr, nullptr, "POSIX", "en"},
      {nullptr, nullptr, nullptr, "C.UTF-8", "en"},
      {nullptr, nullptr, nullptr, "en_US.UTF-8", "en-US"},
      {nullptr, nullptr, nullptr, "zh_TW.UTF-8", "zh-TW"},
      {nullptr, nullptr, nullptr, "zh_HK.Big5-HKSCS", "zh-HK"},
      {nullptr, nullptr, nullptr, "zh_MO", "zh-MO"},
      {nullptr, nullptr, nullptr, "zh_Hant", "zh-Hant"},
      {nullptr, nullptr, nullptr, "zh-Hant-HK", "zh-Hant-HK"},
      {nullptr, nullptr, nullptr, "zh_CN.GB18030", "zh-CN"},
      {nullptr, nullptr, nullptr, "zh_SG.UTF-8", "zh-SG"},
      {nullptr, nullptr, nullptr, "zh_Hans", "zh-Hans"},
      {nullptr, nullptr, nullptr, "zh", "zh"},
      {nullptr, nullptr, nullptr, "fr_FR.UTF-8@euro", "fr-FR"},
      {nullptr, nullptr, nullptr, "zh_tw", "zh-tw"},
      {nullptr, nullptr, nullptr, "", "en"},
      {nullptr, nullptr, nullptr, "zh_TW", "zh-TW"},
      // precedence: LANGUAGE, then LC_ALL, then LC_MESSAGES, then LANG
      {"zh_TW:en", "fr_FR", "de_DE", "en_US", "zh-TW"},
      {":fr_CA:en", nullptr, nullptr, "en_US", "fr-CA"},
      {"", "zh_CN.UTF-8", "de_DE", "en_US", "zh-CN"},
      {":", "ja_JP", nullptr, "en_US", "ja-JP"},
      {nullptr, "", "zh_HK", "en_US", "zh-HK"},
      {nullptr, nullptr, "", "zh_TW", "zh-TW"},
  };
  for (const auto& c : cases) {
    // Lives for one row, so the variables are put back before the next row sets its own.
    Env env(c.language, c.lc_all, c.lc_messages, c.lang);
    EXPECT_EQ(plat::device_language(), c.want)
        << "LANGUAGE=" << (c.language ? c.language : "-") << " LC_ALL=" << (c.lc_all ? c.lc_all : "-")
        << " LC_MESSAGES=" << (c.lc_messages ? c.lc_messages : "-") << " LANG=" << (c.lang ? c.lang : "-");
  }
}

TEST(DeviceLanguage, OverrideIsReportedUnchangedUntilCleared) {
  Env env(nullptr, nullptr, nullptr, "zh_TW.UTF-8");
  // None of these is tidied the way an environment value is: zh_tw keeps its underscore and C does
  // not turn into en.
  for (const char* flag : {"zh-CN", "zh-TW", "en", "zh_tw", "ZH-TW", "zh-HK", "zh-Hant", "fr", "C"}) {
    plat::set_device_language(flag);
    EXPECT_EQ(plat::device_language(), flag);
  }
  // From here the environment set above counts again. The override is held outside this test and
  // would otherwise reach the ones that follow.
  plat::set_device_language("");
  EXPECT_EQ(plat::device_language(), "zh-TW");
}

}  // namespace
