// SPDX-License-Identifier: MIT
#include "export/save_dialog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "export/output_path.h"
#include "harness/harness.h"
#include "harness/linux_only.h"
#include "platform/dos/dos.h"
#include "platform/graph/graph.h"
#include "toolkit/drawing.h"
#include "toolkit/program_state.h"

namespace {

namespace fs = std::filesystem;
using harness::Box;
using harness::DirectoryNames;
using harness::LeftAt;
using harness::Pixels;
using harness::Rendered;

constexpr int ButtonY = 305;
constexpr int BmpX = 215;
constexpr int ExitX = 265;
constexpr int BlockX = 315;

class SaveDialogTest : public harness::MachineTest {
 protected:
  SaveDialogTest() {
    fs::create_directories(dir.path() / "ICONS");
    fs::create_directories(dir.path() / "OUT");
    fs::current_path(dir.path() / "ICONS");
    StartDirectory = (dir.path() / "OUT").string();
    SelectedName = "A.ICO";
  }

  // Runs the dialog over a patterned screen with a picture in EnlargedArea. When it returns,
  // the screen is as it was, the name untouched, and every block it took is given back.
  std::optional<int> RunDialog() {
    const std::string name = SelectedName;
    const std::optional<int> code = RunOverPattern(
        {150, 170, 380, 380}, [](int x, int y) { return (x / 2 + y / 7) % 16; }, SaveDialog);
    if (!code) EXPECT_EQ(SelectedName, name);
    return code;
  }

