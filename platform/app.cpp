// The frame loop, SDL events, lifecycle, and the command-line flags.
#include "platform/app.hpp"

#include "platform/fonts.hpp"

#include <SDL.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "platform/clock.hpp"
#include "platform/desktop.hpp"
#include "platform/paths.hpp"
#include "platform/picture_loader.hpp"
#include "platform/render_choice.hpp"
#include "platform/script.hpp"
#include "platform/sound.hpp"
#include "platform/timers.hpp"
#include "platform/transition.hpp"

namespace plat {

namespace {
// Reads the flags, starts SDL, the renderer and the sound, and then repeats one frame step until
// an exit is requested or a frame limit is reached. Each step handles input, delivers loaded
// pictures, runs timers and transitions, ticks the stage, and draws only if something changed. The
// exit flag is shared by signal handlers, window events and game code, and the loop tests it
// between frames, so a frame under way is completed. init has to succeed before run. With stats
// on, frame times are gathered under the current phase label and printed when run ends.
std::atomic<bool> g_exit{false};
// The app constructed last, not owned here; the destructor clears it only if it still points to
// the app being destroyed.
App* g_current = nullptr;

// SDL turns SIGINT and SIGTERM into a quit event; SIGHUP (the terminal
// closed) and SIGQUIT end the run the same way instead of ending the
// process mid-save. What was there before comes back with the app.
constexpr int k_end_signals[] = {SIGHUP, SIGQUIT};
// Slot i holds the former action of k_end_signals[i]; catch_end_signals fills it and
// release_end_signals puts it back.
struct sigaction g_old_actions[std::size(k_end_signals)];
bool g_signals_caught = false;

// Only sets an atomic flag, because a signal can interrupt the program anywhere, even inside an
// allocation or a file write.
void on_end_signal(int) { g_exit = true; }

void catch_end_signals() {
  // A second call would save our own handler as the old action, and the real one could then not be
  // restored.
  if (g_signals_caught) return;
  g_signals_caught = true;
  for (std::size_t i = 0; i < std::size(k_end_signals); ++i) {
    struct sigaction sa {};
    // The old action is read before anything is installed, and is stored even for an ignored
    // signal, so release can restore every slot alike.
    sigaction(k_end_signals[i], nullptr, &g_old_actions[i]);
    if (g_old_actions[i].sa_handler == SIG_IGN) continue;  // started under nohup: stays ignored
    sa.sa_handler = on_end_signal;
    sigemptyset(&sa.sa_mask);
    // SA_RESTART lets an interrupted read or write resume where the system supports it, instead of
    // failing with EINTR.
    sa.sa_flags = SA_RESTART;
    sigaction(k_end_signals[i], &sa, nullptr);
  }
}

void release_end_signals() {
  if (!g_signals_caught) return;
  g_signals_caught = false;
  for (std::size_t i = 0; i < std::size(k_end_signals); ++i) sigaction(k_end_signals[i], &g_old_actions[i], nullptr);
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(p * (v.size() - 1) + 0.5));
  return v[i];
}

// Accepts the text only if all of it is one number that fits T: "12x", an empty string, leading
// blanks and overflow fail, and so does a minus sign when T is unsigned.
template <class T>
bool number(const char* s, T& out) {
  const char* end = s + std::strlen(s);
  auto [p, ec] = std::from_chars(s, end, out);
  return ec == std::errc() && p == end;
}

// F11 or Alt+Enter switch between full screen and the window.
bool full_screen_key(SDL_Keycode sym, Uint16 mod) {
  return sym == SDLK_F11 || ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (mod & KMOD_ALT));
}

// Milliseconds from the start of frame 0 to the start of frame n.
std::int64_t frame_start_ms(long n) { return static_cast<std::int64_t>(n) * 1000 / App::fps; }

// The process's resident size and its high-water mark, in KiB, from
// /proc/self/status (zeros where there is none).
struct Resident {
  long now_kib = 0, peak_kib = 0;
};
// Scans the file line by line for the two labels. strtol skips the blanks after the colon and
// stops at the unit, so only the count is kept.
Resident resident() {
  Resident r;
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return r;
  char line[256];
  while (std::fgets(line, sizeof line, f)) {
    if (std::strncmp(line, "VmRSS:", 6) == 0)
      r.now_kib = std::strtol(line + 6, nullptr, 10);
    else if (std::strncmp(line, "VmHWM:", 6) == 0)
      r.peak_kib = std::strtol(line + 6, nullptr, 10);
  }
  std::fclose(f);
  return r;
}

