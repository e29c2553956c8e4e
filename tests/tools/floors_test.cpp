// The floors of floors.txt: every include of the game's sources, resolved as
// the compiler resolves it, stays on its own floor or reaches a floor that
// its floor names. The build links its libraries from the same table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Floors {
  struct Floor {
    std::string name;
    std::vector<std::string> folders;  // each ending in '/'
    std::vector<std::string> uses;     // the floors it may use
  };
  std::vector<Floor> floors;  // lowest first

  // "name folder/ ... : used used ..." a line; # starts a comment line.
  static Floors parse(std::istream& in) {
    Floors f;
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] < 'a' || line[0] > 'z') continue;
      const std::size_t colon = line.find(':');
      std::istringstream held(line.substr(0, colon));
      std::istringstream uses(colon == std::string::npos ? "" : line.substr(colon + 1));
      Floor fl;
      held >> fl.name;
      for (std::string w; held >> w;) fl.folders.push_back(w);
      for (std::string w; uses >> w;) fl.uses.push_back(w);
      f.floors.push_back(std::move(fl));
    }
    return f;
  }

  int index(const std::string& name) const {
    for (std::size_t i = 0; i < floors.size(); ++i)
      if (floors[i].name == name) return static_cast<int>(i);
    return -1;
  }

  // The floor of a path relative to the source root: the folder naming it
  // most closely; -1 when no folder holds it.
  int floor_of(const std::string& path) const {
    int best = -1;
    std::size_t best_len = 0;
    for (std::size_t i = 0; i < floors.size(); ++i)
      for (const std::string& folder : floors[i].folders)
        if (path.compare(0, folder.size(), folder) == 0 && folder.size() > best_len) {
          best = static_cast<int>(i);
          best_len = folder.size();
        }
    return best;
  }

  bool may_use(int from, int to) const {
    if (from == to) return true;
    const auto& uses = floors[static_cast<std::size_t>(from)].uses;
    return std::find(uses.begin(), uses.end(), floors[static_cast<std::size_t>(to)].name) != uses.end();
  }
};

// Whether a file exists at a path relative to the source root.
using Exists = std::function<bool(const std::string&)>;

// The path, relative to the source root, that the compiler opens for an
// include in the file at `from`: a quoted name is looked for beside the
// including file first, then on the include path (the source root); a name
// in angle brackets only on the include path. Empty when neither holds it
// (a system header, or a file missing). A path climbing out of the root
// comes back as it is, starting with "..".
std::string resolve(const std::string& from, const std::string& name, bool quoted, const Exists& exists) {
  auto clean = [](const fs::path& p) { return p.lexically_normal().generic_string(); };
  if (quoted) {
    const std::string beside = clean(fs::path(from).parent_path() / name);
    if (exists(beside)) return beside;
  }
  const std::string rooted = clean(fs::path(name));
  if (exists(rooted)) return rooted;
  return "";
}

// One message per include of text (the file at path) that its floor may not
// use, or that lands outside every floor.
std::vector<std::string> offences(const Floors& f, const std::string& path, std::istream& text, const Exists& exists) {
  static const std::regex include_re(R"re(^\s*#\s*include\s*(["<])([^">]+)[">])re");
  std::vector<std::string> out;
  const int own = f.floor_of(path);
  std::string line;
  for (int n = 1; std::getline(text, line); ++n) {
    std::smatch m;
    if (!std::regex_search(line, m, include_re)) continue;
    const bool quoted = m[1] == "\"";
    const std::string name = m[2];
    const std::string target = resolve(path, name, quoted, exists);
    const std::string where = path + ":" + std::to_string(n) + ": ";
    if (target.empty()) {
      if (quoted)
        out.push_back(where + "includes \"" + name + "\", which is found neither beside it nor on the include path");
      continue;  // <...> not in the tree: a system header
    }
    const int to = f.floor_of(target);
    if (to < 0) {
      out.push_back(where + "includes " + target + ", which stands on no floor");
    } else if (own >= 0 && !f.may_use(own, to)) {
      out.push_back(where + "includes " + target + ": floor " + f.floors[static_cast<std::size_t>(own)].name +
                    " may not use floor " + f.floors[static_cast<std::size_t>(to)].name);
    }
  }
  return out;
}

