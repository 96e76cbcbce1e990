// SPDX-License-Identifier: MIT
// The X server errors the desktop host lets pass.
//
// SDL wakes its own wait for events by sending a message to the window over a second
// connection to the X server. When the program ends right after an event (the window closed,
// the farewell's last click), the window can be destroyed on the first connection before the
// server has handled that message; the send then fails with BadWindow, and Xlib's default
// handler, where SDL's own handler ends, prints the error and exits with status 1 while SDL
// closes the second connection. A message to a window that is gone reaches nobody, so that
// one error is let pass.
//
// Another X client can destroy the window (xdotool windowclose, a window manager's "kill");
// SDL then goes on using the window it no longer has, and each use fails with BadWindow or
// BadDrawable on it. Those errors only say the window has gone, which the host treats as the
// window being closed. Every other error still goes to the handler that was there before.
#pragma once

struct SDL_Window;

namespace x11_errors {

// Takes the process's X error handler. Call it before SDL starts its video: SDL's handler then
// hands every error on to this one, and this is the one SDL puts back when it closes its
// connections, which is where the late error shows.
void LetSendsToGoneWindowsPass();

// Gives the handler back to the one that was there before.
void Restore();

// The window whose loss is told by its errors; it stays watched after it is closed, as its
// last requests may fail later still. A window of another video driver watches nothing.
void WatchWindow(SDL_Window* window);
// The same for an X window id, as the server names it in an error.
void WatchWindowId(unsigned long window);
// Whether an error has said that the watched window no longer exists.
bool WindowGone();

}  // namespace x11_errors
