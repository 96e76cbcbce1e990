// SPDX-License-Identifier: MIT
// The mouse module: eight small operations over the pointer driver behind interrupt 33h.
#pragma once

#include <cstdint>

struct MouseRegistersType {
  std::uint16_t AX = 0;
  std::uint16_t BX = 0;
  std::uint16_t CX = 0;
  std::uint16_t DX = 0;
};
// The one register record of the module; between calls it holds the last call's registers.
extern MouseRegistersType MouseRegisters;

struct MouseStateType {
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  bool left = false;
  bool middle = false;
  bool right = false;
};
// The panel loop and every dialog read the mouse into this one record.
extern MouseStateType MouseState;

void MouseCall(std::uint16_t& ax, std::uint16_t& bx, std::uint16_t& cx, std::uint16_t& dx);

std::uint16_t MouseReset();
void MouseShow();
void MouseHide();
void MouseRead(std::uint16_t& x, std::uint16_t& y, bool& left, bool& middle, bool& right);
// MouseRead into MouseState, as every polling loop does.
inline void MouseRead() {
  MouseRead(MouseState.x, MouseState.y, MouseState.left, MouseState.middle, MouseState.right);
}
void MouseMoveTo(std::uint16_t x, std::uint16_t y);
void MouseLimitX(std::uint16_t low, std::uint16_t high);
void MouseLimitY(std::uint16_t low, std::uint16_t high);
bool MouseDriverPresent();

// The module's start-up: without a driver, the console message and exit code 1.
void InitMouseModule();
