// The language holder: which language is chosen, loading, refilling and bad files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "localisation/lang.hpp"
#include "localisation/lang_keys.hpp"
#include "platform/device_language.hpp"
#include "platform/paths.hpp"
#include "platform/picture_loader.hpp"
#include "platform/store.hpp"
#include "platform/xliff.hpp"
#include "records/run_state.hpp"

namespace fs = std::filesystem;

namespace {

// Escapes the two characters that may not stand bare in element text. Quotes stay as they are,
// since the result is placed between tags and not inside an attribute. Working character by
// character on the input keeps the "&" of an inserted entity from being escaped again.
std::string xml_escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else
      out += c;
  }
  return out;
}

// A language file with the given texts.
void write_xliff(const fs::path& path, const std::map<std::string, std::string>& texts) {
  // The lang folder does not exist yet when the fixture writes its first file.
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xliff version=\"1.0\" xml:lang=\"en\">"
         "<file datatype=\"plaintext\" original=\"x\" source-language=\"EN\"><header/><body>\n";
  for (const auto& [k, v] : texts)
    out << "<trans-unit resname=\"" << k << "\"><source>" << xml_escape(v) << "</source></trans-unit>\n";
  out << "</body></file></xliff>\n";
}

// Every key with a text of its own that names the language and the key.
std::map<std::string, std::string> tagged(const std::string& tag) {
  std::map<std::string, std::string> m;
  // For example "tw:IDS_TEXT_YES". A text from the wrong language shows by its tag, and one that
  // landed in the wrong field shows by its key.
  for (const auto& k : all_text_keys()) m[k] = tag + ":" + k;
  return m;
}

// Delivers background loads until the holder has finished (or gives up).
void wait_loaded(Lang& holder) {
  // The limit of 20 rounds keeps a load that never ends from hanging the run; callers check fun_on
  // where the outcome matters. The comparison relies on running standing before finished in Run.
  for (int i = 0; i < 20 && holder.fun_on < Run::finished; ++i) plat::deliver_picture_loads(true);
}

// Every field and table entry holds the text of its key in texts (the key
// itself where texts lacks it).
void expect_filled_from(const std::map<std::string, std::string>& texts) {
  auto text = [&](const std::string& key) {
    auto it = texts.find(key);
    return it == texts.end() ? key : it->second;
  };
  // The fields and tables are static members of Lang, reached through the pointers in the key
  // lists, so this sees the texts whichever holder loaded them.
  for (const auto& f : text_field_keys()) EXPECT_EQ(*f.field, text(f.key)) << f.name;
  for (const auto& t : text_table_keys()) {
    // Sizes are asserted before any indexing. A failed ASSERT leaves only this helper; the test
    // that called it goes on.
    ASSERT_EQ(t.table->size(), t.keys.size()) << t.name;
    EXPECT_EQ((*t.table)[0], "") << t.name;
    for (std::size_t i = 1; i < t.keys.size(); ++i) EXPECT_EQ((*t.table)[i], text(t.keys[i])) << t.name << i;
  }
  const auto& series = tutorial_keys();
  ASSERT_EQ(Lang::text_new_arr.size(), series.size());
  // Starts at 1 because series 0 is empty and has not even a blank first page.
  for (std::size_t s = 1; s < series.size(); ++s) {
    ASSERT_EQ(Lang::text_new_arr[s].size(), series[s].size()) << s;
    EXPECT_EQ(Lang::text_new_arr[s][0], "");
    for (std::size_t p = 1; p < series[s].size(); ++p) EXPECT_EQ(Lang::text_new_arr[s][p], text(series[s][p]));
  }
}

