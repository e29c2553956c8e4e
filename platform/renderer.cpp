// The renderer: a walk of the tree with the accumulated transform, opacity,
// clip (masks, dissolve blocks) and inherited glow.
#include "platform/renderer.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/container.hpp"
#include "platform/picture.hpp"
#include "platform/shape.hpp"
#include "platform/text_field.hpp"

namespace plat {

// Returns null on failure, and the destructor then releases whatever was already made. An
// offscreen renderer has surface_ set and no window_, which is how set_icon, save_png and
// read_pixels tell the two kinds apart.
std::unique_ptr<Renderer> Renderer::create_offscreen(int w, int h) {
  std::unique_ptr<Renderer> r(new Renderer());
  r->width_ = w;
  r->height_ = h;
  r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!r->surface_) {
    std::fprintf(stderr, "renderer: cannot make the offscreen surface: %s\n", SDL_GetError());
    return nullptr;
  }
  r->renderer_ = SDL_CreateSoftwareRenderer(r->surface_);
  if (!r->renderer_) {
    std::fprintf(stderr, "renderer: no software renderer: %s\n", SDL_GetError());
    return nullptr;
  }
  return r;
}

std::unique_ptr<Renderer> Renderer::create_window(const std::string& title, int w, int h, int scale, bool fullscreen) {
  std::unique_ptr<Renderer> r(new Renderer());
  r->width_ = w;
  r->height_ = h;
  // The scale enlarges only the window, and anything below 1 counts as 1. A 640 x 360 stage at
  // scale 2 opens at 1280 x 720, while drawing still uses 640 x 360 coordinates.
  scale = std::max(1, scale);
  r->window_ = SDL_CreateWindow(
      title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w * scale, h * scale,
      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
  if (!r->window_) {
    std::fprintf(stderr, "renderer: cannot open a window: %s\n", SDL_GetError());
    return nullptr;
  }
  r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_ACCELERATED);
  if (!r->renderer_) r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!r->renderer_) {
    std::fprintf(stderr, "renderer: no renderer for the window: %s\n", SDL_GetError());
    return nullptr;
  }
  // The logical size letterboxes the stage and maps pointer events back
  // into stage pixels.
  SDL_RenderSetLogicalSize(r->renderer_, w, h);
  return r;
}

const char* Renderer::driver_name() const {
  SDL_RendererInfo info{};
  return renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && info.name ? info.name : "";
}

bool Renderer::set_icon(const std::string& png_path) {
  // Having no window counts as success, so an offscreen run does not report a missing icon.
  if (!window_) return true;
  SDL_Surface* icon = IMG_Load(png_path.c_str());
  if (!icon) {
    std::fprintf(stderr, "renderer: no window icon from %s: %s\n", png_path.c_str(), IMG_GetError());
    return false;
  }
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
  return true;
}

