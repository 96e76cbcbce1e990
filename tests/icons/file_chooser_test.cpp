// SPDX-License-Identifier: MIT
#include "icons/file_chooser.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "export/save_dialog.h"
#include "fixtures.h"
#include "harness/file_access.h"
#include "harness/harness.h"
#include "harness/linux_only.h"
#include "icons/directory_listing.h"
#include "icons/icon_loader.h"
#include "platform/dos/dos.h"
#include "platform/graph/graph.h"
#include "platform/runtime.h"
#include "toolkit/drawing.h"
#include "toolkit/mouse.h"
#include "toolkit/program_state.h"

namespace {

namespace fs = std::filesystem;
using harness::At;
using harness::Box;
using harness::LeftAt;
using harness::Pixels;
using harness::Rendered;
using harness::Snapshot;

// Where the pointer goes: the middle of window row r, and the three buttons.
constexpr int ListX = 200;
int RowY(int r) {
  return 155 + 13 * (r - 1);
}
constexpr int ButtonX = 280;
constexpr int UpY = 160;
constexpr int ExitY = 260;
constexpr int DownY = 375;

constexpr Box Strip{152, 124, 288, 138};
constexpr Box ListArea{154, 147, 263, 386};
Box RowText(int r) {
  const int y = 153 + 13 * (r - 1);
  return {160, y, 260, y + 7};
}

std::vector<std::uint8_t> ExpectedRow(int r, const std::string& name, int colour) {
  const Box b = RowText(r);
  return Rendered(b, [&] {
    FillBox(b.x1, b.y1, b.x2, b.y2, 0);
    SetColor(colour);
    OutTextXY(b.x1, b.y1, name);
  });
}

// The strip with the selected name and, when given, the entry count.
std::vector<std::uint8_t> ExpectedStrip(const std::string& name, std::optional<int> count) {
  return Rendered(Strip, [&] {
    FillBox(Strip.x1, Strip.y1, Strip.x2, Strip.y2, 8);
    SetColor(7);
    OutTextXY(160, 128, name);
    if (count) {
      SetColor(1);
      OutTextXY(255, 128, std::to_string(*count));
    }
  });
}

// Holds the left button at (x, y) until done holds and the next pass has begun, then lets go.
void Press(HeadlessHost& host, int x, int y, std::function<bool()> done) {
  host.HoldUntil(
          LeftAt(x, y), [done](const Frame& frame) { return frame.cursorShown && done(); }, 20000)
      .Hold(At(x, y), 5);
}
void PressRowUntilSelected(HeadlessHost& host, int r, const std::string& name) {
  Press(host, ListX, RowY(r), [name] { return SelectedName == name; });
}
// Waits at (x, y) until the dialog polls the pointer, within 20 s. Every script starts so: the
// dialog's move of the pointer holds for the step under way, and this step absorbs it.
void WaitOpen(HeadlessHost& host, int x, int y) {
  harness::WaitForPoll(host, x, y, 20000);
}

// Runs the chooser until the script ends, and returns the screen with the dialog still on it.
Frame RunOpen(HeadlessHost& host) {
  EXPECT_EQ(harness::RunOnMachine(host, [] { ChooseFile(); }), HeadlessHost::ScriptEnded);
  return host.LastFrame();
}

// Each row shows its slot of the name table, in colour 13 for icons and 3 for the rest.
void ExpectWindowShowsTable(const Frame& frame, int listTop) {
  for (int r = 1; r <= 18; ++r) {
    const int slot = listTop + r;
    const std::string name = slot < NameCount ? NameTable[slot] : "";
    const bool icon = name.size() >= 4 && name.substr(name.size() - 4) == ".ICO";
    EXPECT_EQ(Pixels(frame, RowText(r)), ExpectedRow(r, name, icon ? 13 : 3))
        << "row " << r << " should show '" << name << "'";
  }
}

class FileChooserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ListTop = 0;
    SelectedName = "";
  }
  HeadlessHost host;
  harness::TempDir dir;
};

