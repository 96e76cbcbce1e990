// SPDX-License-Identifier: MIT
#include "hosts/headless/headless_host.h"

#include <utility>

namespace {
// What LastFrame shows before anything was presented.
const Frame& BlackFrame() {
  static const Frame black{};
  return black;
}
}  // namespace

HeadlessHost::HeadlessHost(PointerDevice device) : device_(device) {}

HeadlessHost& HeadlessHost::Hold(PointerState state, std::uint64_t ms) {
  steps_.push_back(Step{state, ms, nullptr, nullptr});
  return *this;
}

HeadlessHost& HeadlessHost::HoldUntil(PointerState state, std::function<bool(const Frame&)> done,
                                      std::uint64_t limitMs) {
  steps_.push_back(Step{state, limitMs, std::move(done), nullptr});
  return *this;
}

HeadlessHost& HeadlessHost::Do(std::function<void(const Frame&, std::uint64_t)> fn) {
  steps_.push_back(Step{PointerState{}, 0, nullptr, std::move(fn)});
  return *this;
}

bool HeadlessHost::ScriptDone() const {
  return current_ >= steps_.size();
}

const Frame& HeadlessHost::LastFrame() const {
  return frame_ != nullptr ? *frame_ : BlackFrame();
}

void HeadlessHost::OpenDisplay() {
  displayOpen_ = true;
  ++openCount_;
}

void HeadlessHost::CloseDisplay() {
  displayOpen_ = false;
}

void HeadlessHost::Present(const Frame& frame) {
  frame_ = &frame;
  ++presents_;
  if (presentWatch_) presentWatch_(frame, now_);
}

PointerState HeadlessHost::Poll() {
  RunSteps(true);
  PointerState state = Reported();
  state.pressedSince = std::exchange(pressedSince_, 0);
  return state;
}

std::optional<std::string> HeadlessHost::TakeDroppedFile() {
  return std::exchange(dropped_, std::nullopt);
}

void HeadlessHost::SetPointer(const PointerState& state) {
  const auto buttons = [](const PointerState& p) {
    return static_cast<std::uint8_t>((p.left ? LeftButton : 0) | (p.right ? RightButton : 0) |
                                     (p.middle ? MiddleButton : 0));
  };
  pressedSince_ |= static_cast<std::uint8_t>(buttons(state) & ~buttons(pointer_));
  pointer_ = state;
  pointer_.pressedSince = 0;
}

void HeadlessHost::WaitForInput(int maxMs) {
  RunSteps(true);
  if (ScriptDone()) waitedAfterScript_ = true;
  // A stop request is input too: the desktop host wakes up for a window close.
  if (QuitRequest()) return;
  if (maxMs > 0) Advance(static_cast<std::uint64_t>(maxMs), true);
}

void HeadlessHost::SleepMs(int ms) {
  RunSteps(true);
  if (ms > 0) Advance(static_cast<std::uint64_t>(ms), false);
}

void HeadlessHost::WarpPointer(int x, int y) {
  // The warp belongs to the step under way, so a first step that is due starts before it.
  RunSteps(true);
  warp_ = std::make_pair(x, y);
}

std::optional<int> HeadlessHost::QuitRequest() {
  if (quit_) return quit_;
  // An empty script has only run out once the program waits for input that will never come.
  if (ScriptDone() && (!steps_.empty() || waitedAfterScript_)) return ScriptEnded;
  return std::nullopt;
}

PointerState HeadlessHost::Reported() const {
  PointerState state = pointer_;
  if (warp_) {
    state.x = warp_->first;
    state.y = warp_->second;
  }
  return state;
}

void HeadlessHost::FinishStep() {
  ++current_;
  stepStarted_ = false;
}

void HeadlessHost::RunSteps(bool lookAtFrame) {
  while (current_ < steps_.size()) {
    bool justStarted = false;
    if (!stepStarted_) {
      stepStarted_ = true;
      stepStart_ = now_;
      warp_.reset();
      justStarted = true;
      if (steps_[current_].action) {
        // A copy: the action may add steps, which can move the one it lives in.
        auto action = steps_[current_].action;
        action(LastFrame(), now_);
        FinishStep();
        continue;
      }
      SetPointer(steps_[current_].state);
    }
    const std::uint64_t held = now_ - stepStart_;
    if (steps_[current_].done) {
      if (lookAtFrame || justStarted) {
        auto done = steps_[current_].done;
        if (done(LastFrame())) {
          FinishStep();
          continue;
        }
      }
      if (held >= steps_[current_].ms && !quit_) quit_ = ScriptEnded;
      return;
    }
    if (held < steps_[current_].ms) return;
    FinishStep();
  }
}

void HeadlessHost::Advance(std::uint64_t ms, bool untilInput) {
  const std::uint64_t end = now_ + ms;
  const PointerState before = Reported();
  while (now_ < end) {
    // Jump to the next moment a step falls due, or to the end of the wait.
    std::uint64_t next = end;
    if (current_ < steps_.size() && stepStarted_) {
      const std::uint64_t due = stepStart_ + steps_[current_].ms;
      if (due > now_ && due < next) next = due;
    }
    now_ = next;
    RunSteps(false);
    if (untilInput && (Reported() != before || QuitRequest())) return;
  }
}
