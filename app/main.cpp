// The game's entry point: reads the flags, starts the platform and puts the
// game's root, Main, on the stage. With TOLLENMARK_DEMO=1 in the environment
// the root is instead a small scene of the platform's own.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/app.hpp"
#include "platform/bitmap.hpp"
#include "platform/container.hpp"
#include "platform/device_language.hpp"
#include "platform/paths.hpp"
#include "platform/picture.hpp"
#include "platform/random.hpp"
#include "platform/script.hpp"
#include "platform/shape.hpp"
#include "platform/store.hpp"
#include "platform/text_field.hpp"
#include "shell/main.hpp"

#ifndef TOLLENMARK_VERSION
#define TOLLENMARK_VERSION "0"
#endif
#ifndef TOLLENMARK_APP_ID
#define TOLLENMARK_APP_ID ""
#endif

namespace {

// The command-line flags: name, value (empty for none) and meaning. The
// usage text is made from this table and --help/--version are found with it,
// so a value that looks like a flag ("--script --help") stays a value.
struct Flag {
  const char* name;
  const char* value;
  const char* meaning;
};
constexpr Flag k_flags[] = {
    {"--headless", "", "no window and no audio device; draws into an offscreen surface"},
    {"--script", "FILE", "play a script of commands (below), then exit"},
    {"--save-dir", "DIR", "keep the save store in DIR instead of the user's data folder"},
    {"--lang", "CODE", "device language (zh-TW, zh-CN, en) instead of the environment's"},
    {"--seed", "N", "seed of the game's one random source"},
    {"--fake-clock", "", "time moves only with frames (1000/24 ms each)"},
    {"--stats", "", "at exit, print median, 99th percentile and maximum frame times"},
    {"--frames", "N", "stop after N frames"},
    {"--scale", "N", "window size as N times the 640 x 360 stage (1 to 8, default 2)"},
    {"--fullscreen", "", "start in full screen (F11 or Alt+Enter switch at any time)"},
    {"--help", "", "print this text and exit"},
    {"--version", "", "print the version and exit"},
};

void print_usage(std::FILE* out) {
  std::fprintf(out, "usage: tollenmark [FLAG...]\n\nflags:\n");
  for (const Flag& f : k_flags) {
    const std::string left = std::string(f.name) + (*f.value ? std::string(" ") + f.value : "");
    std::fprintf(out, "  %-18s %s\n", left.c_str(), f.meaning);
  }
  std::fprintf(out,
               "\nscript commands, one a line ('#' starts a comment; a failing line ends the run with status 1):\n");
  for (const plat::Script::Usage& u : plat::Script::usages()) std::fprintf(out, "  %-29s %s\n", u.usage, u.meaning);
  std::fprintf(out,
               "\nthe save: tollenmark_0.json in $XDG_DATA_HOME/tollenmark/ (by default ~/.local/share/tollenmark/),\n"
               "or in the folder given by --save-dir; now %s\n",
               plat::Store::folder().empty() ? "none (no home folder)" : plat::Store::folder().c_str());
}

// --help or --version anywhere among the flags (not as another flag's value):
// prints and gives the exit status; otherwise -1.
int answer_info_flags(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      print_usage(stdout);
      return 0;
    }
    if (a == "--version") {
      std::printf("tollenmark %s\n", TOLLENMARK_VERSION);
      return 0;
    }
    for (const Flag& f : k_flags)
      if (a == f.name && *f.value) ++i;
  }
  return -1;
}

// Values that parse but cannot work: a script that cannot be read (or is no
// regular file, or too large), a save folder that is a file. Prints the reason
// and gives false.
bool values_usable(const plat::AppOptions& options) {
  namespace fs = std::filesystem;
  if (!options.script.empty()) {
    std::string text, why;
    if (!plat::Script::read_file(options.script, text, why)) {
      std::fprintf(stderr, "tollenmark: cannot read the script %s: %s\n",
                   plat::Script::printable(options.script).c_str(), why.c_str());
      return false;
    }
  }
  if (!options.save_dir.empty()) {
    std::error_code ec;
    if (fs::exists(options.save_dir, ec) && !fs::is_directory(options.save_dir, ec)) {
      std::fprintf(stderr, "tollenmark: --save-dir %s is not a folder\n", options.save_dir.c_str());
      return false;
    }
  }
  return true;
}

// One game a save folder: a second copy would write over the first one's
// progress. False (the reason told) when another copy holds the folder; a
// folder that cannot be locked at all is only warned about, and the game
// plays on (its saves then tell their own failures).
bool take_save_folder(const plat::AppOptions& options) {
  const plat::Store::Lock_result lock = plat::Store::lock_folder();
  if (lock.state == plat::Store::Lock::failed)
    std::fprintf(stderr, "tollenmark: the save folder is not locked against a second copy: %s\n", lock.why.c_str());
  if (lock.state != plat::Store::Lock::in_use) return true;
  std::fprintf(stderr, "tollenmark: %s; close it first\n", lock.why.c_str());
  // In English: the window system's message box draws with its own fonts,
  // which need not hold a Chinese text's glyphs.
  if (!options.headless)
    plat::App::show_error_box(options.title, "Another copy of the game is already running on this save folder:\n" +
                                                 plat::Store::folder().string() +
                                                 "\nClose it first, then start the game again.");
  return false;
}

