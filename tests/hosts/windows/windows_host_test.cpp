// SPDX-License-Identifier: MIT
// The Windows host on a real window: where it opens, what its mouse messages, drops and close
// button tell the program, the picture it shows, and its waits. It needs a desktop to open a
// window on (under wine, an X display); without one each test says so and is skipped.
#include <gtest/gtest.h>

#ifdef _WIN32

#include <shlobj.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

#include "hosts/common/window_layout.h"
#include "hosts/windows/main_window.h"
#include "hosts/windows/win32.h"
#include "hosts/windows/windows_host.h"

namespace {

class WindowsHostLive : public ::testing::Test {
 protected:
  void SetUp() override {
    if (host_.Pointer() != PointerDevice::Driver)
      GTEST_SKIP() << "no desktop to open a window on: " << host_.NoDisplayCause();
    host_.OpenDisplay();
    window_ = FindWindowW(L"KORVANTIS", WindowTitle);
    ASSERT_NE(window_, nullptr) << "the window is found by its title";
    layout_ = ClientLayout(window_);
  }

  // The client point at the centre of a screen pixel.
  LPARAM At(int x, int y) const {
    const window_layout::Point client = layout_.ToOutput(window_layout::Point{x, y});
    return MAKELPARAM(client.x, client.y);
  }
  void Send(UINT message, WPARAM w, LPARAM l) { SendMessageW(window_, message, w, l); }

  WindowsHost host_;
  HWND window_ = nullptr;
  window_layout::Layout layout_;
};

TEST_F(WindowsHostLive, TheWindowShowsAWholeFactorOfTheScreenAndGoesAtClose) {
  EXPECT_TRUE(IsWindowVisible(window_));
  RECT client{};
  GetClientRect(window_, &client);
  EXPECT_EQ(client.right, ScreenWidth * layout_.scale);
  EXPECT_EQ(client.bottom, ScreenHeight * layout_.scale);
  EXPECT_EQ(layout_.origin, (window_layout::Point{0, 0}));
  host_.CloseDisplay();
  EXPECT_EQ(FindWindowW(L"KORVANTIS", WindowTitle), nullptr);
}

TEST_F(WindowsHostLive, MouseMessagesAreThePointerInScreenPixels) {
  Send(WM_MOUSEMOVE, 0, At(123, 45));
  PointerState polled = host_.Poll();
  EXPECT_EQ(polled.x, 123);
  EXPECT_EQ(polled.y, 45);
  EXPECT_EQ(polled.pressedSince, 0);

  // A click between two polls, and a right button still held.
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(600, 400));
  Send(WM_LBUTTONUP, 0, At(601, 401));
  Send(WM_RBUTTONDOWN, MK_RBUTTON, At(601, 401));
  polled = host_.Poll();
  EXPECT_EQ(polled.x, 601);
  EXPECT_FALSE(polled.left);
  EXPECT_TRUE(polled.right);
  EXPECT_EQ(polled.pressedSince, LeftButton | RightButton);
  EXPECT_EQ(GetCapture(), window_) << "a held button keeps the mouse in the window";

  // Dragged off the window: the nearest edge pixel.
  Send(WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(-40, 5000));
  polled = host_.Poll();
  EXPECT_EQ(polled.x, 0);
  EXPECT_EQ(polled.y, ScreenHeight - 1);
  EXPECT_EQ(polled.pressedSince, 0) << "each press is reported once";

  Send(WM_MBUTTONDOWN, MK_MBUTTON | MK_RBUTTON, At(5, 5));
  Send(WM_KILLFOCUS, 0, 0);  // the releases will go to another window
  polled = host_.Poll();
  EXPECT_FALSE(polled.left || polled.right || polled.middle);
  EXPECT_EQ(polled.pressedSince, MiddleButton);
}

TEST_F(WindowsHostLive, WarpingPutsTheDesktopsMouseOnThePixel) {
  host_.WarpPointer(200, 100);
  POINT cursor{};
  GetCursorPos(&cursor);
  ScreenToClient(window_, &cursor);
  const window_layout::Point client = layout_.ToOutput(window_layout::Point{200, 100});
  EXPECT_EQ(cursor.x, client.x);
  EXPECT_EQ(cursor.y, client.y);
  const PointerState polled = host_.Poll();
  EXPECT_EQ(polled.x, 200);
  EXPECT_EQ(polled.y, 100);
}

