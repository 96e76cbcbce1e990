// SPDX-License-Identifier: MIT
// The browser host on a page of our own: the pointer, the clock and the waits given to the
// browser are the test's, so its pacing can be watched without a browser.
#include "hosts/web/web_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "hosts/web/browser.h"

namespace {

// The page: a pointer the test sets, a clock that moves only while the browser has its turn,
// and the longest turn asked for since the test last looked.
browser::Pointer pagePointer;
double pageClockMs = 0;
int longestTurnMs = 0;

}  // namespace

namespace browser {

void ListenToPointer() {}
Pointer ReadPointer() {
  return pagePointer;
}
std::uint8_t TakePresses() {
  return 0;
}
void ShowPicture(const std::uint8_t*) {}
void ProgramEnded(int, const std::string&) {}
double MonotonicMs() {
  return pageClockMs;
}
std::uint64_t ClockStartMs() {
  return 0;
}
void Sleep(int ms) {
  pageClockMs += std::max(ms, 0);
}
bool WaitForPointer(int ms) {
  longestTurnMs = std::max(longestTurnMs, ms);
  pageClockMs += std::max(ms, 0);
  return false;
}

}  // namespace browser

namespace {

// The pointer driver's read with nothing new: a poll, then a wait of 1 ms for input.
int LongestWaitOverPasses(WebHost& host, int passes) {
  longestTurnMs = 0;
  for (int i = 0; i < passes; ++i) {
    host.Poll();
    host.WaitForInput(1);
  }
  return longestTurnMs;
}

// The fault: the page counted a held button with a still pointer as idle, so a held "R" or
// chooser arrow slowed down to one pass per 200 ms after fifty passes.
TEST(WebHost, AHeldButtonKeepsEveryWaitAsShortAsAsked) {
  pagePointer = browser::Pointer{280, 374, true, false, false};
  WebHost host;
  EXPECT_EQ(LongestWaitOverPasses(host, 1000), 1);
}

TEST(WebHost, AStillPointerWithNoButtonDownWaitsLongerAfterAWhile) {
  pagePointer = browser::Pointer{280, 374, false, false, false};
  WebHost host;
  EXPECT_EQ(LongestWaitOverPasses(host, 50), 1);
  EXPECT_EQ(LongestWaitOverPasses(host, 10), 200);
  pagePointer.left = true;  // a press: full speed at once
  EXPECT_EQ(LongestWaitOverPasses(host, 100), 1);
}

// The attract prompt's loop: a poll, its wait, and a sleep of 300 ms of the program's own.
TEST(WebHost, ALoopThatSleepsBetweenPollsKeepsItsPace) {
  pagePointer = browser::Pointer{320, 240, false, false, false};
  WebHost host;
  longestTurnMs = 0;
  const double start = pageClockMs;
  for (int step = 0; step < 100; ++step) {
    host.Poll();
    host.WaitForInput(1);
    host.SleepMs(300);
  }
  EXPECT_EQ(longestTurnMs, 1);
  EXPECT_LE(pageClockMs - start, 100 * 301.0);
}

// A page cannot move the user's pointer: the program's pointer stays where it was put until the
// user's moves away from where it was then, along either axis alone; a button pressed without
// a move leaves it in place.
TEST(WebHost, AWarpedPointerHoldsUntilTheUsersPointerMovesAlongEitherAxis) {
  struct WarpCase {
    const char* what;
    browser::Pointer after;
    int x, y;
  };
  constexpr WarpCase cases[] = {
      {"no move", {100, 100, false, false, false}, 200, 240},
      {"a press in place", {100, 100, true, false, false}, 200, 240},
      {"a move along x", {101, 100, false, false, false}, 101, 100},
      {"a move along y", {100, 99, false, false, false}, 100, 99},
      {"a move along both", {90, 120, false, false, false}, 90, 120},
  };
  for (const WarpCase& c : cases) {
    pagePointer = browser::Pointer{100, 100, false, false, false};
    WebHost host;
    host.WarpPointer(200, 240);
    const PointerState warped = host.Poll();
    EXPECT_EQ(warped.x, 200) << c.what;
    EXPECT_EQ(warped.y, 240) << c.what;
    pagePointer = c.after;
    const PointerState seen = host.Poll();
    EXPECT_EQ(seen.x, c.x) << c.what;
    EXPECT_EQ(seen.y, c.y) << c.what;
    EXPECT_EQ(seen.left, c.after.left) << c.what;
    // Once let go, the warp does not come back when the pointer returns.
    pagePointer = browser::Pointer{100, 100, false, false, false};
    if (c.x != 200) EXPECT_EQ(host.Poll().x, 100) << c.what;
  }
}

}  // namespace