void Renderer::set_fullscreen(bool on) {
  if (window_) SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Renderer::fullscreen() const {
  // The desktop fullscreen flag is made of several bits and shares one with exclusive fullscreen,
  // so the whole mask is compared rather than tested for nonzero.
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

// The order matters: destroying an SDL renderer also frees its textures, so they go first, and the
// renderer goes before the surface or window it draws into.
Renderer::~Renderer() {
  for (auto& [k, c] : textures_)
    if (c.tex) SDL_DestroyTexture(c.tex);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
}

// Returns the cached texture of a bitmap, making it on first use. A hit does not look at the
// pixels again, so a bitmap changed in place keeps its old image while its entry lives. The result
// is null for a null, empty or incomplete bitmap and when SDL cannot make the texture; the cache
// owns the texture, so callers must not destroy it.
SDL_Texture* Renderer::texture_for(const BitmapRef& bmp, bool large) {
  if (!bmp || bmp->stored_w() <= 0 || bmp->stored_h() <= 0 || !bmp->complete()) return nullptr;
  auto it = textures_.find(bmp.get());
  if (it != textures_.end()) {
    // The key is a bare address, which a new bitmap may get after the old one is freed. The weak
    // reference tells them apart: it must still be alive and, with neither owner ordered before
    // the other, share ownership with bmp. Otherwise the stale texture is destroyed and a new one
    // made.
    const auto& ref = it->second.ref;
    const bool same = !ref.expired() && !ref.owner_before(bmp) && !bmp.owner_before(ref);
    if (same) {
      it->second.last_used = frames_;
      // Once marked large, an entry stays so, even if the bitmap is later drawn by itself and is
      // small.
      it->second.large = it->second.large || large;
      return it->second.tex;
    }
    if (it->second.tex) SDL_DestroyTexture(it->second.tex);
    textures_.erase(it);
  }
  const int w = bmp->stored_w(), h = bmp->stored_h();
  // A software renderer's streaming texture is its plain pixel surface,
  // which can be written in place; other renderers keep a second copy of a
  // streaming texture, so they get static ones.
  SDL_RendererInfo info{};
  const bool software = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, w, h);
  if (tex) {
    // The pixels are converted straight into the texture's own memory: no
    // third copy of a picture beside the bitmap and the texture.
    void* dst = nullptr;
    int pitch = 0;
    // The texture's rows may be wider than w * 4 bytes, so the pitch from the lock is used. If the
    // lock fails, the pixels go through a temporary buffer as for the other renderers.
    if (software && SDL_LockTexture(tex, nullptr, &dst, &pitch) == 0) {
      SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, bmp->rgba.data(), w * 4, SDL_PIXELFORMAT_ARGB8888, dst, pitch);
      SDL_UnlockTexture(tex);
    } else {
      std::vector<std::uint8_t> argb(static_cast<std::size_t>(w) * h * 4);
      SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, bmp->rgba.data(), w * 4, SDL_PIXELFORMAT_ARGB8888, argb.data(),
                        w * 4);
      SDL_UpdateTexture(tex, nullptr, argb.data(), w * 4);
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  }
  const std::size_t bytes = static_cast<std::size_t>(w) * h * 4;
  // The entry holds the bitmap weakly, so the cache does not keep a picture alive. A small piece
  // is still marked large when the caller says it belongs to a large picture.
  textures_[bmp.get()] = Cached{bmp, tex, frames_, bytes, large || bytes >= large_bytes};
  return tex;
}