// ".", "..", A.ICO, OLD.DIR, PHOTO.BMP, README, SUB, in rows 1..7.
void MakeMixedDirectory(const fs::path& root) {
  fixtures::MakeEntries(root, {"A.ICO", "OLD.DIR/", "PHOTO.BMP", "README", "SUB/"});
  harness::WriteFile(root / "SUB" / "B.ICO", fixtures::IconFile(fixtures::Varied));
}

TEST_F(FileChooserTest, OpensWithTheListCountAndPointerConfined) {
  MakeMixedDirectory(dir.path());
  WaitOpen(host, ListX, 240);
  std::vector<std::pair<int, int>> confined;
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{639, 479}}) {
    host.Hold(At(x, y), 5).Do([&confined](const Frame&, std::uint64_t) {
      confined.emplace_back(MouseState.x, MouseState.y);
    });
  }
  const Frame shown = RunOpen(host);
  harness::SaveScreenshot(shown, "file_chooser_open");

  EXPECT_EQ(NameCount, 8);
  EXPECT_EQ(Pixels(shown, Strip), ExpectedStrip("", 7));
  ExpectWindowShowsTable(shown, 0);
  EXPECT_EQ(confined, (std::vector<std::pair<int, int>>{{158, 148}, {285, 383}}));
}

struct ScrollCase {
  int entries;  // files besides "." and ".."
  int lastTop;  // where the down arrow stops
};

TEST_F(FileChooserTest, ArrowsScrollUntilTheLastNameIsInTheBottomRow) {
  for (const ScrollCase c :
       {ScrollCase{23, 7}, ScrollCase{17, 1}, ScrollCase{16, 0}, ScrollCase{8, 0}}) {
    SCOPED_TRACE(c.entries + 2);
    harness::TempDir folder;
    fixtures::MakeNumberedFiles(folder.path(), c.entries);
    HeadlessHost script;
    ListTop = 0;
    Frame scrolled{};
    int topAfterDown = -1;
    WaitOpen(script, ButtonX, DownY);
    // Held far longer than the scroll needs: the window stops with the last name at the bottom.
    script.Hold(LeftAt(ButtonX, DownY), 3000).Do([&](const Frame& frame, std::uint64_t) {
      scrolled = frame;
      topAfterDown = ListTop;
    });
    script.Hold(At(ButtonX, DownY), 5).Hold(LeftAt(ButtonX, UpY), 3000);
    const Frame shown = RunOpen(script);

    EXPECT_EQ(NameCount, c.entries + 3);
    EXPECT_EQ(topAfterDown, c.lastTop);
    EXPECT_EQ(ListTop, 0);
    ExpectWindowShowsTable(scrolled, c.lastTop);
    ExpectWindowShowsTable(shown, 0);
  }
}

struct SelectionCase {
  const char* start;  // folder of the mixed directory to start in
  int listTop;
  int row;
  const char* name;   // what the row holds
  const char* after;  // the current folder afterwards, within the mixed directory
  bool relisted;
};

