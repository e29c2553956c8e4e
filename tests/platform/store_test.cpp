// The save store: round trips, interrupted writes, unreadable files kept aside.
#include <gtest/gtest.h>

#include <grp.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/store.hpp"

namespace fs = std::filesystem;
using plat::Json;
using plat::Store;

namespace {

// Gives a test its own new folder under /tmp and points the store at it. The folder, background
// writes, hard links, write hook and write report are static state of Store, shared by the whole
// process, so TearDown puts them back before the next test. The helpers go around the store:
// write_raw plants bytes on disk and read_raw and files_starting inspect them, while
// save_generation makes a real save whose number tells which write a later open found.
class StoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/tm-store-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    Store::set_folder(dir_);
  }
  void TearDown() override {
    Store::set_background_writes(false);
    // Reading the report also takes it, so a result left by this test cannot be mistaken for one
    // of the next test's writes.
    Store::take_write_report();
    Store::set_hard_links(true);
    Store::set_write_hook(nullptr);
    Store::set_folder({});
    // Comes last, once the store no longer points at this folder.
    fs::remove_all(dir_);
  }
  void write_raw(const std::string& file, const std::string& text) {
    // The unnamed stream closes at the end of the statement, so the bytes are handed over before
    // the next line opens a Store. Binary mode keeps damaged text exactly as given.
    std::ofstream(dir_ / file, std::ios::binary) << text;
  }
  std::string read_raw(const fs::path& p) {
    // A file that cannot be opened reads as an empty string, so a missing file shows up as a
    // failed comparison and not as an exception.
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Files in the folder whose names start with prefix.
  std::vector<fs::path> files_starting(const std::string& prefix) {
    std::vector<fs::path> out;
    // The order of directory entries is unspecified, so callers count the result or sort what they
    // read from it. The match is anchored at the start: "s.json.corrupt-" does not pick up
    // "s.json.bak.corrupt-" names.
    for (auto& e : fs::directory_iterator(dir_))
      if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
    return out;
  }
  // Saves {"gen": gen} under the name "s".
  static void save_generation(int gen) {
    Store s("s");
    s.set("gen", gen);
    // A failed ASSERT here returns from this helper alone; the calling test goes on. With
    // background writes on, a true result does not yet mean that the file is on disk.
    ASSERT_TRUE(s.flush());
  }
  fs::path dir_;
};

// Comparing bit patterns tells -0.0 from 0.0, which == treats as equal.
std::uint64_t bits(double d) { return std::bit_cast<std::uint64_t>(d); }

// Milliseconds taken by f, printed for the record (not a pass/fail figure).
double timed(const std::string& what, const std::function<void()>& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  std::cout << "[ timing   ] " << what << ": " << ms << " ms\n";
  return ms;
}

// Builds a value wrapped depth times: nested("[", "]", 3) gives "[[[1]]]". An object around the
// result adds one more level, which matters for the cases at the depth limit.
std::string nested(const std::string& open, const std::string& close, int depth) {
  std::string out;
  out.reserve((open.size() + close.size()) * depth + 2);
  for (int i = 0; i < depth; ++i) out += open;
  out += "1";
  for (int i = 0; i < depth; ++i) out += close;
  return out;
}

TEST_F(StoreTest, MissingFileOpensEmptyAndWritesNothingUntilFlushed) {
  Store s("tollenmark_0");
  EXPECT_EQ(s.opened(), Store::Opened::created_empty);
  EXPECT_TRUE(s.problem().empty());
  EXPECT_FALSE(s.has("version_num_1"));
  EXPECT_EQ(s.get("which_lang"), nullptr);
  EXPECT_FALSE(fs::exists(dir_ / "tollenmark_0.json"));
}

TEST_F(StoreTest, DefaultFolderFollowsTheUsersDataFolder) {
  Store::set_folder({});
  // The values are copied into strings because setenv may invalidate the pointer that getenv
  // returned.
  const char* old_xdg = std::getenv("XDG_DATA_HOME");
  std::string keep = old_xdg ? old_xdg : "";
  setenv("XDG_DATA_HOME", "/data/here", 1);
  EXPECT_EQ(Store::folder(), fs::path("/data/here/tollenmark"));
  // A relative path in this variable is ignored, and the folder falls back to the one under HOME,
  // just as when the variable is unset.
  setenv("XDG_DATA_HOME", "relative/not/used", 1);
  const char* old_home = std::getenv("HOME");
  std::string keep_home = old_home ? old_home : "";
  setenv("HOME", "/home/x", 1);
  EXPECT_EQ(Store::folder(), fs::path("/home/x/.local/share/tollenmark"));
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(Store::folder(), fs::path("/home/x/.local/share/tollenmark"));
  if (old_home) setenv("HOME", keep_home.c_str(), 1);
  if (old_xdg) setenv("XDG_DATA_HOME", keep.c_str(), 1);
  // Back to the temporary folder, so that nothing later in the test touches the real data folder.
  Store::set_folder(dir_);
  EXPECT_EQ(Store::folder(), dir_);
}

