// Background decoding of picture files on a small pool of worker threads.
#include "platform/picture_loader.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <thread>

#include "platform/paths.hpp"

namespace plat {
namespace fs = std::filesystem;

namespace {

// ---- decoding ----

std::once_flag g_img_init;
// The GIF reader of SDL_image keeps no promise of being reentrant; GIFs are
// few and small (monster pictures), so they are decoded one at a time.
std::mutex g_gif_mutex;

bool looks_like_gif(const fs::path& p) {
  FILE* f = std::fopen(p.c_str(), "rb");
  if (!f) return false;
  char magic[4] = {};
  size_t n = std::fread(magic, 1, 4, f);
  std::fclose(f);
  return n == 4 && magic[0] == 'G' && magic[1] == 'I' && magic[2] == 'F' && magic[3] == '8';
}

// An 8-bit palette picture: each index looked up, the colour key (GIF
// transparency) becoming alpha 0.
void palette_to_rgba(SDL_Surface* s, Bitmap& out) {
  const SDL_Palette* pal = s->format->palette;
  Uint32 key = 0;
  bool has_key = SDL_GetColorKey(s, &key) == 0;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
    std::uint8_t* dst = out.rgba.data() + static_cast<size_t>(y) * s->w * 4;
    for (int x = 0; x < s->w; ++x) {
      std::uint8_t idx = row[x];
      SDL_Color c = idx < pal->ncolors ? pal->colors[idx] : SDL_Color{0, 0, 0, 255};
      dst[4 * x + 0] = c.r;
      dst[4 * x + 1] = c.g;
      dst[4 * x + 2] = c.b;
      dst[4 * x + 3] = (has_key && idx == key) ? 0 : c.a;
    }
  }
}

BitmapRef surface_to_bitmap(SDL_Surface* s, std::string& error) {
  auto bmp = std::make_shared<Bitmap>();
  bmp->width = s->w;
  bmp->height = s->h;
  bmp->rgba.assign(static_cast<size_t>(s->w) * s->h * 4, 0);
  if (s->format->palette && s->format->BitsPerPixel == 8) {
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    palette_to_rgba(s, *bmp);
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return bmp;
  }
  // Everything else through SDL, which also turns a colour key into alpha 0.
  SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  if (!conv) {
    error = SDL_GetError();
    return nullptr;
  }
  if (SDL_MUSTLOCK(conv)) SDL_LockSurface(conv);
  for (int y = 0; y < conv->h; ++y)
    std::copy_n(static_cast<const std::uint8_t*>(conv->pixels) + static_cast<size_t>(y) * conv->pitch,
                static_cast<size_t>(conv->w) * 4, bmp->rgba.data() + static_cast<size_t>(y) * conv->w * 4);
  if (SDL_MUSTLOCK(conv)) SDL_UnlockSurface(conv);
  SDL_FreeSurface(conv);
  return bmp;
}

BitmapRef decode_file(const fs::path& p, std::string& error) {
  std::error_code ec;
  if (p.empty() || !fs::is_regular_file(p, ec)) {
    error = "no such file";
    return nullptr;
  }
  // Loads the PNG and JPEG libraries once, before any worker needs them.
  std::call_once(g_img_init, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
  SDL_Surface* s = nullptr;
  if (looks_like_gif(p)) {
    std::lock_guard<std::mutex> lock(g_gif_mutex);
    s = IMG_Load(p.c_str());
  } else {
    s = IMG_Load(p.c_str());
  }
  if (!s) {
    error = IMG_GetError();
    if (error.empty()) error = "cannot be decoded";
    return nullptr;
  }
  if (s->w <= 0 || s->h <= 0) {
    SDL_FreeSurface(s);
    error = "the picture has no pixels";
    return nullptr;
  }
  BitmapRef bmp = surface_to_bitmap(s, error);
  SDL_FreeSurface(s);
  return bmp;
}

// ---- the worker pool ----

struct Job {
  std::uint64_t seq;
  std::function<std::function<void()>()> work;
};
struct Finished {
  std::uint64_t seq;
  std::function<void()> finish;
};

class Pool {
public:
  ~Pool() { stop(); }

  void post(std::function<std::function<void()>()> work) {
    std::lock_guard<std::mutex> lock(m_);
    if (workers_.empty()) start_locked();
    queue_.push_back(Job{next_seq_++, std::move(work)});
    ++unfinished_;
    ++undelivered_;
    work_cv_.notify_one();
  }

  void deliver(bool wait_all) {
    if (delivering_) return;  // a completion asking for delivery: the next frame does it
    std::vector<Finished> batch;
    {
      std::unique_lock<std::mutex> lock(m_);
      if (wait_all) done_cv_.wait(lock, [&] { return unfinished_ == 0; });
      batch.swap(finished_);
    }
    if (wait_all)
      std::sort(batch.begin(), batch.end(), [](const Finished& a, const Finished& b) { return a.seq < b.seq; });
    delivering_ = true;
    for (auto& f : batch) {
      {
        std::lock_guard<std::mutex> lock(m_);
        --undelivered_;
      }
      if (f.finish) f.finish();
    }
    delivering_ = false;
  }

  int pending() {
    std::lock_guard<std::mutex> lock(m_);
    return undelivered_;
  }

  void stop() {
    std::vector<std::thread> workers;
    {
      std::lock_guard<std::mutex> lock(m_);
      stopping_ = true;
      workers.swap(workers_);
      work_cv_.notify_all();
    }
    for (auto& t : workers) t.join();
    std::lock_guard<std::mutex> lock(m_);
    stopping_ = false;
    queue_.clear();
    finished_.clear();
    unfinished_ = 0;
    undelivered_ = 0;
  }

private:
  void start_locked() {
    unsigned hw = std::thread::hardware_concurrency();
    int n = static_cast<int>(std::clamp(hw == 0 ? 2u : hw, 2u, 4u));
    for (int i = 0; i < n; ++i) workers_.emplace_back([this] { run(); });
  }

  void run() {
    for (;;) {
      Job job;
      {
        std::unique_lock<std::mutex> lock(m_);
        work_cv_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_) {
          // SDL keeps per-thread error texts that only its own threads free.
          SDL_TLSCleanup();
          return;
        }
        job = std::move(queue_.front());
        queue_.pop_front();
      }
      std::function<void()> finish = job.work();
      std::lock_guard<std::mutex> lock(m_);
      finished_.push_back(Finished{job.seq, std::move(finish)});
      --unfinished_;
      done_cv_.notify_all();
    }
  }

  std::mutex m_;
  std::condition_variable work_cv_, done_cv_;
  std::deque<Job> queue_;
  std::vector<Finished> finished_;
  std::vector<std::thread> workers_;
  std::uint64_t next_seq_ = 0;
  int unfinished_ = 0;   // posted, not yet finished by a worker
  int undelivered_ = 0;  // posted, completion not yet run
  bool stopping_ = false;
  bool delivering_ = false;  // game thread only
};

Pool& pool() {
  static Pool p;
  return p;
}

}  // namespace

