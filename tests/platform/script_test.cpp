// The headless driver: reading scripts, finding elements, and a failing
// line ending the run with status 1, its line number and its reason.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/app.hpp"
#include "platform/clock.hpp"
#include "platform/container.hpp"
#include "platform/script.hpp"
#include "platform/shape.hpp"
#include "platform/text_field.hpp"
#include "platform/timers.hpp"

using namespace plat;

TEST(ScriptParse, ReadsEveryCommandAndRejectsBadLines) {
  Script s;
  std::string err;
  ASSERT_TRUE(
      s.parse("# comment\n\nframes 3\nuntil a/b 40\nuntil-text Gold 100\nuntil-text \"Level 5\"\n"
              "until-text \"Lv 2\" 7\nclick btn_ok\ntap 10.5 20\nkey back\ndeactivate\nactivate\n"
              "clock +60000\nscreenshot out.png\ntree t.json\nexpect-text 確定 OK\n"
              "expect-no-text x\nsave-dump s.json\n",
              "t", err))
      << err;
  const auto& c = s.commands();
  ASSERT_EQ(c.size(), 16u);
  EXPECT_EQ(c[0].line, 3);
  EXPECT_EQ(c[0].count, 3);
  EXPECT_EQ(c[1].text, "a/b");
  EXPECT_EQ(c[1].count, 40);
  EXPECT_EQ(c[2].text, "Gold");
  EXPECT_EQ(c[2].count, 100);
  EXPECT_EQ(c[3].text, "Level 5");
  EXPECT_EQ(c[4].text, "Lv 2");
  EXPECT_EQ(c[4].count, 7);
  EXPECT_DOUBLE_EQ(c[6].x, 10.5);
  EXPECT_EQ(c[10].count, 60000);
  EXPECT_EQ(c[13].text, "確定 OK");

  const struct {
    const char* text;
    const char* reason;
  } bad[] = {
      {"frames\n", "frames N"},          {"frames -2\n", "frames N"},
      {"frames x\n", "frames N"},        {"jump 3\n", "unknown command"},
      {"key menu\n", "key back"},        {"tap 1\n", "tap X Y"},
      {"clock soon\n", "clock +MS"},     {"click\n", "click NAME"},
      {"expect-text \"open\n", "quote"}, {"activate now\n", "nothing after"},
  };
  for (const auto& b : bad) {
    Script t;
    std::string e;
    EXPECT_FALSE(t.parse(std::string("frames 1\n") + b.text, "bad.txt", e)) << b.text;
    EXPECT_NE(e.find("bad.txt:2: "), std::string::npos) << e;
    EXPECT_NE(e.find(b.reason), std::string::npos) << e;
  }
}

// --help lists the same table the reader uses: every listed command is
// known, and a line of its name alone is read (a command that takes
// nothing) or told exactly the listed usage line.
TEST(ScriptParse, EveryListedCommandIsReadAndToldItsListedUsage) {
  const auto listed = Script::usages();
  ASSERT_EQ(listed.size(), 14u);
  for (const Script::Usage& u : listed) {
    const std::string usage = u.usage, name = usage.substr(0, usage.find(' '));
    SCOPED_TRACE(usage);
    EXPECT_FALSE(std::string(u.meaning).empty());
    Script s;
    std::string e;
    if (s.parse(name + "\n", "one.txt", e)) {
      EXPECT_EQ(usage, name) << "a command read without words takes none";
      ASSERT_EQ(s.commands().size(), 1u);
      EXPECT_EQ(s.commands()[0].op, name);
    } else {
      EXPECT_EQ(e, "one.txt:1: expected \"" + usage + "\"");
    }
  }
}

