// SPDX-License-Identifier: MIT
// SDL's accelerated renderer: the changed rectangle painted into a streaming texture, and the
// texture drawn to the window at its whole-number scale without smoothing.
#include <SDL.h>

#include <cstdint>
#include <string>

#include "hosts/common/frame_paint.h"
#include "hosts/common/window_layout.h"
#include "hosts/sdl/drawing_path.h"
#include "hosts/sdl/window_screen.h"

namespace {

// The OpenGL renderer string of the context an OpenGL renderer just made current.
std::string OpenGlRenderer() {
  constexpr unsigned GlRenderer = 0x1F01;  // GL_RENDERER
  using GetString = const unsigned char* (*)(unsigned);
  // Looked up through SDL at run time, which needs a current OpenGL context.
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (getString == nullptr) return {};
  const unsigned char* text = getString(GlRenderer);
  return text != nullptr ? reinterpret_cast<const char*>(text) : std::string();
}

class AcceleratedScreen final : public WindowScreen {
 public:
  AcceleratedScreen(SDL_Renderer* renderer, SDL_Texture* texture)
      : renderer_(renderer), texture_(texture) {}
  // Owns both handles. The texture goes first, because destroying the renderer frees its textures
  // too.
  ~AcceleratedScreen() override {
    SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
  }
  AcceleratedScreen(const AcceleratedScreen&) = delete;
  AcceleratedScreen& operator=(const AcceleratedScreen&) = delete;

  OutputSize Output() override {
    OutputSize size;
    SDL_GetRendererOutputSize(renderer_, &size.w, &size.h);
    return size;
  }

  bool Show(const Frame& frame, ScreenRect changed, bool whole) override {
    if (whole) changed = WholeScreen;
    changed = OnScreen(changed);
    // With nothing to repaint the upload is skipped, but the texture is still drawn and presented
    // below.
    if (!changed.Empty()) {
      // The lock is write-only: the rectangle's old pixels need not be there, so all of it is
      // painted again.
      const SDL_Rect locked{changed.x1, changed.y1, changed.Width(), changed.Height()};
      void* pixels = nullptr;
      int pitch = 0;
      // Nothing has been presented at this point; on false SdlHost::Render forgets the shown
      // pixels and asks for a whole repaint.
      if (SDL_LockTexture(texture_, &locked, &pixels, &pitch) != 0) return false;
      // The pointer starts at the rectangle's own corner. SDL's pitch is in bytes and the painter
      // steps in pixels, so 2560 becomes 640.
      frame_paint::PaintRegion(frame, colours_, changed.x1, changed.y1, changed.Width(),
                               changed.Height(), 1, static_cast<std::uint32_t*>(pixels),
                               static_cast<std::size_t>(pitch) / sizeof(std::uint32_t));
      SDL_UnlockTexture(texture_);
    }
    const OutputSize output = Output();
    // Worked out at each call, so a resize needs no other handling: a 1920 x 1080 output gives
    // scale min(3, 2) = 2 and a 1280 x 960 target at (320, 60).
    const auto layout = window_layout::Layout::Fit(output.w, output.h);
    const SDL_Rect target{layout.origin.x, layout.origin.y, ScreenWidth * layout.scale,
                          ScreenHeight * layout.scale};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // After a present the back buffer's contents are undefined, so the bars are cleared and the
    // full texture copied even for a small change.
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    SDL_RenderPresent(renderer_);
    return true;
  }

 private:
  SDL_Renderer* renderer_;
  SDL_Texture* texture_;
  frame_paint::Colours<std::uint32_t> colours_ = frame_paint::ArgbColours();
};

}  // namespace

OpenedScreen OpenAcceleratedScreen(SDL_Window* window) {
  // SDL reads this hint when a texture is created, so it has to be set before that.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  if (renderer == nullptr) return OpenedScreen{nullptr, SDL_GetError(), false};
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  const std::string name = info.name != nullptr ? info.name : "";
  // Matches names that begin with "opengl", "opengles2" included; other renderers have no OpenGL
  // context to ask.
  const std::string glRenderer = name.rfind("opengl", 0) == 0 ? OpenGlRenderer() : std::string();
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STREAMING, ScreenWidth, ScreenHeight);
  if (texture == nullptr) {
    // The error text is taken before the renderer is destroyed, as later SDL calls may replace it.
    OpenedScreen failed{nullptr, SDL_GetError(), false};
    SDL_DestroyRenderer(renderer);
    return failed;
  }
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  // The flags alone do not settle it: SDL marks its OpenGL renderer accelerated even when llvmpipe
  // draws with the CPU, which only the OpenGL string shows.
  const bool software =
      (info.flags & SDL_RENDERER_SOFTWARE) != 0 || (info.flags & SDL_RENDERER_ACCELERATED) == 0 ||
      drawing_path::IsSoftwareRenderer(name) || drawing_path::IsSoftwareRenderer(glRenderer);
  return OpenedScreen{std::make_unique<AcceleratedScreen>(renderer, texture),
                      "renderer " + name + (glRenderer.empty() ? "" : " on " + glRenderer),
                      software};
}
