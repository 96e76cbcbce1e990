// SPDX-License-Identifier: MIT
#include "icons/gallery.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fixtures.h"
#include "harness/file_access.h"
#include "harness/harness.h"
#include "harness/linux_only.h"
#include "icons/directory_listing.h"
#include "platform/dos/dos.h"
#include "platform/graph/graph.h"
#include "toolkit/drawing.h"
#include "toolkit/program_state.h"

namespace {

namespace fs = std::filesystem;
using harness::Box;
using harness::LeftAt;
using harness::Pixels;
using harness::Rendered;

// The grid holds four rows of eight cells, so 32 icons make a page. The right bound 483 is where
// the last column's label box ends (441 + 42), and the last row's label box ends at 385 + 14 =
// 399.
constexpr Box GridArea{118, 197, 483, 402};
constexpr Box PagingButton{385, 158, 435, 183};
constexpr Box ExitButton{440, 158, 490, 183};
constexpr int NextX = 410;
constexpr int ExitX = 465;
constexpr int ButtonY = 170;

// The expected pixels come from the toolkit's own DrawRaisedButton at the same place, so position,
// label and label colour are compared in one step.
std::vector<std::uint8_t> RaisedButton(const Box& b, const char* label, int labelColour) {
  return Rendered(b, [&] {
    DrawRaisedButton(static_cast<std::int16_t>(b.x1), static_cast<std::int16_t>(b.y1),
                     static_cast<std::int16_t>(b.x2), static_cast<std::int16_t>(b.y2), label, 2,
                     static_cast<std::uint8_t>(labelColour));
  });
}

// Left column of the icon's pixels. The pitch of 45 leaves room for the label box: cell 0's ends
// at 126 + 42 = 168 and cell 1's frame starts at 171 - 2 = 169.
int CellX(int cell) {
  return 126 + 45 * (cell % 8);
}
// Screen row of the icon's bottom line. Integer division moves it down 50 rows after eight cells:
// cells 0 to 7 give 235, cell 8 gives 285 and cell 31 gives 385.
int BaseLine(int cell) {
  return 235 + 50 * (cell / 8);
}

// Icon n of a test directory: colours that differ from pixel to pixel and from icon to icon.
int IconPixel(int n, int x, int y) {
  // The mask keeps the sum a colour from 0 to 15, so icons whose numbers are 16 apart have the
  // same pixels and differ only by label.
  return (fixtures::Varied(x, y) + n) & 15;
}
// Padding to two digits makes text order equal number order (I02 before I10) and keeps the stem
// three characters long, which the callers' substr(0, 3) relies on.
std::string IconName(int n) {
  std::string number = std::to_string(n);
  if (number.size() < 2) number.insert(0, "0");
  return "I" + number + ".ICO";
}
void MakeIcons(const fs::path& dir, int count) {
  for (int n = 1; n <= count; ++n) {
    harness::WriteFile(dir / IconName(n),
                       fixtures::IconFile([n](int x, int y) { return IconPixel(n, x, y); }));
  }
}

// The frame in colour 8, a black gap ring, the icon drawn from the base line up, and the label.
void ExpectThumbnail(const Frame& frame, int cell, const std::function<int(int, int)>& pixel,
                     const std::string& label) {
  // Three nested squares are checked from the outside in. For cell 0 the frame spans (124, 202) to
  // (159, 237), the black ring (125, 203) to (158, 236) and the icon (126, 204) to (157, 235). A
  // failed ASSERT leaves only this helper and the calling test goes on, so the trace names the
  // cell.
  const int cx = CellX(cell);
  const int base = BaseLine(cell);
  SCOPED_TRACE("cell " + std::to_string(cell) + " " + label);
  for (int x = cx - 2; x <= cx + 33; ++x) {
    ASSERT_EQ(frame.At(x, base - 33), 8) << x;
    ASSERT_EQ(frame.At(x, base + 2), 8) << x;
  }
  for (int y = base - 33; y <= base + 2; ++y) {
    ASSERT_EQ(frame.At(cx - 2, y), 8) << y;
    ASSERT_EQ(frame.At(cx + 33, y), 8) << y;
  }
  for (int x = cx - 1; x <= cx + 32; ++x) {
    ASSERT_EQ(frame.At(x, base - 32), 0) << x;
    ASSERT_EQ(frame.At(x, base + 1), 0) << x;
  }
  for (int y = base - 32; y <= base + 1; ++y) {
    ASSERT_EQ(frame.At(cx - 1, y), 0) << y;
    ASSERT_EQ(frame.At(cx + 32, y), 0) << y;
  }
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      ASSERT_EQ(frame.At(cx + x, base - 31 + y), pixel(x, y)) << x << "," << y;
    }
  }
  const Box text{cx, base + 3, cx + 42, base + 14};
  EXPECT_EQ(Pixels(frame, text), Rendered(text, [&] {
              SetTextStyle(SmallFont, HorizDir, 2);
              SetColor(7);
              OutTextXY(cx, base + 3, label);
            }));
}

