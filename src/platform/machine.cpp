// SPDX-License-Identifier: MIT
#include "platform/machine.h"

#include <memory>

#include "platform/runtime.h"

namespace machine {
namespace {

Host* host = nullptr;
// On the heap, made at the first use: the frame's refresh switch starts on, so a plain Frame
// here would be 300 KB of initial data in every program file. Once made it stays the same
// object, so a reference to it outlives a new run.
std::unique_ptr<Frame> display;
std::uint64_t debtMicros = 0;
bool pacing = true;

}  // namespace

void Attach(Host& h) {
  host = &h;
  Display() = Frame{};
  debtMicros = 0;
  pacing = true;
}

void Detach() {
  host = nullptr;
}
bool Attached() {
  return host != nullptr;
}
Host& CurrentHost() {
  return *host;
}
Frame& Display() {
  if (!display) display = std::make_unique<Frame>();
  return *display;
}
void MarkChanged() {
  ++Display().generation;
}

void Yield() {
  if (host == nullptr) return;
  host->Present(Display());
  if (auto code = host->QuitRequest()) Halt(*code);
}

void CheckStop() {
  if (host == nullptr) return;
  if (auto code = host->QuitRequest()) Halt(*code);
}

void Sleep(int ms) {
  if (host == nullptr) return;
  Yield();
  if (pacing && ms > 0) {
    host->SleepMs(ms);
    // A file dropped while the program was busy is not for it: it asks for one only while it
    // waits on the pointer.
    host->TakeDroppedFile();
    if (auto code = host->QuitRequest()) Halt(*code);
  }
}

void Charge(std::uint64_t micros) {
  if (!pacing || host == nullptr || !Display().refreshOn) return;
  debtMicros += micros;
  if (debtMicros >= 1000) {
    const auto ms = static_cast<int>(debtMicros / 1000);
    debtMicros %= 1000;
    Sleep(ms);
  }
}

void SetPacing(bool on) {
  pacing = on;
  debtMicros = 0;
}
bool PacingOn() {
  return pacing;
}

}  // namespace machine
