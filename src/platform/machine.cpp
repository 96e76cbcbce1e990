// SPDX-License-Identifier: MIT
#include "platform/machine.h"

#include "platform/runtime.h"

namespace machine {
namespace {

Host* host = nullptr;
Frame display;
std::uint64_t debtMicros = 0;
bool pacing = true;

}  // namespace

void Attach(Host& h) {
  host = &h;
  display = Frame{};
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
  return display;
}
void MarkChanged() {
  ++display.generation;
}

void Yield() {
  if (host == nullptr) return;
  host->Present(display);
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
  if (!pacing || host == nullptr || !display.refreshOn) return;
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
