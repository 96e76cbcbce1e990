// SPDX-License-Identifier: MIT
// The host's one window and the thread's message queue: the window's class and its making, every
// message of it handed to one handler, where the picture lies in its client area, and waits for
// messages that cost nothing while nothing comes.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "hosts/common/window_layout.h"
#include "hosts/windows/win32.h"

// The window's title, which scripts find it by.
inline constexpr wchar_t WindowTitle[] = L"KORVANTIS";

class WindowMessages {
 public:
  virtual ~WindowMessages() = default;
  // The answer to a message of the window, or none to leave it to Windows.
  virtual std::optional<LRESULT> Handle(HWND window, UINT message, WPARAM w, LPARAM l) = 0;
};

struct WindowCloser {
  void operator()(HWND window) const { DestroyWindow(window); }
};
using WindowHandle = std::unique_ptr<std::remove_pointer_t<HWND>, WindowCloser>;

// A new window, hidden, whose messages go to handler while it lives; none when Windows makes
// none, and then why in plain words.
WindowHandle MakeMainWindow(WindowMessages& handler, std::string& whyNot);

// How far the window's title bar and borders reach beyond its client area on each side.
RECT WindowFrame();

// Where the 640 x 480 picture lies in the window's client area now.
window_layout::Layout ClientLayout(HWND window);

// Handles every message waiting in the thread's queue.
void PumpMessages();

// Waits for a message to arrive, for wake to be set or for a time to pass, to within a fraction
// of a millisecond, without using the processor meanwhile.
class MessageWait {
 public:
  explicit MessageWait(HANDLE wake);
  ~MessageWait();
  MessageWait(const MessageWait&) = delete;
  MessageWait& operator=(const MessageWait&) = delete;

  // Waits up to ms, then handles every message waiting; true when a message came.
  bool Wait(int ms);

 private:
  HANDLE wake_;
  HANDLE timer_;  // ends waits on time; Windows' own timeouts run in steps of about 16 ms
};