TEST_F(StoreTest, ValuesRoundTripInOrderAndRealsBitForBit) {
  // Values that expose lossy printing or parsing: thirds need 17 significant digits, the
  // subnormals lie below the normal range, and nextafter gives 1 plus one unit in the last place.
  // 9007199254740993 is 2^53 + 1, which a double cannot hold, so the literal itself already rounds
  // to 9007199254740992.
  const std::vector<double> reals = {1.5,
                                     12.25,
                                     0.1,
                                     -0.0,
                                     1.0 / 3.0,
                                     2.0 / 3.0 * 1e-300,
                                     std::numeric_limits<double>::denorm_min(),
                                     std::numeric_limits<double>::min() / 3.0,  // subnormal
                                     std::numeric_limits<double>::max(),
                                     -std::numeric_limits<double>::max(),
                                     std::nextafter(1.0, 2.0),
                                     9007199254740993.0,
                                     1798761600000.0,
                                     -2.5e-310};
  {
    Store s("save");
    s.set("zeta", 1);
    s.set("alpha", "繁體中文");
    s.set("reals", reals);
    s.set("nested", Json{{"list", Json::array({0, Json::object({{"idd", 3}, {"coin_chance", 1.5}})})}, {"flag", true}});
    s.set("big", std::int64_t{1} << 53);
    s.set("alpha", "English");  // replacing a value keeps its place
    ASSERT_TRUE(s.flush());
  }
  // A second object of the same name has to get its values from the file, as the first one is
  // already destroyed.
  Store r("save");
  EXPECT_EQ(r.opened(), Store::Opened::loaded);
  std::vector<std::string> keys;
  for (auto& [k, v] : r.values().items()) keys.push_back(k);
  // File order is insertion order, not alphabetical: zeta stays ahead of alpha, and the second set
  // of alpha did not move it behind big.
  EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "reals", "nested", "big"}));
  EXPECT_EQ(*r.get("alpha"), "English");
  ASSERT_TRUE(r.get("reals")->is_array());
  ASSERT_EQ(r.get("reals")->size(), reals.size());
  for (size_t i = 0; i < reals.size(); ++i)
    EXPECT_EQ(bits((*r.get("reals"))[i].get<double>()), bits(reals[i])) << "index " << i << " " << reals[i];
  EXPECT_EQ((*r.get("nested"))["list"][1]["coin_chance"].get<double>(), 1.5);
  // An integer must not come back as a real, so 3 may not turn into 3.0 on the way through the
  // file.
  EXPECT_TRUE((*r.get("nested"))["list"][1]["idd"].is_number_integer());
  EXPECT_EQ(r.get("big")->get<std::int64_t>(), std::int64_t{1} << 53);
}

TEST_F(StoreTest, EveryFiniteRealSurvivesTheFile) {
  // Masked numbers can be any bit pattern of a finite double.
  std::vector<double> reals;
  // A xorshift generator with a fixed seed: a run uses the same 2000 values as the last one, so a
  // failing index can be reproduced. The seed must not be zero, since the shifts and xors would
  // then yield zero forever.
  std::uint64_t x = 0x9E3779B97F4A7C15ull;
  while (reals.size() < 2000) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    double d = std::bit_cast<double>(x);
    // JSON has no form for infinities and NaN, so patterns with all exponent bits set are dropped,
    // about 1 in 2048.
    if (std::isfinite(d)) reals.push_back(d);
  }
  {
    Store s("r");
    s.set("v", reals);
    ASSERT_TRUE(s.flush());
  }
  Store r("r");
  const Json& v = *r.get("v");
  for (size_t i = 0; i < reals.size(); ++i) ASSERT_EQ(bits(v[i].get<double>()), bits(reals[i])) << i;
}

TEST_F(StoreTest, EachFlushKeepsThePreviousFileAsBackup) {
  save_generation(1);
  // The first save had no earlier file to keep, so there is no backup yet.
  EXPECT_FALSE(fs::exists(dir_ / "s.json.bak"));
  save_generation(2);
  save_generation(3);
  EXPECT_NE(read_raw(dir_ / "s.json").find("3"), std::string::npos);
  Json bak = Json::parse(read_raw(dir_ / "s.json.bak"));
  // The backup lags exactly one save behind: after saves 1, 2 and 3 it holds 2, and generation 1
  // is gone.
  EXPECT_EQ(bak["gen"], 2);
  EXPECT_TRUE(files_starting("s.json.tmp").empty());
}

TEST_F(StoreTest, StrayTempFileFromAnInterruptedWriteIsIgnoredAndReplaced) {
  save_generation(1);
  write_raw("s.json.tmp", "{\"gen\": 2, \"half");  // a write that never reached the rename
  Store s("s");
  EXPECT_EQ(s.opened(), Store::Opened::loaded);
  EXPECT_EQ(*s.get("gen"), 1);
  s.set("gen", 5);
  ASSERT_TRUE(s.flush());
  // The unnamed store lives until the end of the full statement, long enough for the pointer from
  // get to be read. Do not keep that pointer in a variable.
  EXPECT_EQ(*Store("s").get("gen"), 5);
}

// Taking the folder's lock means no other copy writes there: the temporary
// files stopped writes left (of this build, PID in the name, and of older
// ones) go; anything else stays.
TEST_F(StoreTest, TakingTheFolderRemovesTheTemporaryFilesOfStoppedWrites) {
  save_generation(1);
  for (const char* stale : {"s.json.tmp", "s.json.4242.tmp", "s.json.bak.tmp", "s.json.bak.77.tmp"})
    write_raw(stale, "{\"gen\": 2, \"half");
  // A link with a temporary name is removed as well, but not what it points to: s.json must still
  // be there afterwards.
  fs::create_symlink(dir_ / "s.json", dir_ / "t.json.5.tmp");
  // A folder is left alone even though its name fits the pattern of a temporary file.
  fs::create_directories(dir_ / "s.json.99.tmp");
  write_raw("notes.tmp", "a player's file");
  ASSERT_EQ(Store::lock_folder().state, Store::Lock::held);
  std::vector<std::string> left;
  for (auto& e : fs::directory_iterator(dir_)) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  // The lock file itself appears in the folder. The comparison depends on order, so its name has
  // to sort after the other three.
  EXPECT_EQ(left, (std::vector<std::string>{"notes.tmp", "s.json", "s.json.99.tmp", Store::lock_file}));
  EXPECT_EQ(*Store("s").get("gen"), 1);
}

