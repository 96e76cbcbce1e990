// SPDX-License-Identifier: MIT
// The sleep schedule and the present gate every real host keeps.
#include <gtest/gtest.h>

#include <cstdint>

#include "hosts/common/present_gate.h"
#include "hosts/common/sleep_schedule.h"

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

}  // namespace
