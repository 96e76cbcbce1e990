// SPDX-License-Identifier: MIT
// What the desktop window shows the machine's screen through: the window's own surface, or
// SDL's accelerated renderer. Both show the same pixels, scaled by the largest whole factor
// that fits, centred between black bars; both send only what changed.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "hosts/common/frame_changes.h"
#include "platform/host.h"
#include "platform/screen_rect.h"

struct SDL_Window;

struct OutputSize {
  int w = 0;
  int h = 0;
};

class WindowScreen {
 public:
  virtual ~WindowScreen() = default;
  // The picture's output in pixels, which the layout fits the screen into and pointer
  // positions are mapped from.
  virtual OutputSize Output() = 0;
  // Shows the frame: the changed rectangle only, or the whole window, black bars included,
  // after it was exposed, resized or lost. False when nothing could be shown.
  virtual bool Show(const Frame& frame, ScreenRect changed, bool whole) = 0;
};

struct OpenedScreen {
  std::unique_ptr<WindowScreen> screen;
  std::string description;  // what it draws with, or why it could not be opened
  bool software = false;    // an accelerated renderer that draws with the CPU
};

OpenedScreen OpenSurfaceScreen(SDL_Window* window);
OpenedScreen OpenAcceleratedScreen(SDL_Window* window);

// Opens the screen for the window, choosing the path: the one KORVANTIS_RENDER forces, else the
// accelerated renderer where it runs on a graphics processor and the surface where it would
// not. Trying the renderer can change the window for good, so the window may be replaced with
// a new one from makeWindow. Says in report which path was taken and why.
std::unique_ptr<WindowScreen> OpenWindowScreen(SDL_Window*& window,
                                               const std::function<SDL_Window*()>& makeWindow,
                                               std::string& report);