// Everything in the grid area outside the first count cells is black.
void ExpectGridEmptyBeyond(const Frame& frame, int count) {
  for (int y = GridArea.y1; y <= GridArea.y2; ++y) {
    for (int x = GridArea.x1; x <= GridArea.x2; ++x) {
      bool inCell = false;
      // A pixel is exempt if it lies in one of the first count cells, frame and label box
      // included. With count 0 this loop does nothing and the whole grid area has to be black.
      for (int cell = 0; cell < count; ++cell) {
        const int cx = CellX(cell);
        const int base = BaseLine(cell);
        inCell = inCell || (x >= cx - 2 && x <= cx + 42 && y >= base - 33 && y <= base + 14);
      }
      if (!inCell) ASSERT_EQ(frame.At(x, y), 0) << x << "," << y;
    }
  }
}

// Each test first queues its script of waits, clicks and snapshots and then calls RunGallery,
// which plays it against ShowGallery. The Frames are filled during that call, so they are examined
// only after it. The script ends with ClickToClose on EXIT, which lets the gallery return.
class GalleryTest : public harness::MachineTest {
 protected:
  // Runs the gallery over a patterned screen. When it closes, everything it covered and both
  // picture areas are as they were, the backing store is given back and SelectedName is untouched.
  std::optional<int> RunGallery() {
    SelectedName = "KEEP.ICO";
    const std::optional<int> code = RunOverPattern(
        {80, 100, 520, 440}, [](int x, int y) { return (x / 3 + y / 5) % 16; }, ShowGallery);
    if (!code) {
      EXPECT_EQ(SelectedName, "KEEP.ICO");
      EXPECT_EQ(ListExtension, "ICO");
    }
    return code;
  }

  harness::TempDir dir;
};

TEST_F(GalleryTest, WithoutIconsTheGridStaysEmptyAndOnlyExitReacts) {
  fixtures::MakeEntries(dir.path(), {"README.TXT", "LOGO.BMP", "SUB/"});
  Frame open;
  WaitForPoll(NextX, ButtonY);
  Click(NextX, ButtonY);  // the blank paging button does nothing
  Snapshot(open);
  ClickToClose(ExitX, ButtonY);
  EXPECT_EQ(RunGallery(), std::nullopt);
  harness::SaveScreenshot(open, "gallery_empty");
  // NameCount comes out one higher than the number of icons: 1 here with none, 5 for four icons
  // and 5001 for 5,000.
  EXPECT_EQ(NameCount, 1);
  ExpectGridEmptyBeyond(open, 0);
  EXPECT_EQ(Pixels(open, PagingButton), RaisedButton(PagingButton, "", 12));
  EXPECT_EQ(Pixels(open, ExitButton), RaisedButton(ExitButton, "EXIT", 12));
}

TEST_F(GalleryTest, OneIconHasItsFrameItsPixelsAndItsNameWithoutTheExtension) {
  harness::WriteFile(dir.path() / "FLOWER.ICO", fixtures::IconFile(fixtures::Varied));
  Frame open;
  WaitForPoll(ExitX, ButtonY);
  Snapshot(open);
  ClickToClose(ExitX, ButtonY);
  EXPECT_EQ(RunGallery(), std::nullopt);
  harness::SaveScreenshot(open, "gallery_one");
  EXPECT_EQ(open.At(124, 202), 8);  // the frame's corners
  EXPECT_EQ(open.At(159, 237), 8);
  ExpectThumbnail(open, 0, fixtures::Varied, "FLOWER");
  ExpectGridEmptyBeyond(open, 1);
  EXPECT_EQ(Pixels(open, PagingButton), RaisedButton(PagingButton, "", 12));
}

