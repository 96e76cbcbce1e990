// SPDX-License-Identifier: MIT
// Where the Windows window opens: the largest whole factor at which the whole window, frame
// included, fits the work area, centred in it, and never with its title bar off the desktop.
#include "hosts/windows/window_placement.h"

#include <gtest/gtest.h>

namespace {

using window_placement::Box;
using window_placement::Place;
using window_placement::Placement;

constexpr Box WineFrame{4, 23, 4, 4};       // wine's default theme, measured
constexpr Box Windows10Frame{8, 31, 8, 8};  // a sizeable window at 100 %

struct PlaceCase {
  const char* what;
  Box workArea;
  Box frame;
  Placement placement;
};

TEST(WindowPlacement, TheWholeWindowFitsAtTheLargestWholeFactorCentred) {
  const PlaceCase cases[] = {
      {"1280 x 1024, as the tests' X server",
       {0, 0, 1280, 1024},
       WineFrame,
       {1, {316, 258, 964, 765}}},
      {"full HD above a taskbar", {0, 0, 1920, 1040}, Windows10Frame, {2, {312, 20, 1608, 1019}}},
      {"factor 2 with no pixel to spare",
       {0, 0, 1296, 999},
       Windows10Frame,
       {2, {0, 0, 1296, 999}}},
      {"one column short of factor 2",
       {0, 0, 1295, 999},
       Windows10Frame,
       {1, {319, 240, 975, 759}}},
      {"a taskbar on the left and on top",
       {100, 50, 1380, 1074},
       WineFrame,
       {1, {416, 308, 1064, 815}}},
      {"4K", {0, 0, 3840, 2100}, Windows10Frame, {4, {632, 70, 3208, 2029}}},
      {"800 x 600", {0, 0, 800, 600}, Windows10Frame, {1, {72, 40, 728, 559}}},
      {"smaller than the window: title bar at the top-left",
       {0, 0, 600, 400},
       Windows10Frame,
       {1, {0, 0, 656, 519}}},
  };
  for (const PlaceCase& c : cases) {
    const Placement got = Place(c.workArea, c.frame);
    EXPECT_EQ(got.scale, c.placement.scale) << c.what;
    EXPECT_EQ(got.window, c.placement.window) << c.what;
  }
}

TEST(WindowPlacement, TheClientAreaOfTheTestsScreenIsAtAKnownPlace) {
  // Scripts that drive the window under wine's own X server (no window manager) find the
  // picture here, at factor 1.
  const Placement placement = Place(Box{0, 0, 1280, 1024}, WineFrame);
  EXPECT_EQ(placement.window.left + WineFrame.left, 320);
  EXPECT_EQ(placement.window.top + WineFrame.top, 281);
}

TEST(WindowPlacement, AroundAddsTheFrameToTheClientArea) {
  EXPECT_EQ(window_placement::Around(640, 480, Windows10Frame), (Box{0, 0, 656, 519}));
  EXPECT_EQ(window_placement::Around(1280, 960, WineFrame), (Box{0, 0, 1288, 987}));
}

}  // namespace
