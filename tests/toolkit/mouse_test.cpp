// SPDX-License-Identifier: MIT
#include "toolkit/mouse.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "harness/harness.h"
#include "platform/crt.h"
#include "platform/machine.h"
#include "platform/runtime.h"

namespace {

using harness::At;
using harness::LeftAt;

// Checks the mouse calls against a headless host whose pointer follows a script. Tests queue
// positions and buttons with Hold, then make the calls on the machine and look at three places:
// MouseRegisters for the raw request and answer, MouseState for what MouseRead delivered, and the
// display for the cursor. Queued states last a set time, so reads and delays must keep step with
// them. Tests that need a particular pointer device build their own host instead of using this
// fixture.
class MouseModule : public harness::MachineTest {};

struct DeviceCase {
  PointerDevice device;
  bool present;
};
constexpr DeviceCase DeviceCases[] = {
    {PointerDevice::Absent, false},
    {PointerDevice::IretStub, false},
    {PointerDevice::Driver, true},
};

TEST(MouseDriverPresent, OnlyARealHandlerCounts) {
  for (const DeviceCase& c : DeviceCases) {
    HeadlessHost host(c.device);
    // Starts as the wrong answer, so the check fails if the body never runs.
    bool present = !c.present;
    harness::RunOnMachine(host, [&] { present = MouseDriverPresent(); });
    EXPECT_EQ(present, c.present) << static_cast<int>(c.device);
  }
}

TEST(InitMouseModule, WithoutADriverEndsWithTheMessageAndCode1) {
  for (PointerDevice device : {PointerDevice::Absent, PointerDevice::IretStub}) {
    HeadlessHost host(device);
    machine::Attach(host);
    testing::internal::CaptureStderr();
    // Stays empty if InitMouseModule returns normally, which then fails the comparison with 1.
    std::optional<int> code;
    try {
      InitMouseModule();
    } catch (const ProgramExit& exit) {
      code = exit.code;
    }
    const std::string console = testing::internal::GetCapturedStderr();
    machine::Detach();
    EXPECT_EQ(code, 1);
    EXPECT_EQ(console, ">>>FOUT: Muis-driver niet gevonden. Terug naar DOS.\n");
    // The message must reach the console before any display is opened.
    EXPECT_EQ(host.DisplayOpenCount(), 0);
  }
}

TEST(InitMouseModule, WithADriverResetsIt) {
  HeadlessHost host;
  machine::Attach(host);
  // A value the reset has to overwrite; otherwise the 3 below could be left over from earlier.
  MouseRegisters.BX = 99;
  InitMouseModule();
  EXPECT_EQ(MouseRegisters.AX, 0xFFFF);
  EXPECT_EQ(MouseRegisters.BX, 3) << "the button count";
  EXPECT_FALSE(machine::Display().cursorShown);
  machine::Detach();
}

// AX carries the function number. For the limits the second argument goes into CX and the first
// into DX, while MouseMoveTo puts x in CX and y in DX.
TEST_F(MouseModule, OperationsPutTheirArgumentsIntoTheRegisters) {
  Run([] {
    MouseLimitX(50, 400);
    EXPECT_EQ(MouseRegisters.AX, 7);
    EXPECT_EQ(MouseRegisters.CX, 400);
    EXPECT_EQ(MouseRegisters.DX, 50);
    MouseLimitY(20, 300);
    EXPECT_EQ(MouseRegisters.AX, 8);
    EXPECT_EQ(MouseRegisters.CX, 300);
    EXPECT_EQ(MouseRegisters.DX, 20);
    MouseMoveTo(123, 234);
    EXPECT_EQ(MouseRegisters.AX, 4);
    EXPECT_EQ(MouseRegisters.CX, 123);
    EXPECT_EQ(MouseRegisters.DX, 234);
  });
}

// Positions tried against MouseLimitX(50, 400) and MouseLimitX(400, 50), and the x both give.
struct ConfineCase {
  int hostX;
  std::uint16_t x;
};
constexpr ConfineCase ConfineCases[] = {
    {0, 50},    {49, 50},   {50, 50},   {51, 51},   {200, 200},
    {399, 399}, {400, 400}, {401, 400}, {639, 400},
};

TEST_F(MouseModule, LimitsConfineTheSameInEitherOrder) {
  // Queues the whole table twice, once per argument order, 5 ms a case. The Delay(5) after each
  // read moves on to the next entry, so both loops must run in the same order.
  for (int order = 0; order < 2; ++order)
    for (const ConfineCase& c : ConfineCases) host.Hold(At(c.hostX, c.hostX / 2), 5);
  Run([] {
    for (int order = 0; order < 2; ++order) {
      if (order == 0) {
        MouseLimitX(50, 400);
        MouseLimitY(30, 100);
      } else {
        MouseLimitX(400, 50);
        MouseLimitY(100, 30);
      }
      for (const ConfineCase& c : ConfineCases) {
        MouseRead();
        EXPECT_EQ(MouseState.x, c.x) << "order " << order << ", host x " << c.hostX;
        // The host's y is half its x: 51 gives 25, raised to 30, and 399 gives 199, lowered to
        // 100.
        EXPECT_EQ(MouseState.y, std::clamp(c.hostX / 2, 30, 100));
        Delay(5);
      }
    }
  });
}

TEST_F(MouseModule, NewLimitsPullThePointerInAtOnce) {
  host.Hold(At(600, 400), 1000);
  Run([this] {
    MouseShow();
    MouseRead();
    ASSERT_EQ(MouseState.x, 600);
    MouseLimitX(100, 300);
    MouseLimitY(50, 200);
    EXPECT_EQ(machine::Display().cursorX, 300) << "before any read";
    EXPECT_EQ(machine::Display().cursorY, 200);
    MouseRead();
    EXPECT_EQ(MouseState.x, 300);
    EXPECT_EQ(MouseState.y, 200);
    // Confinement applies to the machine's pointer only; the host still reports the unconfined
    // place.
    EXPECT_EQ(host.Poll(), At(600, 400)) << "limits do not move the host's pointer";
  });
}

TEST_F(MouseModule, MoveToWarpsTheHostPointer) {
  host.Hold(LeftAt(10, 10), 1000);
  // Where the host's pointer is and which buttons are held; presses are not the question.
  const auto held = [this] {
    PointerState state = host.Poll();
    state.pressedSince = 0;
    return state;
  };
  Run([&] {
    MouseMoveTo(321, 123);
    EXPECT_EQ(held(), LeftAt(321, 123));
    MouseRead();
    EXPECT_EQ(MouseState.x, 321);
    EXPECT_EQ(MouseState.y, 123);
    EXPECT_TRUE(MouseState.left);
    MouseLimitX(0, 200);
    MouseMoveTo(500, 470);  // confined first, and the host follows the confined place
    // x stops at the limit of 200, while y keeps 470 because no vertical limit was set.
    EXPECT_EQ(held(), LeftAt(200, 470));
  });
}

// Shows are not counted: a single hide is enough however many shows came before it.
TEST_F(MouseModule, TwoShowsThenOneHideHides) {
  Run([] {
    MouseShow();
    MouseShow();
    EXPECT_TRUE(machine::Display().cursorShown);
    MouseHide();
    EXPECT_FALSE(machine::Display().cursorShown);
  });
}

TEST_F(MouseModule, ResetHidesAndOneShowShows) {
  Run([] {
    MouseShow();
    // The reset returns the button count, 3, and hides the cursor as a side effect, so callers
    // must show it again.
    EXPECT_EQ(MouseReset(), 3);
    EXPECT_FALSE(machine::Display().cursorShown);
    MouseShow();
    EXPECT_TRUE(machine::Display().cursorShown);
  });
}

struct ButtonCase {
  PointerState state;
  bool left, middle, right;
};
// The flags inside the braces run left, right, middle, but the expected columns run left, middle,
// right. In the second row the third flag is set and the middle column is true.
const ButtonCase ButtonCases[] = {
    {{5, 6, true, true, false}, true, false, true},
    {{5, 6, false, false, true}, false, true, false},
    {{5, 6, true, false, false}, true, false, false},
    {{5, 6, false, true, false}, false, false, true},
    {{5, 6, false, false, false}, false, false, false},
};

TEST_F(MouseModule, ReadGivesTheButtonsAsHeld) {
  for (const ButtonCase& c : ButtonCases) host.Hold(c.state, 10);
  Run([] {
    for (const ButtonCase& c : ButtonCases) {
      for (int pass = 0; pass < 3; ++pass) {  // level, not events: every read sees it
        MouseRead();
        EXPECT_EQ(MouseState.left, c.left);
        EXPECT_EQ(MouseState.middle, c.middle);
        EXPECT_EQ(MouseState.right, c.right);
        EXPECT_EQ(MouseState.x, 5);
        EXPECT_EQ(MouseState.y, 6);
      }
      // Together with those two waits this makes up the 10 ms each state is held; any other total
      // would let later cases drift out of step with the host.
      Delay(10 - 2);  // two of the reads waited a millisecond each
    }
  });
}

}  // namespace
