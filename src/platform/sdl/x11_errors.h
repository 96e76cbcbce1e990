// SPDX-License-Identifier: MIT
// The X server errors the desktop host lets pass.
//
// SDL wakes its own wait for events by sending a message to the window over a second
// connection to the X server. When the program ends right after an event (the window closed,
// the farewell's last click), the window can be destroyed on the first connection before the
// server has handled that message; the send then fails with BadWindow, and Xlib's default
// handler, where SDL's own handler ends, prints the error and exits with status 1 while SDL
// closes the second connection. A message to a window that is gone reaches nobody, so that
// one error is let pass; every other still goes to the handler that was there before.
#pragma once

namespace x11_errors {

// Takes the process's X error handler. Call it before SDL starts its video: SDL's handler then
// hands every error on to this one, and this is the one SDL puts back when it closes its
// connections, which is where the late error shows.
void LetSendsToGoneWindowsPass();

// Gives the handler back to the one that was there before.
void Restore();

}  // namespace x11_errors