TEST_F(FileChooserTest, SelectionEntersOnlyWhatTheNameRuleAllows) {
  MakeMixedDirectory(dir.path());
  constexpr SelectionCase cases[] = {
      {"", 0, 1, ".", "", false},
      {"", 0, 3, "A.ICO", "", false},
      {"", 0, 4, "OLD.DIR", "", false},  // a folder, but named like a file
      {"", 0, 6, "README", "", false},   // tried, and a file is no folder
      {"", 0, 7, "SUB", "SUB", true},
      {"", 0, 12, "", "", true},  // a blank row lists the same folder again
      {"SUB", 0, 2, "..", "", true},
      {"SUB", 1, 1, "..", "", true},  // the scroll position survives the new listing
  };
  for (const SelectionCase& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " row " + std::to_string(c.row));
    const auto folder = [&](const char* name) { return *name ? dir.path() / name : dir.path(); };
    fs::current_path(folder(c.start));
    HeadlessHost script;
    ListTop = c.listTop;
    SelectedName = "X";
    Frame before{};
    WaitOpen(script, ListX, RowY(c.row));
    Snapshot(script, before);
    PressRowUntilSelected(script, c.row, c.name);
    const Frame shown = RunOpen(script);

    EXPECT_EQ(SelectedName, c.name);
    EXPECT_EQ(fs::current_path(), folder(c.after));
    EXPECT_EQ(ListTop, c.listTop);
    EXPECT_EQ(Pixels(shown, Strip),
              ExpectedStrip(c.name, c.relisted ? std::optional<int>(NameCount - 1) : std::nullopt));
    if (c.relisted) {
      ExpectWindowShowsTable(shown, c.listTop);
    } else {
      // The flash is gone again and the list is as it was.
      EXPECT_EQ(Pixels(shown, ListArea), Pixels(before, ListArea));
    }
  }
}

TEST_F(FileChooserTest, APressOnARowBoundaryEmptiesTheNameButNotTheStrip) {
  MakeMixedDirectory(dir.path());
  Frame afterSelection{};
  WaitOpen(host, ListX, RowY(3));
  PressRowUntilSelected(host, 3, "A.ICO");
  Snapshot(host, afterSelection);
  host.Hold(LeftAt(ListX, 162), 300).Hold(At(ListX, 162), 5);
  const Frame shown = RunOpen(host);

  EXPECT_EQ(SelectedName, "");
  EXPECT_EQ(Pixels(afterSelection, Strip), ExpectedStrip("A.ICO", std::nullopt));
  EXPECT_EQ(Pixels(shown, Strip), Pixels(afterSelection, Strip));
  EXPECT_EQ(fs::current_path(), dir.path());
}

// Left at ListTop 7 by a longer folder, the chooser opens on five names with blank rows.
TEST_F(FileChooserTest, AScrollPositionPastTheEndShowsBlankRowsUntilScrolledBack) {
  fixtures::MakeNumberedFiles(dir.path(), 3);
  ListTop = 7;
  Frame opened{};
  Frame afterThreeUps{};
  WaitOpen(host, ListX, 240);
  Snapshot(host, opened);
  host.Hold(LeftAt(ButtonX, DownY), 300).Hold(At(ButtonX, DownY), 5);
  for (const int top : {6, 5, 4}) Press(host, ButtonX, UpY, [top] { return ListTop == top; });
  Snapshot(host, afterThreeUps);
  for (const int top : {3, 2, 1, 0}) Press(host, ButtonX, UpY, [top] { return ListTop == top; });
  const Frame shown = RunOpen(host);

  EXPECT_EQ(NameCount, 6);
  EXPECT_EQ(ListTop, 0);
  ExpectWindowShowsTable(opened, 7);         // all 18 rows blank
  ExpectWindowShowsTable(afterThreeUps, 4);  // down did nothing; the fifth name in row 1
  EXPECT_EQ(NameTable[5], "F0003.TXT");
  ExpectWindowShowsTable(shown, 0);
}

