// tollenmark_assetgen: writes every picture and sound of the manifests, in parallel and byte-reproducibly.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "pictures/picture_manifest.hpp"
#include "tools/assetgen/app_icon.hpp"
#include "tools/assetgen/art.hpp"
#include "tools/assetgen/encode.hpp"
#include "tools/assetgen/sounds.hpp"
#include "tools/assetgen/text.hpp"
#include "ui/sound_manifest.hpp"

namespace fs = std::filesystem;

namespace {

// Turns the wanted entries of the manifests into a list of jobs, sorts them with the costliest
// first and lets a pool of threads take them through an atomic counter. A job draws or renders in
// memory and then writes its own output file. Canvases needed again are copied into g_kept under
// one mutex, and error texts are gathered under another. Once the threads are joined,
// contact_sheet lays kept or reloaded pictures out on one PNG. The --icons mode skips all this and
// writes the icon sizes one after another.
struct Job {
  std::string path;  // relative to the output folder
  double cost;       // rough, to start the big ones first
  std::function<bool(const std::string& full, std::string& err)> run;
};

std::string stem_of(const std::string& path) {
  auto slash = path.rfind('/');
  auto dot = path.rfind('.');
  // For "pic/hero_7.png" the slash is at 3 and the dot at 10, giving 6 characters from 4:
  // "hero_7". Without a slash npos + 1 wraps to 0, so the stem starts at the beginning.
  return path.substr(slash + 1, dot - slash - 1);
}

std::mutex g_keep_mu;
std::map<std::string, kit::Canvas> g_kept;  // pictures kept for the contact sheet
// Set by main before the threads start and just read after that, so it needs no lock.
bool g_keep = false;

// Pictures that match are held in memory; load in contact_sheet reads others back from disk.
// Monster jobs call keep without asking here.
bool keep_for_sheet(const std::string& path) {
  return path.find("hero_") != std::string::npos || path.find("monster_") != std::string::npos ||
         path.find("location_") != std::string::npos || path.find("world_map") != std::string::npos ||
         path.find("sp_attack_") != std::string::npos || path.find("magic_circle") != std::string::npos ||
         path.find("stage_bg") != std::string::npos;
}

void keep(const std::string& path, const kit::Canvas& c) {
  if (!g_keep) return;
  std::lock_guard<std::mutex> lk(g_keep_mu);
  // Stores a copy, so the job can go on using its canvas. If the path is already there, the first
  // picture stays.
  g_kept.emplace(path, c);
}

bool draw_start_up(const Picture_file& f, kit::Canvas& out) {
  std::string s = stem_of(f.path);
  // Takes names such as hero_12 but not hero_12_x: the search from position 5 rejects a second
  // underscore, and such names go on to the drawers below.
  if (s.rfind("hero_", 0) == 0 && art::stem_number(s) > 0 && s.find("_", 5) == std::string::npos) {
    out = art::hero_sheet(art::stem_number(s));
    return true;
  }
  if (s == "hero_unknow") {
    out = art::hero_unknown();
    return true;
  }
  // The drawers are tried in this order and the first to return true wins. If none does, the
  // caller reports that there is no drawing.
  return art::sheet(f, s, out) || art::scene(f, s, out) || art::icon(f, s, out) || art::ui(f, s, out);
}

bool write_picture(const kit::Canvas& c, Picture_format fmt, const std::string& full, std::string& err) {
  switch (fmt) {
    case Picture_format::png:
      return enc::write_png(c, full, err);
    case Picture_format::jpg:
      return enc::write_jpg(c, full, err);
    case Picture_format::gif:
      return enc::write_gif(c, full, err);
  }
  // Reached for a format value outside the switch. err stays empty here, and the worker then falls
  // back to "failed:" with the path.
  return false;
}

// One PNG with the hero sheets, a sample of monsters, every icon and the backgrounds.
bool contact_sheet(const std::string& out_dir, const std::string& file, std::string& err) {
  const int W = 1600;
  std::vector<std::pair<std::string, float>> items;  // path, scale
  std::vector<std::vector<std::pair<std::string, float>>> rows;
  // The height is a fixed upper limit: put and draw clip at the border, so pictures placed below
  // it are lost.
  kit::Canvas sheet(W, 3600);
  sheet.clear(kit::hex(0x3A3A44));
  // x and y are the top left corner of the next picture, and row_h is the tallest one in the
  // current row. place and newline move all three.
  float x = 10, y = 10, row_h = 0;
  auto place = [&](const kit::Canvas& c, float s) {
    float w = c.w() * s, h = c.h() * s;
    // Starts a new row when the right edge would pass 1590. At width 320 the steps are 328, so
    // four fit, and the fifth at 1322 would end at 1642.
    if (x + w > W - 10) {
      x = 10;
      y += row_h + 8;
      row_h = 0;
    }
    // a checker under the picture shows its transparency
    for (int yy = int(y); yy < int(y + h); ++yy)
      for (int xx = int(x); xx < int(x + w); ++xx)
        sheet.put(xx, yy, (((xx - int(x)) / 8 + (yy - int(y)) / 8) % 2) ? kit::hex(0x50505C) : kit::hex(0x46464F));
    sheet.draw(c, x, y, s);
    x += w + 8;
    row_h = std::max(row_h, h);
  };
  auto newline = [&]() {
    x = 10;
    y += row_h + 16;
    row_h = 0;
  };
  // Kept canvases come first, then the written file. A picture found in neither place returns
  // false and is left out, so a filtered run still gives a sheet.
  auto load = [&](const std::string& path, kit::Canvas& c) -> bool {
    {
      std::lock_guard<std::mutex> lk(g_keep_mu);
      auto it = g_kept.find(path);
      if (it != g_kept.end()) {
        c = it->second;
        return true;
      }
    }
    // decode from the written file
    SDL_Surface* s = IMG_Load((out_dir + "/" + path).c_str());
    if (!s) return false;
    // RGBA32 means the bytes r, g, b, a in memory on either byte order, which the indexing below
    // relies on. put then premultiplies the straight values.
    SDL_Surface* r = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!r) return false;
    kit::Canvas k(r->w, r->h);
    for (int yy = 0; yy < r->h; ++yy) {
      auto* row = static_cast<std::uint8_t*>(r->pixels) + std::size_t(yy) * r->pitch;
      for (int xx = 0; xx < r->w; ++xx)
        k.put(xx, yy,
              {row[xx * 4] / 255.0f, row[xx * 4 + 1] / 255.0f, row[xx * 4 + 2] / 255.0f, row[xx * 4 + 3] / 255.0f});
    }
    SDL_FreeSurface(r);
    c = std::move(k);
    return true;
  };
  kit::Canvas c(1, 1);
  for (int i = 1; i <= 49; ++i)
    if (load("pic/hero_" + std::to_string(i) + ".png", c)) place(c, 1.0f);
  newline();
  // Every ninth monster from 1 to 334. The four ids in the next loop are not hit by this step.
  for (int id = 1; id <= 341; id += 9)
    if (load(Picture_manifest::monster_path(id), c)) place(c, c.w() > 150 ? 0.5f : 0.8f);
  for (int id : {6, 107, 251, 341})
    if (load(Picture_manifest::monster_path(id), c)) place(c, 0.5f);
  newline();
  for (const auto& f : Picture_manifest::distinct_files()) {
    // load stands last in the condition, so files of the wrong size are never read or decoded. The
    // loops below do the same.
    if (f.width <= 64 && f.height <= 64 && f.path.find("hero_") == std::string::npos && load(f.path, c)) place(c, 1.5f);
  }
  newline();
  for (const auto& f : Picture_manifest::distinct_files()) {
    if (f.width > 64 && f.width < 640 && f.height < 360 && f.path.find("hero_") == std::string::npos && load(f.path, c))
      place(c, 0.8f);
  }
  newline();
  for (const auto& f : Picture_manifest::distinct_files()) {
    // Backgrounds shrink to 240 by 135, which puts six in a row.
    if (f.width == 640 && f.height == 360 && load(f.path, c)) place(c, 0.375f);
  }
  newline();
  for (const auto& f : Picture_manifest::distinct_files()) {
    if (f.is_sheet() && f.frame_w >= 240 && load(f.path, c)) {
      // the frames of one animation in a row, small
      place(c, 0.15f);
    }
  }
  newline();
  // Cuts the sheet to the rows in use. y has already moved past the last row, and drawing at scale
  // 1 with no offset carries the pixels over unchanged.
  kit::Canvas crop(W, std::min(3600, int(y) + 10));
  crop.draw(sheet, 0, 0);
  return enc::write_png(crop, file, err);
}