// Drops the textures of freed bitmaps and of those not drawn for a while, large ones by their own
// limit. Idle time is counted in rendered frames, not seconds. As render sweeps on every 24th
// frame, after adding to frames_, a texture just drawn has an idle count of 1, and one past its
// limit may stay up to 23 frames longer.
void Renderer::sweep() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    const std::uint64_t idle = frames_ - it->second.last_used;
    const bool large = it->second.large;
    if (it->second.ref.expired() || idle > idle_frames || (large && idle > large_idle_frames)) {
      if (it->second.tex) SDL_DestroyTexture(it->second.tex);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

// Passes the clip to SDL only when it differs from the last one applied. Code that changes SDL's
// clip directly must clear clip_set_, or the next equal clip would be skipped.
void Renderer::set_clip(const Clip& c) {
  if (clip_set_ && c.x0 == applied_clip_.x0 && c.y0 == applied_clip_.y0 && c.x1 == applied_clip_.x1 &&
      c.y1 == applied_clip_.y1)
    return;
  applied_clip_ = c;
  clip_set_ = true;
  // Rounding outwards keeps pixels that are only partly inside: 10.4 to 20.2 becomes 10 to 21, a
  // width of 11. A clip covering the whole stage is switched off instead.
  const int x0 = static_cast<int>(std::floor(c.x0)), y0 = static_cast<int>(std::floor(c.y0));
  const int x1 = static_cast<int>(std::ceil(c.x1)), y1 = static_cast<int>(std::ceil(c.y1));
  if (x0 <= 0 && y0 <= 0 && x1 >= width_ && y1 >= height_) {
    SDL_RenderSetClipRect(renderer_, nullptr);
  } else {
    const SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_RenderSetClipRect(renderer_, &r);
  }
}

void Renderer::render(const DisplayObject& root) {
  draw_calls_ = 0;
  // SDL's clip is removed directly below, so the remembered one no longer holds and the first
  // set_clip of the frame must go through.
  clip_set_ = false;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  draw(root, Transform{}, 1.0, Clip{0, 0, static_cast<double>(width_), static_cast<double>(height_)}, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderPresent(renderer_);
  if (++frames_ % 24 == 0) sweep();
}

// Makes each sort of SDL call the drawing code uses once: plain and mirrored copies with both
// scale modes, and a blended fill. The black clear before the present keeps these marks off the
// screen. The texture cache, the frame count and draw_calls_ are left alone.
void Renderer::warm_up() {
  SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 4, 4);
  if (tex) {
    const std::vector<std::uint32_t> grey(16, 0x80808080u);
    SDL_UpdateTexture(tex, nullptr, grey.data(), 4 * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(tex, 128);
    const SDL_FRect dst{0, 0, 8, 8};
    for (SDL_ScaleMode mode : {SDL_ScaleModeNearest, SDL_ScaleModeLinear}) {
      SDL_SetTextureScaleMode(tex, mode);
      SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
      SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, 0.0, nullptr, SDL_FLIP_HORIZONTAL);
    }
    SDL_DestroyTexture(tex);
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, 128, 128, 128, 128);
  const SDL_FRect box{0, 0, 8, 8};
  SDL_RenderFillRectF(renderer_, &box);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderPresent(renderer_);
}

// Draws one object and what lies below it. Position, scale and opacity build up on the way down: a
// child at 0.5 in a parent at 0.5 is drawn at 0.25. Opacity reaches each leaf separately, so
// overlapping children of a faded container show through each other. The clip is a copy, so
// narrowing it here does not affect siblings.
void Renderer::draw(const DisplayObject& obj, const Transform& parent, double alpha, Clip clip,
                    const GlowFilter* glow) {
  if (!obj.visible || obj.is_mask()) return;
  const double a = alpha * std::clamp(obj.alpha.get(), 0.0, 1.0);
  if (a <= 0.0) return;
  const Transform t = parent.then(Transform{obj.scale_x, obj.scale_y, obj.x, obj.y});
  // The mask rectangle is intersected in stage pixels, without applying t. Nested masks can
  // therefore only shrink the visible area.
  if (auto m = obj.mask_global_rect()) {
    clip.x0 = std::max(clip.x0, m->x);
    clip.y0 = std::max(clip.y0, m->y);
    clip.x1 = std::min(clip.x1, m->right());
    clip.y1 = std::min(clip.y1, m->bottom());
  }
  if (clip.empty()) return;
  // An object's own glow replaces the inherited one; the two are not added together.
  const GlowFilter* g = obj.glow() ? &*obj.glow() : glow;
  if (const auto& cover = obj.block_cover) {
    // Pixel dissolve: draw the element once per run of shown blocks.
    const Rect b = t.apply(obj.content_bounds());
    if (cover->cols <= 0 || cover->rows <= 0 || b.empty()) return;
    const double bw = b.w / cover->cols, bh = b.h / cover->rows;
    for (int row = 0; row < cover->rows; ++row) {
      int col = 0;
      while (col < cover->cols) {
        const auto shown = [&](int c) {
          // Blocks past the end of the list count as hidden.
          const std::size_t i = static_cast<std::size_t>(row) * cover->cols + c;
          return i < cover->shown.size() && cover->shown[i];
        };
        if (!shown(col)) {
          ++col;
          continue;
        }
        int end = col;
        while (end < cover->cols && shown(end)) ++end;
        // Both edges are floored from the same formula, so neighbouring blocks meet without a gap
        // or an overlap that would blend twice. With a width of 10 in 4 columns the edges fall at
        // 0, 2, 5, 7 and 10. A row shown, shown, hidden, shown needs two draws, each of the whole
        // subtree.
        Clip c{std::max(clip.x0, std::floor(b.x + col * bw)), std::max(clip.y0, std::floor(b.y + row * bh)),
               std::min(clip.x1, std::floor(b.x + end * bw)), std::min(clip.y1, std::floor(b.y + (row + 1) * bh))};
        if (!c.empty()) draw_content(obj, t, a, c, g);
        col = end;
      }
    }
    return;
  }
  draw_content(obj, t, a, clip, g);
}

void Renderer::draw_content(const DisplayObject& obj, const Transform& t, double a, const Clip& clip,
                            const GlowFilter* g) {
  switch (obj.kind()) {
    case DisplayObject::Kind::container: {
      // Children go back through draw, which applies their own visibility, opacity and mask. Later
      // children cover earlier ones.
      for (const auto& c : static_cast<const Container&>(obj).children()) draw(*c, t, a, clip, g);
      return;
    }
    case DisplayObject::Kind::picture: {
      const auto& p = static_cast<const Picture&>(obj);
      if (!p.bitmap()) return;
      set_clip(clip);
      if (g) {
        // The glowing bitmap has a margin of pad on each side, so it starts that far up and left
        // to keep the picture itself in place. The offset is in the object's own units and is
        // scaled by t.
        const double pad = g->pad();
        draw_bitmap(p.glowing_bitmap(*g), t, -pad, -pad, a, p.smoothing);
      } else {
        draw_bitmap(p.bitmap(), t, 0, 0, a, p.smoothing);
      }
      return;
    }
    case DisplayObject::Kind::shape: {
      const auto& s = static_cast<const Shape&>(obj);
      if (s.primitives().empty()) return;
      set_clip(clip);
      // Plain rectangles are filled directly and need no texture. A glow is computed from pixels,
      // so it forces the raster path.
      if (s.only_rects() && !g) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        for (const auto& p : s.primitives()) {
          const Rect r = t.apply(Rect{p.x, p.y, p.w, p.h});
          const double pa = std::clamp(p.alpha * a, 0.0, 1.0);
          SDL_SetRenderDrawColor(renderer_, (p.color >> 16) & 0xFF, (p.color >> 8) & 0xFF, p.color & 0xFF,
                                 static_cast<Uint8>(std::lround(pa * 255)));
          // Whole pixels, the way a filled rectangle covers them.
          const double x0 = std::round(r.x), y0 = std::round(r.y);
          // Both edges are rounded, not the width, so rectangles that touch still touch: 0 to 2.4
          // and 2.4 to 5 become 0 to 2 and 2 to 5. One that rounds to no width or height is
          // skipped.
          const SDL_FRect fr{static_cast<float>(x0), static_cast<float>(y0),
                             static_cast<float>(std::round(r.right()) - x0),
                             static_cast<float>(std::round(r.bottom()) - y0)};
          if (fr.w > 0 && fr.h > 0) {
            SDL_RenderFillRectF(renderer_, &fr);
            ++draw_calls_;
          }
        }
      } else {
        double ox = 0, oy = 0;
        // raster also sets ox and oy, the place of the bitmap's top left corner in the shape's
        // coordinates.
        const BitmapRef& ras = s.raster(ox, oy);
        if (g) {
          const double pad = g->pad();
          // The glowing raster is made per draw here; shapes with glows are rare.
          draw_bitmap(g->apply(*ras), t, ox - pad, oy - pad, a, true);
        } else {
          draw_bitmap(ras, t, ox, oy, a, true);
        }
      }
      return;
    }
    case DisplayObject::Kind::text: {
      const auto& f = static_cast<const TextField&>(obj);
      double ox = 0, oy = 0;
      // The glow is handed to rendered, so no pad is subtracted here; ox and oy already say where
      // the bitmap goes.
      BitmapRef bmp = f.rendered(g, ox, oy);
      set_clip(clip);
      draw_bitmap(bmp, t, ox, oy, a, t.sx != 1 || t.sy != 1);
      return;
    }
  }
}

