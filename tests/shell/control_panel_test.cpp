// SPDX-License-Identifier: MIT
// The console from the attract prompt to the farewell, on the whole program.
#include "shell/control_panel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "harness/harness.h"
#include "hosts/headless/headless_host.h"
#include "platform/graph/graph.h"
#include "platform/machine.h"
#include "toolkit/program_state.h"

using harness::At;
using harness::FarewellPromptShown;
using harness::LeftAt;
using harness::RightAt;

namespace {

// Button rectangles of the console.
struct Rect {
  int x1, y1, x2, y2;
};
constexpr Rect ExitButton{230, 60, 280, 86};
constexpr Rect OnButton{340, 60, 390, 86};
constexpr Rect OffButton{285, 60, 335, 86};
constexpr Rect RButton{90, 156, 122, 186};

// Halves round down: ExitButton gives (230 + 280) / 2 = 255 and (60 + 86) / 2 = 73, the point
// FarewellToTheEnd holds.
int CentreX(const Rect& r) {
  return (r.x1 + r.x2) / 2;
}
int CentreY(const Rect& r) {
  return (r.y1 + r.y2) / 2;
}

// A pressed button's bevel corner takes the face colour + 8; a raised one's is black.
bool DrawnPressed(const Frame& f, const Rect& r, int face) {
  // The mask keeps the sum within the 16 colours: face 7 looks for 15, face 1 for 9.
  return f.At(r.x1 + 5, r.y1 + 5) == ((face + 8) & 15);
}

// A script that knows the time: holds a state for ms while observe sees every frame.
class Script {
 public:
  // The steps are queued in the host and run later, so a Script may be a temporary; the host must
  // outlive the run.
  explicit Script(HeadlessHost& host) : host_(host) {}
  Script& Hold(PointerState s, std::uint64_t ms) {
    host_.Hold(s, ms);
    return *this;
  }
  // The queued functions run after this Script may be gone. They therefore capture the host
  // itself, not this, and share the start time through a shared_ptr that both steps own.
  Script& Watch(PointerState s, std::uint64_t ms, std::function<void(const Frame&)> observe) {
    auto start = std::make_shared<std::uint64_t>(0);
    // Reads the clock when the script reaches this step, not when the script is built, so ms
    // counts from the true start of the watch.
    host_.Do([start](const Frame&, std::uint64_t now) { *start = now; });
    HeadlessHost& host = host_;
    host_.HoldUntil(s, [&host, start, ms, observe](const Frame& f) {
      // Called before the clock is checked, so the frame that ends the watch is observed too.
      observe(f);
      return host.NowMs() >= *start + ms;
    });
    return *this;
  }
  Script& Do(std::function<void(const Frame&)> fn) {
    host_.Do([fn](const Frame& f, std::uint64_t) { fn(f); });
    return *this;
  }
  // Presses for 150 ms, then leaves the pointer in place, released, for 900 ms so that the program
  // can finish its reaction. A much longer press could act more than once, as
  // AHeldButtonActsAgainInEveryPass shows.
  Script& Click(const Rect& r) {
    return Hold(LeftAt(CentreX(r), CentreY(r)), 150).Hold(At(CentreX(r), CentreY(r)), 900);
  }
  // The right button ends the prompt. (200, 200) lies on none of the rectangles above, so the
  // pointer presses nothing on the way.
  Script& PromptEnded() {
    return Hold(At(200, 200), 1000).Hold(RightAt(200, 200), 700).Hold(At(200, 200), 300);
  }
  // Waits for the prompt to appear in a frame instead of for a fixed time, since a right press
  // made before it would come too early to end the wait.
  Script& FarewellToTheEnd() {
    host_.HoldUntil(At(255, 73), FarewellPromptShown);
    return Hold(RightAt(255, 73), 1000);
  }

 private:
  HeadlessHost& host_;
};

TEST(ControlPanelTest, OnOffExitAndTheFarewellEndWithCodeZeroInTheStartDirectory) {
  harness::TempDir dir;
  HeadlessHost host;
  Frame afterOn, afterOff;
  Script(host)
      .PromptEnded()
      .Do([](const Frame& f) {
        EXPECT_EQ(f.palette[6], 20) << "brown is back after the prompt";
        EXPECT_EQ(f.palette[9], 9) << "colour 9 shows pure blue";
      })
      .Click(OnButton)
      .Do([&](const Frame& f) { afterOn = f; })
      .Click(OffButton)
      .Do([&](const Frame& f) { afterOff = f; })
      .Click(ExitButton)
      .FarewellToTheEnd();
  // The steps above only describe the script. afterOn and afterOff are filled during this call and
  // must not be read before it.
  const auto result = harness::RunWholeProgram(host);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.console, "");
  EXPECT_EQ(std::filesystem::current_path(), dir.path());

