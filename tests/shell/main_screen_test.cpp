// SPDX-License-Identifier: MIT
#include "shell/main_screen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "harness/harness.h"
#include "hosts/headless/headless_host.h"
#include "platform/graph/graph.h"
#include "platform/graph/graph_state.h"
#include "platform/machine.h"
#include "platform/runtime.h"

namespace {

using harness::MachineTest;

// An image block of w x h pixels as GetImage lays it out, with the two spare bytes.
std::string MakeBlock(int w, int h, const std::function<int(int, int)>& colourAt) {
  // Rows are padded to whole bytes: 16 pixels take 2 bytes, 300 take 38.
  const int bytesPerPlaneRow = (w + 7) / 8;
  std::string block;
  // The header holds width - 1 and height - 1, low byte first. A width of 300 is stored as 299,
  // the bytes 0x2B 0x01.
  block += static_cast<char>((w - 1) & 0xFF);
  block += static_cast<char>((w - 1) >> 8);
  block += static_cast<char>((h - 1) & 0xFF);
  block += static_cast<char>((h - 1) >> 8);
  for (int y = 0; y < h; ++y) {
    // Each row is stored as four plane rows, the highest colour bit first. Colour 8 therefore sets
    // bits only in the first of them.
    for (int plane = 3; plane >= 0; --plane) {
      for (int k = 0; k < bytesPerPlaneRow; ++k) {
        int byte = 0;
        for (int i = 0; i < 8 && 8 * k + i < w; ++i) {
          // The leftmost pixel takes the top bit. Bits past the width stay 0, because the loop
          // stops at w.
          if ((colourAt(8 * k + i, y) >> plane) & 1) byte |= 0x80 >> i;
        }
        block += static_cast<char>(byte);
      }
    }
  }
  block += std::string(2, '\0');
  return block;
}

// Gives 4 by 4 squares of colours 1 to 15. It never gives 0, so a logo pixel left black always
// shows up as a mismatch.
int LogoColour(int x, int y) {
  return 1 + (x / 4 + y / 4) % 15;
}

bool IsStarColour(int c) {
  return c == 0 || c == 7 || c == 8 || c == 15;
}

class MainScreenTest : public MachineTest {
 protected:
  // Also becomes the current directory, where the drawing looks for korvanti.99p. It starts
  // without that file, so a test that writes none draws the scene without a logo.
  harness::TempDir dir;

  // Gives no value when the drawing runs to its end, and the exit code when a runtime error stops
  // it.
  std::optional<int> Draw() {
    return Run([] { DrawMainScreen(); });
  }

