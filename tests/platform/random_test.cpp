// SPDX-License-Identifier: MIT
// The run time's random numbers: Randomize seeds from the host's date and time.
#include "platform/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <vector>

#include "harness/harness.h"
#include "hosts/headless/headless_host.h"

namespace {

// The first draws after Randomize on a host whose clock reads clockMs and whose date reads
// wallUs.
std::vector<int> DrawsAt(std::uint64_t clockMs, std::uint64_t wallUs) {
  HeadlessHost host;
  host.SleepMs(static_cast<int>(clockMs - host.NowMs()));
  host.SetWallClockUs(wallUs);
  std::vector<int> draws;
  harness::RunOnMachine(host, [&] {
    Randomize();
    for (int i = 0; i < 64; ++i) draws.push_back(Random(638));
  });
  return draws;
}

constexpr std::uint64_t Morning = 1797922800000000u;  // 2026-12-22 07:00:00 UTC

TEST(Randomize, SeedsFromTheDateNotFromTheTimeSinceStart) {
  const std::vector<int> first = DrawsAt(1200, Morning);
  EXPECT_EQ(DrawsAt(1200, Morning), first);
  EXPECT_EQ(DrawsAt(5000, Morning), first) << "the time since start plays no part";
  // The old seed, milliseconds since start, is the same for every run that starts alike;
  // runs a microsecond apart or a day apart must not draw alike.
  for (const std::uint64_t later : {Morning + 1, Morning + 1000, Morning + 86400000000u}) {
    const std::vector<int> other = DrawsAt(1200, later);
    int same = 0;
    for (std::size_t i = 0; i < first.size(); ++i) same += other[i] == first[i];
    EXPECT_LT(same, 8) << "a date " << later - Morning << " us later";
  }
}

TEST(Randomize, DrawsStayInRange) {
  HeadlessHost host;
  host.SetWallClockUs(Morning);
  harness::RunOnMachine(host, [] {
    Randomize();
    for (int i = 0; i < 10000; ++i) {
      const int x = Random(638);
      ASSERT_GE(x, 0);
      ASSERT_LT(x, 638);
    }
    EXPECT_EQ(Random(0), 0);
    EXPECT_EQ(Random(-3), 0);
    EXPECT_EQ(Random(1), 0);
  });
}

// The generator itself, for one date: Randomize's seed 0x01F120B1, then the 32-bit linear
// congruential steps scaled into range, as the stars draw them (x below 638, y below 478).
// Worked out by hand from the two formulas, not by this code.
TEST(Randomize, DrawsAGoldenSequenceForAFixedDate) {
  constexpr int Golden[16] = {383, 128, 438, 10,  495, 462, 534, 83,
                              619, 368, 624, 266, 172, 261, 416, 250};
  HeadlessHost host;
  host.SetWallClockUs(Morning);
  std::vector<int> draws;
  harness::RunOnMachine(host, [&draws] {
    Randomize();
    for (int i = 0; i < 8; ++i) {
      draws.push_back(Random(638));
      draws.push_back(Random(478));
    }
  });
  EXPECT_EQ(draws, std::vector<int>(std::begin(Golden), std::end(Golden)));
}

}  // namespace
