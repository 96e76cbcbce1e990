// SPDX-License-Identifier: MIT
#include "platform/sdl/x11_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace {

XErrorHandler previous = nullptr;
bool installed = false;

extern "C" int OnXError(Display* display, XErrorEvent* error) {
  // Both must match: a BadWindow from any other request still goes on.
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return previous != nullptr ? previous(display, error) : 0;
}

}  // namespace

namespace x11_errors {

void LetSendsToGoneWindowsPass() {
  // A second XSetErrorHandler would return OnXError itself as previous, and passing an error on
  // would then call itself without end.
  if (installed) return;
  previous = XSetErrorHandler(OnXError);
  installed = true;
}

void Restore() {
  if (!installed) return;
  XSetErrorHandler(previous);
  previous = nullptr;
  installed = false;
}

}  // namespace x11_errors
