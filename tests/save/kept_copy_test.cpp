// A damaged save started again and again is kept aside once per content.
#include <nlohmann/json.hpp>

#include "save_fixture.hpp"

namespace {

// How many files in the folder begin with prefix.
int count_starting(const fs::path& dir, const std::string& prefix) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind(prefix, 0) == 0) ++n;
  return n;
}

}  // namespace

TEST_F(SaveTest, ALoadableSaveWithOneBadValueIsKeptOnceOverFiveStarts) {
  ASSERT_TRUE(Data::Save_game(0));
  plat::Json j = plat::Json::parse(read_text(save_file()));
  j["vocontrol_music"] = -3;
  write_text(save_file(), j.dump());
  for (int start = 0; start < 5; ++start) {
    restart();
    EXPECT_TRUE(Data::load_notice_yn);
    EXPECT_TRUE(fs::exists(Data::kept_file));
  }
  EXPECT_EQ(count_starting(dir, "tollenmark_0.json.damaged-"), 1);

  // Another damage is another content: kept beside the first.
  j["vocontrol_music"] = -4;
  write_text(save_file(), j.dump());
  restart();
  restart();
  EXPECT_EQ(count_starting(dir, "tollenmark_0.json.damaged-"), 2);
}