// Adds update and render time frame by frame before ranking, since the median of the sums is not
// the sum of the medians. Empty lists give zeros, and max_element is not dereferenced for them.
App::Stats figures(const std::vector<double>& update_ms, const std::vector<double>& render_ms) {
  App::Stats s;
  std::vector<double> frame_ms(update_ms.size());
  for (std::size_t i = 0; i < update_ms.size() && i < render_ms.size(); ++i) frame_ms[i] = update_ms[i] + render_ms[i];
  s.frame_median = percentile(frame_ms, 0.5);
  s.frame_p99 = percentile(frame_ms, 0.99);
  s.frame_max = frame_ms.empty() ? 0 : *std::max_element(frame_ms.begin(), frame_ms.end());
  s.frames = static_cast<long>(update_ms.size());
  s.update_median = percentile(update_ms, 0.5);
  s.update_p99 = percentile(update_ms, 0.99);
  s.update_max = update_ms.empty() ? 0 : *std::max_element(update_ms.begin(), update_ms.end());
  s.render_median = percentile(render_ms, 0.5);
  s.render_p99 = percentile(render_ms, 0.99);
  s.render_max = render_ms.empty() ? 0 : *std::max_element(render_ms.begin(), render_ms.end());
  return s;
}

// The prefix is empty for the whole run, or a phase name with a trailing space.
void print_figures(const std::string& prefix, const App::Stats& s) {
  std::printf("%supdate ms: median %.3f  p99 %.3f  max %.3f\n", prefix.c_str(), s.update_median, s.update_p99,
              s.update_max);
  std::printf("%srender ms: median %.3f  p99 %.3f  max %.3f\n", prefix.c_str(), s.render_median, s.render_p99,
              s.render_max);
  std::printf("%sframe ms: median %.3f  p99 %.3f  max %.3f\n", prefix.c_str(), s.frame_median, s.frame_p99,
              s.frame_max);
}
}  // namespace

// Writes into o as it goes and stops at the first bad flag with a message in error, so after a
// false return o may hold the earlier flags. A repeated flag overwrites its earlier value.
bool AppOptions::parse(int argc, char** argv, AppOptions& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](const char*& v) {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return false;
      }
      // Moves the outer loop's i past the value, so the value is not read again as a flag, even if
      // it starts with two dashes.
      v = argv[++i];
      if (*v) return true;
      // An empty value would quietly mean the default ("--save-dir ''" the real save).
      error = a + " needs a value, not an empty one";
      return false;
    };
    const char* v = nullptr;
    if (a == "--headless")
      o.headless = true;
    else if (a == "--fake-clock")
      o.fake_clock = true;
    else if (a == "--stats")
      o.stats = true;
    else if (a == "--fullscreen")
      o.fullscreen = true;
    else if (a == "--script") {
      if (!value(v)) return false;
      o.script = v;
    } else if (a == "--save-dir") {
      if (!value(v)) return false;
      o.save_dir = v;
    } else if (a == "--lang") {
      if (!value(v)) return false;
      o.lang = v;
    } else if (a == "--seed") {
      if (!value(v)) return false;
      std::uint64_t s = 0;
      if (!number(v, s)) {
        error = std::string("--seed wants a whole number, not \"") + v + "\"";
        return false;
      }
      o.seed = s;
    } else if (a == "--frames") {
      if (!value(v)) return false;
      long n = 0;
      // Zero is accepted and means no limit in run.
      if (!number(v, n) || n < 0) {
        error = std::string("--frames wants a count of frames, not \"") + v + "\"";
        return false;
      }
      o.frames_limit = n;
    } else if (a == "--scale") {
      if (!value(v)) return false;
      int s = 0;
      if (!number(v, s) || s < 1 || s > 8) {
        error = std::string("--scale wants 1 to 8, not \"") + v + "\"";
        return false;
      }
      o.scale = s;
    } else {
      error = "unknown flag " + a;
      return false;
    }
  }
  return true;
}

App::App(AppOptions options)
    : options_(std::move(options)), stage_(std::make_shared<Stage>(stage_width, stage_height)) {
  g_current = this;
  // An exit request left over from an earlier app in the same process would otherwise end this one
  // before its first frame.
  g_exit = false;
}

