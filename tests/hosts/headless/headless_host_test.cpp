// SPDX-License-Identifier: MIT
#include "hosts/headless/headless_host.h"
#include "hosts/common/frame_paint.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

#include "harness/harness.h"
#include "harness/program_folder.h"

namespace {

using harness::At;
using harness::LeftAt;
using harness::RightAt;

// A state as the poll that first sees its buttons go down reports it.
PointerState Pressed(PointerState state) {
  // The press mask is built from the buttons that are down, so a state with none held gets 0.
  // Later polls of the same held state are compared with the plain state, without this mask.
  state.pressedSince =
      static_cast<std::uint8_t>((state.left ? LeftButton : 0) | (state.right ? RightButton : 0) |
                                (state.middle ? MiddleButton : 0));
  return state;
}

TEST(HeadlessHostClock, StartsAt1000AndMovesOnlyWhenAsked) {
  HeadlessHost host;
  // The step is far longer than the 26 ms that pass here, so the script's end cannot raise a quit
  // request during the test.
  host.Hold(At(1, 1), 100000);
  EXPECT_EQ(host.NowMs(), 1000u);
  host.Poll();
  host.Present(Frame{});
  EXPECT_FALSE(host.QuitRequest().has_value());
  EXPECT_EQ(host.NowMs(), 1000u);
  host.SleepMs(25);
  EXPECT_EQ(host.NowMs(), 1025u);
  host.WaitForInput(1);  // nothing new: the whole wait passes
  EXPECT_EQ(host.NowMs(), 1026u);
  // Zero and negative times are ignored: they neither move the clock nor turn it back.
  host.SleepMs(0);
  host.SleepMs(-5);
  host.WaitForInput(0);
  EXPECT_EQ(host.NowMs(), 1026u);
}

TEST(HeadlessHostClock, TheDateStartsAsTheClockAndCanBeSetToAnyMoment) {
  HeadlessHost host;
  // The clock's 1000 ms, in microseconds.
  EXPECT_EQ(host.WallClockUs(), 1000000u);
  host.SleepMs(5);
  EXPECT_EQ(host.WallClockUs(), 1005000u);
  constexpr std::uint64_t Winter = 1797931800123456u;  // 2026-12-22 08:10:00.123456 UTC
  host.SetWallClockUs(Winter);
  EXPECT_EQ(host.WallClockUs(), Winter);
  EXPECT_EQ(host.NowMs(), 1005u) << "setting the date leaves the clock alone";
  // Once set, the date runs on from the given moment by as much as the clock moves.
  host.SleepMs(250);
  EXPECT_EQ(host.WallClockUs(), Winter + 250000u);
  host.SetWallClockUs(7);  // before the clock's own start: the date is what was set
  EXPECT_EQ(host.WallClockUs(), 7u);
}

TEST(HeadlessHostScript, HoldsEachStateForItsTime) {
  HeadlessHost host;
  // The left button is held from 1000 to 1010 and the right one from 1010 to 1030. A step ends
  // exactly when its time is up: at 1009 the first still holds, at 1010 the second has begun.
  host.Hold(LeftAt(10, 20), 10).Hold(RightAt(30, 40), 20);
  EXPECT_EQ(host.Poll(), Pressed(LeftAt(10, 20)));
  host.SleepMs(9);
  EXPECT_EQ(host.Poll(), LeftAt(10, 20));
  host.SleepMs(1);
  EXPECT_EQ(host.Poll(), Pressed(RightAt(30, 40)));
  host.SleepMs(19);
  EXPECT_FALSE(host.QuitRequest().has_value());
  EXPECT_FALSE(host.ScriptDone());
  host.SleepMs(1);
  EXPECT_TRUE(host.ScriptDone());
  // Running out of steps is itself a quit request, with its own code.
  EXPECT_EQ(host.QuitRequest(), HeadlessHost::ScriptEnded);
  EXPECT_EQ(host.Poll(), RightAt(30, 40)) << "the last state stays after the script";
}

TEST(HeadlessHostScript, APressWithinASleepIsReportedByTheNextPollOnly) {
  HeadlessHost host;
  // Counted from the start, the right button is down from 10 to 30 ms and the left one from 40 to
  // 45 and again from 50 to 55. The sleeps end at 45 and 55, just as a left click is released.
  host.Hold(At(1, 1), 10)
      .Hold(RightAt(1, 1), 20)
      .Hold(At(1, 1), 10)
      .Hold(LeftAt(1, 1), 5)
      .Hold(At(1, 1), 5)
      .Hold(LeftAt(1, 1), 5)
      .Hold(At(1, 1), 1000);
  EXPECT_EQ(host.Poll(), At(1, 1));
  host.SleepMs(45);  // the right click and the first left one pass within the sleep
  // The buttons are up again by the time of the poll, so only the press mask tells of the clicks.
  PointerState both = At(1, 1);
  both.pressedSince = RightButton | LeftButton;
  EXPECT_EQ(host.Poll(), both);
  EXPECT_EQ(host.Poll(), At(1, 1)) << "each press is reported once";
  host.SleepMs(10);  // the second left click
  PointerState left = At(1, 1);
  left.pressedSince = LeftButton;
  EXPECT_EQ(host.Poll(), left);
  host.SleepMs(10);
  EXPECT_EQ(host.Poll(), At(1, 1));
}

TEST(HeadlessHostScript, OneLongSleepPassesSeveralSteps) {
  HeadlessHost host;
  std::vector<std::uint64_t> seen;
  auto record = [&seen](const Frame&, std::uint64_t now) { seen.push_back(now); };
  // Do takes no time of its own: the first runs at 1000 + 10 and the second 15 ms later. Each gets
  // the moment its step was reached within the sleep, not 1500, when the sleep ends.
  host.Hold(At(0, 0), 10).Do(record).Hold(At(1, 1), 15).Do(record).Hold(At(2, 2), 1000);
  host.SleepMs(500);
  EXPECT_EQ(seen, (std::vector<std::uint64_t>{1010, 1025}));
  EXPECT_EQ(host.Poll(), At(2, 2));
  EXPECT_EQ(host.NowMs(), 1500u);
}

TEST(HeadlessHostScript, DoRunsOnceWithTheFrameAndTheTime) {
  HeadlessHost host;
  Frame frame;
  frame.pixels[5] = 9;
  host.Present(frame);
  // The count is needed because the checks inside the callback would pass unnoticed if it never
  // ran.
  int runs = 0;
  host.Do([&](const Frame& seen, std::uint64_t now) {
    ++runs;
    EXPECT_EQ(seen.pixels[5], 9);
    EXPECT_EQ(now, 1000u);
  });
  host.Hold(At(3, 3), 50);
  host.Poll();
  host.Poll();
  host.SleepMs(10);
  EXPECT_EQ(runs, 1);
}

TEST(HeadlessHostScript, HoldUntilEndsWhenTheFrameShowsIt) {
  HeadlessHost host;
  Frame frame;
  host.Present(frame);
  // The condition is about the presented frame, so the script can wait for something the program
  // draws instead of for a fixed time.
  host.HoldUntil(LeftAt(5, 5), [](const Frame& f) { return f.At(100, 50) == 4; })
      .Hold(At(6, 6), 1000);
  // Thirty waits of 1 ms pass without ending the step, so the limit used when none is given is
  // longer than that. The press shows in the first poll only.
  for (int i = 0; i < 30; ++i) {
    EXPECT_EQ(host.Poll(), i == 0 ? Pressed(LeftAt(5, 5)) : LeftAt(5, 5));
    host.WaitForInput(1);
  }
  frame.pixels[50 * ScreenWidth + 100] = 4;  // the program draws; the host keeps the reference
  // The poll itself looks at the condition, so the next step starts without the clock moving and
  // without another Present.
  EXPECT_EQ(host.Poll(), At(6, 6));
  EXPECT_FALSE(host.QuitRequest().has_value());
}

TEST(HeadlessHostScript, HoldUntilIsSeenAsASleepBegins) {
  HeadlessHost host;
  Frame frame;
  host.Present(frame);
  // The clock starts at 1000, so a 0 left here would mean that Do never ran.
  std::uint64_t reached = 0;
  host.HoldUntil(At(0, 0), [](const Frame& f) { return f.At(0, 0) == 1; })
      .Do([&](const Frame&, std::uint64_t now) { reached = now; })
      .Hold(At(1, 1), 1000);
  host.Poll();
  host.SleepMs(7);
  frame.pixels[0] = 1;
  // The sleep starts at 1007 and would end at 1307. Nothing can draw while the program sleeps, so
  // the change is already there to be seen at the start.
  host.SleepMs(300);  // the condition holds when the sleep begins, not at its end
  EXPECT_EQ(reached, 1007u);
}

TEST(HeadlessHostScript, HoldUntilStartingMidSleepLooksAtTheFrame) {
  HeadlessHost host;
  Frame frame;
  frame.pixels[0] = 2;
  host.Present(frame);
  std::uint64_t reached = 0;
  host.Hold(At(0, 0), 40)
      .HoldUntil(At(1, 1), [](const Frame& f) { return f.At(0, 0) == 2; })
      .Do([&](const Frame&, std::uint64_t now) { reached = now; })
      .Hold(At(2, 2), 1000);
  // The condition step begins 40 ms into this sleep, and the frame already satisfies it. It
  // therefore ends at 1040 without waiting for the next poll or for the sleep's end at 1100.
  host.SleepMs(100);
  EXPECT_EQ(reached, 1040u);
}

TEST(HeadlessHostScript, HoldUntilGivesUpAfterItsLimit) {
  HeadlessHost host;
  // The last argument is the limit in milliseconds. When it runs out the host asks to quit and
  // does not go on to the next step, so a program that never draws the expected picture cannot run
  // for ever.
  host.HoldUntil(
          At(0, 0), [](const Frame&) { return false; }, 50)
      .Hold(At(1, 1), 1000);
  host.Poll();
  host.SleepMs(49);
  EXPECT_FALSE(host.QuitRequest().has_value());
  host.SleepMs(1);
  EXPECT_EQ(host.QuitRequest(), HeadlessHost::ScriptEnded);
  EXPECT_FALSE(host.ScriptDone()) << "the step never ended, the run was stopped";
  // The pointer stays in the state of the step that gave up.
  EXPECT_EQ(host.Poll(), At(0, 0));
}

TEST(HeadlessHostScript, WaitForInputReturnsWhenThePointerChanges) {
  HeadlessHost host;
  host.Hold(At(0, 0), 3).Hold(LeftAt(0, 0), 100);
  host.Poll();
  // The pointer changes 3 ms into the wait, so the other 47 ms do not pass.
  host.WaitForInput(50);
  EXPECT_EQ(host.NowMs(), 1003u);
  EXPECT_EQ(host.Poll(), Pressed(LeftAt(0, 0)));
}

TEST(HeadlessHostScript, WaitForInputReturnsWhenTheRunIsStopped) {
  HeadlessHost host;
  host.HoldUntil(
          At(0, 0), [](const Frame&) { return false; }, 20)
      .Hold(At(1, 1), 1000);
  host.Poll();
  // The step's limit of 20 ms runs out first, and the quit request it raises ends the wait at
  // 1020.
  host.WaitForInput(500);
  EXPECT_EQ(host.NowMs(), 1020u);
  EXPECT_EQ(host.QuitRequest(), HeadlessHost::ScriptEnded);

  HeadlessHost ending;
  ending.Hold(At(0, 0), 30);
  ending.Poll();
  ending.WaitForInput(500);
  EXPECT_EQ(ending.NowMs(), 1030u) << "the script's end stops the wait too";
}

TEST(HeadlessHostScript, WarpOverridesThePositionUntilTheNextStep) {
  HeadlessHost host;
  host.Hold(LeftAt(10, 10), 10).Hold(At(50, 60), 10);
  host.Poll();
  // Only the position is replaced. When the first step's 10 ms are over, the next step's own
  // position counts again.
  host.WarpPointer(300, 200);
  EXPECT_EQ(host.Poll(), LeftAt(300, 200)) << "the buttons stay the step's own";
  host.SleepMs(5);
  EXPECT_EQ(host.Poll(), LeftAt(300, 200));
  host.SleepMs(5);
  EXPECT_EQ(host.Poll(), At(50, 60));
}

TEST(HeadlessHostScript, EmptyScriptEndsOnlyWhenTheProgramWaitsForInput) {
  HeadlessHost host;
  // With no steps, neither sleeping nor polling ends the run. Only a wait for input does, since no
  // input could ever come.
  host.SleepMs(5000);
  host.Poll();
  EXPECT_FALSE(host.QuitRequest().has_value());
  host.WaitForInput(1);
  EXPECT_EQ(host.QuitRequest(), HeadlessHost::ScriptEnded);
}

TEST(HeadlessHostScript, RequestQuitForcesItsCode) {
  HeadlessHost host;
  host.Hold(At(0, 0), 100000);
  // The code given here is the one reported, though the script still has nearly all its time left.
  host.RequestQuit(7);
  EXPECT_EQ(host.QuitRequest(), 7);
  host.WaitForInput(100);
  EXPECT_EQ(host.NowMs(), 1000u) << "a stop request is input: the wait returns at once";
}

TEST(HeadlessHostDisplay, CountsOpensAndPresentsAndKeepsTheFrame) {
  HeadlessHost host(PointerDevice::IretStub);
  EXPECT_EQ(host.Pointer(), PointerDevice::IretStub);
  // Before the first Present there is already a frame to read, with colour 0 at its last pixel.
  EXPECT_EQ(host.LastFrame().At(639, 479), 0);
  EXPECT_FALSE(host.DisplayOpen());
  host.OpenDisplay();
  EXPECT_TRUE(host.DisplayOpen());
  host.CloseDisplay();
  host.OpenDisplay();
  // Opens are counted over the whole run, so closing the display does not lower the number.
  EXPECT_EQ(host.DisplayOpenCount(), 2);
  Frame frame;
  frame.pixels[639 + 479 * ScreenWidth] = 12;
  host.Present(frame);
  // The host counts every call, even when the same frame is presented again unchanged.
  host.Present(frame);
  EXPECT_EQ(host.PresentCount(), 2);
  EXPECT_EQ(host.LastFrame().At(639, 479), 12);
}

// A six-bit EGA value and the RGB it is shown as.
struct EgaCase {
  std::uint8_t value;
  std::uint32_t rgb;
};
// Each colour has a strong bit worth 0xAA and a weak one worth 0x55. In 20, which is 16 + 4,
// strong red and weak green give 0xAA5500; 56 has just the three weak bits and gives dark grey.
constexpr EgaCase EgaCases[] = {
    {0, 0x000000},  {1, 0x0000AA},  {2, 0x00AA00},  {4, 0xAA0000},  {7, 0xAAAAAA},
    {20, 0xAA5500}, {56, 0x555555}, {57, 0x5555FF}, {60, 0xFF5555}, {63, 0xFFFFFF},
};

TEST(FramePng, EgaValuesToRgbAsEveryHostPaintsThem) {
  for (const EgaCase& c : EgaCases) EXPECT_EQ(frame_paint::EgaRgb(c.value), c.rgb) << int{c.value};
}

// Reads a PNG back as 640 x 480 RGB.
std::vector<std::uint8_t> ReadPng(const std::string& path) {
  png_image image;
  // libpng's simplified API needs the structure zeroed and its version set before the first call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  // An empty vector stands for every failure, so callers check for it before they index the
  // pixels.
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  // Opening the file fills in the format it was stored in. Setting it afterwards asks libpng to
  // convert to three bytes per pixel, and the buffer size below depends on this choice.
  image.format = PNG_FORMAT_RGB;
  if (image.width != ScreenWidth || image.height != ScreenHeight) {
    // Finishing the read releases libpng's state, but this early return never gets there and must
    // free it itself.
    png_image_free(&image);
    return {};
  }
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  return rgb;
}

std::uint32_t RgbAt(const std::vector<std::uint8_t>& rgb, int x, int y) {
  // Three bytes per pixel with no padding between rows: pixel (0, 1) starts at byte 1920.
  const auto at = static_cast<std::size_t>((y * ScreenWidth + x) * 3);
  return std::uint32_t{rgb[at]} << 16 | std::uint32_t{rgb[at + 1]} << 8 | rgb[at + 2];
}

// Every colour number in its own column band, through a palette that is not the identity.
Frame BandedFrame() {
  Frame frame;
  // Only ten cases exist, so registers 10 to 15 repeat the first six. Column 440 lies in band 11,
  // which takes case 1 and shows as 0x0000AA.
  for (int n = 0; n < 16; ++n) frame.palette[static_cast<std::size_t>(n)] = EgaCases[n % 10].value;
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x)
      frame.pixels[static_cast<std::size_t>(y * ScreenWidth + x)] =
          static_cast<std::uint8_t>(x / 40);
  return frame;
}

