// SPDX-License-Identifier: MIT
// What a front end provides to the machine underneath the program: a screen to show frames on,
// a pointer, a clock and a way to be told to stop.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

inline constexpr int ScreenWidth = 640;
inline constexpr int ScreenHeight = 480;

// One picture of the machine's display as the program left it.
struct Frame {
  std::array<std::uint8_t, ScreenWidth * ScreenHeight> pixels{};  // colour numbers 0..15
  std::array<std::uint8_t, 16> palette{};                         // 6-bit EGA values
  bool refreshOn = true;     // the video BIOS switch; off shows black
  bool cursorShown = false;  // the pointer driver's cursor, drawn by the host over the frame
  int cursorX = 0;
  int cursorY = 0;
  std::uint64_t generation = 0;  // bumped on every change, so a host can skip unchanged frames

  std::uint8_t At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y * ScreenWidth + x)];
  }
};

// Buttons as bits, in the order of the driver's button word.
inline constexpr std::uint8_t LeftButton = 1;
inline constexpr std::uint8_t RightButton = 2;
inline constexpr std::uint8_t MiddleButton = 4;

// The pointer as it is now: level, not events.
struct PointerState {
  int x = 0;
  int y = 0;
  bool left = false;
  bool right = false;
  bool middle = false;
  // The buttons that went down since the previous Poll, held now or let go again: a click that
  // began and ended between two polls shows only here. Each press is reported by one Poll.
  std::uint8_t pressedSince = 0;
  bool operator==(const PointerState&) const = default;
};

// What the interrupt 33h vector shows the program.
enum class PointerDevice { Absent, IretStub, Driver };

class Host {
 public:
  virtual ~Host() = default;

  // Graphics start and end: the desktop host opens and closes its window here.
  virtual void OpenDisplay() = 0;
  virtual void CloseDisplay() = 0;

  // The frame stays owned by the machine and alive while the host is attached; a host may keep
  // the reference and show it again later (for instance when the window is exposed).
  virtual void Present(const Frame& frame) = 0;

  // Processes pending input and returns the pointer in 640 x 480 screen pixels.
  virtual PointerState Poll() = 0;
  // Waits at most maxMs for input to arrive; returns at once when there is some.
  virtual void WaitForInput(int maxMs) = 0;

  virtual std::uint64_t NowMs() = 0;
  virtual void SleepMs(int ms) = 0;

  // The date and time, in microseconds since 1970 (UTC), for what must differ from one run to
  // the next (the seed of the random numbers); timing uses NowMs. By default it is taken from
  // NowMs, which suits a host whose clock starts from the date; a host whose clock counts from
  // its own start gives the date here.
  virtual std::uint64_t WallClockUs() { return NowMs() * 1000; }

  virtual void WarpPointer(int x, int y) = 0;
  virtual PointerDevice Pointer() = 0;

  // An exit code once the user closed the window or a signal asked the program to stop.
  virtual std::optional<int> QuitRequest() = 0;

  // The host path of a file dropped on the window since the last call, once; a host without
  // drag and drop never has one.
  virtual std::optional<std::string> TakeDroppedFile() { return std::nullopt; }

  // After a run-time error stop, once the display is closed: the stop's line and its cause in
  // plain words, where the user looks. It must not wait for the user where nobody is (a host
  // without a display, tests).
  virtual void ShowStop(const std::string& /*message*/) {}
};
