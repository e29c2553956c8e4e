// The application: SDL start-up, the window or the offscreen surface, the
// stage, and the frame loop at 24 frames a second.
//
// Use:
//   plat::AppOptions opt;                 // or AppOptions::parse(argc, argv, ...)
//   plat::App app(opt);
//   if (!app.init()) return 1;
//   app.set_root(std::make_shared<Main>());  // the game's root element
//   return app.run();                     // until request_exit / --frames / script end
//
// Each frame, in this order: window and input events (pointer, back key,
// focus) -> picture and language completions -> timers -> transitions ->
// frame handlers -> drawing. A frame draws only when the display tree
// changed since the last drawing (Display_changes), or the window asks for
// its picture again (shown, exposed, resized); otherwise the picture shown
// stays as it is. While the app is deactivated (the window in the
// background) nothing is drawn, unless the window lost its picture. Under the fake clock the clock then moves by
// 1000/24 ms (exactly 1000 ms every 24 frames) and the loop never sleeps;
// otherwise frame n starts at start + n * 1000/24 ms, waiting with
// SDL_Delay, so lateness never accumulates. A script is paced the same way:
// on the real clock at 24 frames a second, under the fake clock as fast as
// the frames run.
// The back key (Escape, or the Android back key) reaches the stage's
// key_down listeners; when none calls prevent_default the app ends.
// F11 and Alt+Enter switch the window between the desktop's full screen and
// its size before; they never reach the stage.
#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/build.hpp"
#include "platform/display_object.hpp"
#include "platform/renderer.hpp"
#include "platform/stage.hpp"

namespace plat {

struct AppOptions {
  bool headless = false;      // no window, no audio device; draws offscreen
  bool sound_device = false;  // open the audio device even when headless (tests)
  int scale = 2;              // window size as a multiple of the stage
  bool fullscreen = false;    // start in the desktop's full screen
  bool fake_clock = false;    // time moves only with frames
  long frames_limit = 0;      // stop after this many frames (0: no limit)
  bool stats = false;         // print frame time figures at exit
  // Draw every Nth frame only (0: never draw); the game still advances and
  // settles every frame. For long headless runs that look at no picture.
  int draw_every = 1;
  std::string script;                 // play this script, then exit
  std::string save_dir;               // --save-dir (applied by the caller)
  std::string lang;                   // --lang (applied by the caller)
  std::optional<std::uint64_t> seed;  // --seed (applied by the caller)
  std::string title = "Tollenmark";
  // The window's class for the window manager and task bar (empty: SDL's
  // own, the executable's name) and its icon, a PNG of the game's files.
  std::string window_class;
  std::string icon = "pic/app_icon.png";

  // Reads the command-line flags (see README). False with a reason in error
  // for an unknown flag or a missing or malformed value.
  static bool parse(int argc, char** argv, AppOptions& out, std::string& error);
};

class App {
public:
  static constexpr int stage_width = Build::s_width;
  static constexpr int stage_height = Build::s_height;
  static constexpr int fps = Build::fps;

  explicit App(AppOptions options);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Starts SDL (video, events, timer; audio through Sound), the window or
  // offscreen surface, and the clock. False (with a line on stderr) on
  // failure, among them no display for the window: an invisible video
  // driver (offscreen, dummy) serves a window only when SDL_VIDEODRIVER
  // names it. A scale whose window is larger than the screen is lowered
  // to the largest that fits (one line on stderr).
  bool init();
  // Puts the game's root element on the stage (replacing an earlier root).
  void set_root(DisplayRef root);
  const DisplayRef& root() const { return root_; }

  // Runs frames until an exit is requested, the frame limit is reached, or
  // the script (when given) ends. Returns the exit status: 0, or 1 when the
  // script failed.
  int run();
  // Runs one frame now (tests use it).
  void step_frame();
  // Runs the next frame at its time: on the real clock it first waits for
  // the frame's start (start + n * 1000/24 ms), under the fake clock it runs
  // at once. The loop of run() and the script driver go through this.
  void paced_frame();

