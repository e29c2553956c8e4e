// Draws a display tree with SDL2's renderer: into a window (the stage
// scaled and letterboxed), or, headless, into an offscreen surface with
// SDL's software renderer. Pixel data is uploaded once per bitmap and the
// texture dropped when the bitmap is gone.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/bitmap.hpp"
#include "platform/display_object.hpp"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
struct SDL_FRect;

namespace plat {

class Renderer {
public:
  // Offscreen: a width x height surface drawn in software.
  static std::unique_ptr<Renderer> create_offscreen(int width, int height);
  // A window of width x height stage pixels shown scale times larger; the
  // stage keeps its shape when the window is resized (black bars), and
  // pointer positions arrive in stage pixels. Null when SDL fails.
  // fullscreen: the desktop's full screen, the stage letterboxed in it.
  static std::unique_ptr<Renderer> create_window(const std::string& title, int width, int height, int scale,
                                                 bool fullscreen = false);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The window's icon from a PNG file. False (and a line on stderr) when
  // it cannot be read; nothing to do offscreen.
  bool set_icon(const std::string& png_path);
  // Switches the window between the desktop's full screen and its size
  // before (nothing offscreen).
  void set_fullscreen(bool on);
  bool fullscreen() const;

  // Clears to black, draws the tree and shows the result.
  void render(const DisplayObject& root);
  // Draws a small picture in each way render() draws pictures and shapes
  // (blended, faded, filtered and not, mirrored), then shows black: the
  // renderer's own first-use work (a GL driver builds its shaders) is done
  // before the first frame.
  void warm_up();
  // The last drawn picture as a PNG file. False (and a line on stderr) on failure.
  bool save_png(const std::string& path);
  // The last drawn picture, RGBA bytes row by row (offscreen only; empty otherwise).
  std::vector<std::uint8_t> read_pixels() const;

  int width() const { return width_; }
  int height() const { return height_; }
  SDL_Window* window() const { return window_; }
  // SDL's name of the renderer in use ("software", "opengl", ...).
  const char* driver_name() const;
  std::size_t texture_count() const { return textures_.size(); }
  // The pixel bytes the textures hold now.
  std::size_t texture_bytes() const {
    std::size_t n = 0;
    for (const auto& [k, c] : textures_) n += c.bytes;
    return n;
  }
  // Draw calls of the last render (a measure for the benchmark).
  int draw_calls() const { return draw_calls_; }

private:
  Renderer() = default;
  struct Clip {
    double x0, y0, x1, y1;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
  };
  // large: the texture goes after large_idle_frames, whatever its own size.
  SDL_Texture* texture_for(const BitmapRef& bmp, bool large);
  void draw(const DisplayObject& obj, const Transform& parent, double alpha, Clip clip, const GlowFilter* glow);
  void draw_content(const DisplayObject& obj, const Transform& t, double alpha, const Clip& clip,
                    const GlowFilter* glow);
  void draw_bitmap(const BitmapRef& bmp, const Transform& t, double ox, double oy, double alpha, bool smooth);
  // Draws what bmp stores of the picture that covers dst (flipped as flip
  // says): its stored rectangle, or each of its parts.
  void draw_stored(const BitmapRef& bmp, SDL_FRect dst, int flip, double alpha, bool smooth, bool large);
  void set_clip(const Clip& c);
  void sweep();

  struct Cached {
    std::weak_ptr<const Bitmap> ref;
    SDL_Texture* tex = nullptr;
    std::uint64_t last_used = 0;  // frame it was last drawn in
    std::size_t bytes = 0;        // its pixels' size
    bool large = false;           // dropped after large_idle_frames
  };
  // A texture not drawn for this many frames is dropped (made again when
  // next drawn), so pictures shown once, such as the frames of a special
  // attack, do not keep a second copy of their pixels for the whole run.
  static constexpr std::uint64_t idle_frames = 240;
  // A large texture goes after a second: the frames of an animation (a
  // special attack's, the summon circle's) are each shown for a few frames,
  // and keeping them all for ten seconds would hold a second copy of every
  // frame. Backgrounds are drawn every frame and stay.
  static constexpr std::size_t large_bytes = 256 * 1024;
  static constexpr std::uint64_t large_idle_frames = 24;
  int width_ = 0, height_ = 0;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // offscreen target
  std::unordered_map<const Bitmap*, Cached> textures_;
  std::uint64_t frames_ = 0;
  int draw_calls_ = 0;
  Clip applied_clip_{0, 0, 0, 0};
  bool clip_set_ = false;
};

}  // namespace plat