TEST(FramePng, WritesEveryPixelThroughThePalette) {
  // The folder is the current one while it lives, so the plain file names below land in it and go
  // away with it.
  harness::TempDir dir;
  const Frame frame = BandedFrame();
  ASSERT_TRUE(WriteFramePng(frame, "frame.png"));
  const auto rgb = ReadPng("frame.png");
  // This also catches a failed read, which would leave nothing for RgbAt to index.
  ASSERT_EQ(rgb.size(), std::size_t{ScreenWidth * ScreenHeight * 3});
  for (int y = 0; y < ScreenHeight; y += 7)
    for (int x = 0; x < ScreenWidth; ++x)
      ASSERT_EQ(RgbAt(rgb, x, y), EgaCases[(x / 40) % 10].rgb) << x << "," << y;
}

TEST(FramePng, RefreshOffIsBlackEvenWithTheCursorShown) {
  harness::TempDir dir;
  // The bands hold colours other than black, so an all-zero file can only come from the refresh
  // being off.
  Frame frame = BandedFrame();
  frame.refreshOn = false;
  frame.cursorShown = true;
  frame.cursorX = 100;
  frame.cursorY = 100;
  ASSERT_TRUE(WriteFramePng(frame, "off.png"));
  const auto rgb = ReadPng("off.png");
  ASSERT_FALSE(rgb.empty());
  for (std::uint8_t byte : rgb) ASSERT_EQ(byte, 0);
}