const fs::path kRoot = TOLLENMARK_SOURCE_DIR;

bool in_tree(const std::string& rel) {
  if (rel.empty() || rel.compare(0, 2, "..") == 0) return false;
  return fs::is_regular_file(kRoot / rel);
}

Floors table() {
  std::ifstream in(kRoot / "floors.txt");
  return Floors::parse(in);
}

std::vector<std::string> offences_of(const Floors& f, const std::string& path, const std::string& text) {
  std::istringstream in(text);
  return offences(f, path, in, in_tree);
}

// Every .cpp and .hpp under the folders of the table, relative to the root.
std::vector<std::string> game_sources(const Floors& f) {
  std::vector<std::string> out;
  for (const auto& fl : f.floors)
    for (const std::string& folder : fl.folders)
      for (const auto& it : fs::recursive_directory_iterator(kRoot / folder)) {
        const std::string ext = it.path().extension().string();
        if (it.is_regular_file() && (ext == ".cpp" || ext == ".hpp"))
          out.push_back(fs::relative(it.path(), kRoot).generic_string());
      }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

TEST(Floors, TableNamesExistingFoldersOnceEachAndOnlyLowerFloors) {
  const Floors f = table();
  ASSERT_GE(f.floors.size(), 10u);
  EXPECT_EQ(f.floors.front().name, "platform");
  EXPECT_EQ(f.floors.back().name, "app");
  std::vector<std::string> seen;
  for (std::size_t i = 0; i < f.floors.size(); ++i) {
    const auto& fl = f.floors[i];
    EXPECT_FALSE(fl.folders.empty()) << fl.name;
    for (const std::string& folder : fl.folders) {
      EXPECT_EQ(folder.back(), '/') << folder << ": a floor is whole folders";
      EXPECT_TRUE(fs::is_directory(kRoot / folder)) << folder;
      EXPECT_EQ(std::count(seen.begin(), seen.end(), folder), 0) << folder << " is on two floors";
      seen.push_back(folder);
    }
    // A floor uses only floors below it, so the graph has no cycle.
    for (const std::string& used : fl.uses) {
      const int u = f.index(used);
      EXPECT_GE(u, 0) << fl.name << " uses " << used << ", which is no floor";
      EXPECT_LT(u, static_cast<int>(i)) << fl.name << " uses " << used << ", which is not below it";
    }
  }
}

TEST(Floors, NoIncludeOfTheGameReachesAFloorItsFloorMayNotUse) {
  const Floors f = table();
  const std::vector<std::string> files = game_sources(f);
  ASSERT_GT(files.size(), 100u);
  std::vector<std::string> all;
  for (const std::string& path : files) {
    std::ifstream in(kRoot / path);
    ASSERT_TRUE(in) << path;
    for (std::string& c : offences(f, path, in, in_tree)) all.push_back(std::move(c));
  }
  std::string report;
  for (const auto& c : all) report += c + "\n";
  EXPECT_TRUE(all.empty()) << report;
}

// The check itself, on planted files: what it must name and what it must let
// pass. The included files are the tree's own.
struct Case {
  const char* path;
  const char* text;
  const char* found;  // part of the one message expected; nullptr for none
};

TEST(Floors, ACheckNamesTheFileTheLineAndBothFloors) {
  const Floors f = table();
  const Case cases[] = {
      {"ui/box_kit.cpp", "// a\n#include \"shell/main.hpp\"\n",
       "ui/box_kit.cpp:2: includes shell/main.hpp: floor ui may not use floor shell"},
      // a relative path climbs out of the folder as the compiler reads it
      {"records/masked.cpp", "#include \"../shell/main.hpp\"\n",
       "records/masked.cpp:1: includes shell/main.hpp: floor records may not use floor shell"},
      // the battle rules use no widget, though the widgets stand lower than the screens
      {"adventure/battle/turns.cpp", "#include \"ui/sud.hpp\"\n",
       "adventure/battle/turns.cpp:1: includes ui/sud.hpp: floor battle may not use floor ui"},
      {"adventure/battle/turns.cpp", "#include \"pictures/battle_pic.hpp\"\n",
       "floor battle may not use floor pictures"},
      {"adventure/battle/settlement.cpp", "#include \"save/data.hpp\"\n", "floor battle may not use floor save"},
      // a name without a folder is found beside the including file first
      {"adventure/battle/turns.cpp", "#include \"../game_battle_mc.hpp\"\n",
       "floor battle may not use floor adventure"},
      {"ui/sud.cpp", "#include \"../adventure/tp_mc.hpp\"\n", "floor ui may not use floor adventure"},
      {"heroes/func.cpp", "#include \"../ui/hero_mc.hpp\"\n", "floor heroes may not use floor ui"},
      {"pictures/pic_loader.cpp", "  #  include \"ui/sud.hpp\"\n", "floor pictures may not use floor ui"},
      {"boards/board_mc.cpp", "#include \"home/game_prepare_mc.hpp\"\n", "floor boards may not use floor home"},
      {"save/data.cpp", "#include \"ui/sud.hpp\"\n", "floor save may not use floor ui"},
      {"world/item.cpp", "#include <adventure/tp_mc.hpp>\n", "floor world may not use floor adventure"},
      {"world/item.cpp", "#include \"tests/support/app_fixture.hpp\"\n", "stands on no floor"},
      {"world/item.cpp", "#include \"no_such_file.hpp\"\n", "found neither beside it nor on the include path"},
      // a name without a folder is looked for beside the file, not in the folder it once stood in
      {"heroes/func.cpp", "#include \"hero_mc.hpp\"\n",
       "heroes/func.cpp:1: includes \"hero_mc.hpp\", which is found neither"},
      // going down to a floor named, or staying put, is allowed; system headers are not looked at
      {"pictures/pic_loader.cpp", "#include \"formats/text.hpp\"\n", nullptr},
      {"ui/hero_mc.cpp", "#include \"pictures/hero_pic.hpp\"\n#include \"hero_mc.hpp\"\n", nullptr},
      {"home/game_prepare_mc.cpp", "#include \"boards/board_shop_mc.hpp\"\n#include <vector>\n", nullptr},
      {"shell/main.cpp", "#include \"main.hpp\"\n#include \"platform/app.hpp\"\n", nullptr},
      {"adventure/battle/turns.cpp", "#include \"battle_engine.hpp\"\n#include \"heroes/func.hpp\"\n", nullptr},
      {"adventure/tp_mc.cpp", "#include \"battle/battle_engine.hpp\"\n", nullptr},
      {"ui/box_kit.cpp", "// #include \"shell/main.hpp\" in a comment\n", nullptr},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> got = offences_of(f, c.path, c.text);
    if (!c.found) {
      EXPECT_TRUE(got.empty()) << c.path << ": " << (got.empty() ? "" : got.front());
      continue;
    }
    ASSERT_EQ(got.size(), 1u) << c.path << " " << c.text;
    EXPECT_NE(got.front().find(c.found), std::string::npos) << got.front();
  }
}

TEST(Floors, AFolderInsideAnotherStandsOnItsOwnFloor) {
  const Floors f = table();
  EXPECT_EQ(f.floor_of("heroes/hero.cpp"), f.index("heroes"));
  EXPECT_EQ(f.floor_of("ui/hero_mc.hpp"), f.index("ui"));
  EXPECT_EQ(f.floor_of("formats/text.hpp"), f.index("formats"));
  EXPECT_EQ(f.floor_of("adventure/battle/turns.cpp"), f.index("battle"));
  EXPECT_EQ(f.floor_of("adventure/tp_mc.cpp"), f.index("adventure"));
  EXPECT_EQ(f.floor_of("boards/board_setting_mc.cpp"), f.index("boards"));
  EXPECT_EQ(f.floor_of("tests/support/app_fixture.hpp"), -1);
  EXPECT_LT(f.index("world"), f.index("heroes")) << "hero rules read world data, not the other way";
  EXPECT_LT(f.index("boards"), f.index("home")) << "the home menu builds the boards";
}

}  // namespace