TEST_F(WindowsHostLive, TheCloseButtonAsksForExitZeroAndLeavesTheClosingToTheProgram) {
  EXPECT_FALSE(host_.QuitRequest());
  Send(WM_CLOSE, 0, 0);
  EXPECT_EQ(host_.QuitRequest(), 0);
  EXPECT_TRUE(IsWindow(window_));
}

// A drop as Explorer sends it: the names, wide, one after another, and an empty one to end.
HGLOBAL DropOf(const std::wstring& names) {
  const std::size_t bytes = sizeof(DROPFILES) + (names.size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GHND, bytes);
  auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), names.c_str(),
              (names.size() + 1) * sizeof(wchar_t));
  GlobalUnlock(memory);
  return memory;
}

TEST_F(WindowsHostLive, TheFirstDroppedFileArrivesOnceInUtf8) {
  EXPECT_FALSE(host_.TakeDroppedFile());
  std::wstring names = L"C:\\icons\\caf\u00e9.ico";
  names += L'\0';
  names += L"D:\\\u65e5\u672c.ico";
  names += L'\0';
  // Taken by the window, which ends the drop.
  Send(WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf(names)), 0);
  EXPECT_EQ(host_.TakeDroppedFile(), std::optional<std::string>("C:\\icons\\caf\xc3\xa9.ico"));
  EXPECT_FALSE(host_.TakeDroppedFile());
}

TEST_F(WindowsHostLive, TheFrameIsShownThroughThePaletteWithTheArrowOnTop) {
  Frame frame;
  const std::uint8_t defaults[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  std::memcpy(frame.palette.data(), defaults, sizeof defaults);
  frame.pixels.fill(1);
  frame.pixels[10 * ScreenWidth + 20] = 4;
  frame.pixels[10 * ScreenWidth + 21] = 6;
  frame.cursorShown = true;
  frame.cursorX = 300;
  frame.cursorY = 200;
  frame.generation = 1;
  host_.Present(frame);
  host_.SleepMs(30);  // presents at most once a refresh; waits pump and present
  HDC dc = GetDC(window_);
  auto pixel = [&](int x, int y) {
    const window_layout::Point client = layout_.ToOutput(window_layout::Point{x, y});
    return GetPixel(dc, client.x, client.y);
  };
  EXPECT_EQ(pixel(20, 10), RGB(0xAA, 0x00, 0x00)) << "red, not blue";
  EXPECT_EQ(pixel(21, 10), RGB(0xAA, 0x55, 0x00)) << "register 6 holds brown (20)";
  EXPECT_EQ(pixel(100, 100), RGB(0x00, 0x00, 0xAA));
  EXPECT_EQ(pixel(300, 200), RGB(0, 0, 0)) << "the arrow's tip";
  EXPECT_EQ(pixel(301, 202), RGB(0xFF, 0xFF, 0xFF)) << "the arrow's body";

  // A palette change recolours what is shown.
  frame.palette[1] = 9;
  ++frame.generation;
  host_.Present(frame);
  host_.SleepMs(30);
  EXPECT_EQ(pixel(100, 100), RGB(0x00, 0x00, 0xFF));
  ReleaseDC(window_, dc);
}

TEST_F(WindowsHostLive, WaitsEndWithAMessageAndSleepsNeverEndEarly) {
  using Clock = std::chrono::steady_clock;
  PostMessageW(window_, WM_MOUSEMOVE, 0, At(7, 8));
  const Clock::time_point before = Clock::now();
  host_.WaitForInput(5000);
  EXPECT_LT(Clock::now() - before, std::chrono::milliseconds(4000)) << "the message ended it";
  EXPECT_EQ(host_.Poll().x, 7);

  // After a pause the sleep schedule starts afresh: the sleep lasts all it asks.
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  const Clock::time_point start = Clock::now();
  host_.SleepMs(30);
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(29));
}

}  // namespace

#else

TEST(WindowsHostLive, NeedsWindows) {
  GTEST_SKIP() << "the Win32 window is built and tested in the Windows build only";
}

#endif
