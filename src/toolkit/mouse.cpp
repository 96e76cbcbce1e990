// SPDX-License-Identifier: MIT
#include "toolkit/mouse.h"

#include <iostream>

#include "platform/mouse_driver.h"
#include "platform/runtime.h"

// Drives the pointer through one shared register record. An operation puts its function number in
// AX and any arguments in the other registers; MouseCall then carries the record through the
// driver interrupt and back, so the results stay in MouseRegisters until the next call.
// InitMouseModule belongs before the other operations, since it clears the record and checks for a
// driver before resetting it.
MouseRegistersType MouseRegisters;
MouseStateType MouseState;

namespace {

// The BX result of the reset at start-up; kept, never used.
std::uint16_t MouseButtonCount = 0;

// Every operation goes through the module's one register record.
void CallWithRegisters() {
  MouseCall(MouseRegisters.AX, MouseRegisters.BX, MouseRegisters.CX, MouseRegisters.DX);
}

}  // namespace

// The four parameters are inputs and outputs alike: whatever the driver leaves in its registers
// replaces the caller's values.
void MouseCall(std::uint16_t& ax, std::uint16_t& bx, std::uint16_t& cx, std::uint16_t& dx) {
  DriverRegisters regs;
  regs.AX = ax;
  regs.BX = bx;
  regs.CX = cx;
  regs.DX = dx;
  MouseInterrupt(regs);
  ax = regs.AX;
  bx = regs.BX;
  cx = regs.CX;
  dx = regs.DX;
}

std::uint16_t MouseReset() {
  MouseRegisters.AX = 0;
  CallWithRegisters();
  return MouseRegisters.BX;
}

void MouseShow() {
  MouseRegisters.AX = 1;
  CallWithRegisters();
}

void MouseHide() {
  MouseRegisters.AX = 2;
  CallWithRegisters();
}

void MouseRead(std::uint16_t& x, std::uint16_t& y, bool& left, bool& middle, bool& right) {
  MouseRegisters.AX = 3;
  CallWithRegisters();
  x = MouseRegisters.CX;
  y = MouseRegisters.DX;
  // BX holds one bit per button, so 5 means left and middle together. Bit 1 is the right button
  // and bit 2 the middle one, not the order of the parameters.
  left = (MouseRegisters.BX & 1) != 0;
  right = (MouseRegisters.BX & 2) != 0;
  middle = (MouseRegisters.BX & 4) != 0;
}

void MouseMoveTo(std::uint16_t x, std::uint16_t y) {
  MouseRegisters.AX = 4;
  MouseRegisters.CX = x;
  MouseRegisters.DX = y;
  CallWithRegisters();
}

void MouseLimitX(std::uint16_t low, std::uint16_t high) {
  MouseRegisters.AX = 7;
  MouseRegisters.CX = high;
  MouseRegisters.DX = low;
  CallWithRegisters();
}

void MouseLimitY(std::uint16_t low, std::uint16_t high) {
  MouseRegisters.AX = 8;
  MouseRegisters.CX = high;
  MouseRegisters.DX = low;
  CallWithRegisters();
}

bool MouseDriverPresent() {
  const FarPointer vector = GetIntVec(0x33);
  // A zero vector means that no handler was installed; it is tested first so that PeekByte is not
  // asked to read there.
  if (vector.segment == 0 && vector.offset == 0) return false;
  // A lone IRET is a handler that does nothing: no driver.
  return PeekByte(vector) != 0xCF;
}

void InitMouseModule() {
  // Each run starts from the module's start values.
  MouseRegisters = MouseRegistersType{};
  MouseState = MouseStateType{};
  MouseButtonCount = 0;
  // The check has to precede MouseReset, which calls the interrupt. Halt does not return, so the
  // reset is reached only with a driver.
  if (!MouseDriverPresent()) {
    std::cerr << ">>>FOUT: Muis-driver niet gevonden. Terug naar DOS." << std::endl;
    Halt(1);
  }
  MouseButtonCount = MouseReset();
}
