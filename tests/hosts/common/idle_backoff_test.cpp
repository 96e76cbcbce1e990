// SPDX-License-Identifier: MIT
// The window hosts' idle back-off: long waits only for a loop where nothing is pressed and
// nothing moves.
#include "hosts/common/idle_backoff.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

PointerState With(int x, int y, bool left = false, bool right = false, bool middle = false) {
  PointerState state;
  state.x = x;
  state.y = y;
  state.left = left;
  state.right = right;
  state.middle = middle;
  return state;
}

// Polls with the same pointer and waits of 1 ms, as the pointer driver's reads do; returns the
// longest wait granted.
int LongestWait(IdleBackoff& backoff, const PointerState& pointer, int passes) {
  int longest = 0;
  for (int i = 0; i < passes; ++i) {
    backoff.Polled(pointer);
    longest = std::max(longest, backoff.WaitMs(1));
  }
  return longest;
}

TEST(IdleBackoff, AQuietLoopWaitsLongerAfterFiftyWaits) {
  IdleBackoff backoff;
  EXPECT_EQ(LongestWait(backoff, With(10, 10), IdleBackoff::IdleAfterWaits), 1);
  EXPECT_EQ(LongestWait(backoff, With(10, 10), 1), IdleBackoff::IdleWaitMs);
  // A longer wait than the back-off's is kept as asked.
  EXPECT_EQ(backoff.WaitMs(500), 500);
}

TEST(IdleBackoff, MovingThePointerEndsTheIdleWaits) {
  IdleBackoff backoff;
  LongestWait(backoff, With(10, 10), 100);
  EXPECT_EQ(LongestWait(backoff, With(11, 10), 1), 1);
  EXPECT_EQ(LongestWait(backoff, With(11, 10), IdleBackoff::IdleAfterWaits - 1), 1);
}

// The fault: a held button with a still pointer looked idle, and a held "R" or chooser arrow
// slowed down to one pass per 200 ms.
TEST(IdleBackoff, AHeldButtonNeverWaitsLongerThanAsked) {
  const PointerState held[] = {With(280, 374, true), With(500, 450, false, true),
                               With(0, 0, false, false, true), With(5, 5, true, true, true)};
  for (const PointerState& pointer : held) {
    IdleBackoff backoff;
    EXPECT_EQ(LongestWait(backoff, pointer, 1000), 1)
        << pointer.left << pointer.right << pointer.middle;
  }
}

TEST(IdleBackoff, ALoopIdleBeforeAPressIsFullSpeedAtOnceAndIdleAgainAfterTheRelease) {
  IdleBackoff backoff;
  LongestWait(backoff, With(280, 374), 100);
  EXPECT_EQ(LongestWait(backoff, With(280, 374, true), 500), 1);
  EXPECT_EQ(LongestWait(backoff, With(280, 374), IdleBackoff::IdleAfterWaits), 1);
  EXPECT_EQ(LongestWait(backoff, With(280, 374), 1), IdleBackoff::IdleWaitMs);
}

// The fault: the attract prompt polls once per banner step and then sleeps 300 ms itself; after
// fifty steps each poll's wait grew to 200 ms, and the banner slowed to a step every 500 ms.
TEST(IdleBackoff, ALoopThatSleepsBetweenItsPollsIsNeverHeldLonger) {
  IdleBackoff backoff;
  int longest = 0;
  for (int pass = 0; pass < 1000; ++pass) {
    backoff.Polled(With(320, 240));
    longest = std::max(longest, backoff.WaitMs(1));
    backoff.Slept();
  }
  EXPECT_EQ(longest, 1);
  // Once it only polls, it is idle again after the usual count.
  EXPECT_EQ(LongestWait(backoff, With(320, 240), IdleBackoff::IdleAfterWaits), 1);
  EXPECT_EQ(LongestWait(backoff, With(320, 240), 1), IdleBackoff::IdleWaitMs);
}

}  // namespace
