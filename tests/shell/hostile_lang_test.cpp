// A hostile language file beside the game: start-up refuses it within the
// loader's bounds, falls back to the English texts and comes to the title
// as quickly as with a good file.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "game_fixture.hpp"
#include "localisation/lang.hpp"
#include "platform/xliff.hpp"
#include "support/runtime_folder.hpp"

namespace fs = std::filesystem;

namespace {

// Wraps the body in a well-formed file, byte order mark included, so that a refusal is due to the
// body and not to its frame.
std::string xliff_with_body(const std::string& body) {
  return "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xliff version=\"1.0\" xml:lang=\"zh-tw\">"
         "<file datatype=\"plaintext\" original=\"build.xml\" source-language=\"ZH_TW\"><header></header><body>" +
         body + "</body></file></xliff>\n";
}

// Opens the tag n times around one letter and closes it as often: nested(2, "g") gives
// <g><g>x</g></g> inside the source. The unit carries the name of the exit question, so an
// accepted file would show up as a changed text_exit_yn.
std::string nested(int n, const std::string& tag) {
  std::string s = "<trans-unit resname=\"IDS_TEXT_EXIT_YN\"><source>";
  for (int i = 0; i < n; ++i) s += "<" + tag + ">";
  s += "x";
  for (int i = 0; i < n; ++i) s += "</" + tag + ">";
  return s + "</source></trans-unit>";
}

// Each unit gets its own number in its name, so none replaces another and the sizes add up: 40
// texts of 100,000 bytes make 4,000,000 bytes of text.
std::string long_texts(int count, std::size_t bytes) {
  std::string s;
  for (int i = 0; i < count; ++i)
    s += "<trans-unit resname=\"IDS_TEXT_" + std::to_string(i) + "\"><source>" + std::string(bytes, 'a') +
         "</source></trans-unit>";
  return s;
}

// The game's files, but for a Traditional Chinese file of the test's own.
struct HostileLangTest : GameTest {
  fs::path runtime;
  void SetUp() override {
    GameTest::SetUp();
    // Lies beside save_dir and not in it, so the removal of save_dir after each case leaves this
    // folder standing. The base SetUp must come first, as it provides save_dir.
    runtime = save_dir.string() + "_runtime";
    test_support::lay_runtime_without_zh_tw(runtime);
    plat::set_runtime_dir(runtime);
    plat::set_device_language("zh-TW");
  }
  void TearDown() override {
    GameTest::TearDown();
    fs::remove_all(runtime);
  }
};

}  // namespace

TEST_F(HostileLangTest, StartUpRefusesTheFileAndComesToTheTitleInEnglish) {
  // The expected text is read from the real English file with the same loader, so the test does
  // not depend on its wording.
  const plat::XliffResult english = plat::load_xliff(fs::path(TOLLENMARK_RUNTIME_DIR) / "lang/tollenmark_en.xml");
  ASSERT_TRUE(english.ok) << english.error;
  const std::string exit_text = english.strings.at("IDS_TEXT_EXIT_YN");
  struct Case {
    const char* what;
    std::function<std::string()> make;
  };
  // The bodies are functions, so each large string is built only when its case runs and is freed
  // before the next.
  const Case cases[] = {
      {"300,000 elements nested in one source", [] { return xliff_with_body(nested(300000, "ph")); }},
      {"1,000,000 nested <g>", [] { return xliff_with_body(nested(1000000, "g")); }},
      {"140,000 nested <g> under the size bound", [] { return xliff_with_body(nested(140000, "g")); }},
      {"40 texts of 100 KB", [] { return xliff_with_body(long_texts(40, 100000)); }},
      {"40 texts above the text bound", [] { return xliff_with_body(long_texts(40, plat::xliff_max_text_bytes + 1)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Truncating replaces the file of the case before. The stream is a temporary, so it is closed
    // at the end of this statement and the whole file is on disk before start() reads it.
    std::ofstream(runtime / "lang/tollenmark_zh_tw.xml", std::ios::binary | std::ios::trunc) << c.make();
    // Without this, the English text left by the case before would satisfy the check even if
    // nothing was loaded.
    Lang::text_exit_yn.clear();
    ::testing::internal::CaptureStderr();
    start();
    to_title();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Lang::text_exit_yn, exit_text);
    EXPECT_NE(err.find("tollenmark_zh_tw.xml"), std::string::npos) << err;
    // Ends this run by hand, since start() is called again within the same test. The save folder
    // goes too, so no case begins with what an earlier one stored.
    main.reset();
    app.reset();
    plat::deliver_picture_loads(true);
    plat::Clock::use_real();
    fs::remove_all(save_dir);
  }
}