// A big folder is listed whole: the count of every entry, and down scrolls until the last name
// reaches the bottom row. A count too long to start at x 255 ends where four digits end.
TEST_F(FileChooserTest, ABigFolderCountsAndScrollsToItsLastName) {
  struct BigCase {
    int icons;
    const char* count;
    int countX;
    const char* last;
  };
  constexpr BigCase cases[] = {
      {5000, "5002", 255, "F5000.ICO"}, {12000, "12002", 248, "F9999.ICO"},  // sorted as text
  };
  for (const BigCase& c : cases) {
    SCOPED_TRACE(c.count);
    harness::TempDir folder;
    fixtures::MakeNumberedFiles(folder.path(), c.icons, "ICO");
    host = HeadlessHost();
    const int lastTop = c.icons + 2 - 18;
    ListTop = lastTop - 6;
    Frame opened{};
    WaitOpen(host, ListX, 240);
    Snapshot(host, opened);
    Press(host, ButtonX, DownY, [lastTop] { return ListTop == lastTop; });
    host.Hold(LeftAt(ButtonX, DownY), 300).Hold(At(ButtonX, DownY), 5);
    const Frame shown = RunOpen(host);

    EXPECT_EQ(NameCount, c.icons + 3);
    EXPECT_EQ(ListTop, lastTop) << "down goes no further than the last name";
    EXPECT_EQ(Pixels(opened, Strip), Rendered(Strip, [&] {
                FillBox(Strip.x1, Strip.y1, Strip.x2, Strip.y2, 8);
                SetColor(1);
                OutTextXY(c.countX, 128, c.count);
              }));
    EXPECT_EQ(Pixels(shown, RowText(18)), ExpectedRow(18, c.last, 13));
    EXPECT_EQ(Pixels(shown, RowText(1)),
              ExpectedRow(1, NameTable[static_cast<std::size_t>(lastTop + 1)], 13));
    ExpectWindowShowsTable(shown, lastTop);
    harness::SaveScreenshot(shown, std::string("file_chooser_big_") + c.count);
  }
}

TEST_F(FileChooserTest, ALowerCaseIconInASubfolderIsChosenAndLoaded) {
  harness::WriteFile(dir.path() / "icons" / "flower.ico", fixtures::IconFile(fixtures::Varied));
  WaitOpen(host, ListX, RowY(3));
  Press(host, ListX, RowY(3), [&] { return fs::current_path() == dir.path() / "icons"; });
  PressRowUntilSelected(host, 3, "FLOWER.ICO");
  Frame chosen{};
  Snapshot(host, chosen);
  host.Hold(LeftAt(ButtonX, ExitY), 20000);
  EXPECT_EQ(harness::RunOnMachine(host,
                                  [] {
                                    ChooseFile();
                                    LoadIcon();
                                  }),
            std::nullopt);
  const Frame& loaded = host.LastFrame();
  harness::SaveScreenshot(chosen, "file_chooser_subfolder");
  harness::SaveScreenshot(loaded, "file_chooser_loaded");

  EXPECT_EQ(SelectedName, "FLOWER.ICO");
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      ASSERT_EQ(loaded.At(fixtures::PreviewX(x), fixtures::PreviewY(y)), fixtures::Varied(x, y))
          << x << "," << y;
    }
  }
}

struct UnloadableCase {
  const char* name;
  bool folderFromTheStart;  // FLOWER.ICO is a folder when the list opens
  // What happens to FLOWER.ICO between its selection and the close of the list.
  std::function<void(const fs::path&)> change;
};

