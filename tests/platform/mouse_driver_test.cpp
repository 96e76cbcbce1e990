// SPDX-License-Identifier: MIT
#include "platform/mouse_driver.h"

#include <gtest/gtest.h>

#include "harness/harness.h"
#include "platform/crt.h"
#include "platform/machine.h"

namespace {

using harness::At;
using harness::LeftAt;

DriverRegisters Call(std::uint16_t ax, std::uint16_t cx = 0, std::uint16_t dx = 0) {
  DriverRegisters regs;
  regs.AX = ax;
  regs.CX = cx;
  regs.DX = dx;
  MouseInterrupt(regs);
  return regs;
}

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
    if (!c.nil) EXPECT_EQ(PeekByte(vector) == 0xCF, c.iret) << static_cast<int>(c.device);
    const FarPointer other = GetIntVec(0x10);
    EXPECT_TRUE(other.segment == 0 && other.offset == 0);
    machine::Detach();
  }
}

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

struct ButtonCase {
  bool left, right, middle;
  std::uint16_t bx;
};
constexpr ButtonCase ButtonCases[] = {
    {false, false, false, 0}, {true, false, false, 1}, {false, true, false, 2},
    {false, false, true, 4},  {true, true, false, 3},  {true, true, true, 7},
};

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
