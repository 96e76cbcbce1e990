// SPDX-License-Identifier: MIT
// The window host's X error handler: a send to a window that is gone passes, every other
// error reaches the handler that was there before, and Restore puts that one back.
#include "hosts/sdl/x11_errors.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "hosts/sdl/sdl_host.h"

// After GoogleTest: Xlib's macros (None, Bool, Status) would rewrite its names.
#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace {

std::vector<XErrorEvent> handedOn;

extern "C" int RecordError(Display*, XErrorEvent* error) {
  handedOn.push_back(*error);
  return 0;
}

// The handler in place now, left in place.
XErrorHandler CurrentHandler() {
  const XErrorHandler current = XSetErrorHandler(nullptr);
  XSetErrorHandler(current);
  return current;
}

constexpr unsigned long OurWindow = 0x200002;
constexpr unsigned long OtherWindow = 0x400008;

XErrorEvent ErrorOf(unsigned char code, unsigned char request, unsigned long resource = OurWindow) {
  XErrorEvent error{};
  error.type = 0;
  error.error_code = code;
  error.request_code = request;
  error.resourceid = resource;
  return error;
}

struct ErrorCase {
  unsigned char code;
  unsigned char request;
  bool handedOn;
};

TEST(X11Errors, OnlyASendToAGoneWindowPasses) {
  const XErrorHandler before = XSetErrorHandler(RecordError);
  x11_errors::LetSendsToGoneWindowsPass();
  const XErrorHandler ours = CurrentHandler();
  ASSERT_NE(ours, RecordError);

  constexpr ErrorCase cases[] = {
      {BadWindow, X_SendEvent, false},      {BadWindow, X_DestroyWindow, true},
      {BadWindow, X_ConfigureWindow, true}, {BadValue, X_SendEvent, true},
      {BadAccess, X_SendEvent, true},       {BadMatch, X_PutImage, true},
  };
  for (const ErrorCase& c : cases) {
    handedOn.clear();
    XErrorEvent error = ErrorOf(c.code, c.request);
    EXPECT_EQ(ours(nullptr, &error), 0);
    ASSERT_EQ(handedOn.size(), c.handedOn ? 1U : 0U)
        << "error " << int{c.code} << " on request " << int{c.request};
    if (c.handedOn) {
      EXPECT_EQ(handedOn[0].error_code, c.code);
      EXPECT_EQ(handedOn[0].request_code, c.request);
    }
  }

  x11_errors::Restore();
  EXPECT_EQ(CurrentHandler(), RecordError);
  XSetErrorHandler(before);
}

TEST(X11Errors, TakingItTwiceStillGivesBackTheFirstHandler) {
  const XErrorHandler before = XSetErrorHandler(RecordError);
  x11_errors::LetSendsToGoneWindowsPass();
  x11_errors::LetSendsToGoneWindowsPass();
  handedOn.clear();
  XErrorEvent error = ErrorOf(BadWindow, X_DestroyWindow);
  CurrentHandler()(nullptr, &error);
  EXPECT_EQ(handedOn.size(), 1U) << "an error handed on to itself, or lost";
  x11_errors::Restore();
  EXPECT_EQ(CurrentHandler(), RecordError);
  x11_errors::Restore();
  EXPECT_EQ(CurrentHandler(), RecordError);
  XSetErrorHandler(before);
}

// The window destroyed by another client: SDL's next requests on it fail, and those failures
// say only that it is gone. Errors on other resources, and other errors on it, go on.
TEST(X11Errors, ErrorsThatSayTheWatchedWindowIsGoneMarkItGone) {
  struct GoneCase {
    unsigned char code;
    unsigned char request;
    unsigned long resource;
    bool gone;
  };
  constexpr unsigned char XInputMajor = 131;  // an extension's request, as XI2's on the window
  constexpr GoneCase cases[] = {
      {BadWindow, XInputMajor, OurWindow, true},
      {BadWindow, X_ConfigureWindow, OurWindow, true},
      {BadDrawable, X_PutImage, OurWindow, true},
      {BadWindow, X_ConfigureWindow, OtherWindow, false},
      {BadDrawable, X_PutImage, OtherWindow, false},
      {BadMatch, X_PutImage, OurWindow, false},
      {BadValue, X_ConfigureWindow, OurWindow, false},
  };
  const XErrorHandler before = XSetErrorHandler(RecordError);
  x11_errors::LetSendsToGoneWindowsPass();
  const XErrorHandler ours = CurrentHandler();
  for (const GoneCase& c : cases) {
    x11_errors::WatchWindowId(OurWindow);
    handedOn.clear();
    XErrorEvent error = ErrorOf(c.code, c.request, c.resource);
    ours(nullptr, &error);
    EXPECT_EQ(x11_errors::WindowGone(), c.gone)
        << "error " << int{c.code} << " on request " << int{c.request};
    EXPECT_EQ(handedOn.size(), c.gone ? 0U : 1U)
        << "error " << int{c.code} << " on request " << int{c.request};
  }
  // Nothing watched: a BadWindow on any window is handed on.
  x11_errors::WatchWindowId(0);
  handedOn.clear();
  XErrorEvent error = ErrorOf(BadWindow, X_ConfigureWindow, OurWindow);
  ours(nullptr, &error);
  EXPECT_FALSE(x11_errors::WindowGone());
  EXPECT_EQ(handedOn.size(), 1U);
  x11_errors::Restore();
  XSetErrorHandler(before);
}

// The window host itself takes the handler before SDL starts and gives it back at its end.
TEST(X11Errors, TheWindowHostInstallsTheHandlerForItsLife) {
  const char* const driver = getenv("SDL_VIDEODRIVER");
  const std::string saved = driver != nullptr ? driver : "";
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  const XErrorHandler before = XSetErrorHandler(RecordError);
  {
    SdlHost host;
    const XErrorHandler ours = CurrentHandler();
    ASSERT_NE(ours, RecordError) << "the host left the handler it found";
    handedOn.clear();
    XErrorEvent send = ErrorOf(BadWindow, X_SendEvent);
    ours(nullptr, &send);
    EXPECT_TRUE(handedOn.empty()) << "a send to a gone window reached the old handler";
    XErrorEvent other = ErrorOf(BadAccess, X_ConfigureWindow);
    ours(nullptr, &other);
    EXPECT_EQ(handedOn.size(), 1U);
  }
  EXPECT_EQ(CurrentHandler(), RecordError);
  XSetErrorHandler(before);
  if (driver != nullptr) {
    setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  } else {
    unsetenv("SDL_VIDEODRIVER");
  }
}

}  // namespace
