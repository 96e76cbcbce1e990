// SPDX-License-Identifier: MIT
// Icons that come from outside the console: the file the program was started with, shown at the
// first "ON", and a file dropped on the window while the switched-on console waits. Both must
// look exactly as the same icon loaded through "LOAD" does.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "harness/harness.h"
#include "hosts/headless/headless_host.h"
#include "shell/program.h"
#include "toolkit/program_state.h"

namespace fs = std::filesystem;
using harness::At;
using harness::Box;
using harness::LeftAt;
using harness::RightAt;

namespace {

const fs::path Samples = fs::path(KORVANTIS_SOURCE_DIR) / "samples";

// The switched-on console's black display, with both picture areas, the title and the label.
constexpr Box Display{168, 132, 353, 257};

// What one run saw: the display after each marked moment, the name and folder at that time.
struct Seen {
  std::vector<std::vector<std::uint8_t>> displays;
  std::vector<std::string> names;
  std::vector<fs::path> folders;
};

class Road {
 public:
  explicit Road(HeadlessHost& host) : host_(host) {}

  Road& PromptEnded() {
    host_.Hold(At(200, 200), 1000).Hold(RightAt(200, 200), 700).Hold(At(200, 200), 300);
    return *this;
  }
  // Held until the program took the press, let go until it polls again.
  Road& Click(int x, int y) {
    host_.HoldUntil(LeftAt(x, y), [](const Frame& f) { return !f.cursorShown; })
        .HoldUntil(At(x, y), [](const Frame& f) { return f.cursorShown; });
    return *this;
  }
  Road& On() { return Click(365, 73); }
  Road& Off() { return Click(310, 73); }
  // LOAD, the row of a one-icon folder's icon (after "." and ".."), NAAR HOOFDMENU.
  Road& LoadThirdRow() { return Click(120, 145).Click(200, 181).Click(280, 267); }
  Road& Drop(const fs::path& file) {
    host_.Do([this, file](const Frame&, std::uint64_t) { host_.DropFile(file.string()); });
    // Long enough for a load's sweep, then until the console waits again.
    host_.Hold(At(200, 200), 4000).HoldUntil(At(200, 200), [](const Frame& f) {
      return f.cursorShown;
    });
    return *this;
  }
  Road& Mark(Seen& seen) {
    host_.Do([&seen](const Frame& f, std::uint64_t) {
      seen.displays.push_back(harness::Pixels(f, Display));
      seen.names.push_back(SelectedName);
      seen.folders.push_back(fs::current_path());
    });
    return *this;
  }
  // Stops the run once everything was looked at.
  void End() { host_.Hold(At(200, 200), 10); }

 private:
  HeadlessHost& host_;
};

// The icon file's colour bitmap, as its pixels lie in the display box: bottom row first in the
// file, two pixels a byte, high nibble left.
void ExpectIconInPreview(const std::vector<std::uint8_t>& display, const fs::path& file) {
  const std::string bytes = harness::ReadFile(file);
  ASSERT_EQ(bytes.size(), 766u);
  constexpr int Width = Display.x2 - Display.x1 + 1;
  int wrong = 0;
  for (int r = 0; r < 32; ++r) {
    for (int k = 0; k < 32; ++k) {
      const auto byte =
          static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(126 + 16 * r + k / 2)]);
      const int colour = k % 2 == 0 ? byte >> 4 : byte & 15;
      const int x = 182 + k - Display.x1;
      const int y = 179 - r - Display.y1;
      if (display[static_cast<std::size_t>(y * Width + x)] != colour) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0) << "pixels of the preview that are not the icon's";
}

// The display after "ON" and a load of the folder's one icon through "LOAD", which the other
// ways of opening it must match.
std::vector<std::uint8_t> LoadedThroughLoad(const fs::path& folder) {
  const fs::path previous = fs::current_path();
  fs::current_path(folder);
  HeadlessHost host;
  Seen seen;
  Road(host).PromptEnded().On().LoadThirdRow().Mark(seen).End();
  RunProgram(host);
  fs::current_path(previous);
  EXPECT_EQ(seen.displays.size(), 1u);
  if (seen.displays.empty()) return {};
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file()) ExpectIconInPreview(seen.displays[0], entry.path());
  }
  return seen.displays[0];
}

struct StartCase {
  const char* hostName;
  const char* dosName;
};
constexpr StartCase StartCases[] = {
    {"CAT.ICO", "CAT.ICO"},
    {"cat.ico", "CAT.ICO"},
    {"My Favourite Cat.ico", "MYFAVO~1.ICO"},
};

class StartIcon : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartIcon, ShowsAtTheFirstOnAsLoadShowsIt) {
  harness::TempDir dir;
  const fs::path icons = dir.path() / "icons";
  fs::create_directory(icons);
  fs::copy_file(Samples / "CAT.ICO", icons / GetParam().hostName);
  const std::vector<std::uint8_t> expected = LoadedThroughLoad(icons);

  fs::current_path(icons);
  HeadlessHost host;
  Seen seen;
  Road(host).PromptEnded().On().Mark(seen).Off().On().Mark(seen).End();
  RunProgram(host, icons / GetParam().hostName);

