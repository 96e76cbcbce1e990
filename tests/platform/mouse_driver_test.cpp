// SPDX-License-Identifier: MIT
#include "platform/mouse_driver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "harness/harness.h"
#include "platform/crt.h"
#include "platform/machine.h"

namespace {

using harness::At;
using harness::LeftAt;
using harness::RightAt;

// Runs one driver function and returns the registers as it leaves them. BX keeps its
// DriverRegisters default, so a function that writes nothing hands back exactly the AX, CX and DX
// passed in.
DriverRegisters Call(std::uint16_t ax, std::uint16_t cx = 0, std::uint16_t dx = 0) {
  DriverRegisters regs;
  regs.AX = ax;
  regs.CX = cx;
  regs.DX = dx;
  MouseInterrupt(regs);
  return regs;
}

// What the interrupt 0x33 vector must look like for each device: nil means segment and offset are
// both zero, iret means the first byte it points to is 0xCF, the IRET opcode. A real driver is
// neither.
struct VectorCase {
  PointerDevice device;
  bool nil;
  bool iret;
};
constexpr VectorCase VectorCases[] = {
    {PointerDevice::Absent, true, false},
    {PointerDevice::IretStub, false, true},
    {PointerDevice::Driver, false, false},
};

TEST(PointerDriver, VectorShowsTheDevice) {
  for (const VectorCase& c : VectorCases) {
    HeadlessHost host(c.device);
    machine::Attach(host);
    const FarPointer vector = GetIntVec(0x33);
    EXPECT_EQ(vector.segment == 0 && vector.offset == 0, c.nil) << static_cast<int>(c.device);
    // The handler byte is read only when the vector is not nil, since a nil one has no handler to
    // look at.
    if (!c.nil) EXPECT_EQ(PeekByte(vector) == 0xCF, c.iret) << static_cast<int>(c.device);
    const FarPointer other = GetIntVec(0x10);
    EXPECT_TRUE(other.segment == 0 && other.offset == 0);
    // The host lives for one pass of the loop, so the machine lets go of it before it is
    // destroyed.
    machine::Detach();
  }
}

// The left button is held throughout, so a BX of 0 means no answer rather than an idle mouse. AX
// must come back as the function number, even for 0, where a driver would put 0xFFFF.
TEST(PointerDriver, NothingAnswersWithoutADriver) {
  for (PointerDevice device : {PointerDevice::Absent, PointerDevice::IretStub}) {
    HeadlessHost host(device);
    host.Hold(LeftAt(5, 5), 1000);
    machine::Attach(host);
    for (std::uint16_t function : {0, 1, 3, 4}) {
      const DriverRegisters regs = Call(function, 77, 88);
      EXPECT_EQ(regs.AX, function);
      EXPECT_EQ(regs.BX, 0);
      EXPECT_EQ(regs.CX, 77);
      EXPECT_EQ(regs.DX, 88);
    }
    EXPECT_FALSE(machine::Display().cursorShown);
    machine::Detach();
  }
  DriverRegisters regs;
  regs.AX = 0;
  MouseInterrupt(regs);  // not even attached
  EXPECT_EQ(regs.AX, 0);
}

class PointerDriverTest : public harness::MachineTest {};

// Reset puts the visibility counter at -1 whatever it was, so a single show brings the pointer
// back, now at the screen's centre (640 / 2, 480 / 2).
TEST_F(PointerDriverTest, ResetReportsThreeButtonsAndHidesThePointer) {
  Run([] {
    Call(1);
    ASSERT_TRUE(machine::Display().cursorShown);
    const DriverRegisters regs = Call(0);
    EXPECT_EQ(regs.AX, 0xFFFF);
    EXPECT_EQ(regs.BX, 3);
    EXPECT_FALSE(machine::Display().cursorShown);
    Call(1);
    EXPECT_TRUE(machine::Display().cursorShown) << "the counter was -1";
    EXPECT_EQ(machine::Display().cursorX, 320);
    EXPECT_EQ(machine::Display().cursorY, 240);
  });
}

// The pointer shows only while the counter is 0. Traced from -1: the first show gives 0 and the
// next two leave it there, two hides take it to -2, one show gives -1, still hidden, and the last
// gives 0.
TEST_F(PointerDriverTest, VisibilityCounter) {
  Run([] {
    const std::uint64_t before = machine::Display().generation;
    Call(1);
    EXPECT_GT(machine::Display().generation, before) << "the host must see the cursor appear";
    Call(1);
    Call(1);
    Call(2);
    EXPECT_FALSE(machine::Display().cursorShown) << "show never raises the counter above 0";
    Call(2);
    Call(1);
    EXPECT_FALSE(machine::Display().cursorShown) << "two hides need two shows";
    Call(1);
    EXPECT_TRUE(machine::Display().cursorShown);
  });
}

// The button word is a sum of bits: left 1, right 2, middle 4, so left and right together read 3.
struct ButtonCase {
  bool left, right, middle;
  std::uint16_t bx;
};
constexpr ButtonCase ButtonCases[] = {
    {false, false, false, 0}, {true, false, false, 1}, {false, true, false, 2},
    {false, false, true, 4},  {true, true, false, 3},  {true, true, true, 7},
};

// Each state lasts 10 ms and the loop sleeps 10 ms after each read, which keeps reads and cases in
// step. Adding bx to the position ties it to its case: all three buttons read 7 at (107, 207).
TEST_F(PointerDriverTest, ReadGivesPositionAndButtonBits) {
  for (const ButtonCase& c : ButtonCases)
    host.Hold(PointerState{100 + c.bx, 200 + c.bx, c.left, c.right, c.middle}, 10);
  Run([] {
    for (const ButtonCase& c : ButtonCases) {
      const DriverRegisters regs = Call(3);
      EXPECT_EQ(regs.BX, c.bx);
      EXPECT_EQ(regs.CX, 100 + c.bx);
      EXPECT_EQ(regs.DX, 200 + c.bx);
      Delay(10);
    }
  });
}

// A loop that reads the buttons every 300 ms, as the attract prompt does, under a script of
// pointer states: the button word of each of its reads.
struct SlowLoopCase {
  const char* name;
  // Pointer states in order, each with the milliseconds it is held.
  std::vector<std::pair<PointerState, std::uint64_t>> script;
  // Expected button words; their count also sets how many reads the loop makes.
  std::vector<std::uint16_t> bx;
};

std::vector<std::uint16_t> ButtonsOfSlowLoop(HeadlessHost& host, std::size_t reads) {
  std::vector<std::uint16_t> seen;
  harness::RunOnMachine(host, [&] {
    for (std::size_t i = 0; i < reads; ++i) {
      seen.push_back(Call(3).BX);
      Delay(300);
    }
  });
  return seen;
}

class SlowLoopReads : public ::testing::TestWithParam<SlowLoopCase> {};

// A press that starts and ends between two reads is kept for the next one, then dropped: a right
// click from 100 to 120 ms gives 2 at the second read and 0 at the third. A press already seen at
// a read is not repeated after its release. The long idle hold at the end keeps the script from
// running out before the last read.
TEST_P(SlowLoopReads, ShowEveryPressOnceAndHeldButtonsAtEveryRead) {
  HeadlessHost host;
  for (const auto& [state, ms] : GetParam().script) host.Hold(state, ms);
  host.Hold(At(5, 5), 100000);
  EXPECT_EQ(ButtonsOfSlowLoop(host, GetParam().bx.size()), GetParam().bx);
}

// Reads at 0, 300, 600, 900 and 1200 ms.
INSTANTIATE_TEST_SUITE_P(
    Clicks, SlowLoopReads,
    ::testing::Values(
        SlowLoopCase{
            "a 20 ms click between reads", {{At(5, 5), 100}, {RightAt(5, 5), 20}}, {0, 2, 0, 0}},
        SlowLoopCase{"two clicks between reads count once",
                     {{At(5, 5), 50}, {RightAt(5, 5), 20}, {At(5, 5), 20}, {RightAt(5, 5), 20}},
                     {0, 2, 0}},
        SlowLoopCase{"one click in each gap",
                     {{At(5, 5), 100}, {LeftAt(5, 5), 20}, {At(5, 5), 300}, {LeftAt(5, 5), 20}},
                     {0, 1, 1, 0}},
        SlowLoopCase{"a held button at every read, then one release",
                     {{At(5, 5), 100}, {RightAt(5, 5), 650}},
                     {0, 2, 2, 0}},
        SlowLoopCase{
            "a press seen at a read and let go before the next", {{RightAt(5, 5), 100}}, {2, 0, 0}},
        SlowLoopCase{
            "a short right click while the left is held",
            {{LeftAt(5, 5), 100}, {PointerState{5, 5, true, true, false}, 20}, {LeftAt(5, 5), 600}},
            {1, 3, 1, 0}}),
    [](const auto& info) { return harness::TestName(info.param.name); });

TEST_F(PointerDriverTest, ADropBelongsToTheReadItCameInAndIsForgottenInASleep) {
  host.Do([this](const Frame&, std::uint64_t) { host.DropFile("/icons/A.ICO"); })
      .Hold(At(5, 5), 10)
      .Do([this](const Frame&, std::uint64_t) { host.DropFile("/icons/B.ICO"); })
      .Hold(At(5, 5), 1000);
  Run([] {
    Call(3);
    EXPECT_EQ(mouse_driver::DropAtLastRead(), "/icons/A.ICO");
    // This read still falls within the first 10 ms hold, so B has not arrived yet.
    Call(3);
    EXPECT_FALSE(mouse_driver::DropAtLastRead().has_value()) << "the next read has none";
    Delay(50);  // B is dropped while the program sleeps
    Call(3);
    EXPECT_FALSE(mouse_driver::DropAtLastRead().has_value());
  });
}

// A read that finds nothing new lets 1 ms pass, so a program that only polls still advances the
// clock. The ten reads in the loop therefore outlast the 5 ms hold and reach the second position.
TEST_F(PointerDriverTest, IdleReadWaitsOneMillisecondAndPresents) {
  host.Hold(At(10, 10), 5).Hold(At(20, 20), 1000);
  Run([this] {
    const std::uint64_t start = host.NowMs();
    Call(3);  // first read: new input, no wait
    EXPECT_EQ(host.NowMs(), start);
    const int presents = host.PresentCount();
    Call(3);
    EXPECT_EQ(host.NowMs(), start + 1);
    EXPECT_GT(host.PresentCount(), presents);
    for (int i = 0; i < 10; ++i) Call(3);
    EXPECT_EQ(Call(3).CX, 20) << "idle polling moves the script on";
  });
}

// The loop has no exit of its own: the quit request must end the run from inside a read. It comes
// 1000 ms after the 5 ms hold is over, hence 1005.
TEST_F(PointerDriverTest, ReadStopsTheRunOnAQuitRequest) {
  host.Hold(At(10, 10), 5);
  const auto code = Run([] {
    for (;;) Call(3);
  });
  EXPECT_EQ(code, HeadlessHost::ScriptEnded);
  EXPECT_EQ(host.NowMs(), 1005u);
}

TEST_F(PointerDriverTest, CursorFollowsTheReads) {
  host.Hold(At(123, 321), 1000);
  Run([] {
    Call(1);
    Call(3);
    EXPECT_EQ(machine::Display().cursorX, 123);
    EXPECT_EQ(machine::Display().cursorY, 321);
  });
}

// Limits and positions are signed 16-bit values: 0x8000 to 0x7FFF is -32768 to 32767, and 0xFFF0
// is -16. The position read is confined to the screen as well as to the limits, so a move to (-16,
// 5000) reads as (0, 479), and a range of 700 to 900, which misses the screen altogether, gives
// the nearest column, 639.
TEST_F(PointerDriverTest, WildLimitsKeepThePointerOnTheScreen) {
  host.Hold(At(639, 479), 1000);
  Run([this] {
    Call(7, 0xFFFF, 2000);  // -1 .. 2000
    Call(8, 0x8000, 0x7FFF);
    DriverRegisters regs = Call(3);
    EXPECT_EQ(regs.CX, 639);
    EXPECT_EQ(regs.DX, 479);
    Call(4, 0xFFF0, 5000);
    regs = Call(3);
    EXPECT_EQ(regs.CX, 0);
    EXPECT_EQ(regs.DX, 479);
    Call(7, 700, 900);  // entirely right of the screen
    EXPECT_EQ(Call(3).CX, 639);
    EXPECT_EQ(host.Poll().x, 0) << "the host keeps the warp; the driver confines";
  });
}

}  // namespace
