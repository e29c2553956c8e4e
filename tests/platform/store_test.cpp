// The save store: round trips, interrupted writes, unreadable files kept aside.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/store.hpp"

namespace fs = std::filesystem;
using plat::Json;
using plat::Store;

namespace {

class StoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tm-store-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    Store::set_folder(dir_);
  }
  void TearDown() override {
    Store::set_write_hook(nullptr);
    Store::set_folder({});
    fs::remove_all(dir_);
  }
  void write_raw(const std::string& file, const std::string& text) {
    std::ofstream(dir_ / file, std::ios::binary) << text;
  }
  std::string read_raw(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Files in the folder whose names start with prefix.
  std::vector<fs::path> files_starting(const std::string& prefix) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir_))
      if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
    return out;
  }
  // Saves {"gen": gen} under the name "s".
  static void save_generation(int gen) {
    Store s("s");
    s.set("gen", gen);
    ASSERT_TRUE(s.flush());
  }
  fs::path dir_;
};

std::uint64_t bits(double d) { return std::bit_cast<std::uint64_t>(d); }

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
  const char* old_xdg = std::getenv("XDG_DATA_HOME");
  std::string keep = old_xdg ? old_xdg : "";
  setenv("XDG_DATA_HOME", "/data/here", 1);
  EXPECT_EQ(Store::folder(), fs::path("/data/here/tollenmark"));
  setenv("XDG_DATA_HOME", "relative/not/used", 1);
  const char* old_home = std::getenv("HOME");
  std::string keep_home = old_home ? old_home : "";
  setenv("HOME", "/home/x", 1);
  EXPECT_EQ(Store::folder(), fs::path("/home/x/.local/share/tollenmark"));
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(Store::folder(), fs::path("/home/x/.local/share/tollenmark"));
  if (old_home) setenv("HOME", keep_home.c_str(), 1);
  if (old_xdg) setenv("XDG_DATA_HOME", keep.c_str(), 1);
  Store::set_folder(dir_);
  EXPECT_EQ(Store::folder(), dir_);
}

TEST_F(StoreTest, ValuesRoundTripInOrderAndRealsBitForBit) {
  const std::vector<double> reals = {
      1.5, 12.25, 0.1, -0.0, 1.0 / 3.0, 2.0 / 3.0 * 1e-300,
      std::numeric_limits<double>::denorm_min(),
      std::numeric_limits<double>::min() / 3.0,  // subnormal
      std::numeric_limits<double>::max(),
      -std::numeric_limits<double>::max(),
      std::nextafter(1.0, 2.0), 9007199254740993.0, 1798761600000.0, -2.5e-310};
  {
    Store s("save");
    s.set("zeta", 1);
    s.set("alpha", "繁體中文");
    s.set("reals", reals);
    s.set("nested", Json{{"list", Json::array({0, Json::object({{"idd", 3}, {"coin_chance", 1.5}})})},
                         {"flag", true}});
    s.set("big", std::int64_t{1} << 53);
    s.set("alpha", "English");  // replacing a value keeps its place
    ASSERT_TRUE(s.flush());
  }
  Store r("save");
  EXPECT_EQ(r.opened(), Store::Opened::loaded);
  std::vector<std::string> keys;
  for (auto& [k, v] : r.values().items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "reals", "nested", "big"}));
  EXPECT_EQ(*r.get("alpha"), "English");
  ASSERT_TRUE(r.get("reals")->is_array());
  ASSERT_EQ(r.get("reals")->size(), reals.size());
  for (size_t i = 0; i < reals.size(); ++i)
    EXPECT_EQ(bits((*r.get("reals"))[i].get<double>()), bits(reals[i])) << "index " << i << " " << reals[i];
  EXPECT_EQ((*r.get("nested"))["list"][1]["coin_chance"].get<double>(), 1.5);
  EXPECT_TRUE((*r.get("nested"))["list"][1]["idd"].is_number_integer());
  EXPECT_EQ(r.get("big")->get<std::int64_t>(), std::int64_t{1} << 53);
}

TEST_F(StoreTest, EveryFiniteRealSurvivesTheFile) {
  // Masked numbers can be any bit pattern of a finite double.
  std::vector<double> reals;
  std::uint64_t x = 0x9E3779B97F4A7C15ull;
  while (reals.size() < 2000) {
    x ^= x << 13; x ^= x >> 7; x ^= x << 17;
    double d = std::bit_cast<double>(x);
    if (std::isfinite(d)) reals.push_back(d);
  }
  { Store s("r"); s.set("v", reals); ASSERT_TRUE(s.flush()); }
  Store r("r");
  const Json& v = *r.get("v");
  for (size_t i = 0; i < reals.size(); ++i) ASSERT_EQ(bits(v[i].get<double>()), bits(reals[i])) << i;
}