// A 64 x 64 picture made here: a colour gradient with a light ring.
plat::BitmapRef demo_bitmap() {
  auto b = std::make_shared<plat::Bitmap>();
  b->width = 64;
  b->height = 64;
  b->rgba.resize(64 * 64 * 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      std::uint8_t* p = &b->rgba[(y * 64 + x) * 4];
      const int dx = x - 32, dy = y - 32, d2 = dx * dx + dy * dy;
      const bool ring = d2 > 22 * 22 && d2 < 27 * 27;
      p[0] = ring ? 255 : static_cast<std::uint8_t>(x * 4);
      p[1] = ring ? 240 : static_cast<std::uint8_t>(y * 4);
      p[2] = ring ? 160 : 200;
      p[3] = d2 < 30 * 30 ? 255 : 0;
    }
  return b;
}

plat::TextFormat format(int size, std::uint32_t color, plat::Align align = plat::Align::left) {
  plat::TextFormat f;
  f.size = size;
  f.color = color;
  f.align = align;
  return f;
}

std::shared_ptr<plat::Container> demo_scene() {
  auto root = std::make_shared<plat::Container>();
  root->name = "demo";
  root->add_child(std::make_shared<plat::Shape>(0, 0, 640, 360, 0x1B2A3A));

  auto title = root->add_child(
      std::make_shared<plat::TextField>(format(28, 0xFFFFFF, plat::Align::center), "Tollenmark 遊戲 游戏"));
  title->name = "demo_title";
  title->set_width(640);
  title->set_height(44);
  title->y = 40;
  title->mouse_enabled = false;
  title->set_glow(plat::GlowFilter{0x000000, 1.0, 2, 2, 10});

  auto pic = root->add_child(std::make_shared<plat::Picture>(demo_bitmap(), true));
  pic->name = "demo_picture";
  pic->x = 288;
  pic->y = 110;

  auto status = root->add_child(
      std::make_shared<plat::TextField>(format(20, 0xFFE080, plat::Align::center), "Tap the button 點擊按鈕"));
  status->name = "demo_status";
  status->set_width(640);
  status->set_height(32);
  status->y = 190;

  auto button = root->add_child(std::make_shared<plat::Container>());
  button->name = "demo_button";
  button->x = 250;
  button->y = 250;
  button->mouse_children = false;
  auto face = button->add_child(std::make_shared<plat::Shape>());
  face->fill_round_rect(0, 0, 140, 44, 16, 0x2E7D32);
  auto label =
      button->add_child(std::make_shared<plat::TextField>(format(20, 0xFFFFFF, plat::Align::center), "OK 確定"));
  label->set_width(140);
  label->set_height(32);
  label->y = 8;

  int clicks = 0;
  std::weak_ptr<plat::TextField> weak_status = status;
  button->on_click([weak_status, clicks](plat::Event&) mutable {
    if (auto s = weak_status.lock()) s->set_text("Clicked " + std::to_string(++clicks) + " 已點擊 已点击");
  });
  return root;
}

}  // namespace

int main(int argc, char** argv) {
  const auto process_start = std::chrono::steady_clock::now();
  plat::AppOptions options;
  std::string error;
  if (const int status = answer_info_flags(argc, argv); status >= 0) return status;
  if (!plat::AppOptions::parse(argc, argv, options, error)) {
    std::fprintf(stderr, "tollenmark: %s\n\n", error.c_str());
    print_usage(stderr);
    return 2;
  }
  if (!values_usable(options)) return 2;
  if (!plat::data_dir_found()) {
    std::fprintf(stderr, "tollenmark: the game's files (lang/, pic/, sound/) are in none of these folders:\n");
    for (const auto& dir : plat::data_dir_candidates()) std::fprintf(stderr, "  %s\n", dir.c_str());
    return 1;
  }
  if (!options.save_dir.empty()) plat::Store::set_folder(options.save_dir);
  if (plat::Store::folder().empty()) {
    std::fprintf(stderr,
                 "tollenmark: no folder for the save: HOME is not an absolute path and the password database "
                 "gives this user no home folder; name one with --save-dir DIR\n");
    return 1;
  }
  if (!options.lang.empty()) plat::set_device_language(options.lang);
  if (!take_save_folder(options)) return 1;
  // Saves are written by their own thread so that no frame waits on the disk.
  plat::Store::set_background_writes(true);
  if (options.seed) plat::Random::seed(*options.seed);

  // The window's class is the desktop entry's StartupWMClass, so a task
  // bar shows the window as the entry's.
  options.window_class = TOLLENMARK_APP_ID;
  plat::App app(options);
  if (!app.init()) {
    plat::Store::let_folder_go();  // a game that cannot start leaves no save folder behind
    return 1;
  }
  const char* demo = std::getenv("TOLLENMARK_DEMO");
  if (demo && std::string(demo) == "1") {
    app.set_root(demo_scene());
    return app.run();
  }
  app.set_root(std::make_shared<Main>());
  const int status = app.run();
  if (options.stats) {
    // When the title first showed: the frame and the time since the process
    // started, as the app noted them when the title's part was named.
    if (const auto title = app.phase_started("title")) {
      const double ms = std::chrono::duration<double, std::milli>(title->at - process_start).count();
      std::printf("title: frame %ld, %.1f ms after start\n", title->frame, ms);
      std::fflush(stdout);
    }
  }
  plat::Store::wait_writes();  // the last save is on disk before the process ends
  return status;
}