// A child process saves generation 2 and dies at the given step of the write,
// on a file system with and without hard links, writing in the caller or in
// the background. The next start finds the old or the new store, with no
// notice, and the main file was never missing.
TEST_F(StoreTest, ProcessDyingAtAnyStepOfAWriteLeavesAReadableStore) {
  // Twelve combinations, each starting from a new folder, so that nothing from an earlier child
  // can hide a failure.
  for (bool links : {true, false})
    for (bool background : {false, true})
      for (const char* step : {"temp_written", "backup_kept", "renamed"}) {
        SCOPED_TRACE(std::string(step) + (links ? "" : ", no hard links") + (background ? ", background" : ""));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        save_generation(1);
        save_generation(1);  // a backup exists too
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
          std::string stop = step;
          // These settings change the child's copy of the static state; the parent keeps its own
          // and needs no reset.
          Store::set_hard_links(links);
          Store::set_background_writes(background);
          const fs::path main = dir_ / "s.json";
          Store::set_write_hook([stop, main](const char* at) {
            // Exit codes tell the parent what happened: 0 the wanted step was reached, 3 it was
            // never reached, 4 the main file was missing at some step.
            if (!fs::exists(main)) _exit(4);  // never a moment without the main file
            // _exit ends the process at once, from whichever thread runs the hook, without
            // destructors or exit handlers, much like a crash.
            if (stop == at) _exit(0);
          });
          Store s("s");
          s.set("gen", 2);
          s.flush();
          // In background mode flush may return before the write is done; waiting keeps the child
          // alive until the hook ends it.
          Store::wait_writes();
          _exit(3);  // the hook should have ended the child
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        Store s("s");
        EXPECT_EQ(s.opened(), Store::Opened::loaded) << s.problem();
        EXPECT_TRUE(s.problem().empty());
        ASSERT_NE(s.get("gen"), nullptr);
        int gen = s.get("gen")->get<int>();
        // The rename is the moment the new save counts. Dying at temp_written or backup_kept
        // leaves generation 1 as the main file, dying at renamed leaves 2.
        EXPECT_EQ(gen, std::string(step) == "renamed" ? 2 : 1);
      }
}

TEST_F(StoreTest, KillDuringRepeatedWritesNeverLeavesAHalfFile) {
  save_generation(0);
  for (int round = 0; round < 5; ++round) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      Store s("s");
      // A large value makes a write take longer, so the kill is more likely to land in the middle
      // of one.
      std::vector<int> filler(20000, 7);
      // The loop has no exit, so the child never runs on into the parent's code; only the signal
      // ends it.
      for (int gen = 1;; ++gen) {
        s.set("gen", gen);
        s.set("filler", filler);
        s.flush();
      }
    }
    // Waits 20, 27, 34, 41 and 48 ms in the five rounds, so that the kill falls at different
    // points of the write cycle.
    usleep(20000 + round * 7000);
    // SIGKILL cannot be caught, so the child gets no chance to tidy up or finish the file.
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    Store s("s");
    EXPECT_EQ(s.opened(), Store::Opened::loaded) << s.problem();
    // Which generation survives depends on timing, so the test asks only that there is one. The
    // next round starts from whatever this one left.
    EXPECT_NE(s.get("gen"), nullptr);
  }
}

TEST_F(StoreTest, UnreadableFileIsKeptAsideAndTheBackupUsed) {
  save_generation(1);
  save_generation(2);  // s.json.bak now holds generation 1
  write_raw("s.json", "{\"gen\": 2,,, garbage");
  Store s("s");
  EXPECT_EQ(s.opened(), Store::Opened::recovered_from_backup);
  EXPECT_NE(s.problem().find("s.json"), std::string::npos);
  EXPECT_EQ(*s.get("gen"), 1);
  auto aside = files_starting("s.json.corrupt-");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(read_raw(aside[0]), "{\"gen\": 2,,, garbage");
  // The damaged file was moved aside and not copied, so its name is free for the next save.
  EXPECT_FALSE(fs::exists(dir_ / "s.json"));

  // The next save must not lose the good backup that was just read.
  s.set("gen", 3);
  ASSERT_TRUE(s.flush());
  EXPECT_EQ(*Store("s").get("gen"), 3);
  // There was no main file when generation 3 was saved, hence nothing to turn into a backup, and
  // generation 1 stays where it was.
  EXPECT_EQ(Json::parse(read_raw(dir_ / "s.json.bak"))["gen"], 1);
}

TEST_F(StoreTest, NonObjectAndEmptyFilesCountAsUnreadable) {
  // The array and the number are valid JSON, but a store needs an object at the top. The last text
  // is a UTF-8 byte order mark followed by an object that never closes.
  for (const char* text : {"", "[1,2,3]", "42", "\xEF\xBB\xBF{"}) {
    SCOPED_TRACE(text);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    write_raw("s.json", text);
    Store s("s");
    // An unreadable file without a backup is told apart from a missing one, which gives
    // created_empty.
    EXPECT_EQ(s.opened(), Store::Opened::reset_empty);
    EXPECT_TRUE(s.values().empty());
    EXPECT_EQ(files_starting("s.json.corrupt-").size(), 1u);
  }
}

