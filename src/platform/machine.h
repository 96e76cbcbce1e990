// SPDX-License-Identifier: MIT
// The machine underneath the program: which host it runs on, the display memory, and the time
// that drawing and waiting take.
#pragma once

#include <cstdint>

#include "platform/host.h"

namespace machine {

// RunProgram attaches its host for the length of one run.
void Attach(Host& host);
void Detach();
bool Attached();
Host& CurrentHost();

// The display memory: framebuffer, palette registers, refresh switch, cursor.
Frame& Display();
// Every writer of the display calls this, so hosts see that the frame changed.
void MarkChanged();

// Shows the current frame and ends the run at once when the host was asked to stop.
void Yield();
// Sleeps through the host, showing the frame meanwhile.
void Sleep(int ms);
// Ends the run at once when the host was asked to stop, without showing anything: for long
// work that neither draws nor sleeps, such as reading a huge folder.
void CheckStop();

// Pacing: drawing on the real machine took time. Primitives charge what they cost, in
// microseconds; the debt is slept off through the host while the refresh is on.
void Charge(std::uint64_t micros);
// Pacing and delays can be switched off where drawing must take no time: setting up a test or
// a script step, and the fuzz targets.
void SetPacing(bool on);
bool PacingOn();

}  // namespace machine