TEST(FramePng, DrawsTheArrowAtTheCursorClippedAtTheEdges) {
  harness::TempDir dir;
  Frame frame;
  frame.palette[0] = 1;  // blue background, so black and white both show
  frame.cursorShown = true;
  frame.cursorX = 200;
  frame.cursorY = 100;
  ASSERT_TRUE(WriteFramePng(frame, "arrow.png"));
  auto rgb = ReadPng("arrow.png");
  ASSERT_FALSE(rgb.empty());
  EXPECT_EQ(RgbAt(rgb, 200, 100), 0x000000u) << "the hot spot is the tip";
  EXPECT_EQ(RgbAt(rgb, 201, 103), 0xFFFFFFu);
  EXPECT_EQ(RgbAt(rgb, 210, 100), 0x0000AAu) << "see-through beside the tip";
  EXPECT_EQ(RgbAt(rgb, 199, 100), 0x0000AAu);

  // Only four columns and four rows of the arrow fit here; the rest must be cut off, not wrapped
  // to the next row.
  frame.cursorX = 636;
  frame.cursorY = 476;
  ASSERT_TRUE(WriteFramePng(frame, "corner.png"));
  rgb = ReadPng("corner.png");
  ASSERT_FALSE(rgb.empty());
  EXPECT_EQ(RgbAt(rgb, 636, 476), 0x000000u);
  EXPECT_EQ(RgbAt(rgb, 637, 478), 0xFFFFFFu);

  frame.cursorShown = false;
  ASSERT_TRUE(WriteFramePng(frame, "hidden.png"));
  rgb = ReadPng("hidden.png");
  EXPECT_EQ(RgbAt(rgb, 636, 476), 0x0000AAu);
}