TEST_F(StoreTest, BothUnreadableGivesAnEmptyStoreWithBothKeptAside) {
  write_raw("s.json", "not json");
  write_raw("s.json.bak", "{ also not");
  Store s("s");
  EXPECT_EQ(s.opened(), Store::Opened::reset_empty);
  EXPECT_TRUE(s.values().empty());
  EXPECT_FALSE(s.problem().empty());
  auto main_aside = files_starting("s.json.corrupt-");
  auto bak_aside = files_starting("s.json.bak.corrupt-");
  ASSERT_EQ(main_aside.size(), 1u);
  ASSERT_EQ(bak_aside.size(), 1u);
  EXPECT_EQ(read_raw(main_aside[0]), "not json");
  EXPECT_EQ(read_raw(bak_aside[0]), "{ also not");

  // Writing twice afterwards overwrites none of the kept files.
  s.set("gen", 1);
  ASSERT_TRUE(s.flush());
  s.set("gen", 2);
  // The second save makes a backup too, so by now both s.json and s.json.bak have been written
  // again beside the kept files.
  ASSERT_TRUE(s.flush());
  EXPECT_EQ(read_raw(main_aside[0]), "not json");
  EXPECT_EQ(read_raw(bak_aside[0]), "{ also not");
}

TEST_F(StoreTest, RepeatedCorruptionWithinOneSecondKeepsEveryCopy) {
  for (int i = 0; i < 3; ++i) {
    write_raw("s.json", "bad " + std::to_string(i));
    // Opening alone moves the bad file aside; no flush is needed.
    Store s("s");
  }
  auto aside = files_starting("s.json.corrupt-");
  // Three openings in quick succession with different content must end up under three different
  // names.
  ASSERT_EQ(aside.size(), 3u);
  std::vector<std::string> texts;
  for (auto& p : aside) texts.push_back(read_raw(p));
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{"bad 0", "bad 1", "bad 2"}));
}

TEST_F(StoreTest, MissingMainFileWithBackupRecoversTheBackup) {
  // What a write that stopped after moving the old file away leaves behind.
  write_raw("s.json.bak", "{\"gen\": 4}");
  Store s("s");
  EXPECT_EQ(s.opened(), Store::Opened::recovered_from_backup);
  EXPECT_EQ(*s.get("gen"), 4);
}