// Takes things down in reverse dependence: the display tree, timers and transitions go while the
// renderer still exists, and SDL_Quit comes after the renderer, the fonts and the sound. The two
// flags let it clean up after an init that stopped half way.
App::~App() {
  stage_->remove_children();
  root_.reset();
  Timers::clear();
  Transition::cancel_all();
  renderer_.reset();
  Fonts::close_all();
  if (sound_open_) Sound::close();
  if (sdl_started_) SDL_Quit();
  if (g_current == this) {
    g_current = nullptr;
    release_end_signals();
  }
}

App* App::current() { return g_current; }

void App::request_exit() { g_exit = true; }

bool App::exit_requested() const { return g_exit; }

void App::show_error_box(const std::string& title, const std::string& text) {
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
}

void App::keep_awake() {
  // A headless run has no video system, so there is no screen saver to hold off.
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_DisableScreenSaver();
}

// Returns false if SDL or the renderer can't start; what was already started is left to the
// destructor. The order matters: the clock is switched before any frame, and drivers are chosen
// before SDL_Init, which settles the video driver.
bool App::init() {
#if defined(__GLIBC__)
  // Every buffer from 128 KiB up (pictures, frames, textures) gets its own
  // mapping, handed back to the system when freed. Without a fixed value
  // the allocator raises its threshold after the first large free and then
  // keeps freed picture memory in its heaps for the rest of the run.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  if (options_.fake_clock) Clock::use_fake();
  const Uint32 systems =
      options_.headless ? (SDL_INIT_EVENTS | SDL_INIT_TIMER) : (SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
  if (!options_.headless) {
    desktop::choose_video_drivers();
    desktop::set_window_class(options_.window_class);
  }
  if (SDL_Init(systems) != 0) {
    if (options_.headless)
      std::fprintf(stderr, "app: SDL_Init failed: %s\n", SDL_GetError());
    else
      std::fprintf(stderr, "%s\n", desktop::no_display_line().c_str());
    return false;
  }
  sdl_started_ = true;
  catch_end_signals();
  if (options_.headless) {
    renderer_ = Renderer::create_offscreen(stage_width, stage_height);
  } else {
    // Set before the renderer exists, because SDL reads this hint when a texture is created, and
    // later changes don't affect textures already made.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    render_choice_ = render_choice::name(render_choice::apply());
    int screen_w = 0, screen_h = 0;
    const int scale = desktop::fitting_scale(stage_width, stage_height, options_.scale, screen_w, screen_h);
    if (scale != options_.scale)
      std::fprintf(stderr, "tollenmark: --scale %d makes a %d x %d window, larger than the %d x %d screen; using %d\n",
                   options_.scale, stage_width * options_.scale, stage_height * options_.scale, screen_w, screen_h,
                   scale);
    renderer_ = Renderer::create_window(options_.title, stage_width, stage_height, scale, options_.fullscreen);
    if (renderer_ && !options_.icon.empty()) renderer_->set_icon(resource_path(options_.icon).string());
    keep_awake();
  }
  if (!renderer_) return false;
  if (!options_.headless) desktop::quiet_alsa();
  // The argument is true for a windowed run, and for a headless one only when sound_device asks
  // for it.
  Sound::open(!options_.headless || options_.sound_device);
  sound_open_ = true;
  return true;
}

// Detaches the old root first, so the stage doesn't hold both. A null root just leaves the stage
// without one.
void App::set_root(DisplayRef root) {
  if (root_) stage_->remove_child(root_);
  root_ = std::move(root);
  if (root_) stage_->add_child(root_);
}

// The stage gets the key first; the app exits only if key_down reports it as not handled.
void App::back_key() {
  if (!stage_->key_down(Key::back)) request_exit();
}

void App::set_active(bool active) {
  // One switch can bring several events, such as minimized and focus lost; only the first gets
  // past this test, so the stage is told once.
  if (active == stage_->active()) return;
  Sound::set_muted(!active);
  if (active) {
    keep_awake();
    // The window may have lost its picture while away, so it is drawn again even if no display
    // object has changed.
    redraw_ = true;
    stage_->activate();
  } else {
    stage_->deactivate();
  }
}

void App::poll_events() {
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT:
        request_exit();
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        set_active(false);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        set_active(true);
        break;
      case SDL_WINDOWEVENT:
        switch (ev.window.event) {
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            set_active(false);
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
          case SDL_WINDOWEVENT_RESTORED:
            set_active(true);
            break;
          // The window system lost the picture, or shows it at another size.
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            redraw_ = true;
            break;
          default:
            break;
        }
        break;
      // With the renderer's logical size set, SDL has already mapped these
      // positions from window pixels into stage pixels.
      case SDL_MOUSEBUTTONDOWN:
        if (ev.button.button == SDL_BUTTON_LEFT) stage_->pointer_down(ev.button.x, ev.button.y);
        break;
      case SDL_MOUSEBUTTONUP:
        if (ev.button.button == SDL_BUTTON_LEFT) stage_->pointer_up(ev.button.x, ev.button.y);
        break;
      case SDL_MOUSEMOTION:
        stage_->pointer_move(ev.motion.x, ev.motion.y);
        break;
      case SDL_KEYDOWN:
        // A held key sends repeats, which would flip full screen back and forth or trigger the
        // back action again and again.
        if (ev.key.repeat) break;
        if (full_screen_key(ev.key.keysym.sym, ev.key.keysym.mod)) {
          if (renderer_) renderer_->set_fullscreen(!renderer_->fullscreen());
          // The switching key is used up here and is not passed to the stage.
          break;
        }
        if (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK)
          back_key();
        else
          stage_->key_down(Key::other, ev.key.keysym.sym);
        break;
      default:
        break;
    }
  }
}