  // The logo's place holds nothing but the night sky.
  void ExpectSkyAtLogoPlace() {
    for (int y = 330; y < 430; ++y) {
      for (int x = 370; x < 570; ++x) {
        ASSERT_TRUE(IsStarColour(Pixel(x, y))) << x << "," << y << " = " << Pixel(x, y);
      }
    }
  }
};

TEST_F(MainScreenTest, SceneIsCompleteAndShownInOnePresent) {
  int presentsWhileDrawing = -1;
  ASSERT_EQ(Run([&] {
              // Counted inside the run, so a present made by the harness before or after the
              // drawing does not enter the number.
              const int before = host.PresentCount();
              DrawMainScreen();
              presentsWhileDrawing = host.PresentCount() - before;
            }),
            std::nullopt);
  harness::SaveScreenshot(Screen(), "main_screen");
  EXPECT_EQ(presentsWhileDrawing, 1);
  EXPECT_TRUE(Screen().refreshOn);

  for (const auto& [x, y] : {std::pair{50, 50}, {400, 50}, {50, 300}, {400, 300}}) {
    EXPECT_EQ(Pixel(x, y), 0) << x << "," << y;
  }
  // The disc is already in the pixels as colour 6, checked below, but stays unseen as long as that
  // palette entry is black.
  EXPECT_EQ(Screen().palette[6], 0);
  EXPECT_EQ(Pixel(300, 400), 6) << "the hidden disc";
  EXPECT_EQ(Pixel(300, 285), 7);

  // The loop accepts an area that is wholly black; this flag makes sure that colour 8 is really
  // there.
  bool sawPattern = false;
  for (int y = 117; y <= 272; ++y) {
    for (int x = 78; x <= 373; ++x) {
      const int c = Pixel(x, y);
      ASSERT_TRUE(c == 0 || c == 8) << x << "," << y << " = " << c;
      sawPattern |= c == 8;
    }
  }
  EXPECT_TRUE(sawPattern);

  const auto& state = graph_internal::State();
  EXPECT_EQ(state.font, DefaultFont);
  EXPECT_EQ(state.direction, HorizDir);
  EXPECT_EQ(state.charSize, 0);
  EXPECT_EQ(runtime::HeapInUse(), 0u);

  ExpectSkyAtLogoPlace();
}

// Dots of text may reach the last columns and rows; stars of colours 8 and 7 never do.
TEST_F(MainScreenTest, NoStarInTheLastTwoColumnsOrRows) {
  int starsNextToTheEdge = 0;
  // A single sky might have no star near the edge. Eight hosts with different clocks, 1237 ms
  // apart, give the count below a fair chance.
  for (int run = 0; run < 8; ++run) {
    HeadlessHost other;
    other.SleepMs(run * 1237);
    ASSERT_EQ(harness::RunOnMachine(other, [] { DrawMainScreen(); }), std::nullopt);
    const Frame& f = other.LastFrame();
    for (int y = 0; y < ScreenHeight; ++y) {
      for (int x = 0; x < ScreenWidth; ++x) {
        const int c = f.At(x, y);
        if (c != 7 && c != 8) continue;
        const bool edge = x >= 638 || y >= 478;
        ASSERT_FALSE(edge) << "star at " << x << "," << y;
        // Columns 636 and 637 and rows 476 and 477 are still allowed. Stars must turn up there, or
        // the check above would also pass for a field that is simply too small.
        if (x >= 636 || y >= 476) ++starsNextToTheEdge;
      }
    }
  }
  EXPECT_GT(starsNextToTheEdge, 0) << "the stars never came near the edge";
}

TEST_F(MainScreenTest, StarsFollowTheClock) {
  auto sceneAt = [](std::uint64_t extraMs) {
    HeadlessHost h;
    h.SleepMs(static_cast<int>(extraMs));
    EXPECT_EQ(harness::RunOnMachine(h, [] { DrawMainScreen(); }), std::nullopt);
    return h.LastFrame().pixels;
  };
  const auto first = sceneAt(0);
  EXPECT_EQ(sceneAt(0), first);
  EXPECT_NE(sceneAt(1), first);
  // Exactly one day later, so a seed made from the time of day alone would repeat the first sky
  // and fail.
  EXPECT_NE(sceneAt(86400000), first);
}

// Star fields came from milliseconds since start, which every run reaches alike; started at
// the moments a real machine's clock would give, 20 runs of the whole program draw 20 skies.
TEST(StarFields, TwentyRunsStartedAtDifferentMomentsDrawTwentySkies) {
  constexpr std::uint64_t Evening = 1797964200000000u;  // 2026-12-22 18:30:00 UTC
  std::vector<std::vector<std::uint8_t>> skies;
  for (std::uint64_t run = 0; run < 20; ++run) {
    harness::TempDir dir;
    HeadlessHost host;
    // Started one after another a second or three apart, at no round microsecond.
    host.SetWallClockUs(Evening + run * 2700000u + (run * run * 7919u) % 1000000u);
    host.HoldUntil(
        harness::At(300, 300), [](const Frame& frame) { return frame.At(60, 200) == 7; }, 10000);
    host.Hold(harness::At(300, 300), 100);
    EXPECT_EQ(harness::RunWholeProgram(host).exitCode, HeadlessHost::ScriptEnded);
    // The sky right of the desk panel, where only stars and an ornament are drawn.
    skies.push_back(harness::Pixels(host.LastFrame(), harness::Box{420, 0, 639, 329}));
  }
  // Compares every pair, 190 in all, not just neighbours, so a sky that returns after several runs
  // is found too.
  for (std::size_t a = 0; a < skies.size(); ++a) {
    for (std::size_t b = a + 1; b < skies.size(); ++b) {
      int differ = 0;
      for (std::size_t i = 0; i < skies[a].size(); ++i) differ += skies[a][i] != skies[b][i];
      // The margin of 100 pixels also rejects skies that are the same but for a few stars.
      EXPECT_GT(differ, 100) << "runs " << a << " and " << b << " drew nearly the same sky";
    }
  }
}

TEST_F(MainScreenTest, LogoIsDrawnAtItsPlace) {
  harness::WriteFile(dir.path() / "korvanti.99p", MakeBlock(200, 100, LogoColour));
  ASSERT_EQ(Draw(), std::nullopt);
  harness::SaveScreenshot(Screen(), "main_screen_logo");
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 200; ++x) {
      ASSERT_EQ(Pixel(370 + x, 330 + y), LogoColour(x, y)) << x << "," << y;
    }
  }
  // These two points lie one column left of the logo and one column right of it, so the drawing
  // must not spill over its 200 columns.
  EXPECT_TRUE(IsStarColour(Pixel(369, 330)));
  EXPECT_TRUE(IsStarColour(Pixel(570, 429)));
  EXPECT_EQ(runtime::HeapInUse(), 0u);
}

