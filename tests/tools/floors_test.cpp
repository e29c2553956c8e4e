// The floors of floors.txt: every include of the game's sources stays on its
// own floor or goes down, never up. The build makes its libraries from the
// same table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Floors {
  std::vector<std::string> names;  // lowest first
  struct Entry {
    std::string path;  // a folder ending in '/', or one file
    std::size_t floor;
  };
  std::vector<Entry> entries;

  static Floors parse(std::istream& in) {
    Floors f;
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] < 'a' || line[0] > 'z') continue;
      std::istringstream words(line);
      std::string name, entry;
      words >> name;
      f.names.push_back(name);
      while (words >> entry) f.entries.push_back({entry, f.names.size() - 1});
    }
    return f;
  }

  // The floor of a path relative to the source root: the entry naming it
  // most closely; -1 when no entry holds it.
  int floor_of(const std::string& path) const {
    int best = -1;
    std::size_t best_len = 0;
    for (const Entry& e : entries) {
      const bool folder = !e.path.empty() && e.path.back() == '/';
      const bool holds = folder ? path.compare(0, e.path.size(), e.path) == 0 : path == e.path;
      if (holds && e.path.size() > best_len) {
        best = static_cast<int>(e.floor);
        best_len = e.path.size();
      }
    }
    return best;
  }

  // One message per include of text (the file at path) that climbs to a
  // higher floor or names a folder that stands on none.
  std::vector<std::string> climbs(const std::string& path, std::istream& text) const {
    static const std::regex include_re(R"re(^\s*#\s*include\s*"([^"/]+/[^"]+)")re");
    std::vector<std::string> out;
    const int own = floor_of(path);
    std::string line;
    for (int n = 1; std::getline(text, line); ++n) {
      std::smatch m;
      if (!std::regex_search(line, m, include_re)) continue;
      const std::string target = m[1];
      const int to = floor_of(target);
      const std::string where = path + ":" + std::to_string(n) + ": ";
      if (to < 0)
        out.push_back(where + "includes " + target + ", which stands on no floor");
      else if (own >= 0 && to > own)
        out.push_back(where + "includes " + target + ": floor " + names[static_cast<std::size_t>(own)] +
                      " climbs to " + names[static_cast<std::size_t>(to)]);
    }
    return out;
  }
};

const fs::path kRoot = TOLLENMARK_SOURCE_DIR;

Floors table() {
  std::ifstream in(kRoot / "floors.txt");
  return Floors::parse(in);
}

std::vector<std::string> climbs_of(const Floors& f, const std::string& path, const std::string& text) {
  std::istringstream in(text);
  return f.climbs(path, in);
}

// Every .cpp and .hpp under the folders of the table, relative to the root.
std::vector<std::string> game_sources(const Floors& f) {
  std::vector<std::string> out;
  for (const auto& e : f.entries) {
    if (e.path.back() != '/') continue;
    for (const auto& it : fs::recursive_directory_iterator(kRoot / e.path)) {
      const std::string ext = it.path().extension().string();
      if (it.is_regular_file() && (ext == ".cpp" || ext == ".hpp"))
        out.push_back(fs::relative(it.path(), kRoot).generic_string());
    }
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

TEST(Floors, TableNamesExistingFoldersAndFilesOnceEach) {
  const Floors f = table();
  ASSERT_GE(f.names.size(), 10u);
  EXPECT_EQ(f.names.front(), "platform");
  EXPECT_EQ(f.names.back(), "app");
  std::vector<std::string> seen;
  for (const auto& e : f.entries) {
    EXPECT_TRUE(fs::exists(kRoot / e.path)) << e.path;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), e.path), 0) << e.path << " is on two floors";
    seen.push_back(e.path);
  }
}