// Runs one frame: update work from t0 to t1, drawing from t1 to t2. Input comes first and the
// stage tick last before drawing, so the picture shows the results of this same frame.
void App::step_frame() {
  const Uint64 t0 = SDL_GetPerformanceCounter();
  poll_events();
  deliver_picture_loads(options_.fake_clock);
  Timers::run_due();
  Transition::tick_all();
  stage_->tick_frame();
  const Uint64 t1 = SDL_GetPerformanceCounter();
  // With draw_every 3, frames 0, 3 and 6 may draw; with 0 none do. A redraw request that falls on
  // a skipped frame stays set until a frame that may draw.
  const bool drawing_frame = renderer_ && options_.draw_every > 0 && frames_ % options_.draw_every == 0;
  // In the background only a window that lost its picture is drawn again.
  const bool draw = drawing_frame && (redraw_ || (stage_->active() && Display_changes::count() != drawn_changes_));
  if (draw) {
    // The count is taken before rendering, so a change made during the drawing still differs from
    // it and causes another draw.
    drawn_changes_ = Display_changes::count();
    redraw_ = false;
    renderer_->render(*stage_);
    ++draws_;
  }
  const Uint64 t2 = SDL_GetPerformanceCounter();
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  // Frame times are kept only when asked for: a whole game would otherwise
  // grow these lists by 16 bytes a frame for as long as it runs.
  if (options_.stats) {
    // phase_ is read at the end of the frame, so a frame that changes the label counts wholly
    // towards the new phase. Memory is read after t2 and so stays out of the times.
    Phase& p = phase_record(phase_);
    p.update_ms.push_back(static_cast<double>(t1 - t0) * 1000.0 / freq);
    p.render_ms.push_back(static_cast<double>(t2 - t1) * 1000.0 / freq);
    if (draw) ++p.drawn;
    const Resident r = resident();
    p.resident_max_kib = std::max(p.resident_max_kib, r.now_kib);
    p.peak_kib = r.peak_kib;
  }
  ++frames_;
  // Advances by the difference of two rounded starts, so rounding doesn't build up. At 60 frames a
  // second the steps would be 16, 17 and 17 ms, exactly 50 ms for three frames.
  if (Clock::is_fake()) Clock::advance(frame_start_ms(frames_) - frame_start_ms(frames_ - 1));
}

// Sleeps until the frame is due, then steps. Due times count from start_ms_ and not from the
// previous frame, so late wake-ups don't add up. A lag of up to 250 ms is made up by running
// frames without sleeping. With the fake clock there is no wait at all.
void App::paced_frame() {
  if (!Clock::is_fake()) {
    if (paced_ == 0) {
      start_ms_ = Clock::now_ms();
    } else {
      const std::int64_t next = start_ms_ + frame_start_ms(paced_);
      const std::int64_t now = Clock::now_ms();
      if (next > now) {
        SDL_Delay(static_cast<Uint32>(next - now));
      } else if (now - next > 250) {
        // Far behind (a stall, a debugger): start counting afresh rather
        // than rushing through the missed frames.
        start_ms_ = now;
        // The increment below makes this 1, so the current frame becomes the new frame 0 and the
        // next is due one frame after now.
        paced_ = 0;
      }
    }
    ++paced_;
  }
  step_frame();
}

