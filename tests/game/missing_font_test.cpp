// Start-up on a machine without a CJK font: one line on stderr names the language whose characters show as boxes and
// the package that brings them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path dejavu = "/usr/share/fonts/truetype/dejavu";

struct Start_result {
  int status = -1;
  std::vector<std::string> font_lines;  // stderr lines about missing glyphs
};

// Starts the game headless for a few seconds of play with the device
// language code; fonts is a font folder for a fontconfig of its own, or
// empty for the machine's fonts.
Start_result start(const std::string& code, const fs::path& fonts) {
  const fs::path dir = fs::temp_directory_path() / ("tm_missing_font_" + code + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "save");
  std::string env;
  if (!fonts.empty()) {
    std::ofstream conf(dir / "fonts.conf");
    conf << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n  <dir>"
         << fonts.string() << "</dir>\n  <cachedir>" << (dir / "cache").string() << "</cachedir>\n</fontconfig>\n";
    env = "FONTCONFIG_FILE='" + (dir / "fonts.conf").string() + "' ";
  }
  const fs::path exe = fs::path(TOLLENMARK_RUNTIME_DIR) / "tollenmark";
  // Only the run's stderr counts here; the sanitizer tree's other tests look for leaks.
  const std::string cmd = env + "LSAN_OPTIONS=detect_leaks=0 '" + exe.string() +
                          "' --headless --fake-clock --frames 72 --lang " + code + " --save-dir '" +
                          (dir / "save").string() + "' >/dev/null 2>'" + (dir / "stderr.txt").string() + "'";
  Start_result r;
  r.status = std::system(cmd.c_str());
  std::ifstream err(dir / "stderr.txt");
  for (std::string line; std::getline(err, line);)
    if (line.find("no glyph") != std::string::npos) r.font_lines.push_back(line);
  fs::remove_all(dir);
  return r;
}

TEST(MissingFont, OneLineNamesTheLanguageAndThePackage) {
  if (!fs::is_directory(dejavu)) GTEST_SKIP() << "no " << dejavu;
  struct Case {
    const char* code;
    const char* language;
  };
  for (const Case c : {Case{"zh-TW", "Traditional Chinese (zh-TW)"}, Case{"zh-CN", "Simplified Chinese (zh-CN)"}}) {
    SCOPED_TRACE(c.code);
    const Start_result r = start(c.code, dejavu);
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(r.font_lines.size(), 1u);
    EXPECT_NE(r.font_lines[0].find(c.language), std::string::npos) << r.font_lines[0];
    EXPECT_NE(r.font_lines[0].find("fonts-noto-cjk"), std::string::npos) << r.font_lines[0];
    EXPECT_NE(r.font_lines[0].find("DejaVu Sans"), std::string::npos) << r.font_lines[0];
  }
}

TEST(MissingFont, NoLineWhenTheFontHasEveryCharacter) {
  if (fs::is_directory(dejavu)) {
    const Start_result en = start("en", dejavu);
    EXPECT_EQ(en.status, 0);
    EXPECT_TRUE(en.font_lines.empty()) << en.font_lines[0];
  }
  for (const char* code : {"zh-TW", "zh-CN"}) {
    const Start_result r = start(code, {});
    EXPECT_EQ(r.status, 0) << code;
    EXPECT_TRUE(r.font_lines.empty()) << code << ": " << r.font_lines[0];
  }
}

}  // namespace