TEST(Floors, NoIncludeOfTheGameClimbsAFloor) {
  const Floors f = table();
  const std::vector<std::string> files = game_sources(f);
  ASSERT_GT(files.size(), 100u);
  std::vector<std::string> all;
  for (const std::string& path : files) {
    std::ifstream in(kRoot / path);
    ASSERT_TRUE(in) << path;
    for (std::string& c : f.climbs(path, in)) all.push_back(std::move(c));
  }
  std::string report;
  for (const auto& c : all) report += c + "\n";
  EXPECT_TRUE(all.empty()) << report;
}

// The check itself, on planted files: what it must name and what it must let pass.
struct Case {
  const char* path;
  const char* text;
  const char* found;  // part of the one message expected; nullptr for none
};

TEST(Floors, ACheckNamesTheFileTheLineAndBothFloors) {
  const Floors f = table();
  const Case cases[] = {
      {"ui/box_kit.cpp", "// a\n#include \"shell/main.hpp\"\n",
       "ui/box_kit.cpp:2: includes shell/main.hpp: floor ui climbs to shell"},
      {"pictures/pic_loader.cpp", "#include \"ui/sud.hpp\"\n", "floor pictures climbs to ui"},
      {"adventure/battle/turns.cpp", "#include \"adventure/game_battle_mc.hpp\"\n", "floor battle climbs to adventure"},
      {"heroes/func.cpp", "  #  include \"heroes/hero_mc.hpp\"\n", "floor heroes climbs to hero_mc"},
      {"boards/board_mc.cpp", "#include \"home/game_prepare_mc.hpp\"\n", "floor boards climbs to home"},
      {"world/item.cpp", "#include \"tests/support/app_fixture.hpp\"\n", "stands on no floor"},
      // going down or staying put is allowed; system and folder-less includes are not looked at
      {"pictures/pic_loader.cpp", "#include \"ui/text.hpp\"\n", nullptr},
      {"heroes/hero_mc.cpp", "#include \"pictures/hero_pic.hpp\"\n", nullptr},
      {"home/game_prepare_mc.cpp", "#include \"boards/board_shop_mc.hpp\"\n#include <vector>\n", nullptr},
      {"shell/main.cpp", "#include \"main.hpp\"\n#include \"platform/app.hpp\"\n", nullptr},
      {"ui/box_kit.cpp", "// #include \"shell/main.hpp\" in a comment\n", nullptr},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> got = climbs_of(f, c.path, c.text);
    if (!c.found) {
      EXPECT_TRUE(got.empty()) << c.path << ": " << (got.empty() ? "" : got.front());
      continue;
    }
    ASSERT_EQ(got.size(), 1u) << c.path << " " << c.text;
    EXPECT_NE(got.front().find(c.found), std::string::npos) << got.front();
  }
}

TEST(Floors, AFileOfItsOwnStandsOnItsOwnFloor) {
  const Floors f = table();
  auto index = [&](const char* name) {
    return static_cast<int>(std::find(f.names.begin(), f.names.end(), name) - f.names.begin());
  };
  EXPECT_EQ(f.floor_of("heroes/hero.cpp"), index("heroes"));
  EXPECT_EQ(f.floor_of("heroes/hero_mc.hpp"), index("hero_mc"));
  EXPECT_EQ(f.floor_of("ui/text.hpp"), index("text"));
  EXPECT_EQ(f.floor_of("ui/text_more.hpp"), index("ui"));
  EXPECT_EQ(f.floor_of("adventure/battle/turns.cpp"), index("battle"));
  EXPECT_EQ(f.floor_of("adventure/tp_mc.cpp"), index("adventure"));
  EXPECT_EQ(f.floor_of("tests/support/app_fixture.hpp"), -1);
  EXPECT_LT(index("world"), index("heroes")) << "hero rules read world data, not the other way";
  EXPECT_LT(index("text"), index("pictures"));
  EXPECT_LT(index("pictures"), index("hero_mc"));
  EXPECT_LT(index("boards"), index("home")) << "the home menu builds the boards";
}

}  // namespace