TEST_F(GalleryTest, ThumbnailsFillRowsLeftToRightAndTheNinthStartsRowTwo) {
  MakeIcons(dir.path(), 9);
  Frame open;
  WaitForPoll(ExitX, ButtonY);
  Snapshot(open);
  ClickToClose(ExitX, ButtonY);
  EXPECT_EQ(RunGallery(), std::nullopt);
  for (int n = 1; n <= 9; ++n) {
    ExpectThumbnail(
        open, n - 1, [n](int x, int y) { return IconPixel(n, x, y); }, IconName(n).substr(0, 3));
  }
  EXPECT_EQ(open.At(474, 235), 8);  // the eighth frame's right edge
  EXPECT_EQ(CellX(8), 126);
  EXPECT_EQ(BaseLine(8), 285);
  ExpectGridEmptyBeyond(open, 9);
}

TEST_F(GalleryTest, AFullPageWaitsForNextWhichClearsTheGridEvenWhenNothingFollows) {
  // 32 icons fill the page exactly, so the gallery offers NEXT although no icon is left. After the
  // click it stays open with an empty grid until EXIT, which the second snapshot records.
  MakeIcons(dir.path(), 32);
  Frame full;
  Frame after;
  WaitForPoll(NextX, ButtonY);
  Snapshot(full);
  Click(NextX, ButtonY);
  Snapshot(after);
  ClickToClose(ExitX, ButtonY);
  EXPECT_EQ(RunGallery(), std::nullopt);
  harness::SaveScreenshot(full, "gallery_full_page");
  for (int n = 1; n <= 32; ++n) {
    ExpectThumbnail(
        full, n - 1, [n](int x, int y) { return IconPixel(n, x, y); }, IconName(n).substr(0, 3));
  }
  EXPECT_EQ(Pixels(full, PagingButton), RaisedButton(PagingButton, "NEXT", 14));
  ExpectGridEmptyBeyond(after, 0);
  EXPECT_EQ(Pixels(after, PagingButton), RaisedButton(PagingButton, "", 12));
}

TEST_F(GalleryTest, TheThirtyThirdIconOpensThePageAtTheFirstCell) {
  MakeIcons(dir.path(), 33);
  Frame second;
  WaitForPoll(NextX, ButtonY);
  Click(NextX, ButtonY);
  Snapshot(second);
  ClickToClose(ExitX, ButtonY);
  EXPECT_EQ(RunGallery(), std::nullopt);
  harness::SaveScreenshot(second, "gallery_second_page");
  // Icon 33 has the same pixels as icon 1, because the two numbers agree in their low four bits.
  // The label I33 is what tells the second page's icon from the first page's.
  ExpectThumbnail(
      second, 0, [](int x, int y) { return IconPixel(33, x, y); }, "I33");
  ExpectGridEmptyBeyond(second, 1);
  EXPECT_EQ(Pixels(second, PagingButton), RaisedButton(PagingButton, "", 12));
}

// 5,000 icons: 156 full pages, each waiting for NEXT, then a last page of the eight last icons
// with the paging button blank.
TEST_F(GalleryTest, FiveThousandIconsPageThroughToTheLastEight) {
  constexpr int Count = 5000;
  const auto name = [](int n) {
    std::string number = std::to_string(n);
    number.insert(0, 4 - number.size(), '0');
    return "I" + number;
  };
  for (int n = 1; n <= Count; ++n) {
    harness::WriteFile(dir.path() / (name(n) + ".ICO"),
                       fixtures::IconFile([n](int x, int y) { return IconPixel(n, x, y); }));
  }
  int pages = 0;
  for (int page = 1; page <= 156; ++page) {
    WaitForPoll(NextX, ButtonY);
    // The count goes up while the script is played, not while it is queued, so 156 at the end
    // shows that the run got through each of the page waits.
    host.Do([&pages](const Frame&, std::uint64_t) { ++pages; });
    Click(NextX, ButtonY);
  }
  Frame last;
  WaitForPoll(ExitX, ButtonY);
  Snapshot(last);
  ClickToClose(ExitX, ButtonY);
  EXPECT_EQ(RunGallery(), std::nullopt);
  harness::SaveScreenshot(last, "gallery_last_of_5000");

  EXPECT_EQ(pages, 156);
  EXPECT_EQ(NameCount, Count + 1);
  for (int cell = 0; cell < 8; ++cell) {
    // 156 pages of 32 take icons 1 to 4992, which leaves 4993 to 5000 for cells 0 to 7.
    const int n = 4993 + cell;
    ExpectThumbnail(
        last, cell, [n](int x, int y) { return IconPixel(n, x, y); }, name(n));
  }
  ExpectGridEmptyBeyond(last, 8);
  EXPECT_EQ(Pixels(last, PagingButton), RaisedButton(PagingButton, "", 12));
}