void Renderer::draw_bitmap(const BitmapRef& bmp, const Transform& t, double ox, double oy, double a, bool smooth) {
  if (!bmp) return;
  const double x0 = t.tx + t.sx * ox, y0 = t.ty + t.sy * oy;
  const double w = t.sx * bmp->width, h = t.sy * bmp->height;
  int flip = SDL_FLIP_NONE;
  SDL_FRect dst{static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(w), static_cast<float>(h)};
  // SDL needs a positive size, so a negative scale becomes a mirrored copy starting at the other
  // edge. With tx 100, scale -1 and width 40, the picture covers 60 to 100.
  if (w < 0) {
    dst.x = static_cast<float>(x0 + w);
    dst.w = static_cast<float>(-w);
    flip |= SDL_FLIP_HORIZONTAL;
  }
  if (h < 0) {
    dst.y = static_cast<float>(y0 + h);
    dst.h = static_cast<float>(-h);
    flip |= SDL_FLIP_VERTICAL;
  }
  if (dst.w <= 0 || dst.h <= 0) return;
  // Unscaled pictures land on whole pixels, as they were drawn.
  if (std::fabs(dst.w - bmp->width) < 1e-6 && std::fabs(dst.h - bmp->height) < 1e-6) {
    // Scaled pictures keep their fractional position; an unscaled one at 10.4 is drawn at 10.
    dst.x = std::round(dst.x);
    dst.y = std::round(dst.y);
  }
  // The pieces of a picture made of parts count as large when the whole is,
  // so that an animation's frames go as soon as one that is stored whole.
  draw_stored(bmp, dst, flip, a, smooth, bmp->stored_bytes() >= large_bytes);
}

