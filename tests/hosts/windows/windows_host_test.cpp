// SPDX-License-Identifier: MIT
// The Windows host on a real window: where it opens, what the desktop's mouse, a drop and the
// close button tell the program, the picture it shows, and its waits. They need a desktop to
// open a window on: under wine an X display, which tests/windows/window_host_test.sh gives them
// (with KORVANTIS_WINDOW_TESTS=1). The plain run of the test program has none, and skips them
// without trying a window.
#include <gtest/gtest.h>

#ifdef _WIN32

#include <shlobj.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "hosts/common/window_layout.h"
#include "hosts/windows/main_window.h"
#include "hosts/windows/win32.h"
#include "hosts/windows/windows_host.h"

namespace {

// One window for all the tests: under wine without a window manager, closing one takes two
// seconds.
class WindowsHostLive : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const char* asked = std::getenv("KORVANTIS_WINDOW_TESTS");
    if (asked == nullptr || std::string_view(asked) != "1") return;
    host_ = std::make_unique<WindowsHost>();
    if (host_->Pointer() == PointerDevice::Driver) host_->OpenDisplay();
  }
  static void TearDownTestSuite() { host_.reset(); }

  void SetUp() override {
    if (host_ == nullptr)
      GTEST_SKIP() << "needs a desktop: tests/windows/window_host_test.sh runs it with one";
    if (host_->Pointer() != PointerDevice::Driver)
      GTEST_SKIP() << "no desktop to open a window on: " << host_->NoDisplayCause();
    window_ = OwnWindow();
    ASSERT_NE(window_, nullptr) << "the window is found by its title";
    layout_ = ClientLayout(window_);
    // What the last test left in the queue, and the press it may have left, go now.
    Drain();
  }

  // The window of this process with the program's title (other tests may show one too).
  static HWND OwnWindow() {
    HWND window = nullptr;
    while ((window = FindWindowExW(nullptr, window, L"KORVANTIS", WindowTitle)) != nullptr) {
      DWORD process = 0;
      GetWindowThreadProcessId(window, &process);
      if (process == GetCurrentProcessId()) return window;
    }
    return nullptr;
  }

  void Drain() {
    for (int i = 0; i < 5; ++i) host_->SleepMs(10);
    host_->Poll();
  }

  // The desktop point at the centre of a screen pixel.
  POINT Desktop(int x, int y) const {
    const window_layout::Point client = layout_.ToOutput(window_layout::Point{x, y});
    POINT point{client.x, client.y};
    ClientToScreen(window_, &point);
    return point;
  }

  // The desktop's mouse, moved or pressed as a user would.
  void MoveMouse(POINT to) { SetCursorPos(to.x, to.y); }
  void MouseButton(DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof input);
  }

  // Polls until the pointer is as wanted or a second has passed; the presses seen meanwhile
  // are gathered in pressedSince.
  template <typename Wanted>
  PointerState PollUntil(Wanted wanted) {
    PointerState polled = host_->Poll();
    std::uint8_t pressed = polled.pressedSince;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (!wanted(polled) && std::chrono::steady_clock::now() < deadline) {
      host_->WaitForInput(10);
      polled = host_->Poll();
      pressed |= polled.pressedSince;
      polled.pressedSince = pressed;
    }
    return polled;
  }
  static auto At(int x, int y) {
    return [x, y](const PointerState& p) { return p.x == x && p.y == y; };
  }

  void Send(UINT message, WPARAM w, LPARAM l) { SendMessageW(window_, message, w, l); }

  static std::unique_ptr<WindowsHost> host_;
  HWND window_ = nullptr;
  window_layout::Layout layout_;
};

std::unique_ptr<WindowsHost> WindowsHostLive::host_;

TEST_F(WindowsHostLive, TheWindowShowsAWholeFactorOfTheScreen) {
  EXPECT_TRUE(IsWindowVisible(window_));
  RECT client{};
  GetClientRect(window_, &client);
  EXPECT_EQ(client.right, ScreenWidth * layout_.scale);
  EXPECT_EQ(client.bottom, ScreenHeight * layout_.scale);
  EXPECT_EQ(layout_.origin, (window_layout::Point{0, 0}));
}

