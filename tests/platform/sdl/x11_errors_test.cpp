// SPDX-License-Identifier: MIT
// The window host's X error handler: a send to a window that is gone passes, every other
// error reaches the handler that was there before, and Restore puts that one back.
#include "platform/sdl/x11_errors.h"

#include <gtest/gtest.h>

#include <vector>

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

XErrorEvent ErrorOf(unsigned char code, unsigned char request) {
  XErrorEvent error{};
  error.type = 0;
  error.error_code = code;
  error.request_code = request;
  error.resourceid = 0x200002;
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

}  // namespace
