// Heap kept by each start-up picture loader: the nineteen loaders run one at
// a time, in the start-up order, each to its end before the next starts (so
// no decode of one is counted with another), and after each the heap in use
// (every arena, mmapped blocks included) is read again. A later loader that
// shares pictures with an earlier one shows only what it adds. Also printed:
// the highest resident size while each loader ran (the high-water mark is
// reset before each one).
//
//   build/bench_heap_by_loader        (from anywhere; reads build/pic/)
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "formats/text.hpp"
#include "pictures/animate_pic.hpp"
#include "pictures/armor_pic.hpp"
#include "pictures/att_pic.hpp"
#include "pictures/att_resi_pic.hpp"
#include "pictures/battle_pic.hpp"
#include "pictures/buff_pic.hpp"
#include "pictures/game_prepare_pic.hpp"
#include "pictures/hero_pic.hpp"
#include "pictures/item_pic.hpp"
#include "pictures/open_pic.hpp"
#include "pictures/other_pic.hpp"
#include "pictures/shop_item_pic.hpp"
#include "pictures/sp_atk_icon_pic.hpp"
#include "pictures/sp_atk_pic.hpp"
#include "pictures/stage_item_pic.hpp"
#include "pictures/stage_pic.hpp"
#include "pictures/stat_pic.hpp"
#include "pictures/stat_resi_pic.hpp"
#include "pictures/weapon_pic.hpp"
#include "platform/fonts.hpp"
#include "platform/picture_loader.hpp"
#include "records/run_state.hpp"

namespace {

double heap_mib() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

long status_kib(const char* field) {
  long kib = 0;
  if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    const std::size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
      if (std::strncmp(line, field, n) == 0) kib = std::strtol(line + n, nullptr, 10);
    std::fclose(f);
  }
  return kib;
}

// Resets the high-water mark of resident memory to the resident size now.
void reset_peak() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace

int main() {
  Text::set_text();
  const std::vector<std::shared_ptr<Pic_loader>> loaders = {
      std::make_shared<Hero_pic>(),       std::make_shared<Open_pic>(),      std::make_shared<Game_prepare_pic>(),
      std::make_shared<Att_pic>(),        std::make_shared<Att_resi_pic>(),  std::make_shared<Stat_pic>(),
      std::make_shared<Stat_resi_pic>(),  std::make_shared<Buff_pic>(),      std::make_shared<Item_pic>(),
      std::make_shared<Stage_item_pic>(), std::make_shared<Weapon_pic>(),    std::make_shared<Armor_pic>(),
      std::make_shared<Battle_pic>(),     std::make_shared<Sp_atk_pic>(),    std::make_shared<Sp_atk_icon_pic>(),
      std::make_shared<Stage_pic>(),      std::make_shared<Shop_item_pic>(), std::make_shared<Animate_pic>(),
      std::make_shared<Other_pic>()};
  std::printf("%-18s %14s %18s\n", "loader", "heap kept MiB", "peak resident MiB");
  // First the fonts, at every size the game's text formats use, so that
  // the first loader's progress text does not count them.
  double heap_before = heap_mib();
  for (int size : {12, 14, 16, 18, 20, 24, 30, 40}) {
    plat::TextFormat f = Text::textfo20_whi;
    f.size = size;
    plat::Fonts::render_line(f, "Loading 0% 遊戲 游戏");
  }
  std::printf("%-18s %14.2f %18s\n", "fonts, 8 sizes", heap_mib() - heap_before, "");
  const double heap_start = heap_mib();
  heap_before = heap_start;
  for (const auto& loader : loaders) {
    malloc_trim(0);
    reset_peak();
    loader->stage_start();
    loader->set_str();
    loader->load_pic();
    for (int round = 0; loader->fun_on != Run::finished && round < 10000; ++round) plat::deliver_picture_loads(true);
    // Work the loader left behind (a sheet let go by a last completion).
    while (plat::pending_picture_loads() > 0) plat::deliver_picture_loads(true);
    if (loader->fun_on != Run::finished) {
      std::fprintf(stderr, "%s never finished\n", loader->loader_name().c_str());
      return 1;
    }
    const double heap_after = heap_mib();
    std::printf("%-18s %14.2f %18.1f\n", loader->loader_name().c_str(), heap_after - heap_before,
                status_kib("VmHWM:") / 1024.0);
    heap_before = heap_after;
  }
  malloc_trim(0);
  std::printf("%-18s %14.2f\n", "all loaders", heap_mib() - heap_start);
  std::printf("resident MiB after all: %.1f\n", status_kib("VmRSS:") / 1024.0);
  return 0;
}
