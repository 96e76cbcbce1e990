// SPDX-License-Identifier: MIT
// The sleep schedule, the present gate, the wait slices and the pointer bookkeeping every window
// host keeps.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "hosts/common/pointer_tracker.h"
#include "hosts/common/present_gate.h"
#include "hosts/common/sleep_schedule.h"
#include "hosts/common/wait_slice.h"

namespace {

struct Sleep {
  int ms;
  std::uint64_t nowUs;
  std::uint64_t dueUs;
};

TEST(SleepScheduleTest, SleepsEndOnScheduleAndAStallStartsAfresh) {
  const Sleep sleeps[] = {
      {10, 60000, 70000},    // the first sleep, 60 ms into the run: the schedule starts
      {10, 74000, 80000},    // 4 ms late: taken off this one
      {5, 80000, 85000},     // on time
      {0, 86500, 85000},     // nothing asked: the schedule stands
      {-3, 86500, 85000},    // nothing asked either
      {10, 135000, 95000},   // exactly 50 ms behind: still caught up
      {10, 145001, 155001},  // more than 50 ms behind: afresh
      {10, 150000, 160000},  // the clock is before the schedule: afresh
  };
  SleepSchedule schedule;
  for (const Sleep& sleep : sleeps) {
    EXPECT_EQ(schedule.Due(sleep.ms, sleep.nowUs), sleep.dueUs)
        << sleep.ms << " ms at " << sleep.nowUs;
  }
}

Frame FrameOf(std::uint64_t generation, bool cursorShown, int x, int y) {
  Frame frame;
  frame.generation = generation;
  frame.cursorShown = cursorShown;
  frame.cursorX = x;
  frame.cursorY = y;
  return frame;
}

TEST(PresentGateTest, AFrameIsPresentedAgainOnlyWhenItOrItsPointerChanged) {
  PresentGate gate(16667);
  const Frame shown = FrameOf(7, true, 100, 50);
  EXPECT_TRUE(gate.Changed(shown));  // nothing shown yet
  gate.Showing(shown);
  EXPECT_FALSE(gate.Changed(shown));
  EXPECT_FALSE(gate.Changed(FrameOf(7, true, 100, 50)));
  EXPECT_TRUE(gate.Changed(FrameOf(8, true, 100, 50)));
  EXPECT_TRUE(gate.Changed(FrameOf(7, false, 100, 50)));
  EXPECT_TRUE(gate.Changed(FrameOf(7, true, 101, 50)));
  EXPECT_TRUE(gate.Changed(FrameOf(7, true, 100, 49)));
  gate.ForgetPicture();
  EXPECT_TRUE(gate.Changed(shown));
}

TEST(PresentGateTest, PresentsWaitOutTheIntervalInWholeMillisecondsRoundedUp) {
  struct Case {
    std::uint64_t nowUs;
    int waitMs;
  };
  const Case cases[] = {{1000, 17}, {16999, 1}, {17666, 1}, {17667, 0}, {40000, 0}};
  PresentGate gate(16667);
  EXPECT_EQ(gate.MsUntilAllowed(1000), 0);  // never presented
  gate.PresentedAt(1000);
  for (const Case& c : cases) EXPECT_EQ(gate.MsUntilAllowed(c.nowUs), c.waitMs) << c.nowUs;

  gate.SetInterval(10000);
  EXPECT_EQ(gate.MsUntilAllowed(1000), 10);
  gate.ForgetPicture();  // the interval holds across a closed display
  EXPECT_EQ(gate.MsUntilAllowed(1000), 10);
  gate.Forget();
  EXPECT_EQ(gate.MsUntilAllowed(1000), 0);
}

struct Slice {
  std::uint64_t deadlineUs;
  std::uint64_t nowUs;
  int longestMs;
  std::optional<int> msUntilPresent;
  int ms;
};

TEST(WaitSliceTest, AWaitEndsAtTheDeadlineTheLongestSliceOrTheNextPresent) {
  const Slice slices[] = {
      {10000, 0, 50, std::nullopt, 10},         // the deadline comes first
      {10001, 0, 50, std::nullopt, 11},         // rounded up: never wakes before the deadline
      {900000, 0, 50, std::nullopt, 50},        // a quit check cuts a long wait
      {900000, 0, 1 << 30, std::nullopt, 900},  // a host woken by its quit request waits it all
      {900000, 0, 50, 7, 7},                    // a pending frame may be shown in 7 ms
      {900000, 0, 50, 0, 0},                    // ... or now
      {3000, 5000, 50, std::nullopt, 0},        // the deadline has passed
      {5000, 5000, 50, 3, 0},                   // exactly now
  };
  for (const Slice& s : slices) {
    EXPECT_EQ(WaitSliceMs(s.deadlineUs, s.nowUs, s.longestMs, s.msUntilPresent), s.ms)
        << s.deadlineUs << " at " << s.nowUs;
  }
}

TEST(PointerTrackerTest, ButtonsAreLevelsAndAPressIsReportedByOnePoll) {
  PointerTracker pointer;
  EXPECT_EQ(pointer.Now().x, 320) << "the pointer starts in the middle of the screen";
  EXPECT_EQ(pointer.Now().y, 240);
  pointer.MoveTo(5, 7);
  pointer.Button(LeftButton, true);
  PointerState polled = pointer.Take();
  EXPECT_TRUE(polled.left);
  EXPECT_EQ(polled.pressedSince, LeftButton);
  EXPECT_EQ(polled.x, 5);
  polled = pointer.Take();
  EXPECT_TRUE(polled.left) << "still held";
  EXPECT_EQ(polled.pressedSince, 0) << "the press was reported already";

  // A right click that began and ended between two polls, and a middle press still held.
  pointer.Button(RightButton, true);
  pointer.Button(RightButton, false);
  pointer.Button(MiddleButton, true);
  pointer.Button(LeftButton, false);
  polled = pointer.Take();
  EXPECT_FALSE(polled.left);
  EXPECT_FALSE(polled.right);
  EXPECT_TRUE(polled.middle);
  EXPECT_EQ(polled.pressedSince, RightButton | MiddleButton);
  EXPECT_TRUE(pointer.AnyHeld());

  pointer.Button(8, true);  // a fourth button is not the driver's
  EXPECT_EQ(pointer.Take().pressedSince, 0);
}

TEST(PointerTrackerTest, ReleasingAllKeepsAPressNotYetReported) {
  PointerTracker pointer;
  pointer.Button(LeftButton, true);
  pointer.Button(RightButton, true);
  pointer.ReleaseAll();  // another window took the input
  EXPECT_FALSE(pointer.AnyHeld());
  const PointerState polled = pointer.Take();
  EXPECT_FALSE(polled.left || polled.right || polled.middle);
  EXPECT_EQ(polled.pressedSince, LeftButton | RightButton) << "the clicks still count";
}

}  // namespace