TEST_F(StoreTest, NamesThatAreNotPlainFileNamesAreNeverWritten) {
  for (const char* bad :
       {"", "/", "../escape", "a/b", "..", ".", ".hidden", "x\\y", "sp ace", "nl\n", "tollenmark_0/", "/etc/passwd"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(Store::valid_name(bad));
    // A bad name does not throw. The store opens with a problem set, still accepts values in
    // memory, and refuses to flush.
    Store s(bad);
    EXPECT_FALSE(s.problem().empty());
    s.set("k", 1);
    EXPECT_FALSE(s.flush());
  }
  // Stricter than looking for certain files: a stray subfolder or temporary file would fail this
  // too.
  EXPECT_TRUE(fs::is_empty(dir_));
  // Where "../escape" would end up if the name were simply joined to the folder.
  EXPECT_FALSE(fs::exists(dir_.parent_path() / "escape.json"));
  // Dots, hyphens, underscores and capitals are fine inside a name; the refused ".hidden" shows
  // that a leading dot is not.
  for (const char* good : {"tollenmark_0", "a.b-c_D9"}) EXPECT_TRUE(Store::valid_name(good)) << good;
}

TEST_F(StoreTest, FileThatCannotBeReadIsNeverReplaced) {
  save_generation(1);
  fs::permissions(dir_ / "s.json", fs::perms::none);
  // The superuser can open the file in spite of its permissions, so the test checks whether the
  // lock-out worked before relying on it.
  if (std::ifstream(dir_ / "s.json").good()) {
    // Rights that read any file: a folder in the file's place cannot be read either.
    fs::permissions(dir_ / "s.json", fs::perms::owner_read | fs::perms::owner_write);
    fs::remove(dir_ / "s.json");
    fs::create_directories(dir_ / "s.json");
    write_raw("s.json/inside", "kept");
    Store s("s");
    EXPECT_FALSE(s.problem().empty());
    s.set("gen", 2);
    // Content that could not be read may still be good, so a store opened over it refuses to save
    // and does not move it aside as damaged.
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(read_raw(dir_ / "s.json/inside"), "kept");
    return;
  }
  Store s("s");
  EXPECT_FALSE(s.problem().empty());
  s.set("gen", 2);
  EXPECT_FALSE(s.flush());
  // Readable again, so that the last check can see that generation 1 was not touched.
  fs::permissions(dir_ / "s.json", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(*Store("s").get("gen"), 1);
}

TEST_F(StoreTest, FlushFailsCleanlyWhenTheFolderCannotBeMade) {
  write_raw("blocker", "a file, not a folder");
  // The parent of this folder is a regular file, so no call can create the folder, whatever rights
  // the user has.
  Store::set_folder(dir_ / "blocker" / "sub");
  Store s("s");
  s.set("k", 1);
  EXPECT_FALSE(s.flush());
}

// Files a player, a sync tool or a broken disk can leave in the save's
// place. Each is refused without crashing or blocking, kept aside once, and
// the backup beside it used; or, for the large but well-formed ones, read.
struct Hostile_case {
  const char* name;
  // Creates the file at main, which must not exist yet: mkfifo and create_symlink fail on a taken
  // name. An ASSERT inside returns from the function object alone, so callers check
  // HasFatalFailure afterwards.
  std::function<void(const fs::path& main)> plant;
  bool readable;       // read as it is (the backup is not used)
  const char* reason;  // part of the problem line when refused
};

// Does the work of write_raw without the fixture, so the shared table of cases can use it.
void write_file(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

std::string many_keys(int n, const std::string& inner_tail = "") {
  // The tail goes in just before the closing brace: many_keys(1, ", \"gen\": 8") gives {"gen":
  // 7,"unknown_0": 0, "gen": 8}.
  std::string t = "{\"gen\": 7";
  for (int i = 0; i < n; ++i) t += ",\"unknown_" + std::to_string(i) + "\": " + std::to_string(i);
  return t + inner_tail + "}";
}

// Built once, on the first call, and shared by both tests that use it. The two depth cases sit on
// either side of the limit: the outer object counts as a level, so max_depth lists inside it are
// one too many, and max_depth - 1 lists just fit.
const std::vector<Hostile_case>& hostile_cases() {
  static const std::vector<Hostile_case> cases = {
      {"a list nested 100,000 deep, keys after it",
       [](const fs::path& m) { write_file(m, "{\"team_arr\": " + nested("[", "]", 100000) + ", \"gen\": 9}"); }, false,
       "nested deeper"},
      {"objects nested 100,000 deep",
       [](const fs::path& m) { write_file(m, "{\"gen\": " + nested("{\"a\":", "}", 100000) + "}"); }, false,
       "nested deeper"},
      {"nesting one level past the limit",
       [](const fs::path& m) { write_file(m, "{\"v\": " + nested("[", "]", Store::max_depth) + "}"); }, false,
       "nested deeper"},
      {"a file larger than the limit (sparse)",
       [](const fs::path& m) {
         write_file(m, "{\"gen\": 9}");
         // Growing the file this way adds zeros without writing them out, so a file one byte over
         // the limit costs little disk space or time.
         fs::resize_file(m, Store::max_file_bytes + 1);
       },
       false, "larger than"},
      {"more values than the limit",
       [](const fs::path& m) {
         std::string t = "{\"v\": [0";
         t.reserve(2 * Store::max_values + 16);
         // One zero is already in the text, so the list ends up with max_values + 1 items; with a
         // limit of 3 it would be [0,0,0,0].
         for (size_t i = 0; i < Store::max_values; ++i) t += ",0";
         write_file(m, t + "]}");
       },
       false, "more than"},
      {"a named pipe", [](const fs::path& m) { ASSERT_EQ(mkfifo(m.c_str(), 0644), 0); }, false, "not a regular file"},
      {"a link to a device that never ends", [](const fs::path& m) { fs::create_symlink("/dev/zero", m); }, false,
       "not a regular file"},
      {"200,000 unknown top-level keys", [](const fs::path& m) { write_file(m, many_keys(200000)); }, true, ""},
      {"an object of 200,000 keys inside a value, one repeated",
       [](const fs::path& m) {
         std::string t = "{\"gen\": 7, \"big\": {";
         for (int i = 0; i < 200000; ++i) t += (i ? ",\"k" : "\"k") + std::to_string(i) + "\": 0";
         // The repeated key comes last, inside a nested object, so duplicates have to be found
         // among 200,000 keys below the top level as well.
         write_file(m, t + ", \"k5\": 1}}");
       },
       true, ""},
      {"nesting at the limit",
       [](const fs::path& m) { write_file(m, "{\"gen\": 7, \"v\": " + nested("[", "]", Store::max_depth - 1) + "}"); },
       true, ""},
  };
  return cases;
}

TEST_F(StoreTest, HostileFilesAreRefusedOrReadQuicklyWithTheBackupKept) {
  for (const auto& c : hostile_cases()) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    save_generation(1);  // becomes the backup
    // Moving the only save leaves a backup of generation 1 and frees the main name for the case.
    fs::rename(dir_ / "s.json", dir_ / "s.json.bak");
    c.plant(dir_ / "s.json");
    if (HasFatalFailure()) return;
    std::unique_ptr<Store> s;
    // Opening a named pipe for reading normally blocks until a writer appears, and /dev/zero has
    // no end, so a store that simply opened and read the file would hang here.
    timed(std::string("open: ") + c.name, [&] { s = std::make_unique<Store>("s"); });
    if (c.readable) {
      EXPECT_EQ(s->opened(), Store::Opened::loaded) << s->problem();
      EXPECT_EQ(*s->get("gen"), 7);
      EXPECT_TRUE(files_starting("s.json.corrupt-").empty());
    } else {
      EXPECT_EQ(s->opened(), Store::Opened::recovered_from_backup);
      EXPECT_NE(s->problem().find(c.reason), std::string::npos) << s->problem();
      // The generation shows the source: refused files that carry a gen of their own hold 9, the
      // backup 1.
      EXPECT_EQ(*s->get("gen"), 1);
      EXPECT_EQ(files_starting("s.json.corrupt-").size(), 1u);
      // symlink_status looks at the link itself; plain exists would follow it and report on its
      // target.
      EXPECT_FALSE(fs::exists(fs::symlink_status(dir_ / "s.json")));
      // The next save writes a regular file and keeps the good backup.
      s->set("gen", 2);
      ASSERT_TRUE(s->flush());
      EXPECT_EQ(*Store("s").get("gen"), 2);
      EXPECT_EQ(Json::parse(read_raw(dir_ / "s.json.bak"))["gen"], 1);
    }
    s.reset();
  }
}

TEST_F(StoreTest, HostileFileWithoutABackupGivesAnEmptyStoreAndIsKeptOnce) {
  for (const auto& c : hostile_cases()) {
    if (c.readable) continue;
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    c.plant(dir_ / "s.json");
    if (HasFatalFailure()) return;
    Store s("s");
    EXPECT_EQ(s.opened(), Store::Opened::reset_empty);
    EXPECT_TRUE(s.values().empty());
    EXPECT_EQ(files_starting("s.json.corrupt-").size(), 1u);
  }
}

TEST_F(StoreTest, ManyKeysKeepTheirFileOrderAndAreFoundByKey) {
  write_raw("s.json", many_keys(200000, ", \"gen\": 8"));  // a repeated key keeps its place, takes the last value
  Store s("s");
  ASSERT_EQ(s.opened(), Store::Opened::loaded);
  // 200,000 unknown keys plus gen, which counts once although the file names it twice.
  EXPECT_EQ(s.values().size(), 200001u);
  EXPECT_EQ(*s.get("gen"), 8);
  // The repeated key stays first, where it was first seen, yet has the value 8 from the end of the
  // file.
  EXPECT_EQ(s.values().begin().key(), "gen");
  EXPECT_EQ(std::prev(s.values().end()).key(), "unknown_199999");
  EXPECT_EQ(*s.get("unknown_123456"), 123456);
  EXPECT_FALSE(s.has("unknown_200000"));
  timed("200,000 sets of known keys and 200,000 lookups", [&] {
    // Setting known keys replaces their values in place, so the count stays at 200,001 until
    // new_key makes it 200,002.
    for (int i = 0; i < 200000; ++i) s.set("unknown_" + std::to_string(i), -i);
    for (int i = 0; i < 200000; ++i) ASSERT_TRUE(s.has("unknown_" + std::to_string(i)));
  });
  s.set("new_key", 1);
  EXPECT_EQ(std::prev(s.values().end()).key(), "new_key");
  ASSERT_TRUE(s.flush());
  Store r("s");
  EXPECT_EQ(*r.get("unknown_7"), -7);
  EXPECT_EQ(r.values().size(), 200002u);
  // After clear, a lookup must not find old keys, and a key set again must count as new.
  r.clear();
  EXPECT_FALSE(r.has("gen"));
  r.set("gen", 1);
  EXPECT_EQ(r.values().size(), 1u);
}

TEST_F(StoreTest, TheSameDamagedContentIsKeptOnce) {
  for (int start = 0; start < 3; ++start) {
    write_raw("s.json", "{\"gen\": 2,,, garbage");
    Store s("s");
  }
  write_raw("s.json", "other garbage");
  { Store s("s"); }
  // Four damaged files with two different contents leave two copies, so repeated starts do not
  // fill the folder.
  EXPECT_EQ(files_starting("s.json.corrupt-").size(), 2u);

  save_generation(1);
  const fs::path first = Store::keep_copy(dir_ / "s.json", ".damaged-");
  ASSERT_FALSE(first.empty());
  // keep_copy leaves the original in place; for content it has already kept, it returns the path
  // of the existing copy.
  EXPECT_EQ(Store::keep_copy(dir_ / "s.json", ".damaged-"), first);
  EXPECT_EQ(files_starting("s.json.damaged-").size(), 1u);
  save_generation(2);
  const fs::path second = Store::keep_copy(dir_ / "s.json", ".damaged-");
  EXPECT_NE(second, first);
  EXPECT_EQ(files_starting("s.json.damaged-").size(), 2u);
  // Pins the exact bytes of a save: one space of indentation and a newline at the end.
  EXPECT_EQ(read_raw(first), "{\n \"gen\": 1\n}\n");
  EXPECT_EQ(read_raw(second), read_raw(dir_ / "s.json"));
  EXPECT_TRUE(Store::keep_copy(dir_ / "missing.json", ".damaged-").empty());
}

// A temporary name planted as a link to a file outside the folder: the write
// replaces the link and never writes through it.
TEST_F(StoreTest, WriteNeverFollowsAPlantedLink) {
  // Lies beside the test folder and not in it, so TearDown does not remove it and the test has to.
  const fs::path outside = dir_.string() + "-outside";
  for (bool links : {true, false})
    for (const std::string& planted :
         {"s.json." + std::to_string(getpid()) + ".tmp", "s.json.bak." + std::to_string(getpid()) + ".tmp"}) {
      SCOPED_TRACE(planted + (links ? "" : ", no hard links"));
      Store::set_hard_links(links);
      write_file(outside, "precious");
      // With a main file in place, the next save has to make a backup as well, so both planted
      // names lie on its path.
      save_generation(1);
      fs::remove(dir_ / planted);
      fs::create_symlink(outside, dir_ / planted);
      save_generation(2);
      // A write that opened the temporary name through the link would have replaced this text.
      EXPECT_EQ(read_raw(outside), "precious");
      EXPECT_EQ(*Store("s").get("gen"), 2);
      EXPECT_FALSE(fs::is_symlink(dir_ / planted));
    }
  fs::remove(outside);
}

TEST_F(StoreTest, WithoutHardLinksTheBackupIsACopyAndKeepAsideStillWorks) {
  Store::set_hard_links(false);
  save_generation(1);
  save_generation(2);
  save_generation(3);
  EXPECT_EQ(*Store("s").get("gen"), 3);
  EXPECT_EQ(Json::parse(read_raw(dir_ / "s.json.bak"))["gen"], 2);
  // The word struct is required, because the function stat called below hides the type of the same
  // name.
  struct stat a {
  }, b{};
  ASSERT_EQ(stat((dir_ / "s.json").c_str(), &a), 0);
  ASSERT_EQ(stat((dir_ / "s.json.bak").c_str(), &b), 0);
  // Different inode numbers mean two separate files, so a change to one cannot show up in the
  // other.
  EXPECT_NE(a.st_ino, b.st_ino);
  EXPECT_TRUE(files_starting("s.json.bak.tmp").empty());

  write_raw("s.json", "broken");
  Store s("s");
  EXPECT_EQ(s.opened(), Store::Opened::recovered_from_backup);
  EXPECT_EQ(files_starting("s.json.corrupt-").size(), 1u);
}

// Runs body in a child process under a file-size limit; returns its wait status.
int run_with_file_size_limit(rlim_t bytes, const std::function<int()>& body) {
  // Output still in the buffers would be duplicated into the child and could be printed twice.
  fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    struct rlimit lim {
      // Both the soft and the hard limit are set; an unprivileged child cannot raise the hard one
      // again.
      bytes, bytes
    };
    setrlimit(RLIMIT_FSIZE, &lim);
    _exit(body());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // The raw status is returned so that the caller can tell a normal exit from death by a signal.
  return status;
}

TEST_F(StoreTest, AFileSizeLimitFailsTheWriteAndTheProcessLives) {
  save_generation(1);
  const std::string good = read_raw(dir_ / "s.json");
  for (bool background : {false, true}) {
    SCOPED_TRACE(background ? "background" : "in the caller");
    // The filler alone needs at least two bytes per item, a digit and a separator, so about 40,000
    // bytes against a limit of 20,000. Writing past the limit raises SIGXFSZ, which by default
    // ends the process; the test expects an ordinary failed write.
    const int status = run_with_file_size_limit(20000, [background] {
      Store::set_background_writes(background);
      Store s("s");
      s.set("gen", 2);
      s.set("filler", std::vector<int>(20000, 7));
      const bool asked = s.flush();
      const bool written = Store::wait_writes();
      // In the caller, flush itself has to return false. In the background it may return true, as
      // the failure comes later, and then wait_writes and the report must show it.
      if (written || (!background && asked)) return 1;
      if (background) {
        auto report = Store::take_write_report();
        if (!report || report->ok || report->problem.empty()) return 2;
      }
      return 0;
    });
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The main file is byte for byte the old save: the failed write never got as far as replacing
    // it.
    EXPECT_EQ(read_raw(dir_ / "s.json"), good);
    EXPECT_TRUE(files_starting("s.json.tmp").empty());
  }
}

// Runs body in a child process as an unprivileged user, the owner of dir: as
// root (how CI runs), the user nobody, since rights do not stop the
// superuser. Returns body's exit status, or 77 when the user cannot be changed.
int run_unprivileged(const fs::path& dir, const std::function<int()>& body) {
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    constexpr uid_t nobody = 65534;
    // The order matters: the folder is handed over and the groups are dropped while the process is
    // still root, and the user id goes last, since the other calls need its rights. Setting the
    // real, effective and saved ids leaves no way back. A process that is not root skips all this
    // and runs body as it is.
    if (geteuid() == 0 && (chown(dir.c_str(), nobody, nobody) != 0 || setgroups(0, nullptr) != 0 ||
                           setresgid(nobody, nobody, nobody) != 0 || setresuid(nobody, nobody, nobody) != 0))
      _exit(77);
    _exit(body());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A death by signal becomes 128 plus the signal number, as in shells, which keeps it apart from
  // the small codes that body returns.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST_F(StoreTest, AReadOnlyFolderFailsTheWrite) {
  const int status = run_unprivileged(dir_, [this] {
    save_generation(1);
    // Files can still be listed and read, but none can be created, renamed or removed.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    Store s("s");
    s.set("gen", 2);
    const bool written = s.flush();
    // The permissions belong to the folder on disk, not to the child, so the parent would meet
    // them too when it deletes the folder.
    fs::permissions(dir_, fs::perms::owner_all);
    if (written) return 1;
    return *Store("s").get("gen") == 1 ? 0 : 2;
  });
  if (status == 77) GTEST_SKIP() << "the user cannot be changed here";
  EXPECT_EQ(status, 0) << "1: the write into the read-only folder succeeded; 2: the last save was not kept";
}

// A full disk and a read-only file system, each a small file system of its
// own in a private mount namespace (skipped where one cannot be made). The
// first save fits, the second does not, or the folder turns read-only.
TEST_F(StoreTest, AFullOrReadOnlyFileSystemFailsTheWriteAndKeepsTheLastSave) {
  for (const char* kind : {"full", "read-only"})
    for (bool background : {false, true}) {
      SCOPED_TRACE(std::string(kind) + (background ? ", background" : ""));
      const fs::path mnt = dir_ / "mnt";
      fs::create_directories(mnt);
      const bool full = std::string(kind) == "full";
      // No size limit is wanted here; the helper serves to run the body in a child, so that the
      // mounts stay out of the test process and vanish with the child.
      const int status = run_with_file_size_limit(RLIM_INFINITY, [&]() -> int {
        // Marking all mounts private stops the ones made below from spreading back to the rest of
        // the system.
        if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return 77;
        // A save writes its temporary file while the old one still exists, so the disk must hold
        // one save but not two. Changing this size or the filler can upset that balance.
        if (mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=48k") != 0) return 77;
        Store::set_folder(mnt);
        Store::set_background_writes(background);
        Store s("s");
        s.set("filler", std::vector<int>(6000, 7));  // about 20 KB a file
        s.set("gen", 1);
        // The first save has to be finished before the file system turns read-only or a second one
        // is asked for.
        if (!s.flush() || !Store::wait_writes()) return 1;
        if (!full && mount("tmpfs", mnt.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) != 0) return 77;
        s.set("gen", 2);
        const bool asked = s.flush();
        if (Store::wait_writes() || (!background && asked)) return 2;
        if (background && Store::take_write_report().value_or(Store::Write_report{}).ok) return 3;
        Store r("s");
        if (r.opened() != Store::Opened::loaded || *r.get("gen") != 1) return 4;
        struct stat st {};
        if (::lstat((mnt / "s.json.tmp").c_str(), &st) == 0) return 5;  // nothing left half written
        return 0;
      });
      ASSERT_TRUE(WIFEXITED(status));
      if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no private mount namespace here";
      EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

// ---- writes in the background ----

// Holds the background write at its first step until released.
struct Gate {
  // Guards open and reached, which the writing thread and the test thread both use.
  std::mutex m;
  std::condition_variable cv;
  bool open = false;
  bool reached = false;
  // Atomic, because the test reads it without taking the mutex.
  std::atomic<int> renamed{0};
  void hold(const char* at) {
    std::unique_lock<std::mutex> lock(m);
    if (std::string(at) == "renamed") ++renamed;
    // Once the gate is open, later writes pass straight through; the other steps are never held.
    if (std::string(at) != "temp_written" || open) return;
    reached = true;
    cv.notify_all();
    // Waiting gives up the mutex, so release can take it. The condition is checked before sleeping
    // and after each wake-up, so an early release or a spurious wake-up does no harm.
    cv.wait(lock, [this] { return open; });
  }
  void wait_reached() {
    std::unique_lock<std::mutex> lock(m);
    cv.wait(lock, [this] { return reached; });
  }
  void release() {
    std::lock_guard<std::mutex> lock(m);
    open = true;
    cv.notify_all();
  }
};

TEST_F(StoreTest, BackgroundWritesLetTheNewestStateWinAndFollowTheRunningWrite) {
  Store::set_background_writes(true);
  auto gate = std::make_shared<Gate>();
  // The hook owns a share of the gate, which therefore outlives the test body until TearDown
  // clears the hook.
  Store::set_write_hook([gate](const char* at) { gate->hold(at); });
  Store s("s");
  s.set("gen", 1);
  EXPECT_TRUE(s.flush());
  // Without this wait, generation 2 could replace 1 before its write began, and the counts below
  // would change.
  gate->wait_reached();  // generation 1 is being written
  for (int gen = 2; gen <= 5; ++gen) {
    s.set("gen", gen);
    double ms = timed("flush while a write runs", [&] { EXPECT_TRUE(s.flush()); });
    (void)ms;
  }
  EXPECT_FALSE(fs::exists(dir_ / "s.json"));  // still held
  gate->release();
  EXPECT_TRUE(Store::wait_writes());
  // Five flushes, two files: generations 2 to 4 were each overtaken while waiting. That is also
  // why the backup holds 1 and not 4.
  EXPECT_EQ(gate->renamed, 2);  // the held write, then only the newest
  EXPECT_EQ(Json::parse(read_raw(dir_ / "s.json"))["gen"], 5);
  EXPECT_EQ(Json::parse(read_raw(dir_ / "s.json.bak"))["gen"], 1);
  auto report = Store::take_write_report();
  ASSERT_TRUE(report);
  EXPECT_TRUE(report->ok);
  EXPECT_FALSE(Store::take_write_report());  // taken once
}

TEST_F(StoreTest, OpeningAStoreWaitsForTheWriteStillRunning) {
  Store::set_background_writes(true);
  auto gate = std::make_shared<Gate>();
  Store::set_write_hook([gate](const char* at) { gate->hold(at); });
  {
    Store s("s");
    s.set("gen", 4);
    s.flush();
  }
  // The store that asked for this write is already destroyed, so the write cannot depend on the
  // object.
  gate->wait_reached();
  std::thread later([gate] {
    // The delay gives the main thread time to start opening the store while the write is still
    // held.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    gate->release();
  });
  // If opening did not wait, s.json would not exist yet and the result would be created_empty.
  Store r("s");
  later.join();
  EXPECT_EQ(r.opened(), Store::Opened::loaded);
  EXPECT_EQ(*r.get("gen"), 4);
}

TEST_F(StoreTest, AFailedBackgroundWriteIsReportedAndTheNextOneStillMade) {
  Store::set_background_writes(true);
  save_generation(1);
  ASSERT_TRUE(Store::wait_writes());
  // Drops the report of the successful write, so the next one taken belongs to the failing write.
  Store::take_write_report();
  write_raw("blocker", "a file, not a folder");
  Store::set_folder(dir_ / "blocker" / "sub");
  Store s("s");
  s.set("gen", 2);
  EXPECT_TRUE(s.flush());  // nothing failed yet
  EXPECT_FALSE(Store::wait_writes());
  auto report = Store::take_write_report();
  ASSERT_TRUE(report);
  EXPECT_FALSE(report->ok);
  EXPECT_NE(report->problem.find("blocker"), std::string::npos) << report->problem;
  // In background mode flush answers with the outcome of the last finished write, not of the one
  // it has just queued. The calls on this store therefore give true, false, false, true, each one
  // step behind the disk.
  EXPECT_FALSE(s.flush());  // the last write failed; this one is still tried
  EXPECT_FALSE(Store::wait_writes());
  // The store object stays the same: the folder is looked up when a write is made, not fixed when
  // the store is opened.
  Store::set_folder(dir_);
  EXPECT_FALSE(s.flush());
  EXPECT_TRUE(Store::wait_writes());
  report = Store::take_write_report();
  ASSERT_TRUE(report);
  EXPECT_TRUE(report->ok);
  EXPECT_EQ(*Store("s").get("gen"), 2);
  EXPECT_TRUE(s.flush());
}

}  // namespace
