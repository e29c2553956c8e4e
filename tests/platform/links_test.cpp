// Outside links: which addresses are opened, and that nothing else reaches the launcher.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/links.hpp"

namespace {

// Puts a recording opener in place of the real launcher, so these tests start no program and can
// check exactly what would have been handed over.
class LinksTest : public ::testing::Test {
protected:
  void SetUp() override {
    plat::set_link_opener([this](const std::string& url) {
      opened_.push_back(url);
      return true;
    });
  }
  // The opener holds a pointer to this fixture and must be gone before the fixture is.
  void TearDown() override { plat::set_link_opener(nullptr); }
  std::vector<std::string> opened_;
};

TEST_F(LinksTest, HttpAndHttpsAddressesAreHandedOverUnchanged) {
  const std::vector<std::string> good = {
      "https://example.com",
      "http://example.com/",
      "https://example.com/app?id=1&x=%20y#top",
      "HTTPS://Example.com/Path",
      "https://user@example.com:8443/a-b_c.d~e",
      "http://127.0.0.1:8080/",
  };
  for (const auto& url : good) EXPECT_TRUE(plat::open_link(url)) << url;
  // Comparing the whole list also checks that each address is passed on once and in order, with
  // the upper case of its scheme kept.
  EXPECT_EQ(opened_, good);
}

TEST_F(LinksTest, EverythingElseIsRefusedBeforeTheLauncher) {
  // The fixed part has 20 characters, so the address is 2120 long and made of plain letters; its
  // length is the one thing that can get it refused.
  const std::string too_long = "https://example.com/" + std::string(2100, 'a');
  // The entry with a NUL inside gives its length, 22, because a string built from the bare literal
  // would end at the NUL and lose the part under test.
  const std::vector<std::string> bad = {
      "",
      "example.com",
      "ftp://example.com",
      "file:///etc/passwd",
      "javascript:alert(1)",
      "mailto:a@b.c",
      "https://",
      "http://",
      "https:///path",
      "https://?q",
      "-https://example.com",
      " https://example.com",
      "https://example.com/a b",
      "https://example.com/\n--help",
      "https://example.com/\t",
      std::string("https://example.com/\0x", 22),
      "https://example.com/\x7f",
      "https://exämple.com",
      "https://example.com/\"; rm -rf ~",
      "https://example.com/`id`",
      "https://example.com/$(id)'",
      "https://example.com\\evil",
      "https://example.com/<x>",
      too_long,
      "httpx://example.com",
      "http:/example.com",
      "market://details?id=x",
  };
  for (const auto& url : bad) {
    EXPECT_FALSE(plat::is_openable_link(url)) << url;
    EXPECT_FALSE(plat::open_link(url)) << url;
  }
  // A false result alone would not show this, since an opener that was called and failed gives
  // false as well.
  EXPECT_TRUE(opened_.empty());
}

TEST_F(LinksTest, LauncherFailureIsReported) {
  plat::set_link_opener([](const std::string&) { return false; });
  EXPECT_FALSE(plat::open_link("https://example.com"));
}

// The real launcher, with a stand-in xdg-open first on PATH that records its
// arguments: the address must arrive as one argument, untouched by any shell.
TEST(LinksSpawn, XdgOpenReceivesTheAddressAsOneArgument) {
  namespace fs = std::filesystem;
  // mkdtemp writes the chosen name into its argument, so this has to be a writable array and not a
  // pointer to a literal.
  char tmpl[] = "/tmp/tm-links-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  fs::path dir = tmpl;
  fs::path out = dir / "args.txt";
  {
    // The inner block closes the stream, so the script is fully written before it is run.
    std::ofstream script(dir / "xdg-open");
    // The script prints its argument count and then each argument, with a bar after every item. It
    // writes to a .part file and renames it, so the wait below never finds a half-written result.
    script << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" << out.string() << ".part'\nmv '" << out.string()
           << ".part' '" << out.string() << "'\n";
  }
  fs::permissions(dir / "xdg-open", fs::perms::owner_all);
  std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
  // The old value is kept behind the new directory because the script itself needs mv.
  setenv("PATH", (dir.string() + ":" + old_path).c_str(), 1);
  plat::set_link_opener(nullptr);
  // Full of characters a shell would act on, so any passing through one would split or change the
  // address.
  const std::string url = "https://example.com/a;b&c=$(id)|x*?q=%22";
  EXPECT_TRUE(plat::open_link(url));
  setenv("PATH", old_path.c_str(), 1);
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // open_link may return before the script is done, so the test waits for the renamed file, for
  // ten seconds at most.
  while (!fs::exists(out) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::ifstream in(out);
  std::string got((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(got, "1|" + url + "|");
  fs::remove_all(dir);
}

}  // namespace