TEST(FramePng, FailsWithoutThrowingWhenThePathCannotBeWritten) {
  harness::TempDir dir;
  // Missing parent folders are not created: the write just reports false.
  EXPECT_FALSE(WriteFramePng(Frame{}, "no/such/folder/frame.png"));
  std::filesystem::create_directory("folder");
  // Here the target name is taken by a folder, which must still be there after the failed write.
  EXPECT_FALSE(WriteFramePng(Frame{}, "folder"));
  EXPECT_TRUE(std::filesystem::is_directory("folder"));
}

TEST(FramePng, ScreenshotLandsBesideTheTestProgram) {
  Frame frame = BandedFrame();
  frame.cursorShown = true;
  frame.cursorX = 300;
  frame.cursorY = 200;
  // No temporary folder is used here, so the picture remains after the run. The name is given
  // without its extension, and the file lands in the screenshots folder next to the test program.
  harness::SaveScreenshot(frame, "headless_banded_with_arrow");
  const auto file = harness::TestProgramFolder() / "screenshots" / "headless_banded_with_arrow.png";
  const auto rgb = ReadPng(file.string());
  ASSERT_FALSE(rgb.empty()) << file;
  EXPECT_EQ(RgbAt(rgb, 300, 200), 0x000000u);
  EXPECT_EQ(RgbAt(rgb, 0, 0), EgaCases[0].rgb);
}

}  // namespace

