// Installed files are found beside the executable or in the shared data
// folders, and never outside the game's folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/paths.hpp"

namespace fs = std::filesystem;

TEST(Paths, RuntimeFolderIsTheExecutablesFolder) {
  // An empty path drops any override, so the folder is worked out from the running executable
  // again.
  plat::set_runtime_dir({});
  fs::path exe = fs::read_symlink("/proc/self/exe");
  EXPECT_EQ(plat::runtime_dir(), exe.parent_path());
  EXPECT_TRUE(fs::exists(plat::runtime_dir() / exe.filename()));
  EXPECT_EQ(plat::resource_path("pic/hero_1.png"), exe.parent_path() / "pic" / "hero_1.png");
}

TEST(Paths, OverrideServesTestsAndCanBeUndone) {
  plat::set_runtime_dir("/tmp/somewhere");
  EXPECT_EQ(plat::runtime_dir(), fs::path("/tmp/somewhere"));
  EXPECT_EQ(plat::resource_path("lang/tollenmark_en.xml"), fs::path("/tmp/somewhere/lang/tollenmark_en.xml"));
  plat::set_runtime_dir({});
  EXPECT_EQ(plat::runtime_dir(), fs::read_symlink("/proc/self/exe").parent_path());
}

TEST(Paths, PathsLeavingTheGamesFolderResolveToNothing) {
  plat::set_runtime_dir("/tmp/somewhere");
  // "pic/../../x" goes one folder down and two up, so it ends outside even though it starts
  // inside.
  for (const char* bad : {"", "/etc/passwd", "../secret", "pic/../../x", ".."})
    EXPECT_TRUE(plat::resource_path(bad).empty()) << bad;
  // Two dots inside a file name are no parent step, so a plain search for ".." would refuse too
  // much.
  EXPECT_FALSE(plat::resource_path("pic/a..b.png").empty());
  plat::set_runtime_dir({});
}

// The search order: the executable's folder, its ../share/tollenmark, then
// each absolute $XDG_DATA_DIRS entry; relative entries are skipped and an
// unset or empty variable means the usual two system folders.
TEST(Paths, DataFoldersAreSearchedBesideTheExecutableThenSharedThenXdg) {
  const char* old = std::getenv("XDG_DATA_DIRS");
  // Copied, because setenv and unsetenv below may invalidate the pointer that getenv returned.
  const std::string saved = old ? old : "";
  const fs::path exe = fs::read_symlink("/proc/self/exe").parent_path();
  // Paths compare element by element, so the ".." has to be folded away before the comparison.
  const fs::path share = (exe / ".." / "share" / "tollenmark").lexically_normal();
  struct Case {
    const char* value;  // nullptr: unset
    std::vector<fs::path> xdg;
  };
  const Case cases[] = {
      {nullptr, {"/usr/local/share/tollenmark", "/usr/share/tollenmark"}},
      {"", {"/usr/local/share/tollenmark", "/usr/share/tollenmark"}},
      {"/opt/a:relative/b::/opt/c/", {"/opt/a/tollenmark", "/opt/c/tollenmark"}},
  };
  for (const Case& c : cases) {
    if (c.value)
      setenv("XDG_DATA_DIRS", c.value, 1);
    else
      unsetenv("XDG_DATA_DIRS");
    // The first two folders do not depend on the variable. For the third case the whole list has
    // four entries: these two, then /opt/a/tollenmark and /opt/c/tollenmark.
    std::vector<fs::path> want{exe, share};
    want.insert(want.end(), c.xdg.begin(), c.xdg.end());
    EXPECT_EQ(plat::data_dir_candidates(), want) << (c.value ? c.value : "(unset)");
  }
  if (old)
    setenv("XDG_DATA_DIRS", saved.c_str(), 1);
  else
    unsetenv("XDG_DATA_DIRS");
}

TEST(Paths, AFolderHoldsTheGamesDataOnlyWithAllThreeSubfolders) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("tm_paths_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "lang");
  fs::create_directories(dir / "pic");
  EXPECT_FALSE(plat::has_game_data(dir));
  // The temporary stream closes at the end of the statement, so the file exists when has_game_data
  // looks. A matching name is not enough: it must be a folder.
  std::ofstream(dir / "sound") << "a file, not a folder";
  EXPECT_FALSE(plat::has_game_data(dir));
  fs::remove(dir / "sound");
  fs::create_directories(dir / "sound");
  EXPECT_TRUE(plat::has_game_data(dir));
  EXPECT_FALSE(plat::has_game_data(dir / "missing"));
  fs::remove_all(dir);
}
