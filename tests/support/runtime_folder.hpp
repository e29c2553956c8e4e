// A runtime folder of the test's own that holds the build's pictures, sounds
// and English and Simplified Chinese language files (linked, not copied) and
// leaves the Traditional Chinese file for the test to write.
#pragma once

#include <filesystem>

namespace test_support {

inline void lay_runtime_without_zh_tw(const std::filesystem::path& runtime) {
  namespace fs = std::filesystem;
  fs::remove_all(runtime);
  fs::create_directories(runtime / "lang");
  const fs::path built = TOLLENMARK_RUNTIME_DIR;
  fs::create_directory_symlink(built / "pic", runtime / "pic");
  fs::create_directory_symlink(built / "sound", runtime / "sound");
  for (const char* f : {"tollenmark_en.xml", "tollenmark_zh_cn.xml"})
    fs::create_symlink(built / "lang" / f, runtime / "lang" / f);
}

}  // namespace test_support