std::string Padded(std::string block, std::size_t size) {
  // resize would cut a block longer than size, so callers ask for more than the 2054 bytes of
  // their 64 by 64 block.
  block.resize(size, '\x5A');
  return block;
}

// bytes is a function, so a file's contents are built only when its test runs. GoogleTest finds
// PrintTo by argument lookup and prints the short name in place of the raw object.
struct LogoCase {
  const char* name;
  std::function<std::string()> bytes;
  bool drawn;
  friend void PrintTo(const LogoCase& c, std::ostream* os) { *os << c.name; }
};

// A 64 by 64 block needs 4 header bytes, 4 * 8 * 64 = 2048 pixel bytes and 2 spare ones, 2054
// together; 2053 is thus one too few. Four bytes of 0xFF ask for 65536 by 65536 pixels, or
// 2147483654 bytes.
const LogoCase LogoCases[] = {
    {"empty", [] { return std::string(); }, false},
    {"two bytes", [] { return std::string("\x07\x00", 2); }, false},
    {"header only", [] { return MakeBlock(64, 64, LogoColour).substr(0, 4); }, false},
    {"one byte short of its header", [] { return MakeBlock(64, 64, LogoColour).substr(0, 2053); },
     false},
    {"exactly as its header asks", [] { return MakeBlock(64, 64, LogoColour); }, true},
    {"longer than its header asks", [] { return Padded(MakeBlock(64, 64, LogoColour), 3000); },
     true},
    {"the largest block", [] { return Padded(MakeBlock(64, 64, LogoColour), 65535); }, true},
    // Taken as 16 bits, 70,000 would pass as 4,464 bytes, more than the block needs.
    {"70000 bytes", [] { return Padded(MakeBlock(64, 64, LogoColour), 70000); }, false},
    {"header asking past 16 bits", [] { return Padded(std::string("\xFF\xFF\xFF\xFF", 4), 9000); },
     false},
};

class BrokenLogo : public MainScreenTest, public ::testing::WithParamInterface<LogoCase> {};

TEST_P(BrokenLogo, IsDrawnWholeOrSkippedQuietly) {
  const LogoCase& c = GetParam();
  harness::WriteFile(dir.path() / "korvanti.99p", c.bytes());
  // Holds for the bad files too: they are skipped without a runtime error.
  ASSERT_EQ(Draw(), std::nullopt) << c.name;
  EXPECT_EQ(runtime::HeapInUse(), 0u);
  EXPECT_TRUE(Screen().refreshOn);
  if (c.drawn) {
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        ASSERT_EQ(Pixel(370 + x, 330 + y), LogoColour(x, y)) << x << "," << y;
      }
    }
  } else {
    ExpectSkyAtLogoPlace();
  }
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "korvanti.99p")) << "the logo file was lost";
}

// The case names contain spaces, which GoogleTest does not accept in test names, so TestName
// converts them.
INSTANTIATE_TEST_SUITE_P(MainScreen, BrokenLogo, ::testing::ValuesIn(LogoCases),
                         [](const auto& info) { return harness::TestName(info.param.name); });