  EXPECT_EQ(afterOn.At(82, 200), 1) << "the screen turned blue";
  EXPECT_EQ(afterOn.At(84, 286), 10) << "the lamp lit light green";
  EXPECT_EQ(afterOn.At(200, 200), 0) << "the display is black";
  EXPECT_EQ(afterOff.At(84, 286), 0) << "the lamp went dark";
  // Only black and colour 8 may remain, so one pixel of blue or of text left over from the ON
  // state fails the test.
  for (int y = 118; y <= 271; ++y) {
    for (int x = 79; x <= 372; ++x) {
      const int c = afterOff.At(x, y);
      ASSERT_TRUE(c == 0 || c == 8) << "(" << x << ", " << y << ") is " << c << " after OFF";
    }
  }
}

TEST(ControlPanelTest, TheBannerIsNeverSeenBeforeThePromptMovesIt) {
  harness::TempDir dir;
  HeadlessHost host;
  int framesSeen = 0;
  bool bannerSeen = false;
  // Serves two ends: it looks for the banner in each frame it is given, and its result tells
  // HoldUntil when to stop.
  const auto promptStarted = [&](const Frame& f) {
    ++framesSeen;
    for (int y = 380; y <= 390; ++y) {
      for (int x = 270; x <= 575; ++x) {
        const int c = f.At(x, y);
        // A banner pixel counts only when it could be seen. Drawing it with the refresh off, or
        // while its palette entry is 0, is allowed.
        if (f.refreshOn && (c == 1 || c == 9) && f.palette[c] != 0) bannerSeen = true;
      }
    }
    return f.At(86, 261) == 9 || f.At(87, 262) == 9;  // the prompt's text is out
  };
  host.HoldUntil(At(200, 200), promptStarted).Hold(At(200, 200), 100);
  harness::RunWholeProgram(host);
  // Without this the test would also pass if the script had looked at a single frame or none.
  EXPECT_GT(framesSeen, 1);
  EXPECT_FALSE(bannerSeen);
}

TEST(ControlPanelTest, ButtonsActOnlyUnderTheirPowerState) {
  harness::TempDir dir;
  HeadlessHost host;
  bool exitPressedWhileOn = false;
  bool onPressedWhileOn = false;
  bool offPressedWhileOff = false;
  bool farewellWhileOn = false;
  const auto hold = [](const Rect& r) { return LeftAt(CentreX(r), CentreY(r)); };
  Script(host)
      .PromptEnded()
      .Watch(hold(OffButton), 1200,
             [&](const Frame& f) { offPressedWhileOff |= DrawnPressed(f, OffButton, 7); })
      .Hold(At(200, 200), 200)
      .Click(OnButton)
      .Watch(hold(OnButton), 1200,
             [&](const Frame& f) { onPressedWhileOn |= DrawnPressed(f, OnButton, 7); })
      .Hold(At(200, 200), 200)
      .Watch(hold(ExitButton), 1500,
             [&](const Frame& f) {
               // The flags gather with |=, so a press shown in just one frame of the watch is
               // enough to fail the test.
               exitPressedWhileOn |= DrawnPressed(f, ExitButton, 7);
               farewellWhileOn |= FarewellPromptShown(f);
             })
      .Hold(At(200, 200), 200)
      .Click(OffButton)
      .Click(ExitButton)
      .FarewellToTheEnd();
  // Code 0 needs the last EXIT click, made after OFF, to work. That shows EXIT was refused earlier
  // because of the power state and not because it is dead.
  EXPECT_EQ(harness::RunWholeProgram(host).exitCode, 0);
  EXPECT_FALSE(offPressedWhileOff);
  EXPECT_FALSE(onPressedWhileOn);
  EXPECT_FALSE(exitPressedWhileOn);
  EXPECT_FALSE(farewellWhileOn);
}

struct HitCase {
  int x, y;
  bool acts;
};

class RButtonBounds : public ::testing::TestWithParam<HitCase> {};

