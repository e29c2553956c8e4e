// The one list of every picture file the game loads: loaders, paths, formats and sizes.
#pragma once
#include <string>
#include <string_view>
#include <vector>

enum class Picture_format { png, jpg, gif };

// One load of a start-up loader. A sheet (frame_w > 0) is cut into
// rows x cols frames of frame_w x frame_h from its top-left corner; width and
// height are the size of the whole file as the generator draws it.
struct Picture_file {
  std::string path;   // relative to the runtime folder: "pic/hero_1.png"
  std::string field;  // named loaders: the field it fills; others: ""
  Picture_format format = Picture_format::png;
  int width = 0;
  int height = 0;
  int frame_w = 0;  // 0: not cut
  int frame_h = 0;
  int rows = 0;
  int cols = 0;
  bool is_sheet() const { return frame_w > 0; }
};

// One start-up loader, in start-up order, with its files in load order.
struct Picture_loader_entry {
  std::string name;  // class name: "Hero_pic"
  std::string word;  // progress word: "Loading " + word + "..."
  std::vector<Picture_file> files;
};

// One monster picture: a GIF with a transparent background, shown whole.
struct Monster_picture {
  int id = 0;
  std::string path;  // "pic/monster_004.gif"
  int max_w = 0;     // the largest size the wave layouts allow
  int max_h = 0;
  bool single_boss = false;  // always fought alone: may use the large bound
  bool boss = false;         // stands in some stage's boss wave
};

class Picture_manifest {
public:
  static constexpr int loader_count = 19;
  static constexpr int monster_count = 341;

  // The nineteen start-up loaders in the order they run.
  static const std::vector<Picture_loader_entry>& loaders();
  // The loader of that class name, or nullptr.
  static const Picture_loader_entry* loader(std::string_view name);
  // The paths of one loader in load order, index 0 empty (as the loaders keep them).
  static std::vector<std::string> paths_of(std::string_view name);
  // Every start-up file once (a file loaded twice is listed at its first load).
  static std::vector<Picture_file> distinct_files();
  // The picture of a start-up file by path, or nullptr.
  static const Picture_file* find(std::string_view path);

  // "pic/monster_" + three digits + ".gif", for ids 1 to 999.
  static std::string monster_path(int id);
  // Monster ids 1 to 341, in id order.
  static const std::vector<Monster_picture>& monsters();
  static const Monster_picture* monster(int id);

  static const char* extension(Picture_format f);
};