TEST_F(WindowsHostLive, TheDesktopsMouseIsThePointerInScreenPixels) {
  MoveMouse(Desktop(123, 45));
  PointerState polled = PollUntil(At(123, 45));
  EXPECT_EQ(polled.x, 123);
  EXPECT_EQ(polled.y, 45);
  EXPECT_EQ(polled.pressedSince, 0);

  // A click between two polls, and the right button still held.
  MoveMouse(Desktop(600, 400));
  MouseButton(MOUSEEVENTF_LEFTDOWN);
  MouseButton(MOUSEEVENTF_LEFTUP);
  MouseButton(MOUSEEVENTF_RIGHTDOWN);
  polled = PollUntil([](const PointerState& p) { return p.right; });
  EXPECT_EQ(polled.x, 600);
  EXPECT_EQ(polled.y, 400);
  EXPECT_FALSE(polled.left);
  EXPECT_TRUE(polled.right);
  EXPECT_EQ(polled.pressedSince, LeftButton | RightButton);
  EXPECT_EQ(GetCapture(), window_) << "a held button keeps the mouse in the window";

  // Dragged off the window: the nearest edge pixel, and no press again.
  POINT outside = Desktop(0, ScreenHeight - 1);
  outside.x -= 40;
  outside.y += 60;
  MoveMouse(outside);
  polled = PollUntil(At(0, ScreenHeight - 1));
  EXPECT_EQ(polled.x, 0);
  EXPECT_EQ(polled.y, ScreenHeight - 1);
  EXPECT_EQ(polled.pressedSince, 0) << "each press is reported once";
  MouseButton(MOUSEEVENTF_RIGHTUP);
  polled = PollUntil([](const PointerState& p) { return !p.right; });
  EXPECT_FALSE(polled.right) << "the release off the window came to it";
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(WindowsHostLive, ButtonsTheProgramBelievesHeldAreLetGoWhenTheFocusGoes) {
  MoveMouse(Desktop(5, 5));
  MouseButton(MOUSEEVENTF_MIDDLEDOWN);
  PollUntil([](const PointerState& p) { return p.middle; });
  Send(WM_KILLFOCUS, 0, 0);  // the release will go to another window
  const PointerState polled = host_->Poll();
  EXPECT_FALSE(polled.left || polled.right || polled.middle);
  MouseButton(MOUSEEVENTF_MIDDLEUP);
}

TEST_F(WindowsHostLive, WarpingPutsTheDesktopsMouseOnThePixel) {
  host_->WarpPointer(200, 100);
  POINT cursor{};
  GetCursorPos(&cursor);
  const POINT wanted = Desktop(200, 100);
  EXPECT_EQ(cursor.x, wanted.x);
  EXPECT_EQ(cursor.y, wanted.y);
  const PointerState polled = PollUntil(At(200, 100));
  EXPECT_EQ(polled.x, 200);
  EXPECT_EQ(polled.y, 100);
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
  EXPECT_FALSE(host_->TakeDroppedFile());
  std::wstring names = L"C:\\icons\\caf\u00e9.ico";
  names += L'\0';
  names += L"D:\\\u65e5\u672c.ico";
  names += L'\0';
  // Taken by the window, which ends the drop.
  Send(WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf(names)), 0);
  EXPECT_EQ(host_->TakeDroppedFile(), std::optional<std::string>("C:\\icons\\caf\xc3\xa9.ico"));
  EXPECT_FALSE(host_->TakeDroppedFile());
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
  host_->Present(frame);
  host_->SleepMs(30);  // presents at most once a refresh; waits pump and present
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
  host_->Present(frame);
  host_->SleepMs(30);
  EXPECT_EQ(pixel(100, 100), RGB(0x00, 0x00, 0xFF));

  // Made larger, the window shows the picture centred between black bars, and at factor 2 once
  // it has room for it (with the client area's corner at the desktop's). A window may not
  // outgrow the desktop, and under wine the desktop is the size of the display it was started on.
  RECT before{};
  GetWindowRect(window_, &before);
  const RECT frameSize = WindowFrame();
  auto resize = [&](int width, int height) {
    SetWindowPos(window_, nullptr, -frameSize.left, -frameSize.top,
                 width + frameSize.left + frameSize.right,
                 height + frameSize.top + frameSize.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
    host_->SleepMs(30);
    layout_ = ClientLayout(window_);
  };
  const bool roomForTwo =
      GetSystemMetrics(SM_CXMAXTRACK) >= 1280 + frameSize.left + frameSize.right &&
      GetSystemMetrics(SM_CYMAXTRACK) >= 1000 + frameSize.top + frameSize.bottom;
  if (!roomForTwo) {
    std::cout << "the desktop (" << GetSystemMetrics(SM_CXSCREEN) << " x "
              << GetSystemMetrics(SM_CYSCREEN) << ") has no room for factor 2: not checked\n";
  } else {
    resize(1280, 1000);
    EXPECT_EQ(layout_.scale, 2);
    EXPECT_EQ(layout_.origin, (window_layout::Point{0, 20}));
    EXPECT_EQ(GetPixel(dc, 700, 19), RGB(0, 0, 0)) << "the top bar";
    EXPECT_EQ(GetPixel(dc, 700, 980), RGB(0, 0, 0)) << "the bottom bar";
    for (const auto& [x, y] : {std::pair{40, 20 + 20}, std::pair{41, 20 + 21}})
      EXPECT_EQ(GetPixel(dc, x, y), RGB(0xAA, 0x00, 0x00)) << "screen pixel (20, 10) at " << x;
    EXPECT_EQ(GetPixel(dc, 42, 20 + 20), RGB(0xAA, 0x55, 0x00)) << "and (21, 10) beside it";
    EXPECT_EQ(GetPixel(dc, 1279, 20 + 959), RGB(0x00, 0x00, 0xFF)) << "the last pixel";
  }

  // Smaller again: the bars cover what the larger picture left there.
  resize(700, 500);
  EXPECT_EQ(layout_.scale, 1);
  EXPECT_EQ(layout_.origin, (window_layout::Point{30, 10}));
  EXPECT_EQ(GetPixel(dc, 29, 300), RGB(0, 0, 0)) << "the left bar";
  EXPECT_EQ(GetPixel(dc, 670, 300), RGB(0, 0, 0)) << "the right bar";
  EXPECT_EQ(GetPixel(dc, 300, 9), RGB(0, 0, 0)) << "the top bar";
  EXPECT_EQ(GetPixel(dc, 300, 490), RGB(0, 0, 0)) << "the bottom bar";
  EXPECT_EQ(GetPixel(dc, 30 + 20, 10 + 10), RGB(0xAA, 0x00, 0x00));
  EXPECT_EQ(GetPixel(dc, 30 + 639, 10 + 479), RGB(0x00, 0x00, 0xFF)) << "the last pixel";

  ReleaseDC(window_, dc);
  SetWindowPos(window_, nullptr, before.left, before.top, before.right - before.left,
               before.bottom - before.top, SWP_NOZORDER | SWP_NOACTIVATE);
  host_->SleepMs(30);
}

TEST_F(WindowsHostLive, WaitsEndWithAMessageAndSleepsNeverEndEarly) {
  using Clock = std::chrono::steady_clock;
  MoveMouse(Desktop(7, 8));
  const Clock::time_point before = Clock::now();
  host_->WaitForInput(5000);
  EXPECT_LT(Clock::now() - before, std::chrono::milliseconds(4000)) << "the move ended it";
  EXPECT_EQ(PollUntil(At(7, 8)).x, 7);

  // After a pause the sleep schedule starts afresh: the sleep lasts all it asks.
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  const Clock::time_point start = Clock::now();
  host_->SleepMs(30);
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(29));
}

// Last, as the window goes.
TEST_F(WindowsHostLive, TheCloseButtonAsksForExitZeroAndTheProgramClosesTheWindow) {
  EXPECT_FALSE(host_->QuitRequest());
  Send(WM_CLOSE, 0, 0);
  EXPECT_EQ(host_->QuitRequest(), 0);
  EXPECT_TRUE(IsWindow(window_)) << "the program closes it, as it ends";
  host_->CloseDisplay();
  EXPECT_EQ(OwnWindow(), nullptr);
}

}  // namespace

#else

TEST(WindowsHostLive, NeedsWindows) {
  GTEST_SKIP() << "the Win32 window is built and tested in the Windows build only";
}

#endif