// 0xC3 splits into 12 and 3; a file that ends early reads 26 for every missing byte (1 and 10).
TEST_F(GalleryTest, EachByteIsTwoPixelsAndAShortFileReadsOnAsCharacter26) {
  // The bitmap starts at byte 126 and has 16 bytes a row, bottom row first. This file therefore
  // ends after the bottom row, and the 31 rows above it are read from past the end.
  std::string bytes(126, '\0');
  bytes.append(16, '\xC3');
  harness::WriteFile(dir.path() / "SHORT.ICO", bytes);
  Frame open;
  WaitForPoll(ExitX, ButtonY);
  Snapshot(open);
  ClickToClose(ExitX, ButtonY);
  EXPECT_EQ(RunGallery(), std::nullopt);
  ExpectThumbnail(
      open, 0,
      [](int x, int y) {
        if (y == 31) return x % 2 == 0 ? 12 : 3;
        return x % 2 == 0 ? 1 : 10;
      },
      "SHORT");
}

TEST_F(GalleryTest, ClicksOnTheBoundsOrWithAnotherButtonDoNothing) {
  // A full page makes both buttons live. With fewer icons the paging button would be blank and its
  // four points would prove nothing.
  MakeIcons(dir.path(), 32);
  struct Point {
    int x, y;
  };
  // Each point lies on one bound with its other coordinate in the button's middle, so one bound is
  // tested at a time. The edges themselves do not react: for NEXT they are 390, 430, 163 and 178,
  // five pixels inside the drawn button.
  constexpr Point bounds[] = {{390, ButtonY}, {430, ButtonY}, {NextX, 163}, {NextX, 178},
                              {445, ButtonY}, {485, ButtonY}, {ExitX, 163}, {ExitX, 178}};
  Frame full;
  Frame afterClicks;
  WaitForPoll(NextX, ButtonY);
  Snapshot(full);
  for (const Point& p : bounds) {
    host.Hold(LeftAt(p.x, p.y), 200);
  }
  host.Hold(harness::RightAt(ExitX, ButtonY), 200);
  WaitForPoll(ExitX, ButtonY);
  Snapshot(afterClicks);
  ClickToClose(ExitX, ButtonY);  // at the page-full wait: closes at once
  EXPECT_EQ(RunGallery(), std::nullopt);
  EXPECT_EQ(afterClicks.pixels, full.pixels);
}

// A folder named like an icon and a file without read permission keep their cells, frame and
// label, black inside; the icons after them keep their places and the run goes on.
TEST_F(GalleryTest, AListedEntryThatCannotBeReadKeepsItsCellBlack) {
  KORVANTIS_LINUX_ONLY("POSIX permission bits");
  MakeIcons(dir.path(), 4);
  fs::remove(dir.path() / IconName(2));
  fs::create_directory(dir.path() / IconName(2));
  fs::permissions(dir.path() / IconName(3), fs::perms::none);
  harness::PermissionsBind bound;
  ASSERT_TRUE(bound.ok());
  Frame open;
  WaitForPoll(ExitX, ButtonY);
  Snapshot(open);
  ClickToClose(ExitX, ButtonY);
  EXPECT_EQ(RunGallery(), std::nullopt);
  harness::SaveScreenshot(open, "gallery_unreadable");
  EXPECT_EQ(NameCount, 5);
  for (int n = 1; n <= 4; ++n) {
    const bool readable = n == 1 || n == 4;
    ExpectThumbnail(
        open, n - 1, [&](int x, int y) { return readable ? IconPixel(n, x, y) : 0; },
        IconName(n).substr(0, 3));
  }
  ExpectGridEmptyBeyond(open, 4);
  // The failed reads must not leave an I/O error behind for the next caller of IOResult.
  EXPECT_EQ(IOResult(), 0);
}

}  // namespace