// "LOAD" on an entry that is no readable icon: the list closes, nothing is loaded and the
// screen is as it was before the list opened; no name is kept, so "SAVE" does nothing.
TEST_F(FileChooserTest, AnEntryThatCannotBeReadLoadsNothingAndLeavesNoNameToSave) {
  const auto toFolder = [](const fs::path& icon) {
    fs::remove(icon);
    fs::create_directory(icon);
  };
  std::vector<UnloadableCase> cases = {
      {"a folder named like an icon", true, nullptr},
      {"removed after the listing", false, [](const fs::path& icon) { fs::remove(icon); }},
      {"a folder since the listing", false, toFolder},
  };
  harness::PermissionsBind bound;
  if (harness::LinuxOnlyCases) {  // POSIX permission bits
    ASSERT_TRUE(bound.ok());
    cases.push_back({"no read permission", false,
                     [](const fs::path& icon) { fs::permissions(icon, fs::perms::none); }});
  }
  for (const UnloadableCase& c : cases) {
    SCOPED_TRACE(c.name);
    harness::TempDir folder;
    const fs::path icon = folder.path() / "FLOWER.ICO";
    harness::WriteFile(icon, fixtures::IconFile(fixtures::Varied));
    if (c.folderFromTheStart) toFolder(icon);
    HeadlessHost script;
    ListTop = 0;
    SelectedName.clear();
    StartDirectory = folder.path().string();
    WaitOpen(script, ListX, RowY(3));
    PressRowUntilSelected(script, 3, "FLOWER.ICO");
    script.Do([&](const Frame&, std::uint64_t) {
      if (c.change) c.change(icon);
    });
    script.Hold(LeftAt(ButtonX, ExitY), 20000);
    Frame before{};
    std::size_t heapBefore = 0;
    std::size_t heapAfter = 0;
    EXPECT_EQ(harness::RunOnMachine(script,
                                    [&] {
                                      for (int y = 0; y < ScreenHeight; ++y) {
                                        for (int x = 0; x < ScreenWidth; ++x) {
                                          PutPixel(x, y, (x / 5 + y / 3) % 16);
                                        }
                                      }
                                      before = script.LastFrame();
                                      heapBefore = runtime::HeapInUse();
                                      ChooseFile();
                                      if (SelectedName.ends_with(".ICO")) LoadIcon();
                                      SaveDialog();
                                      heapAfter = runtime::HeapInUse();
                                    }),
              std::nullopt);
    EXPECT_EQ(SelectedName, "");
    EXPECT_EQ(heapAfter, heapBefore);
    EXPECT_EQ(IOResult(), 0);
    EXPECT_EQ(script.LastFrame().pixels, before.pixels);
    for (const std::string& name : harness::DirectoryNames(folder.path())) {
      EXPECT_FALSE(name.starts_with("x_")) << name;  // nothing was saved
    }
  }
}

// MYFAVO~1.ICO is picked; before the list closes, a similar long name that a fresh look at the
// folder would give ~1 appears. The shown name still opens the file it was shown for, and when
// that file has gone, nothing is loaded rather than the newcomer.
TEST_F(FileChooserTest, AShownAliasLoadsTheFileItWasShownFor) {
  const auto other = [](int x, int y) { return (x + y) % 2 == 0 ? 14 : 4; };
  for (const bool listedFileRemoved : {false, true}) {
    SCOPED_TRACE(listedFileRemoved ? "listed file removed" : "listed file kept");
    harness::TempDir folder;
    harness::WriteFile(folder.path() / "My Favourite Icon.ico",
                       fixtures::IconFile(fixtures::Varied));
    HeadlessHost script;
    ListTop = 0;
    SelectedName.clear();
    WaitOpen(script, ListX, RowY(3));
    PressRowUntilSelected(script, 3, "MYFAVO~1.ICO");
    script.Do([&](const Frame&, std::uint64_t) {
      harness::WriteFile(folder.path() / "My Favourite Apple.ico", fixtures::IconFile(other));
      if (listedFileRemoved) fs::remove(folder.path() / "My Favourite Icon.ico");
    });
    script.Hold(LeftAt(ButtonX, ExitY), 20000);
    int loaded = -1;
    EXPECT_EQ(harness::RunOnMachine(script,
                                    [&] {
                                      ChooseFile();
                                      loaded = LoadIcon();
                                    }),
              std::nullopt);
    const Frame& screen = script.LastFrame();
    EXPECT_EQ(loaded, listedFileRemoved ? FileNotFound : 0);
    EXPECT_EQ(SelectedName, listedFileRemoved ? "" : "MYFAVO~1.ICO");
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        const int expected = listedFileRemoved ? 0 : fixtures::Varied(x, y);
        ASSERT_EQ(screen.At(fixtures::PreviewX(x), fixtures::PreviewY(y)), expected)
            << x << "," << y;
      }
    }
  }
}