// Draws a bitmap into dst, which stands for its full width and height even when fewer pixels are
// stored. A bitmap made of parts calls this again for each piece, so pieces may be trimmed or have
// parts themselves. Each stored piece is one texture and one draw call.
void Renderer::draw_stored(const BitmapRef& bmp, SDL_FRect dst, int flip, double a, bool smooth, bool large) {
  const float kx = dst.w / static_cast<float>(bmp->width), ky = dst.h / static_cast<float>(bmp->height);
  // Where the w x h rectangle at (x, y) of the picture lies in dst (counted
  // from the far edge when the picture is mirrored).
  const auto place = [&](int x, int y, int w, int h) {
    // In a picture 64 wide, a piece at x 10 with width 20 starts at 34 when mirrored. The flip is
    // passed on as well, so the piece is mirrored within its new place.
    const int from_x = (flip & SDL_FLIP_HORIZONTAL) ? bmp->width - x - w : x;
    const int from_y = (flip & SDL_FLIP_VERTICAL) ? bmp->height - y - h : y;
    return SDL_FRect{dst.x + static_cast<float>(from_x) * kx, dst.y + static_cast<float>(from_y) * ky,
                     static_cast<float>(w) * kx, static_cast<float>(h) * ky};
  };
  if (!bmp->parts.empty()) {
    for (const auto& p : bmp->parts)
      if (p.pic && p.pic->width > 0 && p.pic->height > 0)
        draw_stored(p.pic, place(p.x, p.y, p.pic->width, p.pic->height), flip, a, smooth, large);
    return;
  }
  SDL_Texture* tex = texture_for(bmp, large);
  if (!tex) return;
  // Only the stored rectangle of a trimmed picture is drawn.
  if (bmp->trimmed) dst = place(bmp->trim_x, bmp->trim_y, bmp->trim_w, bmp->trim_h);
  // Opacity and scale mode stay on the texture between draws, and several objects may share one
  // bitmap, so both are set every time.
  SDL_SetTextureAlphaMod(tex, static_cast<Uint8>(std::lround(std::clamp(a, 0.0, 1.0) * 255)));
  SDL_SetTextureScaleMode(tex, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  if (flip == SDL_FLIP_NONE)
    SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
  else
    SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
  ++draw_calls_;
}

// Offscreen, the surface is saved as it is and remains the renderer's. For a window the pixels are
// read into a temporary surface of the output size, which can differ from the stage size; own
// marks that it must be freed here.
bool Renderer::save_png(const std::string& path) {
  SDL_Surface* shot = nullptr;
  bool own = false;
  if (surface_) {
    shot = surface_;
  } else {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    own = true;
    if (shot && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) != 0) {
      SDL_FreeSurface(shot);
      shot = nullptr;
    }
  }
  if (!shot) {
    std::fprintf(stderr, "screenshot: cannot read the picture: %s\n", SDL_GetError());
    return false;
  }
  const bool ok = IMG_SavePNG(shot, path.c_str()) == 0;
  if (!ok) std::fprintf(stderr, "screenshot: cannot write %s: %s\n", path.c_str(), IMG_GetError());
  if (own) SDL_FreeSurface(shot);
  return ok;
}

// Returns the stage as R, G, B, A bytes, top row first, with no padding between rows: 640 x 360
// gives 921600 bytes. A window renderer has no surface_ and gives an empty vector.
std::vector<std::uint8_t> Renderer::read_pixels() const {
  std::vector<std::uint8_t> out;
  if (!surface_) return out;
  out.resize(static_cast<std::size_t>(width_) * height_ * 4);
  SDL_LockSurface(surface_);
  SDL_ConvertPixels(width_, height_, surface_->format->format, surface_->pixels, surface_->pitch,
                    SDL_PIXELFORMAT_RGBA32, out.data(), width_ * 4);
  SDL_UnlockSurface(surface_);
  return out;
}

}  // namespace plat
