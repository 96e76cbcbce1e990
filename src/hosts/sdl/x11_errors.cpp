// SPDX-License-Identifier: MIT
#include "hosts/sdl/x11_errors.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <atomic>

namespace {

XErrorHandler previous = nullptr;
bool installed = false;
// Zero means no window is watched, as no X resource has that id.
std::atomic<unsigned long> watched{0};
std::atomic<bool> gone{false};

extern "C" int OnXError(Display* display, XErrorEvent* error) {
  // Passes for a send to whichever window, watched or not, and leaves the gone flag alone.
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  const unsigned long window = watched.load();
  if ((error->error_code == BadWindow || error->error_code == BadDrawable) && window != 0 &&
      error->resourceid == window) {
    gone.store(true);
    return 0;
  }
  return previous != nullptr ? previous(display, error) : 0;
}

}  // namespace

namespace x11_errors {

void LetSendsToGoneWindowsPass() {
  // A second installation would save OnXError as its own previous handler, and an error passed on
  // would then recurse without end.
  if (installed) return;
  previous = XSetErrorHandler(OnXError);
  installed = true;
}

void Restore() {
  if (!installed) return;
  XSetErrorHandler(previous);
  previous = nullptr;
  installed = false;
  WatchWindowId(0);
}

void WatchWindow(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo fails unless the caller has filled in the version.
  SDL_VERSION(&info.version);
  if (window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE &&
      info.subsystem == SDL_SYSWM_X11) {
    WatchWindowId(info.info.x11.window);
  } else {
    WatchWindowId(0);
  }
}

void WatchWindowId(unsigned long window) {
  // In the other order, an error on the old window between the two stores would mark the new one
  // gone.
  watched.store(window);
  gone.store(false);
}

bool WindowGone() {
  return gone.load();
}

}  // namespace x11_errors
