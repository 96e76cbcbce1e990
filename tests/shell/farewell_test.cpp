// SPDX-License-Identifier: MIT
// The farewell's beams recolour the hidden goodbye text and leave everything else as it was.
#include "shell/farewell.h"

#include <gtest/gtest.h>

#include <array>

#include "harness/harness.h"
#include "hosts/headless/headless_host.h"
#include "platform/graph/graph.h"
#include "platform/machine.h"

using harness::At;
using harness::FarewellPromptShown;
using harness::LeftAt;
using harness::RightAt;

namespace {

struct Sweep {
  int x1, y1, x2, y2;
  int newFor1, newFor9;
};
constexpr std::array<Sweep, 3> Sweeps{{
    {127, 150, 322, 165, 2, 10},
    {108, 180, 340, 195, 4, 12},
    {118, 210, 340, 225, 5, 13},
}};

bool Inside(const Sweep& s, int x, int y) {
  return x >= s.x1 && x <= s.x2 && y >= s.y1 && y <= s.y2;
}

// Pixels of colour 1 and 9 put on the screen before the farewell, where its text leaves blanks
// (the spaces of its three lines) and outside its sweeps.
struct Planted {
  int x, y, colour, expected;
};
constexpr std::array<Planted, 5> PlantedPixels{{
    {188, 158, 1, 2},   // the space of line 1
    {277, 188, 9, 12},  // the space of line 2
    {287, 218, 1, 5},   // the space of line 3
    {30, 20, 1, 1},     // in the sky: keeps its colour number
    {500, 100, 9, 9},
}};

TEST(FarewellTest, RecoloursOnlyInsideItsSweepsAndLeavesTheRestAsItWas) {
  harness::TempDir dir;
  HeadlessHost host;
  Frame before, after;
  host.Hold(At(200, 200), 1000)
      .Hold(RightAt(200, 200), 700)
      .Hold(At(255, 73), 300)
      .Do([&](const Frame& f, std::uint64_t) {
        machine::SetPacing(false);  // a script step must not sleep
        for (const Planted& p : PlantedPixels) PutPixel(p.x, p.y, p.colour);
        machine::SetPacing(true);
        before = f;
      })
      .Hold(LeftAt(255, 73), 150)
      .HoldUntil(At(255, 73), FarewellPromptShown)
      .Do([&](const Frame& f, std::uint64_t) { after = f; })
      .Hold(RightAt(255, 73), 1000);
  ASSERT_EQ(harness::RunWholeProgram(host).exitCode, 0);

  for (const Planted& p : PlantedPixels) {
    EXPECT_EQ(after.At(p.x, p.y), p.expected) << p.x << ", " << p.y;
  }
  EXPECT_EQ(after.palette[1], 56);
  EXPECT_EQ(after.palette[9], 56);
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) {
      const int was = before.At(x, y);
      const int now = after.At(x, y);
      const Sweep* sweep = nullptr;
      for (const Sweep& s : Sweeps) {
        if (Inside(s, x, y)) sweep = &s;
      }
      const bool promptArea = x >= 85 && x <= 300 && y >= 260 && y <= 270;
      if (sweep != nullptr) {
        ASSERT_TRUE(now != 1 && now != 9) << "left unrevealed at " << x << ", " << y;
        ASSERT_TRUE(now == was || now == sweep->newFor1 || now == sweep->newFor9)
            << x << ", " << y << ": " << was << " became " << now;
      } else if (!promptArea) {
        ASSERT_EQ(now, was) << "a beam left a trace at " << x << ", " << y;
      }
    }
  }
}

TEST(FarewellTest, TheLeftButtonDoesNotEndTheWait) {
  harness::TempDir dir;
  HeadlessHost host;
  host.Hold(At(200, 200), 1000)
      .Hold(RightAt(200, 200), 700)
      .Hold(At(255, 73), 300)
      .Hold(LeftAt(255, 73), 150)
      .HoldUntil(At(255, 73), FarewellPromptShown)
      .Hold(LeftAt(255, 73), 1000)
      .Hold(At(255, 73), 500);
  EXPECT_EQ(harness::RunWholeProgram(host).exitCode, HeadlessHost::ScriptEnded);
}

}  // namespace
