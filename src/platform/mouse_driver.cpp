// SPDX-License-Identifier: MIT
#include "platform/mouse_driver.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/machine.h"

namespace {

// The reset reports an installed driver and this many buttons (left, right and middle are all
// read by function 3).
constexpr std::uint16_t DriverInstalled = 0xFFFF;
constexpr std::uint16_t ButtonCount = 3;

// Where the interrupt 33h vector points. The stub's byte is an IRET; the driver's entry starts
// with a short jump, as resident handlers do.
constexpr FarPointer IretStubAddress{0xF000, 0xFF53};
constexpr FarPointer DriverAddress{0xC800, 0x0010};
constexpr std::uint8_t Iret = 0xCF;
constexpr std::uint8_t ShortJump = 0xEB;

struct Range {
  int low;
  int high;
};

struct DriverState {
  int counter = -1;  // shown while 0
  Range limitX{0, ScreenWidth - 1};
  Range limitY{0, ScreenHeight - 1};
  int x = ScreenWidth / 2;
  int y = ScreenHeight / 2;
  std::optional<PointerState> lastPoll;  // what the host reported at the previous read
  std::optional<std::string> drop;       // a file dropped on the window during the last read
};

DriverState driver;

bool SameAddress(FarPointer a, FarPointer b) {
  return a.segment == b.segment && a.offset == b.offset;
}

// Limits come in as 16-bit words that the driver reads as signed numbers, in either order. The
// pointer never leaves the screen, whatever the limits say.
Range LimitsFrom(std::uint16_t cx, std::uint16_t dx, int screenSize) {
  const int a = static_cast<std::int16_t>(cx);
  const int b = static_cast<std::int16_t>(dx);
  const int low = std::clamp(std::min(a, b), 0, screenSize - 1);
  const int high = std::clamp(std::max(a, b), 0, screenSize - 1);
  return Range{low, high};
}

int Confine(int value, Range range) {
  return std::clamp(value, range.low, range.high);
}

// The cursor the host draws: shown while the counter is 0, at the driver's position.
void UpdateCursor() {
  Frame& display = machine::Display();
  const bool shown = driver.counter == 0;
  const bool changed = display.cursorShown != shown ||
                       (shown && (display.cursorX != driver.x || display.cursorY != driver.y));
  display.cursorShown = shown;
  display.cursorX = driver.x;
  display.cursorY = driver.y;
  if (changed) machine::MarkChanged();
}

void Reset(DriverRegisters& regs) {
  driver = DriverState{};
  UpdateCursor();
  regs.AX = DriverInstalled;
  regs.BX = ButtonCount;
}

void Show() {
  if (driver.counter < 0) ++driver.counter;
  UpdateCursor();
}

void Hide() {
  --driver.counter;
  UpdateCursor();
}

// The position follows the host's pointer absolutely. The buttons are read as they are now,
// and a button pressed and let go again since the previous read counts as down for this one
// read: a short click between two reads of a slow loop is not lost.
void Read(DriverRegisters& regs) {
  machine::Yield();
  Host& host = machine::CurrentHost();
  PointerState state = host.Poll();
  std::uint8_t pressed = state.pressedSince;
  state.pressedSince = 0;
  if (pressed == 0 && driver.lastPoll && *driver.lastPoll == state) {
    // Nothing new: wait a moment for input, so an idle polling loop costs almost nothing.
    host.WaitForInput(1);
    state = host.Poll();
    pressed |= state.pressedSince;
    state.pressedSince = 0;
  }
  driver.lastPoll = state;
  driver.drop = host.TakeDroppedFile();
  driver.x = Confine(state.x, driver.limitX);
  driver.y = Confine(state.y, driver.limitY);
  UpdateCursor();
  const std::uint8_t held =
      static_cast<std::uint8_t>((state.left ? LeftButton : 0) | (state.right ? RightButton : 0) |
                                (state.middle ? MiddleButton : 0));
  regs.BX =
      static_cast<std::uint16_t>(held | (pressed & (LeftButton | RightButton | MiddleButton)));
  regs.CX = static_cast<std::uint16_t>(driver.x);
  regs.DX = static_cast<std::uint16_t>(driver.y);
}

// Moves the driver's position and the host's pointer together, so the next read agrees.
void MoveTo(std::uint16_t cx, std::uint16_t dx) {
  driver.x = Confine(static_cast<std::int16_t>(cx), driver.limitX);
  driver.y = Confine(static_cast<std::int16_t>(dx), driver.limitY);
  machine::CurrentHost().WarpPointer(driver.x, driver.y);
  UpdateCursor();
}

void LimitX(std::uint16_t cx, std::uint16_t dx) {
  driver.limitX = LimitsFrom(cx, dx, ScreenWidth);
  driver.x = Confine(driver.x, driver.limitX);
  UpdateCursor();
}

void LimitY(std::uint16_t cx, std::uint16_t dx) {
  driver.limitY = LimitsFrom(cx, dx, ScreenHeight);
  driver.y = Confine(driver.y, driver.limitY);
  UpdateCursor();
}

}  // namespace

void MouseInterrupt(DriverRegisters& regs) {
  // Without a driver behind the vector the call reaches nothing (or an IRET) and no register
  // changes.
  if (!machine::Attached() || machine::CurrentHost().Pointer() != PointerDevice::Driver) return;
  switch (regs.AX) {
    case 0:
      Reset(regs);
      break;
    case 1:
      Show();
      break;
    case 2:
      Hide();
      break;
    case 3:
      Read(regs);
      break;
    case 4:
      MoveTo(regs.CX, regs.DX);
      break;
    case 7:
      LimitX(regs.CX, regs.DX);
      break;
    case 8:
      LimitY(regs.CX, regs.DX);
      break;
    default:
      break;  // functions the program never calls do nothing
  }
}

FarPointer GetIntVec(std::uint8_t interrupt) {
  if (interrupt != 0x33 || !machine::Attached()) return FarPointer{};
  switch (machine::CurrentHost().Pointer()) {
    case PointerDevice::Absent:
      return FarPointer{};
    case PointerDevice::IretStub:
      return IretStubAddress;
    case PointerDevice::Driver:
      return DriverAddress;
  }
  return FarPointer{};
}

std::uint8_t PeekByte(FarPointer address) {
  if (SameAddress(address, IretStubAddress)) return Iret;
  if (SameAddress(address, DriverAddress)) return ShortJump;
  return 0;
}

namespace mouse_driver {
void ResetState() {
  driver = DriverState{};
}

std::optional<std::string> DropAtLastRead() {
  return driver.drop;
}
}  // namespace mouse_driver
