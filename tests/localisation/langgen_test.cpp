// The language file generator: what it writes and what it refuses.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/xliff.hpp"

namespace fs = std::filesystem;

namespace {

// Gives each test its own scratch folder, with the sources under src and the results under out. A
// test writes tables with source(), calls run(), then reads the exit status, err_ and the written
// files.
class LanggenTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id and the test name keep apart tests that run at the same time in separate
    // processes.
    dir_ = fs::temp_directory_path() / ("tm_langgen_test_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier process with the same id may have left. Only src is made here; out is
    // left to the generator.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "src");
  }
  void TearDown() override { fs::remove_all(dir_); }

  void source(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on disk before run()
    // starts the tool. Binary mode keeps "\r\n" as given.
    std::ofstream(dir_ / "src" / name, std::ios::binary) << text;
  }
  // Runs the generator; its exit status, its messages in err_.
  int run() {
    const std::string tool = std::string(TOLLENMARK_RUNTIME_DIR) + "/tools/tollenmark_langgen";
    // Single quotes keep a path with spaces one shell word. The redirection truncates err.txt, so
    // err_ holds the messages of the latest run alone.
    const std::string cmd = "'" + tool + "' --src '" + (dir_ / "src").string() + "' --out '" + (dir_ / "out").string() +
                            "' 2>'" + (dir_ / "err.txt").string() + "'";
    int status = std::system(cmd.c_str());
    std::ifstream in(dir_ / "err.txt");
    err_.assign(std::istreambuf_iterator<char>(in), {});
    // std::system returns a wait status, not the exit code. A tool ended by a signal has no exit
    // code and gives -1, which can't pass for success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::path dir_;
  std::string err_;
};

const char header[] = "key\tzh_tw\tzh_cn\ten\n";

TEST_F(LanggenTest, WritesEveryKeyEscapedInAllThreeFiles) {
  // In the table "\\n" is a backslash and an n, and "\\\\" is two backslashes. The English text
  // must come back with a real line break and one backslash, and with &, quotes and <b> unharmed
  // by the XML.
  source("a.tsv", std::string(header) +
                      "# a comment\n\n"
                      "IDS_TEXT_YES\t是\t是\tYes\n"
                      "IDS_TEXT_EFFECT\t火&水 <強>\t火&水 <强>\tFire & \"Ice\" <b>\\nsecond line \\\\ end\n");
  // Other column order and CRLF line ends: columns must be found by their header name, and the
  // "\r" must not stay on the last one, here zh_tw.
  source("b.tsv", std::string("key\ten\tzh_cn\tzh_tw\r\n") + "IDS_TEXT_TEAM\tTEAM\t队伍\t隊伍\r\n");
  ASSERT_EQ(run(), 0) << err_;
  struct Expect {
    const char* file;
    const char* effect;
    const char* team;
  };
  const Expect expect[] = {{"tollenmark_zh_tw.xml", "火&水 <強>", "隊伍"},
                           {"tollenmark_zh_cn.xml", "火&水 <强>", "队伍"},
                           {"tollenmark_en.xml", "Fire & \"Ice\" <b>\nsecond line \\ end", "TEAM"}};
  for (const Expect& e : expect) {
    SCOPED_TRACE(e.file);
    std::ifstream in(dir_ / "out" / e.file, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    // The UTF-8 byte order mark.
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    plat::XliffResult r = plat::load_xliff(dir_ / "out" / e.file);
    ASSERT_TRUE(r.ok) << r.error;
    // Two keys from a.tsv and one from b.tsv. The count is checked first because operator[] below
    // adds an empty entry for a key that is absent.
    EXPECT_EQ(r.strings.size(), 3u);
    EXPECT_EQ(r.strings["IDS_TEXT_EFFECT"], e.effect);
    EXPECT_EQ(r.strings["IDS_TEXT_TEAM"], e.team);
  }
}

TEST_F(LanggenTest, TheSameSourcesGiveTheSameFiles) {
  source("a.tsv", std::string(header) + "IDS_TEXT_YES\t是\t是\tYes\nIDS_TEXT_TEAM\t隊伍\t队伍\tTEAM\n");
  ASSERT_EQ(run(), 0) << err_;
  std::ifstream a(dir_ / "out/tollenmark_en.xml", std::ios::binary);
  std::string first(std::istreambuf_iterator<char>(a), {});
  // The second run writes into the out folder of the first, whose bytes are already in memory.
  ASSERT_EQ(run(), 0) << err_;
  std::ifstream b(dir_ / "out/tollenmark_en.xml", std::ios::binary);
  std::string second(std::istreambuf_iterator<char>(b), {});
  EXPECT_EQ(first, second);
}

TEST_F(LanggenTest, RefusesBadSources) {
  // An empty b means that no second file is written; message is a piece of text that err_ must
  // contain.
  struct Case {
    const char* name;
    std::string a, b;
    const char* message;
  };
  const Case cases[] = {
      {"duplicate key across files", std::string(header) + "IDS_TEXT_YES\t是\t是\tYes\n",
       std::string(header) + "IDS_TEXT_YES\t是\t是\tYes\n", "duplicate key IDS_TEXT_YES"},
      {"missing language column", "key\tzh_tw\ten\nIDS_TEXT_YES\t是\tYes\n", "", "no column zh_cn"},
      {"empty text", std::string(header) + "IDS_TEXT_YES\t是\t\tYes\n", "", "IDS_TEXT_YES has no zh_cn text"},
      {"blank text", std::string(header) + "IDS_TEXT_YES\t  \t是\tYes\n", "", "IDS_TEXT_YES has no zh_tw text"},
      {"too few columns", std::string(header) + "IDS_TEXT_YES\t是\tYes\n", "", "a.tsv:2"},
      {"tab inside a text", std::string(header) + "IDS_TEXT_YES\t是\t是\tY\tes\n", "", "a.tsv:2"},
      {"control character",
       std::string(header) + "IDS_TEXT_YES\t是\t是\tY\x01"
                             "es\n",
       "", "control"},
      {"no header", "IDS_TEXT_YES\t是\t是\tYes\n", "", "first line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the b.tsv of the first case would stay for the later ones.
    fs::remove_all(dir_ / "src");
    fs::remove_all(dir_ / "out");
    fs::create_directories(dir_ / "src");
    source("a.tsv", c.a);
    if (!c.b.empty()) source("b.tsv", c.b);
    EXPECT_NE(run(), 0);
    EXPECT_NE(err_.find(c.message), std::string::npos) << err_;
    EXPECT_FALSE(fs::exists(dir_ / "out/tollenmark_en.xml"));
  }
}

}  // namespace
