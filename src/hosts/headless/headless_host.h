// SPDX-License-Identifier: MIT
// A host without a window: a virtual clock that advances at once, a scripted pointer, and the
// last frame kept for tests and screenshots.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/host.h"

class HeadlessHost final : public Host {
 public:
  // When the script has run out (or a step's time limit passed), the host asks the program to
  // stop with this exit code, so no test can hang. A host given no script at all asks only once
  // the program waits for input, so module tests may draw and delay freely.
  static constexpr int ScriptEnded = 250;

  explicit HeadlessHost(PointerDevice device = PointerDevice::Driver);

  // The script: steps run in order on the virtual clock.
  // Holds a pointer state for ms milliseconds.
  HeadlessHost& Hold(PointerState state, std::uint64_t ms);
  // Holds a pointer state until done(frame) holds, looked at every poll and sleep; the run is
  // stopped with ScriptEnded when limitMs pass first.
  HeadlessHost& HoldUntil(PointerState state, std::function<bool(const Frame&)> done,
                          std::uint64_t limitMs = 120000);
  // Runs fn(frame, now) once when the script reaches this point (for screenshots mid-run).
  HeadlessHost& Do(std::function<void(const Frame&, std::uint64_t)> fn);
  bool ScriptDone() const;

  // Asks the program to stop with this code at its next poll or sleep (as a window close or a
  // signal would).
  void RequestQuit(int code) { quit_ = code; }
  // A file dropped on the window now (from a Do step, say), until the program takes it.
  void DropFile(std::string path) { dropped_ = std::move(path); }
  // What the run asked to show the user after a run-time error stop; nothing ever waits on it.
  const std::vector<std::string>& StopsShown() const { return stopsShown_; }

  const Frame& LastFrame() const;  // the display as the program left it, presented or not
  bool DisplayOpen() const { return displayOpen_; }
  int DisplayOpenCount() const { return openCount_; }
  int PresentCount() const { return presents_; }
  // Calls fn(frame, now) at every present, for tests that follow each frame the program shows.
  void WatchPresents(std::function<void(const Frame&, std::uint64_t)> fn) {
    presentWatch_ = std::move(fn);
  }

  // Host interface.
  void OpenDisplay() override;
  void CloseDisplay() override;
  void Present(const Frame& frame) override;
  PointerState Poll() override;
  void WaitForInput(int maxMs) override;
  std::uint64_t NowMs() override { return now_; }
  // The date moves on with the virtual clock; it starts as NowMs and can be set to any moment,
  // as a real machine's would be.
  std::uint64_t WallClockUs() override { return wallOffsetUs_ + now_ * 1000; }
  void SetWallClockUs(std::uint64_t us) { wallOffsetUs_ = us - now_ * 1000; }
  void SleepMs(int ms) override;
  void WarpPointer(int x, int y) override;
  PointerDevice Pointer() override { return device_; }
  std::optional<int> QuitRequest() override;
  std::optional<std::string> TakeDroppedFile() override;
  void ShowStop(const std::string& message) override { stopsShown_.push_back(message); }

 private:
  struct Step {
    PointerState state;
    std::uint64_t ms = 0;
    std::function<bool(const Frame&)> done;
    std::function<void(const Frame&, std::uint64_t)> action;
  };
  // Moves the clock on by ms, running the steps that fall due on the way; with untilInput it
  // stops early when the pointer the program would see changes.
  void Advance(std::uint64_t ms, bool untilInput);
  // Starts, ends and runs steps at the current time; lookAtFrame says whether until-conditions
  // are evaluated again (inside a sleep the frame cannot change).
  void RunSteps(bool lookAtFrame);
  void FinishStep();
  PointerState Reported() const;
  // The script's pointer takes a new state; a button that goes down is remembered for the
  // next poll.
  void SetPointer(const PointerState& state);

  PointerDevice device_;
  std::vector<Step> steps_;
  std::size_t current_ = 0;
  std::uint64_t stepStart_ = 0;
  bool stepStarted_ = false;
  std::optional<std::pair<int, int>> warp_;
  PointerState pointer_{};
  std::uint8_t pressedSince_ = 0;
  std::optional<std::string> dropped_;
  std::vector<std::string> stopsShown_;
  std::uint64_t now_ = 1000;
  std::uint64_t wallOffsetUs_ = 0;  // the date minus the virtual clock, modulo 2^64
  std::optional<int> quit_;
  bool waitedAfterScript_ = false;
  const Frame* frame_ = nullptr;
  bool displayOpen_ = false;
  int openCount_ = 0;
  int presents_ = 0;
  std::function<void(const Frame&, std::uint64_t)> presentWatch_;
};

// The picture the monitor shows, 640 x 480 RGB bytes row by row: colour numbers through the
// palette, the arrow on top when shown. With the refresh off it is black, the arrow included.
std::vector<std::uint8_t> RenderRgb(const Frame& frame);
// Writes a frame as a 640 x 480 RGB PNG, colours through its palette, with the cursor arrow
// when it is shown; a refresh-off frame is black.
bool WriteFramePng(const Frame& frame, const std::string& path);
