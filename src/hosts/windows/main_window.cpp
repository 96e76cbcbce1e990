// SPDX-License-Identifier: MIT
#include "hosts/windows/main_window.h"

#include <algorithm>

#include "hosts/windows/windows_text.h"
#include "platform/host.h"

namespace {

constexpr wchar_t ClassName[] = L"KORVANTIS";
constexpr DWORD Style = WS_OVERLAPPEDWINDOW;
constexpr DWORD ExStyle = WS_EX_ACCEPTFILES;
// Windows 10 from version 1803 on; older headers do not name it.
constexpr DWORD HighResolutionTimer = 0x00000002;  // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
// The application icon of the program's resources, where it has one.
constexpr int AppIconId = 1;

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(l);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* handler = reinterpret_cast<WindowMessages*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == WM_NCDESTROY) SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  if (handler != nullptr) {
    if (const std::optional<LRESULT> answer = handler->Handle(window, message, w, l))
      return *answer;
  }
  return DefWindowProcW(window, message, w, l);
}

// Registered once for the process.
bool RegisterWindowClass(std::string& whyNot) {
  static const bool registered = [&whyNot] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // A resized window is painted anew as a whole: the bars move with the picture.
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(AppIconId));
    // No cursor of the class: the picture shows the program's own arrow, and the host hides
    // the desktop's over it.
    windowClass.hCursor = nullptr;
    windowClass.hbrBackground = nullptr;  // the host paints every pixel, bars included
    windowClass.lpszClassName = ClassName;
    if (RegisterClassExW(&windowClass) != 0) return true;
    whyNot = "the window class cannot be registered: " + SystemErrorText(GetLastError());
    return false;
  }();
  return registered;
}

}  // namespace

WindowHandle MakeMainWindow(WindowMessages& handler, std::string& whyNot) {
  if (!RegisterWindowClass(whyNot)) return nullptr;
  const RECT frame = WindowFrame();
  HWND window = CreateWindowExW(ExStyle, ClassName, WindowTitle, Style, CW_USEDEFAULT,
                                CW_USEDEFAULT, ScreenWidth + frame.left + frame.right,
                                ScreenHeight + frame.top + frame.bottom, nullptr, nullptr,
                                GetModuleHandleW(nullptr), &handler);
  if (window == nullptr) {
    const DWORD error = GetLastError();
    whyNot = "no window can be opened on this desktop" +
             (error != 0 ? ": " + SystemErrorText(error) : std::string());
  }
  return WindowHandle(window);
}

RECT WindowFrame() {
  RECT around{0, 0, 0, 0};
  AdjustWindowRectEx(&around, Style, FALSE, ExStyle);
  return RECT{-around.left, -around.top, around.right, around.bottom};
}

window_layout::Layout ClientLayout(HWND window) {
  RECT client{0, 0, 0, 0};
  if (window != nullptr) GetClientRect(window, &client);
  return window_layout::Layout::Fit(client.right - client.left, client.bottom - client.top);
}

void PumpMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

MessageWait::MessageWait(HANDLE wake) : wake_(wake) {
  // A high-resolution timer where Windows has one (10, version 1803 on), else a plain one.
  timer_ = CreateWaitableTimerExW(nullptr, nullptr, HighResolutionTimer, TIMER_ALL_ACCESS);
  if (timer_ == nullptr) timer_ = CreateWaitableTimerW(nullptr, FALSE, nullptr);
}

MessageWait::~MessageWait() {
  if (timer_ != nullptr) CloseHandle(timer_);
}

bool MessageWait::Wait(int ms) {
  HANDLE handles[2] = {};
  DWORD count = 0;
  if (wake_ != nullptr) handles[count++] = wake_;
  DWORD timeout = static_cast<DWORD>(std::max(ms, 0));
  LARGE_INTEGER due;
  due.QuadPart = -static_cast<LONGLONG>(ms) * 10000;  // relative, in 100 ns
  if (ms > 0 && timer_ != nullptr && SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE)) {
    handles[count++] = timer_;
    timeout = INFINITE;
  }
  const DWORD waited =
      MsgWaitForMultipleObjectsEx(count, handles, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  PumpMessages();
  return waited == WAIT_OBJECT_0 + count;
}