// The logo that ships in samples/ is one whole block that fits right of the panel and below
// the ornaments, and the screen shows it exactly.
TEST_F(MainScreenTest, ShippedLogoIsDrawnWhole) {
  const std::string logo =
      harness::ReadFile(std::filesystem::path(KORVANTIS_SOURCE_DIR) / "samples" / "korvanti.99p");
  ASSERT_GE(logo.size(), 4u);
  // char may be signed. Without the cast a byte of 0x80 or more would turn negative and spoil the
  // OR that joins the two halves.
  const auto byteAt = [&](std::size_t i) { return static_cast<std::uint8_t>(logo[i]); };
  const int w = (byteAt(0) | byteAt(1) << 8) + 1;
  const int h = (byteAt(2) | byteAt(3) << 8) + 1;
  // The logo starts at (370, 330): 370 + 270 = 640 and 330 + 150 = 480, so these are the largest
  // sizes that fit the screen.
  EXPECT_LE(w, 270);
  EXPECT_LE(h, 150);
  EXPECT_EQ(logo.size(), static_cast<std::size_t>(4 * ((w + 7) / 8) * h + 6));

  harness::WriteFile(dir.path() / "korvanti.99p", logo);
  ASSERT_EQ(Draw(), std::nullopt);
  std::vector<std::uint8_t> shown(logo.size(), 0);
  GetImage(370, 330, 370 + w - 1, 330 + h - 1, shown.data(), shown.size());
  // Reads the screen back in the file's own layout and compares header and pixels. The last two
  // bytes are the spare ones and carry no pixels, so they are left out.
  EXPECT_EQ(std::string(shown.begin(), shown.end() - 2), logo.substr(0, logo.size() - 2));
}

// 370 + 300 goes past column 639. Such a logo is not clipped at the right edge but left out as a
// whole, unlike one that is too tall.
TEST_F(MainScreenTest, LogoTooWideForTheScreenDrawsNothing) {
  harness::WriteFile(dir.path() / "korvanti.99p", MakeBlock(300, 20, LogoColour));
  ASSERT_EQ(Draw(), std::nullopt);
  ExpectSkyAtLogoPlace();
}

// Only 480 - 330 = 150 of the 300 rows fit, and those must be drawn correctly.
TEST_F(MainScreenTest, LogoTallerThanTheScreenLosesItsLowerRows) {
  harness::WriteFile(dir.path() / "korvanti.99p", MakeBlock(16, 300, LogoColour));
  ASSERT_EQ(Draw(), std::nullopt);
  for (int y = 330; y < ScreenHeight; ++y) {
    // Column 375 is the logo's own column 5.
    ASSERT_EQ(Pixel(375, y), LogoColour(5, y - 330)) << y;
  }
}

TEST_F(MainScreenTest, DirectoryNamedLikeTheLogoIsSkippedOrStopsTheRun) {
  std::filesystem::create_directory(dir.path() / "korvanti.99p");
  testing::internal::CaptureStderr();
  const std::optional<int> code = Draw();
  const std::string console = testing::internal::GetCapturedStderr();
  // Either outcome is accepted, but not a mixture: a stop must print its own code, and a run that
  // goes on must print nothing and leave the sky intact.
  if (code) {
    EXPECT_NE(*code, 0);
    // rfind with position 0 can match only at the start, so the message has to be the first thing
    // printed.
    EXPECT_EQ(console.rfind("Runtime error " + std::to_string(*code) + " at ", 0), 0u) << console;
  } else {
    EXPECT_EQ(console, "");
    ExpectSkyAtLogoPlace();
  }
  EXPECT_EQ(runtime::HeapInUse(), 0u);
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "korvanti.99p"));
}

TEST_F(MainScreenTest, NoRoomForTheLogoIsAHeapOverflow) {
  harness::WriteFile(dir.path() / "korvanti.99p", MakeBlock(64, 64, LogoColour));
  testing::internal::CaptureStderr();
  const std::optional<int> code = Run([] {
    // 1000 bytes cannot hold the 2054 byte block, so the allocation fails although the file itself
    // is valid.
    runtime::ResetHeap(1000);
    DrawMainScreen();
  });
  const std::string console = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, HeapOverflow);
  EXPECT_EQ(console.rfind("Runtime error 203 at ", 0), 0u) << console;
  EXPECT_FALSE(machine::Display().refreshOn) << "the stop comes before the refresh is back";
}

}  // namespace