void run_in_background(std::function<std::function<void()>()> work) { pool().post(std::move(work)); }

void load_picture(const std::string& rel_path, std::function<void(BitmapRef, bool)> done) {
  fs::path full = resource_path(rel_path);
  pool().post([rel_path, full, done = std::move(done)]() mutable -> std::function<void()> {
    std::string error;
    BitmapRef bmp = decode_file(full, error);
    bool ok = bmp != nullptr;
    if (!ok) {
      std::fprintf(stderr, "picture: %s: %s; showing a placeholder\n", rel_path.c_str(), error.c_str());
      bmp = placeholder_bitmap();
    }
    return [done = std::move(done), bmp, ok] {
      if (done) done(bmp, ok);
    };
  });
}

void deliver_picture_loads(bool wait_all) { pool().deliver(wait_all); }

int pending_picture_loads() { return pool().pending(); }

void shutdown_picture_loads() { pool().stop(); }

BitmapRef decode_picture(const std::string& rel_path, std::string* error) {
  std::string why;
  BitmapRef bmp = decode_file(resource_path(rel_path), why);
  if (!bmp && error) *error = why;
  return bmp;
}

std::vector<BitmapRef> cut_sheet(const BitmapRef& sheet, int frame_w, int frame_h, int rows, int cols) {
  std::vector<BitmapRef> frames;
  if (!sheet || frame_w <= 0 || frame_h <= 0 || sheet->width < 0 || sheet->height < 0 ||
      sheet->rgba.size() < static_cast<size_t>(sheet->width) * sheet->height * 4)
    return frames;
  int n_rows = rows >= 0 ? rows : std::max(1, sheet->height / frame_h);
  int n_cols = cols >= 0 ? cols : std::max(1, sheet->width / frame_w);
  frames.reserve(static_cast<size_t>(n_rows) * n_cols);
  for (int r = 0; r < n_rows; ++r) {
    for (int c = 0; c < n_cols; ++c) {
      auto f = std::make_shared<Bitmap>();
      f->width = frame_w;
      f->height = frame_h;
      f->rgba.resize(static_cast<size_t>(frame_w) * frame_h * 4);
      for (size_t i = 0; i < f->rgba.size(); i += 4) {
        f->rgba[i] = f->rgba[i + 1] = f->rgba[i + 2] = 255;
        f->rgba[i + 3] = 0;
      }
      const int x0 = c * frame_w, y0 = r * frame_h;
      const int copy_w = std::clamp(sheet->width - x0, 0, frame_w);
      const int copy_h = std::clamp(sheet->height - y0, 0, frame_h);
      for (int y = 0; y < copy_h; ++y)
        std::copy_n(sheet->rgba.data() + (static_cast<size_t>(y0 + y) * sheet->width + x0) * 4,
                    static_cast<size_t>(copy_w) * 4, f->rgba.data() + static_cast<size_t>(y) * frame_w * 4);
      frames.push_back(std::move(f));
    }
  }
  return frames;
}

BitmapRef placeholder_bitmap(int w, int h) {
  auto bmp = std::make_shared<Bitmap>();
  bmp->width = std::max(1, w);
  bmp->height = std::max(1, h);
  bmp->rgba.resize(static_cast<size_t>(bmp->width) * bmp->height * 4);
  for (int y = 0; y < bmp->height; ++y)
    for (int x = 0; x < bmp->width; ++x) {
      bool magenta = ((x / 8) + (y / 8)) % 2 == 0;
      std::uint8_t* p = bmp->rgba.data() + (static_cast<size_t>(y) * bmp->width + x) * 4;
      p[0] = magenta ? 255 : 0;
      p[1] = 0;
      p[2] = magenta ? 255 : 0;
      p[3] = 255;
    }
  return bmp;
}

}  // namespace plat