// A folder that can be entered but not read (mode 0311, as another user) lists "." and "..",
// when it is entered and when the list opens in it; ".." leads back out.
TEST_F(FileChooserTest, AFolderThatCannotBeReadStillOffersTheWayBack) {
  KORVANTIS_LINUX_ONLY("POSIX permission bits");
  fs::create_directory(dir.path() / "LOCKED");
  harness::WriteFile(dir.path() / "LOCKED" / "A.ICO", "");
  fs::permissions(dir.path() / "LOCKED", static_cast<fs::perms>(0311));
  harness::PermissionsBind bound;
  ASSERT_TRUE(bound.ok());
  for (const bool openedInside : {false, true}) {
    SCOPED_TRACE(openedInside ? "opened inside" : "entered");
    fs::current_path(openedInside ? dir.path() / "LOCKED" : dir.path());
    HeadlessHost script;
    ListTop = 0;
    Frame inside{};
    WaitOpen(script, ListX, RowY(3));
    if (!openedInside) {
      Press(script, ListX, RowY(3), [&] { return fs::current_path() == dir.path() / "LOCKED"; });
    }
    Snapshot(script, inside);
    Press(script, ListX, RowY(2), [&] { return fs::current_path() == dir.path(); });
    RunOpen(script);
    EXPECT_EQ(fs::current_path(), dir.path());
    if (!openedInside) harness::SaveScreenshot(inside, "file_chooser_unreadable_folder");
    EXPECT_EQ(Pixels(inside, RowText(1)), ExpectedRow(1, ".", 3));
    EXPECT_EQ(Pixels(inside, RowText(2)), ExpectedRow(2, "..", 3));
    EXPECT_EQ(Pixels(inside, RowText(3)), ExpectedRow(3, "", 3));
    EXPECT_EQ(Pixels(inside, Strip), ExpectedStrip(openedInside ? "" : "LOCKED", 2));
    EXPECT_EQ(NameCount, 4);  // ".", ".." and LOCKED, back outside
  }
}

// The dialog's rectangle comes back pixel for pixel, after the exit button's 500 ms.
TEST_F(FileChooserTest, ExitRestoresTheScreenUnderTheDialog) {
  MakeMixedDirectory(dir.path());
  const auto pattern = [](int x, int y) { return (x * 3 + y * 5 + x / 7) & 15; };
  std::uint64_t pressedAt = 0;
  std::uint64_t returnedAt = 0;
  std::size_t heapBefore = 0;
  std::size_t heapAfter = 0;
  WaitOpen(host, ListX, RowY(7));
  PressRowUntilSelected(host, 7, "SUB");  // a change of folder on the way
  host.HoldUntil(LeftAt(ButtonX, ExitY), [&](const Frame& frame) {
    // The pressed look: top and right edges dark, left and bottom light.
    const bool pressed = frame.At(280, 181) == 0 && frame.At(289, 260) == 0 &&
                         frame.At(271, 260) == 12 && frame.At(280, 353) == 12;
    if (pressed) pressedAt = host.NowMs();
    return pressed;
  });
  host.Hold(LeftAt(ButtonX, ExitY), 20000);
  EXPECT_EQ(harness::RunOnMachine(host,
                                  [&] {
                                    for (int y = 70; y <= 410; ++y) {
                                      for (int x = 130; x <= 310; ++x) {
                                        PutPixel(x, y, pattern(x, y));
                                      }
                                    }
                                    heapBefore = runtime::HeapInUse();
                                    ChooseFile();
                                    returnedAt = host.NowMs();
                                    heapAfter = runtime::HeapInUse();
                                  }),
            std::nullopt);
  const Frame& restored = host.LastFrame();

  EXPECT_EQ(heapAfter, heapBefore);
  EXPECT_GT(pressedAt, 0u);
  EXPECT_GE(returnedAt - pressedAt, 500u);
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) {
      const bool painted = x >= 130 && x <= 310 && y >= 70 && y <= 410;
      ASSERT_EQ(restored.At(x, y), painted ? pattern(x, y) : 0) << x << "," << y;
    }
  }
  EXPECT_EQ(fs::current_path(), dir.path() / "SUB");
}

}  // namespace