TEST_F(StoreTest, EachFlushKeepsThePreviousFileAsBackup) {
  save_generation(1);
  EXPECT_FALSE(fs::exists(dir_ / "s.json.bak"));
  save_generation(2);
  save_generation(3);
  EXPECT_NE(read_raw(dir_ / "s.json").find("3"), std::string::npos);
  Json bak = Json::parse(read_raw(dir_ / "s.json.bak"));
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
  EXPECT_EQ(*Store("s").get("gen"), 5);
}

// A child process saves generation 2 and dies at the given step of the write.
TEST_F(StoreTest, ProcessDyingAtAnyStepOfAWriteLeavesAReadableStore) {
  for (const char* step : {"temp_written", "backup_kept", "renamed"}) {
    SCOPED_TRACE(step);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    save_generation(1);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      std::string stop = step;
      Store::set_write_hook([stop](const char* at) {
        if (stop == at) _exit(0);
      });
      Store s("s");
      s.set("gen", 2);
      s.flush();
      _exit(3);  // the hook should have ended the child
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    Store s("s");
    EXPECT_EQ(s.opened(), Store::Opened::loaded);
    ASSERT_NE(s.get("gen"), nullptr);
    int gen = s.get("gen")->get<int>();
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
      std::vector<int> filler(20000, 7);
      for (int gen = 1;; ++gen) {
        s.set("gen", gen);
        s.set("filler", filler);
        s.flush();
      }
    }
    usleep(20000 + round * 7000);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    Store s("s");
    EXPECT_EQ(s.opened(), Store::Opened::loaded) << s.problem();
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
  EXPECT_FALSE(fs::exists(dir_ / "s.json"));

  // The next save must not lose the good backup that was just read.
  s.set("gen", 3);
  ASSERT_TRUE(s.flush());
  EXPECT_EQ(*Store("s").get("gen"), 3);
  EXPECT_EQ(Json::parse(read_raw(dir_ / "s.json.bak"))["gen"], 1);
}

TEST_F(StoreTest, NonObjectAndEmptyFilesCountAsUnreadable) {
  for (const char* text : {"", "[1,2,3]", "42", "\xEF\xBB\xBF{"}) {
    SCOPED_TRACE(text);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    write_raw("s.json", text);
    Store s("s");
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
  ASSERT_TRUE(s.flush());
  EXPECT_EQ(read_raw(main_aside[0]), "not json");
  EXPECT_EQ(read_raw(bak_aside[0]), "{ also not");
}

TEST_F(StoreTest, RepeatedCorruptionWithinOneSecondKeepsEveryCopy) {
  for (int i = 0; i < 3; ++i) {
    write_raw("s.json", "bad " + std::to_string(i));
    Store s("s");
  }
  auto aside = files_starting("s.json.corrupt-");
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
  for (const char* bad : {"", "/", "../escape", "a/b", "..", ".", ".hidden", "x\\y", "sp ace", "nl\n",
                          "tollenmark_0/", "/etc/passwd"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(Store::valid_name(bad));
    Store s(bad);
    EXPECT_FALSE(s.problem().empty());
    s.set("k", 1);
    EXPECT_FALSE(s.flush());
  }
  EXPECT_TRUE(fs::is_empty(dir_));
  EXPECT_FALSE(fs::exists(dir_.parent_path() / "escape.json"));
  for (const char* good : {"tollenmark_0", "a.b-c_D9"}) EXPECT_TRUE(Store::valid_name(good)) << good;
}

TEST_F(StoreTest, FileThatCannotBeReadIsNeverReplaced) {
  save_generation(1);
  fs::permissions(dir_ / "s.json", fs::perms::none);
  if (std::ifstream(dir_ / "s.json").good()) {
    // Rights that read any file: a folder in the file's place cannot be read either.
    fs::permissions(dir_ / "s.json", fs::perms::owner_read | fs::perms::owner_write);
    fs::remove(dir_ / "s.json");
    fs::create_directories(dir_ / "s.json");
    write_raw("s.json/inside", "kept");
    Store s("s");
    EXPECT_FALSE(s.problem().empty());
    s.set("gen", 2);
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(read_raw(dir_ / "s.json/inside"), "kept");
    return;
  }
  Store s("s");
  EXPECT_FALSE(s.problem().empty());
  s.set("gen", 2);
  EXPECT_FALSE(s.flush());
  fs::permissions(dir_ / "s.json", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(*Store("s").get("gen"), 1);
}

TEST_F(StoreTest, FlushFailsCleanlyWhenTheFolderCannotBeMade) {
  write_raw("blocker", "a file, not a folder");
  Store::set_folder(dir_ / "blocker" / "sub");
  Store s("s");
  s.set("k", 1);
  EXPECT_FALSE(s.flush());
}

}  // namespace
