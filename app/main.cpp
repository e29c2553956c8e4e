// The game's entry point: reads the flags, starts the platform and puts the
// game's root, Main, on the stage. With TOLLENMARK_DEMO=1 in the environment
// the root is instead a small scene of the platform's own.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/app.hpp"
#include "platform/bitmap.hpp"
#include "platform/container.hpp"
#include "platform/device_language.hpp"
#include "platform/picture.hpp"
#include "platform/random.hpp"
#include "platform/shape.hpp"
#include "platform/store.hpp"
#include "platform/text_field.hpp"
#include "shell/main.hpp"

namespace {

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

  auto title = root->add_child(std::make_shared<plat::TextField>(format(28, 0xFFFFFF, plat::Align::center),
                                                                 "Tollenmark 遊戲 游戏"));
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

  auto status = root->add_child(std::make_shared<plat::TextField>(format(20, 0xFFE080, plat::Align::center),
                                                                  "Tap the button 點擊按鈕"));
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
  auto label = button->add_child(std::make_shared<plat::TextField>(format(20, 0xFFFFFF, plat::Align::center), "OK 確定"));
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
  if (!plat::AppOptions::parse(argc, argv, options, error)) {
    std::fprintf(stderr, "tollenmark: %s\n", error.c_str());
    return 2;
  }
  if (!options.save_dir.empty()) plat::Store::set_folder(options.save_dir);
  // Saves are written by their own thread so that no frame waits on the disk.
  plat::Store::set_background_writes(true);
  if (!options.lang.empty()) plat::set_device_language(options.lang);
  if (options.seed) plat::Random::seed(*options.seed);

  plat::App app(options);
  if (!app.init()) return 1;
  const char* demo = std::getenv("TOLLENMARK_DEMO");
  if (demo && std::string(demo) == "1") {
    app.set_root(demo_scene());
    return app.run();
  }
  if (options.stats) {
    // When the title shows: the time since the process started, and the
    // frame figures of the start-up (the figures at exit cover the whole run).
    Main::title_shown_hook = [&app, process_start] {
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - process_start).count();
      const plat::App::Stats s = app.stats();
      std::printf("title: frame %ld, %.1f ms after start\n", app.frame_count(), ms);
      std::printf("start-up update ms: median %.3f  p99 %.3f  max %.3f\n", s.update_median, s.update_p99,
                  s.update_max);
      std::printf("start-up render ms: median %.3f  p99 %.3f  max %.3f\n", s.render_median, s.render_p99,
                  s.render_max);
      std::fflush(stdout);
    };
  }
  app.set_root(std::make_shared<Main>());
  const int status = app.run();
  Main::title_shown_hook = nullptr;
  plat::Store::wait_writes();  // the last save is on disk before the process ends
  return status;
}
