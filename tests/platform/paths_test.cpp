// Installed files are found beside the executable, never outside it.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/paths.hpp"

namespace fs = std::filesystem;

TEST(Paths, RuntimeFolderIsTheExecutablesFolder) {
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
  for (const char* bad : {"", "/etc/passwd", "../secret", "pic/../../x", ".."})
    EXPECT_TRUE(plat::resource_path(bad).empty()) << bad;
  EXPECT_FALSE(plat::resource_path("pic/a..b.png").empty());
  plat::set_runtime_dir({});
}