  // Ends the run after the current frame (any thread of the game code).
  // SIGINT, SIGTERM, SIGHUP and SIGQUIT do the same, once init has run
  // (a signal the process was started with ignored stays ignored): the
  // caller then finishes the last save before the process ends.
  static void request_exit();
  bool exit_requested() const;
  // The running app (null before construction or after destruction).
  static App* current();

  Stage& stage() { return *stage_; }
  const StageRef& stage_ptr() const { return stage_; }
  Renderer* renderer() { return renderer_.get(); }
  const AppOptions& options() const { return options_; }
  long frame_count() const { return frames_; }
  // Frames that drew the stage (the others left the last picture shown).
  long draw_count() const { return draws_; }
  // Keeps the screen from dimming or sleeping while the game is shown.
  static void keep_awake();
  // Tells the player why the game cannot start, in a message box of the
  // window system titled title (nothing where there is none). Needs no init;
  // the caller prints the reason on stderr as well.
  static void show_error_box(const std::string& title, const std::string& text);

  // Input as the window delivers it (the driver injects through these).
  void back_key();
  void set_active(bool active);

  // Names the part of the run the frames now belong to (the screen shown);
  // --stats reports the frame times of each part apart, so that a slow
  // start-up frame does not hide in the figures of the screen after it. A
  // frame counts for the part named when its update ends, the part it then
  // draws. Until the first call the part is "start-up". Any label will do;
  // the app only groups by it. Does nothing without a running app.
  static void set_phase(const std::string& label);
  const std::string& phase() const;
  // When a part was first named (with --stats only): the frame under way
  // then and the steady clock's time. The caller above reads it, for
  // instance when the title first showed; nothing for a part never named.
  struct Phase_start {
    long frame = 0;
    std::chrono::steady_clock::time_point at;
  };
  std::optional<Phase_start> phase_started(const std::string& label) const;

  // Frame time figures, in milliseconds, and resident memory in KiB (Linux;
  // 0 elsewhere): the highest resident size seen at the end of a frame, and
  // the process's high-water mark when the last of those frames ended.
  struct Stats {
    long frames = 0;
    long drawn = 0;  // frames that drew the stage
    double update_median = 0, update_p99 = 0, update_max = 0;
    double render_median = 0, render_p99 = 0, render_max = 0;
    // A whole frame: its update and its drawing.
    double frame_median = 0, frame_p99 = 0, frame_max = 0;
    long resident_max_kib = 0, peak_kib = 0;
  };
  // The whole run so far.
  Stats stats() const;
  // The frames of one part (all zero for a part never named).
  Stats stats(const std::string& phase) const;
  // The parts named so far, in the order they first ran a frame.
  std::vector<std::string> phases() const;

private:
  struct Phase {
    std::string name;
    std::vector<double> update_ms, render_ms;
    long drawn = 0;
    long resident_max_kib = 0, peak_kib = 0;
  };

  void warm_up();
  void poll_events();
  void print_stats() const;
  Phase& phase_record(const std::string& name);

  AppOptions options_;
  StageRef stage_;
  DisplayRef root_;
  std::unique_ptr<Renderer> renderer_;
  std::string render_choice_;  // why the window has its renderer (empty headless)
  bool sdl_started_ = false;
  bool sound_open_ = false;
  long frames_ = 0;
  long draws_ = 0;
  // The change count the last drawing showed, and whether the next frame
  // must draw whatever the count says (the first frame, a window exposed).
  std::uint64_t drawn_changes_ = 0;
  bool redraw_ = true;
  std::int64_t start_ms_ = 0;  // start of the first paced frame (real clock)
  long paced_ = 0;             // frames paced since start_ms_
  std::string phase_ = "start-up";
  std::vector<Phase> phase_stats_;                                 // only with --stats
  std::vector<std::pair<std::string, Phase_start>> phase_starts_;  // only with --stats
};

}  // namespace plat