void App::warm_up() {
  // The first text's font work (fontconfig's set-up, the face opened, the
  // first glyphs drawn) and the renderer's first drawing, before the clock
  // counts frames, so that no start-up frame pays for them.
  Fonts::render_line(TextFormat{}, "0");
  if (renderer_) renderer_->warm_up();
}

// A script takes the place of the paced loop, and its result becomes the exit status; one that
// can't be loaded gives 1. The figures are printed in either case if asked for.
int App::run() {
  warm_up();
  int status = 0;
  if (!options_.script.empty()) {
    Script script;
    std::string error;
    if (!script.load_file(options_.script, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      status = 1;
    } else {
      status = script.run(*this);
    }
  } else {
    while (!g_exit && (options_.frames_limit == 0 || frames_ < options_.frames_limit)) paced_frame();
  }
  if (options_.stats) print_stats();
  return status;
}

void App::set_phase(const std::string& label) {
  if (!g_current) return;
  g_current->phase_ = label;
  // Only the first start of a label is recorded, so coming back to a phase later leaves its start
  // frame and time as they were.
  if (g_current->options_.stats && !g_current->phase_started(label))
    g_current->phase_starts_.push_back({label, Phase_start{g_current->frames_, std::chrono::steady_clock::now()}});
}

std::optional<App::Phase_start> App::phase_started(const std::string& label) const {
  for (const auto& [name, start] : phase_starts_)
    if (name == label) return start;
  return std::nullopt;
}

const std::string& App::phase() const { return phase_; }

// Finds the record by name or appends a new one, which keeps phase_stats_ in the order the phases
// first ran.
App::Phase& App::phase_record(const std::string& name) {
  for (Phase& p : phase_stats_)
    if (p.name == name) return p;
  phase_stats_.push_back(Phase{name, {}, {}, 0, 0, 0});
  return phase_stats_.back();
}

// Joins the raw times of all phases before ranking, because medians and percentiles of parts can't
// be combined. Drawn frames are added up, while memory takes the largest value.
App::Stats App::stats() const {
  std::vector<double> update, render;
  long resident_max = 0, peak = 0, drawn = 0;
  for (const Phase& p : phase_stats_) {
    drawn += p.drawn;
    update.insert(update.end(), p.update_ms.begin(), p.update_ms.end());
    render.insert(render.end(), p.render_ms.begin(), p.render_ms.end());
    resident_max = std::max(resident_max, p.resident_max_kib);
    peak = std::max(peak, p.peak_kib);
  }
  Stats s = figures(update, render);
  s.drawn = drawn;
  s.resident_max_kib = resident_max;
  s.peak_kib = peak;
  return s;
}

App::Stats App::stats(const std::string& phase) const {
  for (const Phase& p : phase_stats_) {
    if (p.name != phase) continue;
    Stats s = figures(p.update_ms, p.render_ms);
    s.drawn = p.drawn;
    s.resident_max_kib = p.resident_max_kib;
    s.peak_kib = p.peak_kib;
    return s;
  }
  // A label without any recorded frames gives a default Stats instead of an error.
  return {};
}

std::vector<std::string> App::phases() const {
  std::vector<std::string> names;
  for (const Phase& p : phase_stats_) names.push_back(p.name);
  return names;
}

void App::print_stats() const {
  // The whole run first, then each part in the order it first ran.
  const Stats all = stats();
  std::printf("frames: %ld\n", frames_);
  std::printf("frames drawn: %ld\n", all.drawn);
  print_figures("", all);
  // The figures are kept in KiB, so 51200 is printed as 50.0.
  std::printf("resident MiB: max %.1f  peak %.1f\n", all.resident_max_kib / 1024.0, all.peak_kib / 1024.0);
  // The choice is set only on the windowed path of init, so a headless run prints no such line.
  if (!render_choice_.empty())
    std::printf("window renderer: %s, %s\n", renderer_->driver_name(), render_choice_.c_str());
  for (const Phase& p : phase_stats_) {
    const Stats s = stats(p.name);
    std::printf("%s frames: %ld\n", p.name.c_str(), s.frames);
    std::printf("%s frames drawn: %ld\n", p.name.c_str(), s.drawn);
    print_figures(p.name + " ", s);
    std::printf("%s resident MiB: max %.1f  peak %.1f\n", p.name.c_str(), s.resident_max_kib / 1024.0,
                s.peak_kib / 1024.0);
  }
  // Output to a pipe or file is buffered, so it is pushed out now instead of waiting for the
  // process to end.
  std::fflush(stdout);
}

}  // namespace plat