// "R" lies at (90,156)-(122,186): it acts strictly 6 pixels inside, x 96..116, y 162..180.
TEST_P(RButtonBounds, ActsOnlyStrictlyInside) {
  const HitCase c = GetParam();
  harness::TempDir dir;
  HeadlessHost host;
  // Set by either watch. The second one, with the pointer moved away and released, catches a press
  // that is drawn only after the 150 ms hold has ended.
  bool pressed = false;
  Script(host)
      .PromptEnded()
      .Click(OnButton)
      .Watch(LeftAt(c.x, c.y), 150, [&](const Frame& f) { pressed |= DrawnPressed(f, RButton, 1); })
      .Watch(At(200, 200), 900, [&](const Frame& f) { pressed |= DrawnPressed(f, RButton, 1); });
  harness::RunWholeProgram(host);
  EXPECT_EQ(pressed, c.acts) << "(" << c.x << ", " << c.y << ")";
}

// The cases come in pairs on both sides of each limit: x 95 and 96, 116 and 117, y 161 and 162,
// 180 and 181. The other coordinate stays well inside.
INSTANTIATE_TEST_SUITE_P(Bounds, RButtonBounds,
                         ::testing::Values(HitCase{96, 170, true}, HitCase{116, 170, true},
                                           HitCase{95, 170, false}, HitCase{117, 170, false},
                                           HitCase{106, 162, true}, HitCase{106, 180, true},
                                           HitCase{106, 161, false}, HitCase{106, 181, false}));

TEST(ControlPanelTest, ExitOutsideItsInnerAreaDoesNothing) {
  // Each point lies on the button but exactly 5 pixels in from one edge: 235 - 230, 280 - 275, 65
  // - 60 and 86 - 81.
  for (const HitCase c : {HitCase{235, 73, false}, HitCase{275, 73, false}, HitCase{255, 65, false},
                          HitCase{255, 81, false}}) {
    harness::TempDir dir;
    HeadlessHost host;
    bool pressed = false;
    Script(host).PromptEnded().Watch(
        LeftAt(c.x, c.y), 1200, [&](const Frame& f) { pressed |= DrawnPressed(f, ExitButton, 7); });
    // ScriptEnded means the script ran out while the program was still running, so no farewell
    // took place.
    EXPECT_EQ(harness::RunWholeProgram(host).exitCode, HeadlessHost::ScriptEnded);
    EXPECT_FALSE(pressed) << "(" << c.x << ", " << c.y << ")";
  }
}

TEST(ControlPanelTest, AHeldButtonActsAgainInEveryPass) {
  harness::TempDir dir;
  HeadlessHost host;
  int presses = 0;
  bool wasPressed = false;
  Script(host).PromptEnded().Click(OnButton).Watch(LeftAt(106, 170), 2200, [&](const Frame& f) {
    const bool now = DrawnPressed(f, RButton, 1);
    // Counts only the change from raised to pressed; a press that stays drawn over several frames
    // is one press.
    if (now && !wasPressed) ++presses;
    wasPressed = now;
  });
  harness::RunWholeProgram(host);
  // 2200 ms hold four whole passes of 500 ms, so asking for three leaves room for a pass that the
  // watch catches only in part.
  EXPECT_GE(presses, 3) << "one press per 500 ms pass while held";
}

TEST(ControlPanelTest, OffThenOnLeavesABlackDisplayAndKeepsTheName) {
  harness::TempDir dir;
  HeadlessHost host;
  Frame afterOnAgain;
  std::string nameAfter;
  Script(host)
      .PromptEnded()
      .Click(OnButton)
      .Do([](const Frame&) {
        // Set directly, without going through a button, so that only OFF and ON can change it
        // before nameAfter is read.
        SelectedName = "A.ICO";
        // Drawn without pacing: a script step must not sleep, or the script runs on inside it.
        machine::SetPacing(false);
        // Puts a 32 by 32 block of colour 12 inside the area checked at the end. Without it the
        // display might be black simply because nothing was ever drawn there.
        for (int y = 148; y <= 179; ++y) {
          for (int x = 182; x <= 213; ++x) PutPixel(x, y, 12);
        }
        // The program continues after this step and the clicks below rely on its timing, so pacing
        // has to be back on.
        machine::SetPacing(true);
      })
      .Click(OffButton)
      .Click(OnButton)
      .Do([&](const Frame& f) {
        afterOnAgain = f;
        nameAfter = SelectedName;
      });
  harness::RunWholeProgram(host);
  EXPECT_EQ(nameAfter, "A.ICO");
  for (int y = 132; y <= 257; ++y) {
    for (int x = 168; x <= 353; ++x) ASSERT_EQ(afterOnAgain.At(x, y), 0) << x << ", " << y;
  }
}

}  // namespace