  harness::TempDir dir;
};

// A name whose last four characters are not ".ICO", or that has nothing before them, opens
// nothing: no wait for the pointer (an empty script would end a waiting dialog), nothing drawn.
TEST_F(SaveDialogTest, ANameThatDoesNotQualifyOpensNoDialog) {
  for (const char* name : {"", ".ICO", "ICO", "ABC", "ABCD", "PHOTO.BMP", "FLOWER.ico", "A.ICO2"}) {
    SCOPED_TRACE(name);
    SelectedName = name;
    EXPECT_EQ(RunDialog(), std::nullopt);
  }
  EXPECT_TRUE(DirectoryNames(dir.path() / "OUT").empty());
  EXPECT_TRUE(DirectoryNames(dir.path() / "ICONS").empty());
}

TEST_F(SaveDialogTest, OutputPathsJoinTheStartDirectoryWithOneSeparator) {
  struct Case {
    const char* start;
    const char* base;
    const char* extension;
    const char* path;
  };
  // The start directory as the host writes it: with \ on Windows, where / separates too.
#ifdef _WIN32
  constexpr Case cases[] = {
      {"C:\\", "A", ".bmp", "C:\\x_A.bmp"},
      {"C:\\Users\\user\\ICONS", "FLOWER", ".64P", "C:\\Users\\user\\ICONS\\x_FLOWER.64P"},
      {"C:\\ICONS\\", "ABCDEFGH", ".bmp", "C:\\ICONS\\x_ABCDEFGH.bmp"},
      {"C:/ICONS/", "ABCDEFGH", ".bmp", "C:/ICONS/x_ABCDEFGH.bmp"},
      {"\\\\server\\User Icons", "a", ".bmp", "\\\\server\\User Icons\\x_a.bmp"},
      {"", "A", ".bmp", ""},  // not the root: an unknown start directory
  };
#else
  constexpr Case cases[] = {
      {"/", "A", ".bmp", "/x_A.bmp"},
      {"/home/user/ICONS", "FLOWER", ".64P", "/home/user/ICONS/x_FLOWER.64P"},
      {"/home/user/ICONS/", "ABCDEFGH", ".bmp", "/home/user/ICONS/x_ABCDEFGH.bmp"},
      {"/home/User Icons", "a", ".bmp", "/home/User Icons/x_a.bmp"},
      {"", "A", ".bmp", ""},  // not the root: an unknown start directory
  };
#endif
  for (const Case& c : cases) {
    StartDirectory = c.start;
    EXPECT_EQ(OutputPath(c.base, c.extension), c.path) << c.start;
  }
}

// Both writers write into the start directory, not the current one, named after the icon.
TEST_F(SaveDialogTest, BmpAnd64PWriteTheirFilesIntoTheStartDirectory) {
  struct Case {
    const char* name;
    std::vector<std::string> files;
  };
  const std::vector<Case> cases = {
      {"A.ICO", {"x_A.64P", "x_A.bmp"}},
      {"ABCDEFGH.ICO", {"x_ABCDEFGH.64P", "x_ABCDEFGH.bmp"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host = HeadlessHost();
    fs::remove_all(dir.path() / "OUT");
    fs::create_directory(dir.path() / "OUT");
    SelectedName = c.name;
    Frame written;
    WaitForPoll(BmpX, ButtonY);
    Click(BmpX, ButtonY);
    Click(BlockX, ButtonY);
    Snapshot(written);
    ClickToClose(ExitX, ButtonY);
    EXPECT_EQ(RunDialog(), std::nullopt);
    EXPECT_EQ(DirectoryNames(dir.path() / "OUT"), c.files);
    EXPECT_EQ(fs::file_size(dir.path() / "OUT" / c.files[1]), 2166u);
    EXPECT_EQ(fs::file_size(dir.path() / "OUT" / c.files[0]), 2054u);
    EXPECT_TRUE(DirectoryNames(dir.path() / "ICONS").empty());
    harness::SaveScreenshot(written, "save_dialog");
  }
}

// The fault: started in a folder that had been removed, the program took "." for its start
// directory, and the bitmap landed in the folder the file list had moved to since.
TEST_F(SaveDialogTest, StartedInARemovedFolderASaveFailsWithPathNotFound) {
  KORVANTIS_LINUX_ONLY("Windows removes no folder that a process has as its current one");
  const fs::path gone = dir.path() / "gone";
  fs::create_directory(gone);
  fs::current_path(gone);
  fs::remove(gone);
  GetDir(0, StartDirectory);
  EXPECT_EQ(StartDirectory, gone.string());
  ASSERT_EQ(TryChDir(".."), 0);  // the file list can still move up
  WaitForPoll(BmpX, ButtonY);
  host.Hold(LeftAt(BmpX, ButtonY), 20).Hold(harness::At(BmpX, ButtonY), 10000);
  testing::internal::CaptureStderr();
  const std::optional<int> code = RunDialog();
  const std::string console = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, PathNotFound);
  EXPECT_EQ(console, "Runtime error 3 at Rewrite " + (gone / "x_A.bmp").string() + "\n");
  EXPECT_EQ(DirectoryNames(dir.path()), (std::vector<std::string>{"ICONS", "OUT"}));
  EXPECT_TRUE(DirectoryNames(dir.path() / "OUT").empty());
}

TEST_F(SaveDialogTest, TheDialogShowsItsScaleTwiceAndItsThreeButtons) {
  Frame open;
  WaitForPoll(ExitX, ButtonY);
  Snapshot(open);
  ClickToClose(ExitX, ButtonY);
  EXPECT_EQ(RunDialog(), std::nullopt);
  harness::SaveScreenshot(open, "save_dialog_open");

  struct Button {
    Box box;
    const char* label;
  };
  constexpr Button buttons[] = {
      {{190, 290, 240, 320}, "BMP"}, {{240, 290, 290, 320}, "EXIT"}, {{290, 290, 340, 320}, "64P"}};
  // The buttons overlap on their shared edges; the later one drawn is on top.
  for (const Button& b : buttons) {
    const Box inner{b.box.x1 + 1, b.box.y1, b.box.x2 - 1, b.box.y2};
    EXPECT_EQ(Pixels(open, inner), Rendered(inner,
                                            [&b] {
                                              DrawRaisedButton(static_cast<std::int16_t>(b.box.x1),
                                                               static_cast<std::int16_t>(b.box.y1),
                                                               static_cast<std::int16_t>(b.box.x2),
                                                               static_cast<std::int16_t>(b.box.y2),
                                                               b.label, 5, 7);
                                            }))
        << b.label;
  }
  // The scale below the buttons: black, then dark grey one pixel lower, over the panel.
  const Box scale{191, 321, 331, 329};
  EXPECT_EQ(Pixels(open, scale), Rendered(scale, [] {
              DrawRaisedButton(180, 280, 350, 360, "", 5, 0);
              DrawSunkenButton(190, 330, 332, 350, "", 5, 0);
              FillBox(196, 336, 326, 344, 8);
              SetTextStyle(SmallFont, HorizDir, 4);
              SetColor(0);
              OutTextXY(197, 320, "0   25   50   75   100%");
              SetColor(8);
              OutTextXY(197, 321, "0   25   50   75   100%");
            }));
  // The empty bar.
  for (int y = 336; y <= 344; ++y) {
    for (int x = 196; x <= 326; ++x) ASSERT_EQ(open.At(x, y), 8) << x << "," << y;
  }
}

TEST_F(SaveDialogTest, ClicksOnTheBoundsOrWithAnotherButtonDoNothing) {
  struct Point {
    int x, y;
  };
  constexpr Point bounds[] = {
      {195, ButtonY}, {235, ButtonY}, {BmpX, 295},    {BmpX, 315},    {245, ButtonY},
      {285, ButtonY}, {ExitX, 295},   {ExitX, 315},   {295, ButtonY}, {335, ButtonY},
      {BlockX, 295},  {BlockX, 315},  {240, ButtonY}, {290, ButtonY},
  };
  Frame open;
  Frame afterClicks;
  WaitForPoll(ExitX, ButtonY);
  Snapshot(open);
  for (const Point& p : bounds) host.Hold(LeftAt(p.x, p.y), 200);
  for (int x : {BmpX, ExitX, BlockX}) host.Hold(harness::RightAt(x, ButtonY), 200);
  WaitForPoll(ExitX, ButtonY);
  Snapshot(afterClicks);
  ClickToClose(ExitX, ButtonY);
  EXPECT_EQ(RunDialog(), std::nullopt);
  EXPECT_EQ(afterClicks.pixels, open.pixels);
  EXPECT_TRUE(DirectoryNames(dir.path() / "OUT").empty());
}

}  // namespace