namespace {

TEST(HarnessTempDir, IsCurrentWhileItLivesAndLeavesNothingBehind) {
  const auto before = std::filesystem::current_path();
  // Declared outside the block so that the path can still be checked once the folder is gone.
  std::filesystem::path made;
  {
    harness::TempDir dir;
    made = dir.path();
    EXPECT_EQ(std::filesystem::current_path(), made);
    EXPECT_NE(made, before);
    // The length is given because the text starts with a zero byte, at which a plain literal would
    // end as an empty string. The parent folders do not exist yet, so WriteFile has to make them.
    harness::WriteFile("sub/deeper/FILE.ICO", std::string("\0\x01\xFF", 3));
    EXPECT_EQ(harness::ReadFile(made / "sub/deeper/FILE.ICO"), std::string("\0\x01\xFF", 3));
    // Read-only files and folders, and a current directory moved elsewhere by the test.
    std::filesystem::permissions("sub/deeper/FILE.ICO", std::filesystem::perms::owner_read);
    // The file was restricted first. On POSIX systems a folder without write permission does not
    // let its entries be deleted, so cleaning up has to deal with the folder as well as the file.
    std::filesystem::permissions(
        "sub/deeper", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // The current directory now lies inside the tree to be removed, so the clean-up must also lead
    // back to the folder that was current before.
    std::filesystem::current_path("sub");
  }
  EXPECT_EQ(std::filesystem::current_path(), before);
  EXPECT_FALSE(std::filesystem::exists(made));
}

}  // namespace