// A script's words and its path reach the terminal in messages: control
// bytes and broken UTF-8 go out as \xNN, whole UTF-8 as it is.
TEST(ScriptParse, ABadLineIsEchoedEscaped) {
  const struct {
    const char* what;
    std::string text, shown;
  } cases[] = {
      {"a terminal's escape sequence and bell", "\x1B]0;owned\x07\x1B[2J", "\\x1B]0;owned\\x07\\x1B[2J"},
      {"a backslash stays unambiguous", "a\\x1B", "a\\\\x1B"},
      {"a stray byte and a cut-off character", "a\xFF\xE7\xA2", "a\\xFF\\xE7\\xA2"},
      {"a C1 control in UTF-8 and an overlong slash", "\xC2\x9B[1m\xC0\xAF", "\\xC2\\x9B[1m\\xC0\\xAF"},
      {"a delete byte and a carriage return", "x\x7Fy\rz", "x\\x7Fy\\x0Dz"},
      {"whole UTF-8 as it is", "確定\xF0\x9F\x8E\xB2", "確定\xF0\x9F\x8E\xB2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Script::printable(c.text), c.shown);
    Script t;
    std::string e;
    EXPECT_FALSE(t.parse("frames 1\n" + c.text + " 3\n", "bad\x1B.txt", e));
    EXPECT_EQ(e, "bad\\x1B.txt:2: unknown command \"" + c.shown + "\"");
  }
}

TEST(ScriptFind, TopMostShownFirstAndPathsThroughAncestors) {
  auto stage = std::make_shared<Stage>();
  auto board = stage->add_child(std::make_shared<Container>());
  board->name = "board";
  auto inner = board->add_child(std::make_shared<Container>());
  auto lower = inner->add_child(std::make_shared<Shape>(0, 0, 5, 5, 0));
  lower->name = "btn";
  auto upper = stage->add_child(std::make_shared<Shape>(0, 0, 5, 5, 0));
  upper->name = "btn";
  EXPECT_EQ(Script::find(*stage, "btn"), upper.get());
  EXPECT_EQ(Script::find(*stage, "board/btn"), lower.get());
  EXPECT_EQ(Script::find(*stage, "nothing/btn"), nullptr);
  upper->visible = false;
  EXPECT_EQ(Script::find(*stage, "btn"), lower.get());
  board->visible = false;
  EXPECT_EQ(Script::find(*stage, "btn"), nullptr);
}

namespace {
// A headless app with a button that shows a text one frame after a click.
struct Driver : ::testing::Test {
  std::unique_ptr<App> app;
  // One folder per test and process: ctest runs these tests side by side.
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / (std::string("tm_script_test_") + std::to_string(::getpid()) + "_" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override {
    std::filesystem::create_directories(dir);
    AppOptions o;
    o.headless = true;
    o.fake_clock = true;
    app = std::make_unique<App>(o);
    ASSERT_TRUE(app->init());
    auto root = std::make_shared<Container>();
    auto button = root->add_child(std::make_shared<Shape>(100, 100, 40, 20, 0x00FF00));
    button->name = "go";
    auto label = root->add_child(std::make_shared<TextField>(TextFormat{}, "ready"));
    label->name = "label";
    label->y = 200;
    button->on_click([label](Event&) {
      Timers::once(
          100, [label] { label->set_text("went"); }, label->life());
    });
    app->set_root(root);
  }
  void TearDown() override {
    app.reset();
    Clock::use_real();
    std::filesystem::remove_all(dir);
  }
  int play(const std::string& text, std::string& err) {
    Script s;
    std::string perr;
    if (!s.parse(text, "play.txt", perr)) {
      err = perr;
      return -1;
    }
    ::testing::internal::CaptureStderr();
    const int status = s.run(*app);
    err = ::testing::internal::GetCapturedStderr();
    return status;
  }
};
}  // namespace

TEST_F(Driver, APassingScriptDrivesClicksAndWrites) {
  std::string err;
  const auto tree = (dir / "t.json").string(), shot = (dir / "s.png").string();
  EXPECT_EQ(play("expect-no-text went\nclick go\nuntil-text went 5\ntree " + tree + "\nscreenshot " + shot + "\n", err),
            0)
      << err;
  EXPECT_TRUE(std::filesystem::exists(tree));
  EXPECT_GT(std::filesystem::file_size(shot), 100u);
  std::ifstream in(tree);
  const auto j = nlohmann::json::parse(in);
  EXPECT_EQ(j["type"], "Container");
  EXPECT_EQ(j["children"][0]["children"][1]["text"], "went");
  EXPECT_EQ(j["children"][0]["children"][0]["width"], 40);
}

// A text field can hold bytes that are not UTF-8 (a damaged language file, a
// name cut in the middle of a character): the tree is still written, with
// U+FFFD for each broken sequence, and the run goes on.
TEST_F(Driver, TheTreeOfBrokenUtf8TextsIsWrittenWithReplacementCharacters) {
  const std::string replacement = "\xEF\xBF\xBD";
  struct Case {
    const char* what;
    std::string text, written;
  };
  const Case cases[] = {
      {"a stray byte",
       "a\xFF"
       "b",
       "a" + replacement + "b"},
      {"a character cut off at the end", "確\xE5\xAE", "確" + replacement},
      {"a lone continuation byte", "\x80OK", replacement + "OK"},
      {"an overlong slash", "\xC0\xAF", replacement + replacement},
      {"whole UTF-8 stays as it is", "確定 OK", "確定 OK"},
  };
  auto* label = static_cast<TextField*>(Script::find(app->stage(), "label"));
  ASSERT_NE(label, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    label->set_text(c.text);
    const auto tree = (dir / "t.json").string();
    std::string err;
    ASSERT_EQ(play("tree " + tree + "\nframes 1\n", err), 0) << err;
    std::ifstream in(tree);
    const auto j = nlohmann::json::parse(in);
    EXPECT_EQ(j["children"][0]["children"][1]["text"], c.written);
  }
}

TEST_F(Driver, AFailingLineEndsTheRunWithItsNumberAndReason) {
  struct Case {
    const char* script;
    const char* expect;
  };
  const Case cases[] = {
      {"frames 1\nexpect-text went\nframes 1\n", "play.txt:2: no shown text holds \"went\"; shown: \"ready\""},
      {"frames 1\n\nclick stop\n", "play.txt:3: no shown element \"stop\""},
      {"until gone 3\n", "play.txt:1: \"gone\" was not shown within 3 frames"},
      {"click go\nuntil-text went 1\n", "play.txt:2: no shown text held \"went\""},
      {"key back\nframes 1\n", "play.txt:1: the game ended here"},
      {"click go\nframes 4\nexpect-no-text went\n", "play.txt:3: a shown text holds \"went\""},
  };
  for (const auto& c : cases) {
    std::string err;
    EXPECT_EQ(play(c.script, err), 1) << c.script;
    EXPECT_NE(err.find(c.expect), std::string::npos) << err;
    TearDown();
    SetUp();
  }
}

TEST_F(Driver, AClickOnACoveredElementFails) {
  auto cover = app->stage().add_child(std::make_shared<Shape>(0, 0, 640, 360, 0x000000, 0.5));
  cover->name = "cover";
  std::string err;
  EXPECT_EQ(play("click go\n", err), 1);
  EXPECT_NE(err.find("lands on \"cover\""), std::string::npos) << err;
  // A plain tap there reaches the cover, which swallows it.
  EXPECT_EQ(play("tap 120 110\nframes 5\nexpect-no-text went\n", err), 0) << err;
}

TEST_F(Driver, ClockMovesTimersAndTheWallClock) {
  const auto wall = Clock::wall_ms();
  std::string err;
  EXPECT_EQ(play("click go\nclock +100\nframes 1\nexpect-text went\n", err), 0) << err;
  EXPECT_EQ(Clock::wall_ms() - wall, 100 + 1000 / 24);
}

// The largest move a script can write saturates the clock at 2^60 ms instead
// of overflowing it (UBSan in the sanitizer tree holds the "no overflow"):
// frames and timers go on reading it, and it never goes back.
TEST_F(Driver, TheLargestClockMoveSaturates) {
  constexpr std::int64_t limit = std::int64_t{1} << 60;
  std::string err;
  ASSERT_EQ(play("click go\nclock +9223372036854775807\nframes 1\nexpect-text went\n"
                 "clock +9223372036854775807\nframes 3\n",
                 err),
            0)
      << err;
  EXPECT_EQ(Clock::now_ms(), limit);
  EXPECT_EQ(Clock::wall_ms(), limit);
  for (int i = 0; i < 2; ++i) Clock::shift_wall(INT64_MIN);
  EXPECT_EQ(Clock::wall_ms(), 0);  // the held reading, moved back by the most a shift holds
  Clock::shift_wall(INT64_MAX);
  EXPECT_EQ(Clock::wall_ms(), limit);
  EXPECT_EQ(Clock::now_ms(), limit);
}

// A failing line's words come back escaped in its reason.
TEST_F(Driver, AFailingLinesWordsAreEchoedEscaped) {
  std::string err;
  EXPECT_EQ(play("click \x1B[31mgo\n", err), 1);
  EXPECT_NE(err.find("play.txt:1: no shown element \"\\x1B[31mgo\""), std::string::npos) << err;
  EXPECT_EQ(err.find('\x1B'), std::string::npos) << err;
}

// Only a regular file of at most max_file_bytes is read: a folder, a FIFO
// (which would wait for a writer) and a device (/dev/zero never ends) are
// refused at once.
TEST(ScriptFile, OnlyABoundedRegularFileIsRead) {
  char tmpl[] = "/tmp/tm-script-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::filesystem::path dir = tmpl;
  std::ofstream(dir / "ok.txt") << "frames 2\n";
  std::ofstream(dir / "huge.txt") << std::string(static_cast<std::size_t>(Script::max_file_bytes) + 1, '#');
  std::ofstream(dir / "limit.txt") << std::string(static_cast<std::size_t>(Script::max_file_bytes), '#');
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink(dir / "ok.txt", dir / "link.txt");
  const struct {
    std::string path;
    const char* reason;  // empty: read
  } cases[] = {
      {(dir / "ok.txt").string(), ""},
      {(dir / "link.txt").string(), ""},
      {(dir / "limit.txt").string(), ""},
      {(dir / "huge.txt").string(), "larger than 1 MiB"},
      {dir.string(), "a folder, not a regular file"},
      {(dir / "fifo").string(), "a FIFO, not a regular file"},
      {"/dev/zero", "a device, not a regular file"},
      {(dir / "missing.txt").string(), "No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Script s;
    std::string err;
    const bool read = s.load_file(c.path, err);
    EXPECT_EQ(read, !*c.reason) << err;
    if (*c.reason) { EXPECT_EQ(err, c.path + ": cannot read the script: " + c.reason); }
  }
  std::filesystem::remove_all(dir);
}

// Without the fake clock a script goes through the paced loop of play (24
// frames a second; its timing is measured by bench/, never asserted here) and
// still runs exactly the frames it asks for.
TEST(ScriptPace, OnTheRealClockAScriptRunsTheFramesItAsksFor) {
  AppOptions o;
  o.headless = true;
  App app(o);
  ASSERT_TRUE(app.init());
  ASSERT_FALSE(Clock::is_fake());
  app.set_root(std::make_shared<Container>());
  Script s;
  std::string err;
  ASSERT_TRUE(s.parse("frames 7\n", "pace.txt", err)) << err;
  EXPECT_EQ(s.run(app), 0);
  EXPECT_EQ(app.frame_count(), 7);
}
