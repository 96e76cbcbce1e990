// SPDX-License-Identifier: MIT
#include "hosts/windows/dib_screen.h"

#include <cstddef>
#include <cstring>

#include "hosts/windows/main_window.h"

namespace {

// The window's device context while it is drawn on.
class WindowDc {
 public:
  explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
  ~WindowDc() {
    if (dc_ != nullptr) ReleaseDC(window_, dc_);
  }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  HDC Get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// BeginPaint also marks the window's dirty area as painted. Without it Windows would keep sending
// WM_PAINT, so Repaint makes one before anything that can return early.
class PaintDc {
 public:
  explicit PaintDc(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
  ~PaintDc() { EndPaint(window_, &paint_); }
  PaintDc(const PaintDc&) = delete;
  PaintDc& operator=(const PaintDc&) = delete;
  HDC Get() const { return dc_; }

 private:
  HWND window_;
  // Declared before dc_, as members are initialised in this order: BeginPaint fills paint_ while
  // dc_ is set, and EndPaint needs that content unchanged.
  PAINTSTRUCT paint_{};
  HDC dc_;
};

void FillBlack(HDC dc, int left, int top, int right, int bottom) {
  if (right <= left || bottom <= top) return;
  const RECT bar{left, top, right, bottom};
  FillRect(dc, &bar, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

}  // namespace

// Each early return leaves bits_ null, which Valid() reports and the drawing methods check; the
// destructor frees whatever was made by then.
DibScreen::DibScreen() {
  // 32-bit BI_RGB words are 0x00RRGGBB, the painter's words; the top byte is not read.
  colours_ = frame_paint::ArgbColours();
  memory_ = CreateCompatibleDC(nullptr);
  if (memory_ == nullptr) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = ScreenWidth;
  info.bmiHeader.biHeight = -ScreenHeight;  // top row first, as the frame
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  bitmap_ = CreateDIBSection(memory_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap_ == nullptr || bits == nullptr) return;
  previous_ = SelectObject(memory_, bitmap_);
  bits_ = static_cast<std::uint32_t*>(bits);
  Clear();
}

DibScreen::~DibScreen() {
  // A bitmap cannot be deleted while a DC holds it, so the old one goes back in first.
  if (memory_ != nullptr && previous_ != nullptr) SelectObject(memory_, previous_);
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
  if (memory_ != nullptr) DeleteDC(memory_);
}

void DibScreen::Clear() {
  if (bits_ == nullptr) return;
  // GDI batches its calls, so a queued copy must finish before the pixels are written directly.
  GdiFlush();
  std::memset(bits_, 0, sizeof(std::uint32_t) * ScreenWidth * ScreenHeight);
}

void DibScreen::Show(HWND window, const Frame& frame, ScreenRect changed) {
  changed = OnScreen(changed);
  if (bits_ == nullptr || changed.Empty()) return;
  // GDI may still be reading the bitmap for an earlier copy.
  GdiFlush();
  // Rows of 32-bit pixels have no padding, so the stride is ScreenWidth: x1 = 10, y1 = 2 starts at
  // word 2 * 640 + 10 = 1290.
  std::uint32_t* corner = bits_ + static_cast<std::size_t>(changed.y1) * ScreenWidth +
                          static_cast<std::size_t>(changed.x1);
  frame_paint::PaintRegion(frame, colours_, changed.x1, changed.y1, changed.Width(),
                           changed.Height(), 1, corner, ScreenWidth);
  // Without a window the picture is still up to date, and a later Repaint shows it.
  if (window == nullptr) return;
  const WindowDc dc(window);
  if (dc.Get() != nullptr) CopyToWindow(dc.Get(), window, changed);
}

void DibScreen::Repaint(HWND window) {
  const PaintDc dc(window);
  if (dc.Get() == nullptr) return;
  RECT client{0, 0, 0, 0};
  GetClientRect(window, &client);
  const window_layout::Layout layout = ClientLayout(window);
  const int left = layout.origin.x;
  const int top = layout.origin.y;
  const int right = left + ScreenWidth * layout.scale;
  const int bottom = top + ScreenHeight * layout.scale;
  // The top and bottom bars span the full width, the side bars only the picture's height. With a
  // client area of 1000 x 600, origin (180, 60) and scale 1, the picture covers x 180 to 820 and y
  // 60 to 540. The window class has no background brush, so these bars are what clears the rest.
  FillBlack(dc.Get(), client.left, client.top, client.right, top);
  FillBlack(dc.Get(), client.left, bottom, client.right, client.bottom);
  FillBlack(dc.Get(), client.left, top, left, bottom);
  FillBlack(dc.Get(), right, top, client.right, bottom);
  if (bits_ != nullptr) CopyToWindow(dc.Get(), window, WholeScreen);
}

void DibScreen::CopyToWindow(HDC target, HWND window, ScreenRect part) {
  const window_layout::Layout layout = ClientLayout(window);
  const int scale = layout.scale;
  // Whole factors only: every screen pixel a square of scale x scale, none blended.
  SetStretchBltMode(target, COLORONCOLOR);
  // At scale 2, a part at x1 = 10 that is 30 wide lands 20 pixels right of the origin, 60 wide.
  StretchBlt(target, layout.origin.x + part.x1 * scale, layout.origin.y + part.y1 * scale,
             part.Width() * scale, part.Height() * scale, memory_, part.x1, part.y1, part.Width(),
             part.Height(), SRCCOPY);
}
