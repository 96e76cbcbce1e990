// SPDX-License-Identifier: MIT
// The few things the web host asks of the page it runs in: a canvas to put pictures on, the
// pointer over it, a clock, and waits that hand the browser its turn.
#pragma once

#include <cstdint>
#include <string>

namespace browser {

// Starts listening to the pointer over the page's canvas; the context menu stays away from it.
void ListenToPointer();

// The pointer as the page last saw it, in 640 x 480 screen pixels.
struct Pointer {
  int x = 0;
  int y = 0;
  bool left = false;
  bool right = false;
  bool middle = false;
};
Pointer ReadPointer();
// The buttons pressed since the last call, held now or let go again (bit 0 left, 1 right,
// 2 middle), so a click between two reads is not lost.
std::uint8_t TakePresses();

// Shows 640 x 480 pixels, 4 bytes each in R, G, B, A order, on the canvas.
void ShowPicture(const std::uint8_t* rgba);
// Tells the page that the program has ended, with what code and, after a run-time error stop,
// the stop's line and cause (empty otherwise), to show over the canvas.
void ProgramEnded(int exitCode, const std::string& stop);

// Milliseconds on a monotonic clock with a sub-millisecond resolution.
double MonotonicMs();
// Where the host's clock starts: what the page asked for (a fixed start makes runs repeat), or
// else the wall clock.
std::uint64_t ClockStartMs();

// Gives the browser its turn for ms milliseconds.
void Sleep(int ms);
// Gives the browser its turn until a pointer event arrives or ms pass; true when one arrived.
bool WaitForPointer(int ms);

}  // namespace browser
