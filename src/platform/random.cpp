// SPDX-License-Identifier: MIT
#include "platform/random.h"

#include <cstdint>

#include "platform/machine.h"

namespace {
std::uint32_t RandSeed = 0;
}  // namespace

void Randomize() {
  RandSeed = static_cast<std::uint32_t>(machine::CurrentHost().NowMs());
}

int Random(int n) {
  // A 32-bit linear congruential step; the high bits are the well-mixed ones, so the draw
  // scales the whole state into 0..n-1 instead of taking it modulo n.
  RandSeed = RandSeed * 1664525u + 1013904223u;
  if (n <= 0) return 0;
  return static_cast<int>((static_cast<std::uint64_t>(RandSeed) * static_cast<std::uint32_t>(n)) >>
                          32);
}
