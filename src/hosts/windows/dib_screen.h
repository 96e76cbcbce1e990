// SPDX-License-Identifier: MIT
// The picture the window shows: the frame last presented, in a 640 x 480 DIB section of 32-bit
// pixels painted by the shared painter (palette at present time, the program's arrow on top),
// copied onto the window at the layout's whole-number scale without smoothing, between black
// bars.
#pragma once

#include <cstdint>

#include "hosts/common/frame_paint.h"
#include "hosts/windows/win32.h"
#include "platform/host.h"
#include "platform/screen_rect.h"

class DibScreen {
 public:
  DibScreen();
  ~DibScreen();
  DibScreen(const DibScreen&) = delete;
  DibScreen& operator=(const DibScreen&) = delete;

  // False when Windows gave no bitmap to paint into.
  bool Valid() const { return bits_ != nullptr; }

  // The picture black again, as before the first present.
  void Clear();
  // Paints the changed rectangle of the frame into the picture and shows it on the window.
  void Show(HWND window, const Frame& frame, ScreenRect changed);
  // Paints the window's whole client area: picture and bars (for WM_PAINT).
  void Repaint(HWND window);

 private:
  void CopyToWindow(HDC target, HWND window, ScreenRect part);

  HDC memory_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;  // what the memory DC held before the bitmap
  std::uint32_t* bits_ = nullptr;
  frame_paint::Colours<std::uint32_t> colours_;
};