// The window's icon among the game's pictures (plat::AppOptions::icon).
const std::string k_window_icon = "pic/app_icon.png";

// The application icon at the sizes desktops look for, as
// dir/SIZExSIZE/apps/NAME.png (the layout of an icon theme).
int write_icons(const std::string& dir, const std::string& name) {
  for (int size : {48, 64, 128, 256}) {
    const std::string sub = std::to_string(size) + "x" + std::to_string(size) + "/apps";
    std::error_code ec;
    // A failure here is not reported by itself; it shows up when write_png cannot open its file.
    fs::create_directories(fs::path(dir) / sub, ec);
    std::string err;
    // The icon is drawn anew for each size, not scaled. The first failure ends the run, and sizes
    // already written stay on disk.
    if (!enc::write_png(art::app_icon(size), (fs::path(dir) / sub / (name + ".png")).string(), err)) {
      std::fprintf(stderr, "assetgen: %s\n", err.c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, sheet_file, only, filter, icons_dir, icon_name;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Moves i on to the value, so the loop doesn't read it as an option. A missing value becomes
    // an empty string, and a trailing --out then ends in the usage text.
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--out")
      out = next();
    else if (a == "--contact-sheet")
      sheet_file = next();
    else if (a == "--only")
      only = next();
    else if (a == "--filter")
      filter = next();
    else if (a == "--icons")
      icons_dir = next();
    else if (a == "--icon-name")
      icon_name = next();
    else {
      std::fprintf(
          stderr,
          "usage: tollenmark_assetgen --out DIR [--contact-sheet FILE.png] [--only pic|sound] [--filter TEXT]\n"
          "       tollenmark_assetgen --icons DIR --icon-name NAME\n");
      return 2;
    }
  }
  // Either icon option selects this mode and both are required. It returns before SDL and the text
  // module are started.
  if (!icons_dir.empty() || !icon_name.empty()) {
    if (icons_dir.empty() || icon_name.empty()) {
      std::fprintf(stderr, "usage: tollenmark_assetgen --icons DIR --icon-name NAME\n");
      return 2;
    }
    return write_icons(icons_dir, icon_name);
  }
  if (out.empty() || (!only.empty() && only != "pic" && only != "sound")) {
    std::fprintf(
        stderr, "usage: tollenmark_assetgen --out DIR [--contact-sheet FILE.png] [--only pic|sound] [--filter TEXT]\n");
    return 2;
  }
  auto t0 = std::chrono::steady_clock::now();
  // Has to be set before the first job runs, since keep drops its canvas while this is false.
  g_keep = !sheet_file.empty();
  SDL_Init(0);
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  std::string err;
  bool want_pic = only.empty() || only == "pic", want_sound = only.empty() || only == "sound";
  if (want_pic && !txt::init(err)) {
    std::fprintf(stderr, "assetgen: %s\n", err.c_str());
    return 1;
  }
  std::error_code ec;
  fs::create_directories(fs::path(out) / "pic", ec);
  fs::create_directories(fs::path(out) / "sound", ec);

  std::vector<Job> jobs;
  // --filter takes comma-separated parts of paths; a file is made when any part matches
  std::vector<std::string> parts;
  // Splits at commas and skips empty parts: "hero_,,map" gives "hero_" and "map". With no parts
  // left, as for "," alone, wanted accepts everything.
  for (std::size_t at = 0; !filter.empty() && at <= filter.size();) {
    std::size_t comma = filter.find(',', at);
    if (comma == std::string::npos) comma = filter.size();
    if (comma > at) parts.push_back(filter.substr(at, comma - at));
    at = comma + 1;
  }
  auto wanted = [&](const std::string& p) {
    if (parts.empty()) return true;
    for (const auto& q : parts)
      if (p.find(q) != std::string::npos) return true;
    return false;
  };
  if (want_pic) {
    for (const auto& f : Picture_manifest::distinct_files()) {
      if (!wanted(f.path)) continue;
      // The job runs long after this loop has moved on, so it carries its own copy of the entry.
      Picture_file pf = f;
      // Cost is the pixel count, tripled for sheets with frames at least 240 wide. It affects the
      // order of work, not the output.
      jobs.push_back({f.path, double(f.width) * f.height * (f.is_sheet() && f.frame_w >= 240 ? 3 : 1),
                      [pf](const std::string& full, std::string& e) {
                        kit::Canvas c(1, 1);
                        if (!draw_start_up(pf, c)) {
                          e = "no drawing for " + pf.path;
                          return false;
                        }
                        // Checked before keeping and writing, so a picture that disagrees with the
                        // manifest reaches neither the sheet nor the disk.
                        if (c.w() != pf.width || c.h() != pf.height) {
                          e = "wrong size drawn for " + pf.path;
                          return false;
                        }
                        if (keep_for_sheet(pf.path)) keep(pf.path, c);
                        return write_picture(c, pf.format, full, e);
                      }});
    }
    // The window's icon, the same drawing as the installed icons.
    if (wanted(k_window_icon))
      jobs.push_back({k_window_icon, 64.0 * 64, [](const std::string& full, std::string& e) {
                        return enc::write_png(art::app_icon(64), full, e);
                      }});
    for (const auto& m : Picture_manifest::monsters()) {
      if (!wanted(m.path)) continue;
      Monster_picture mp = m;
      jobs.push_back({m.path, double(m.max_w) * m.max_h * 2, [mp](const std::string& full, std::string& e) {
                        kit::Canvas c = art::monster(mp);
                        keep(mp.path, c);
                        return enc::write_gif(c, full, e);
                      }});
    }
  }
  if (want_sound) {
    for (const auto& s : Sound_manifest::sounds()) {
      if (!wanted(s.path)) continue;
      Sound_file sf = s;
      // These costs share the scale of the pixel counts: music at 2e6 starts well before a 640 by
      // 360 background at 230400, and other sounds come after it.
      jobs.push_back({s.path, sf.kind == Sound_kind::music ? 2e6 : 1e5, [sf](const std::string& full, std::string& e) {
                        return enc::write_wav(snd::render(sf), snd::rate, full, e);
                      }});
    }
  }
  // Long jobs go first so that none is left running alone at the end while the other threads are
  // idle. Equal costs keep their manifest order.
  std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.cost > b.cost; });

  std::atomic<std::size_t> next{0};
  std::mutex err_mu;
  std::vector<std::string> errors;
  // hardware_concurrency may return 0 when the number is unknown, so at least one thread is
  // started.
  unsigned n = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < n; ++t)
    pool.emplace_back([&]() {
      for (;;) {
        // The atomic increment hands each index to one thread. The jobs vector no longer changes
        // here, so it is read without a lock.
        std::size_t i = next++;
        if (i >= jobs.size()) return;
        std::string e;
        std::string full = (fs::path(out) / jobs[i].path).string();
        if (!jobs[i].run(full, e)) {
          std::lock_guard<std::mutex> lk(err_mu);
          errors.push_back(e.empty() ? "failed: " + jobs[i].path : e);
        }
      }
    });
  // errors and the kept pictures may be read freely from here on, as no worker is left. Messages
  // appear in the order in which jobs failed, which can differ between runs.
  for (auto& th : pool) th.join();
  for (const auto& e : errors) std::fprintf(stderr, "assetgen: %s\n", e.c_str());

  // The sheet is made just when every job succeeded. A run limited to sounds skips it even if a
  // file name was given.
  if (!sheet_file.empty() && errors.empty() && want_pic) {
    if (!contact_sheet(out, sheet_file, err)) {
      std::fprintf(stderr, "assetgen: %s\n", err.c_str());
      errors.push_back(err);
    }
  }
  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("assetgen: %zu files in %.2f s on %u threads\n", jobs.size(), secs, n);
  if (want_pic) txt::shutdown();
  IMG_Quit();
  SDL_Quit();
  return errors.empty() ? 0 : 1;
}