// A runtime folder of our own with one language file per language, each
// text tagged by its language, and a save folder.
class LangTest : public ::testing::Test {
protected:
  // The process id and test name give each test a folder of its own, so tests running in parallel
  // do not disturb each other, and remove_all clears what an aborted run left there. The language
  // number and the store pointer are static in Lang and would otherwise carry over from the test
  // before.
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tm_lang_test_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    write_xliff(dir_ / "lang/tollenmark_zh_tw.xml", tagged("tw"));
    write_xliff(dir_ / "lang/tollenmark_zh_cn.xml", tagged("cn"));
    write_xliff(dir_ / "lang/tollenmark_en.xml", tagged("en"));
    plat::set_runtime_dir(dir_);
    plat::Store::set_folder(dir_ / "save");
    Lang::which_lang = 0;
    Lang::save_store = nullptr;
  }
  void TearDown() override {
    // Loads still pending are delivered while the folder exists, so that none of them arrives in a
    // later test.
    plat::deliver_picture_loads(true);
    // A test may have pointed this at a Store of its own that is gone by now.
    Lang::save_store = nullptr;
    plat::Store::set_folder({});
    plat::set_runtime_dir({});
    fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_F(LangTest, FirstStartFollowsTheDeviceLanguage) {
  struct Case {
    const char* device;
    int which;
    const char* tag;
  };
  // The code is compared exactly, including case: "zh-tw" and "zh-HK" give English, just like "fr"
  // or an empty code.
  const Case cases[] = {{"zh-TW", 1, "tw"}, {"zh-CN", 2, "cn"}, {"en", 3, "en"},    {"fr", 3, "en"},
                        {"zh-tw", 3, "en"}, {"zh-HK", 3, "en"}, {"en-US", 3, "en"}, {"", 3, "en"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    // 0 means that no language is chosen yet. It has to be set again for each case because the
    // previous one left its result in the static member.
    Lang::which_lang = 0;
    Lang holder;
    holder.lang = c.device;
    holder.fun_on = Run::idle;
    // An argument of 0 leaves the choice to the holder: first the saved language, then the device.
    // There is no store here, so the device decides.
    holder.set_lang(0);
    EXPECT_EQ(Lang::which_lang, c.which);
    // set_lang only starts the load; the state reaches finished when the load is delivered.
    EXPECT_EQ(holder.fun_on, Run::running);
    wait_loaded(holder);
    EXPECT_EQ(holder.fun_on, Run::finished);
    expect_filled_from(tagged(c.tag));
  }
}

// The device's code reaches the holder as the platform reports it: the
// --lang flag unchanged, a locale with its region; only "zh-TW" and "zh-CN"
// choose Chinese.
TEST_F(LangTest, OnlyZhTwAndZhCnFromTheDeviceChooseChinese) {
  struct Case {
    const char* code;
    int which;
  };
  const Case flags[] = {{"zh-TW", 1}, {"zh-CN", 2},   {"en", 3}, {"zh-tw", 3}, {"ZH-TW", 3},
                        {"zh-HK", 3}, {"zh-Hant", 3}, {"zh", 3}, {"zh-SG", 3}, {"fr", 3}};
  for (const Case& c : flags) {
    SCOPED_TRACE(c.code);
    // Has to come before the holder is made, which takes the code over when it is constructed.
    plat::set_device_language(c.code);
    Lang::which_lang = 0;
    Lang holder;
    EXPECT_EQ(holder.lang, c.code);
    holder.set_lang(0);
    EXPECT_EQ(Lang::which_lang, c.which);
    wait_loaded(holder);
  }
  // Clears the code set by the loop; otherwise it would still win over the environment in the
  // second half.
  plat::set_device_language("");

  // Without the flag, the locale of the environment.
  const char* const vars[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  // The old values are copied into strings, since a pointer from getenv may not survive the
  // changes to the environment that follow.
  std::map<std::string, std::string> kept;
  for (const char* v : vars)
    if (const char* old = std::getenv(v)) kept[v] = old;
  // All four are removed, not just LANG, because one of the others set on the machine could decide
  // in its place.
  for (const char* v : vars) unsetenv(v);
  // The locale has to arrive as "zh-TW" or "zh-CN" to give 1 or 2, so the underscore and the
  // encoding suffix must not reach the comparison.
  const Case locales[] = {{"zh_TW.UTF-8", 1}, {"zh_CN.UTF-8", 2}, {"zh_HK.UTF-8", 3}, {"zh_SG", 3}, {"en_US", 3}};
  for (const Case& c : locales) {
    SCOPED_TRACE(c.code);
    setenv("LANG", c.code, 1);
    Lang::which_lang = 0;
    Lang holder;
    holder.set_lang(0);
    EXPECT_EQ(Lang::which_lang, c.which) << holder.lang;
    wait_loaded(holder);
  }
  // Removed first so that a machine without LANG ends up without it again; the loop then brings
  // back what was set before. The checks above are EXPECTs, so a failing one does not skip this.
  unsetenv("LANG");
  for (const auto& [v, old] : kept) setenv(v.c_str(), old.c_str(), 1);
}

TEST_F(LangTest, TheSavedLanguageComesBeforeTheDevice) {
  struct Case {
    plat::Json saved;
    const char* device;
    int which;
  };
  // A number counts even when stored as 2.0, while the string "2" does not and leaves the choice
  // to the device. 7 and -1 are numbers without a language and give English although the device
  // says zh-TW.
  const Case cases[] = {
      {2, "zh-TW", 2},  {1, "en", 1},   {3, "zh-CN", 3},   {0, "zh-CN", 2},  // 0 is no saved language
      {7, "zh-TW", 3},                                      // a number that is no language reads as English
      {-1, "zh-TW", 3}, {2.0, "en", 2}, {"2", "zh-TW", 1},  // not a number: none saved
  };
  for (const Case& c : cases) {
    // dump() writes the JSON form, so the trace tells 2, 2.0 and "2" apart.
    SCOPED_TRACE(c.saved.dump());
    plat::Store store("tollenmark_0");
    store.set("which_lang", c.saved);
    Lang::save_store = &store;
    Lang::which_lang = 0;
    Lang holder;
    holder.lang = c.device;
    holder.set_lang(0);
    EXPECT_EQ(Lang::which_lang, c.which);
    wait_loaded(holder);
    EXPECT_EQ(holder.fun_on, Run::finished);
    // The pointer is cleared before the store goes out of scope at the end of this round.
    Lang::save_store = nullptr;
  }
}

// Store and device both say English here, so Traditional Chinese can only come from the argument.
TEST_F(LangTest, AChosenLanguageIgnoresStoreAndDevice) {
  plat::Store store("tollenmark_0");
  store.set("which_lang", 3);
  Lang::save_store = &store;
  Lang holder;
  holder.lang = "en";
  holder.set_lang(1);
  EXPECT_EQ(Lang::which_lang, 1);
  wait_loaded(holder);
  EXPECT_EQ(Lang::text_yes, "tw:IDS_TEXT_YES");
  // a number beyond the three languages loads English and stays a valid row
  holder.set_lang(9);
  // The number is corrected in set_lang itself, before the load is delivered, so code that uses
  // which_lang as an index does not meet a 9.
  EXPECT_EQ(Lang::which_lang, 3);
  wait_loaded(holder);
  EXPECT_EQ(Lang::text_yes, "en:IDS_TEXT_YES");
}

TEST_F(LangTest, TextsChangeOnlyWhenTheLoadEnds) {
  Lang holder;
  holder.lang = "en";
  EXPECT_EQ(Lang::which_lang, 0);
  holder.set_lang(3);
  wait_loaded(holder);
  // Taken before the switch to show at the end that a table kept from earlier still holds its
  // English texts after the reload.
  const Lang::Table old_heroes = Lang::hero_name_arr;

  holder.set_lang(2);
  EXPECT_EQ(holder.fun_on, Run::running);
  // The number changes at once and the texts later: until the load is delivered, which_lang
  // already says 2 while the fields are still English.
  EXPECT_EQ(Lang::which_lang, 2);
  EXPECT_EQ(Lang::text_yes, "en:IDS_TEXT_YES");
  wait_loaded(holder);
  EXPECT_EQ(holder.fun_on, Run::finished);
  expect_filled_from(tagged("cn"));
  EXPECT_EQ(old_heroes[49], "en:IDS_TEXT_HERO_NAME_49");

  // the language already loaded is loaded again all the same
  holder.fun_on = Run::consumed;
  holder.set_lang(2);
  EXPECT_EQ(holder.fun_on, Run::running);
  wait_loaded(holder);
  EXPECT_EQ(holder.fun_on, Run::finished);
  // Each language is listed under its own name at the index that which_lang uses. The names stay
  // the same in every language; index 0 reads as English.
  EXPECT_EQ(Lang::lang_arr, (Lang::Table{"English", "繁體中文", "简体中文", "English"}));
}

TEST_F(LangTest, TablesAndTheirSharedEntries) {
  Lang holder;
  holder.set_lang(3);
  wait_loaded(holder);
  ASSERT_EQ(Lang::hero_name_arr.size(), 50u);
  EXPECT_EQ(Lang::hero_name_arr[0], "");
  EXPECT_EQ(Lang::hero_name_arr[49], "en:IDS_TEXT_HERO_NAME_49");
  ASSERT_EQ(Lang::text_new_arr.size(), 9u);
  // Series 2 has 7 pages and series 3 has 2, each with the blank entry in front.
  EXPECT_EQ(Lang::text_new_arr[2].size(), 8u);
  EXPECT_EQ(Lang::text_new_arr[3].size(), 3u);
  // Row 5 of the shop shares the key of item 7, and row 10 that of item 6, so both places must
  // show the same text; row 4 has a key of its own.
  EXPECT_EQ(Lang::text_shop_item_name_arr[5], Lang::item_name_arr[7]);
  EXPECT_EQ(Lang::text_shop_item_dsc_arr[10], Lang::item_dsc_arr[6]);
  EXPECT_EQ(Lang::text_shop_item_name_arr[4], "en:IDS_TEXT_SHOP_ITEM_NAME_4");
  EXPECT_EQ(Lang::text_dsc_att_darkness, "en:IDS_TEXT_DSC_ATT_DARKNESS");
  EXPECT_EQ(Lang::text_dsc_att_resi_darkness, "en:IDS_TEXT_DSC_ATT_RESI_DARKNESS");
  EXPECT_EQ(Lang::text_race_arr[13], "en:IDS_TEXT_RACE_HUMAN_SUBSPCIES");
}

TEST_F(LangTest, AMissingKeyShowsAsTheKey) {
  // One key is taken from each kind of target: a plain field, a numbered table and a tutorial
  // page.
  auto texts = tagged("en");
  texts.erase("IDS_TEXT_YES");
  texts.erase("IDS_TEXT_HERO_NAME_7");
  texts.erase("IDS_TEXT_NEW_8_4");
  write_xliff(dir_ / "lang/tollenmark_en.xml", texts);
  Lang holder;
  holder.set_lang(3);
  ::testing::internal::CaptureStderr();
  wait_loaded(holder);
  // The message about missing keys is expected while the load is delivered, so the capture only
  // needs to span wait_loaded.
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(holder.fun_on, Run::finished);
  // The helper falls back to the key in the same way, so this covers the untouched texts as well;
  // the three checks after it name the expected strings outright.
  expect_filled_from(texts);
  EXPECT_EQ(Lang::text_yes, "IDS_TEXT_YES");
  EXPECT_EQ(Lang::hero_name_arr[7], "IDS_TEXT_HERO_NAME_7");
  EXPECT_EQ(Lang::text_new_arr[8][4], "IDS_TEXT_NEW_8_4");
  EXPECT_NE(err.find("IDS_TEXT_YES"), std::string::npos) << err;
  EXPECT_NE(err.find("tollenmark_en.xml"), std::string::npos) << err;
}

TEST_F(LangTest, AnUnreadableFileFallsBackToEnglish) {
  struct Case {
    const char* name;
    const char* content;  // nullptr: no file at all
  };
  // Three ways to fail: XML cut off in the middle of a tag, well-formed XML with another root
  // element, and no file at all.
  const Case cases[] = {{"malformed", "<xliff><file><body><trans-unit resname=\"A\"><source>x</sourc"},
                        {"not xliff", "<?xml version=\"1.0\"?><html/>"},
                        {"missing", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path tw = dir_ / "lang/tollenmark_zh_tw.xml";
    // Removes what the round before wrote, so that the last case really has no file.
    fs::remove(tw);
    // The stream is a temporary, closed at the end of the statement, so the content is on disk
    // before set_lang asks for it.
    if (c.content) std::ofstream(tw, std::ios::binary) << c.content;
    Lang holder;
    ::testing::internal::CaptureStderr();
    holder.set_lang(1);
    wait_loaded(holder);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(holder.fun_on, Run::finished);
    // which_lang follows the texts on screen and not the request, so after the fallback it is 3
    // although 1 was asked for.
    EXPECT_EQ(Lang::which_lang, 3) << "the language shown";
    EXPECT_TRUE(Lang::english_instead_yn);
    expect_filled_from(tagged("en"));
    EXPECT_NE(err.find("tollenmark_zh_tw.xml"), std::string::npos) << err;
    // The flag is static and must not outlast the failure: the next load that succeeds clears it.
    // This also leaves it false for the next case.
    holder.set_lang(2);  // a readable file: no fallback any more
    wait_loaded(holder);
    EXPECT_EQ(Lang::which_lang, 2);
    EXPECT_FALSE(Lang::english_instead_yn);
    expect_filled_from(tagged("cn"));
  }
}

// Here the fallback fails too. The holder must still reach finished, or whoever waits for it would
// wait forever, and each text then shows its key. The English file is named on stderr because it
// is the last one tried.
TEST_F(LangTest, NoReadableFileAtAllStillFinishes) {
  fs::remove_all(dir_ / "lang");
  Lang holder;
  ::testing::internal::CaptureStderr();
  holder.set_lang(2);
  wait_loaded(holder);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(holder.fun_on, Run::finished);
  expect_filled_from({});
  EXPECT_NE(err.find("tollenmark_en.xml"), std::string::npos) << err;
}

TEST_F(LangTest, OnlyTheNewestRequestCounts) {
  Lang holder;
  holder.set_lang(1);
  // Asked for while the first load is still open. Both files are readable, so Chinese texts at the
  // end would mean that the outdated load was applied as well.
  holder.set_lang(3);
  wait_loaded(holder);
  EXPECT_EQ(holder.fun_on, Run::finished);
  expect_filled_from(tagged("en"));
  // a holder gone before its file arrives leaves the texts alone
  {
    Lang gone;
    gone.set_lang(2);
  }
  // The load of the destroyed holder is delivered here. It must not write through that holder or
  // change the static texts, which stay English.
  plat::deliver_picture_loads(true);
  EXPECT_EQ(Lang::text_yes, "en:IDS_TEXT_YES");
}

// The game's own files, as the build writes them: each language loads whole.
class GameLangFiles : public ::testing::Test {
protected:
  // Works on the built files, so nothing is written or removed. which_lang is not reset here; a
  // test that lets the holder choose has to set it to 0 itself.
  void SetUp() override {
    plat::set_runtime_dir(TOLLENMARK_RUNTIME_DIR);
    Lang::save_store = nullptr;
  }
  void TearDown() override { plat::set_runtime_dir({}); }
};

TEST_F(GameLangFiles, EachLanguageAndAReloadReplaceEverything) {
  struct Case {
    int which;
    const char* file;
    const char* team;
    const char* eq;
  };
  // The first language comes again at the end, to show that going back replaces the English texts
  // completely.
  const Case cases[] = {{1, "lang/tollenmark_zh_tw.xml", "隊伍", "裝備"},
                        {2, "lang/tollenmark_zh_cn.xml", "队伍", "装备"},
                        {3, "lang/tollenmark_en.xml", "TEAM", "ARMS"},
                        {1, "lang/tollenmark_zh_tw.xml", "隊伍", "裝備"}};
  Lang holder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The file is read a second time, apart from the holder, so that the expectation comes from
    // its content and not from what the holder stored.
    const plat::XliffResult file = plat::load_xliff(plat::resource_path(c.file));
    ASSERT_TRUE(file.ok) << file.error;
    holder.set_lang(c.which);
    wait_loaded(holder);
    ASSERT_EQ(holder.fun_on, Run::finished);
    std::map<std::string, std::string> texts(file.strings.begin(), file.strings.end());
    expect_filled_from(texts);
    EXPECT_EQ(Lang::text_team, c.team);
    EXPECT_EQ(Lang::text_eq, c.eq);
    // expect_filled_from accepts a key shown in place of a missing text. This check does not, so
    // each field must have a real one.
    for (const auto& f : text_field_keys()) EXPECT_NE(*f.field, f.key) << "no text for " << f.key;
  }
}

TEST_F(GameLangFiles, AnUnknownDeviceLanguageGivesEnglish) {
  // Needed because an earlier test may have left a language chosen, and this one is about the
  // choice made without one.
  Lang::which_lang = 0;
  Lang holder;
  holder.lang = "de-DE";
  holder.set_lang(0);
  wait_loaded(holder);
  EXPECT_EQ(Lang::which_lang, 3);
  EXPECT_EQ(Lang::text_exit_yn, "Are you sure to exit?");
  EXPECT_EQ(Lang::text_team, "TEAM");
}

}  // namespace