  ASSERT_EQ(seen.displays.size(), 2u);
  EXPECT_EQ(seen.displays[0], expected) << "the first ON shows the icon as LOAD would";
  EXPECT_EQ(seen.names[0], GetParam().dosName);
  EXPECT_EQ(seen.folders[0], icons);
  EXPECT_EQ(seen.displays[1], std::vector<std::uint8_t>(expected.size(), 0))
      << "only the first ON loads it";
}

INSTANTIATE_TEST_SUITE_P(Names, StartIcon, ::testing::ValuesIn(StartCases), [](const auto& info) {
  std::string name = info.param.hostName;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name + "_" + std::to_string(info.index);
});

TEST(StartIcon, AStartFileThatIsNoIconOrIsGoneLoadsNothing) {
  for (const char* name : {"notes.txt", "gone.ico", "FOLDER.ICO"}) {
    harness::TempDir dir;
    harness::WriteFile(dir.path() / "notes.txt", "not an icon");
    fs::create_directory(dir.path() / "FOLDER.ICO");
    HeadlessHost host;
    Seen seen;
    Road(host).PromptEnded().On().Mark(seen).End();
    RunProgram(host, dir.path() / name);
    ASSERT_EQ(seen.displays.size(), 1u) << name;
    EXPECT_EQ(seen.displays[0], std::vector<std::uint8_t>(seen.displays[0].size(), 0)) << name;
    EXPECT_EQ(seen.names[0], "") << name;
  }
}

class DroppedIcon : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(start);
    fs::create_directory(elsewhere);
    fs::copy_file(Samples / "CAT.ICO", elsewhere / "cat.ico");
    fs::current_path(start);
  }
  harness::TempDir dir;
  const fs::path start = dir.path() / "start";
  const fs::path elsewhere = dir.path() / "elsewhere";
  HeadlessHost host;
  Seen seen;
};

TEST_F(DroppedIcon, LoadsAsLoadWouldAndItsFolderBecomesCurrentWhileSavesStayInTheStart) {
  const std::vector<std::uint8_t> expected = LoadedThroughLoad(elsewhere);
  // SAVE, BMP, and the dialog's EXIT.
  Road(host).PromptEnded().On().Drop(elsewhere / "cat.ico").Mark(seen).Click(120, 249);
  host.HoldUntil(LeftAt(215, 305), [](const Frame& f) { return !f.cursorShown; })
      .HoldUntil(At(215, 305), [](const Frame& f) { return f.cursorShown; });
  Road(host).Click(265, 305).End();
  RunProgram(host);

  ASSERT_EQ(seen.displays.size(), 1u);
  EXPECT_EQ(seen.displays[0], expected);
  EXPECT_EQ(seen.names[0], "CAT.ICO");
  EXPECT_EQ(seen.folders[0], elsewhere);
  EXPECT_EQ(harness::DirectoryNames(start), std::vector<std::string>{"x_CAT.bmp"});
  EXPECT_EQ(harness::DirectoryNames(elsewhere), std::vector<std::string>{"cat.ico"});
}

TEST_F(DroppedIcon, ADropOfAnythingElseOrAtAnotherMomentIsIgnored) {
  fs::create_directory(elsewhere / "DIR.ICO");
  harness::WriteFile(elsewhere / "notes.txt", harness::ReadFile(Samples / "CAT.ICO"));
  fs::copy_file(Samples / "CAT.ICO", elsewhere / ".hidden.ico");
  const fs::path icon = elsewhere / "cat.ico";
  Road road(host);
  road.PromptEnded();
  // Switched off: nothing.
  road.Mark(seen).Drop(icon).Mark(seen);
  road.On();
  for (const fs::path& other :
       {elsewhere / "DIR.ICO", elsewhere / "notes.txt", elsewhere / ".hidden.ico",
        elsewhere / "gone.ico", elsewhere, fs::path()}) {
    road.Drop(other);
  }
  road.Mark(seen);
  // While a dialog is open (INFO), and while "R" is busy: nothing, then or after.
  host.HoldUntil(LeftAt(120, 197), [](const Frame& f) { return !f.cursorShown; })
      .HoldUntil(At(237, 171), [](const Frame& f) { return f.cursorShown; });
  road.Drop(icon).Click(237, 171).Mark(seen);
  host.Hold(LeftAt(106, 171), 20).Hold(At(200, 200), 100);
  road.Drop(icon).Mark(seen).End();
  RunProgram(host);

  ASSERT_EQ(seen.displays.size(), 5u);
  EXPECT_EQ(seen.displays[1], seen.displays[0]) << "the switched-off screen is left alone";
  for (std::size_t i = 0; i < seen.displays.size(); ++i) {
    if (i >= 2) {
      EXPECT_EQ(seen.displays[i], std::vector<std::uint8_t>(seen.displays[i].size(), 0))
          << "moment " << i;
    }
    EXPECT_EQ(seen.names[i], "") << "moment " << i;
    EXPECT_EQ(seen.folders[i], start) << "moment " << i;
  }
}

}  // namespace
