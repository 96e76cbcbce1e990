// SPDX-License-Identifier: MIT
// The window's own surface: the picture painted straight into it at its whole-number scale,
// and only the changed rectangle sent to the display server.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "hosts/common/frame_paint.h"
#include "hosts/common/window_layout.h"
#include "hosts/sdl/window_screen.h"

namespace {

template <typename Word>
frame_paint::Colours<Word> ColoursFor(const SDL_PixelFormat* format) {
  frame_paint::Colours<Word> colours;
  for (std::size_t v = 0; v < colours.ega.size(); ++v) {
    const std::uint32_t rgb = frame_paint::EgaRgb(static_cast<std::uint8_t>(v));
    colours.ega[v] =
        static_cast<Word>(SDL_MapRGB(format, static_cast<Uint8>(rgb >> 16),
                                     static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb)));
  }
  colours.black = static_cast<Word>(SDL_MapRGB(format, 0, 0, 0));
  colours.white = static_cast<Word>(SDL_MapRGB(format, 255, 255, 255));
  return colours;
}

// The screen pixels first .. first + count - 1 of a run whose output squares lie wholly within
// 0 .. limit - 1, where screen pixel p starts at output origin + p * scale.
struct Span {
  int first = 0;
  int count = 0;
};
Span Visible(int first, int count, int origin, int scale, int limit) {
  int low = first;
  int high = first + count;
  if (origin < 0) low = std::max(low, (-origin + scale - 1) / scale);
  high = std::min(high, (limit - origin) / scale);
  return Span{low, high - low};
}

class SurfaceScreen final : public WindowScreen {
 public:
  explicit SurfaceScreen(SDL_Window* window) : window_(window) {}

  OutputSize Output() override {
    if (SDL_Surface* surface = SDL_GetWindowSurface(window_)) return {surface->w, surface->h};
    OutputSize size;
    SDL_GetWindowSize(window_, &size.w, &size.h);
    return size;
  }

  bool Show(const Frame& frame, ScreenRect changed, bool whole) override {
    // A resize invalidates the surface; asking again gives one of the new size.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return false;
    const int bytes = surface->format->BytesPerPixel;
    if (bytes != 4 && bytes != 2) return false;
    if (surface->w != lastW_ || surface->h != lastH_ || surface->format->format != lastFormat_) {
      whole = true;
      lastW_ = surface->w;
      lastH_ = surface->h;
      lastFormat_ = surface->format->format;
      if (bytes == 4) colours32_ = ColoursFor<std::uint32_t>(surface->format);
      if (bytes == 2) colours16_ = ColoursFor<std::uint16_t>(surface->format);
    }
    if (whole) {
      changed = WholeScreen;
      SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    }
    changed = OnScreen(changed);
    if (changed.Empty()) return true;

    const auto layout = window_layout::Layout::Fit(surface->w, surface->h);
    // A window smaller than the screen shows only part of it; nothing is painted outside.
    const Span xs = Visible(changed.x1, changed.Width(), layout.origin.x, layout.scale, surface->w);
    const Span ys =
        Visible(changed.y1, changed.Height(), layout.origin.y, layout.scale, surface->h);
    if (xs.count <= 0 || ys.count <= 0) return true;
    const int outX = layout.origin.x + xs.first * layout.scale;
    const int outY = layout.origin.y + ys.first * layout.scale;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    auto* base = static_cast<std::uint8_t*>(surface->pixels) +
                 static_cast<std::size_t>(outY) * static_cast<std::size_t>(surface->pitch) +
                 static_cast<std::size_t>(outX) * static_cast<std::size_t>(bytes);
    const std::size_t pitch =
        static_cast<std::size_t>(surface->pitch) / static_cast<std::size_t>(bytes);
    if (bytes == 4) {
      frame_paint::PaintRegion(frame, colours32_, xs.first, ys.first, xs.count, ys.count,
                               layout.scale, reinterpret_cast<std::uint32_t*>(base), pitch);
    } else {
      frame_paint::PaintRegion(frame, colours16_, xs.first, ys.first, xs.count, ys.count,
                               layout.scale, reinterpret_cast<std::uint16_t*>(base), pitch);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (whole) return SDL_UpdateWindowSurface(window_) == 0;
    const SDL_Rect sent{outX, outY, xs.count * layout.scale, ys.count * layout.scale};
    return SDL_UpdateWindowSurfaceRects(window_, &sent, 1) == 0;
  }

 private:
  SDL_Window* window_;
  int lastW_ = -1;
  int lastH_ = -1;
  std::uint32_t lastFormat_ = 0;
  frame_paint::Colours<std::uint32_t> colours32_;
  frame_paint::Colours<std::uint16_t> colours16_;
};

}  // namespace

OpenedScreen OpenSurfaceScreen(SDL_Window* window) {
  // SDL would otherwise back the surface with an accelerated renderer of its own, the very
  // thing this path is there to avoid.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) return OpenedScreen{nullptr, SDL_GetError(), false};
  const int bytes = surface->format->BytesPerPixel;
  if (bytes != 4 && bytes != 2) {
    return OpenedScreen{nullptr,
                        std::string("the window surface's format is ") +
                            SDL_GetPixelFormatName(surface->format->format),
                        false};
  }
  return OpenedScreen{
      std::make_unique<SurfaceScreen>(window),
      std::string("window surface, ") + SDL_GetPixelFormatName(surface->format->format), false};
}
