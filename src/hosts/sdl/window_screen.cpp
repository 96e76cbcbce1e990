// SPDX-License-Identifier: MIT
// Choosing the drawing path.
#include "hosts/sdl/window_screen.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "hosts/sdl/drawing_path.h"

namespace {

// Whether the kernel offers any graphics processor a hardware OpenGL could run on: a DRM render
// node, NVIDIA's driver, or WSL's GPU. Display-only DRM devices (simpledrm, a virtual machine's
// plain framebuffer) have a card node but no render node. Without one the accelerated renderer
// can only be a software one, and trying it would load it (and its hundred megabytes) for
// nothing.
bool GraphicsDevicePresent() {
  std::error_code error;
  for (const char* device : {"/dev/nvidiactl", "/dev/dxg"})
    if (std::filesystem::exists(device, error)) return true;
  for (std::filesystem::directory_iterator it("/dev/dri", error), end; !error && it != end;
       it.increment(error)) {
    if (it->path().filename().string().rfind("renderD", 0) == 0) return true;
  }
  return false;
}

}  // namespace

std::unique_ptr<WindowScreen> OpenWindowScreen(SDL_Window*& window,
                                               const std::function<SDL_Window*()>& makeWindow,
                                               std::string& report) {
  using drawing_path::Path;
  const std::optional<Path> forced = drawing_path::Forced(std::getenv("KORVANTIS_RENDER"));
  std::string why;
  if (forced == Path::Accelerated || (!forced && GraphicsDevicePresent())) {
    OpenedScreen accelerated = OpenAcceleratedScreen(window);
    if (accelerated.screen && (forced || !accelerated.software)) {
      report = std::string("accelerated (") + accelerated.description +
               (forced ? ", as KORVANTIS_RENDER asks" : "") + ")";
      return std::move(accelerated.screen);
    }
    why = accelerated.screen ? accelerated.description + " draws with the CPU"
                             : "no accelerated renderer: " + accelerated.description;
    // An OpenGL renderer leaves the window made for OpenGL; the surface gets a fresh one.
    accelerated.screen.reset();
    SDL_DestroyWindow(window);
    window = makeWindow();
    if (window == nullptr) return nullptr;
  } else {
    why = forced ? "as KORVANTIS_RENDER asks" : "no graphics processor";
  }
  OpenedScreen surface = OpenSurfaceScreen(window);
  if (surface.screen) {
    report = "surface (" + surface.description + "; " + why + ")";
    return std::move(surface.screen);
  }
  // No surface here (some video drivers have none): the renderer, whatever it draws with.
  const std::string noSurface = surface.description;
  OpenedScreen accelerated = OpenAcceleratedScreen(window);
  if (!accelerated.screen) return nullptr;
  report = "accelerated (" + accelerated.description + "; no window surface: " + noSurface + ")";
  return std::move(accelerated.screen);
}
