// SPDX-License-Identifier: MIT
#include "platform/random.h"

#include <cstdint>

#include "platform/machine.h"

namespace {
std::uint32_t RandSeed = 0;
}  // namespace

void Randomize() {
  // Every bit of the clock's reading counts, down to the microsecond, and readings close
  // together give unrelated seeds (the SplitMix64 finaliser).
  std::uint64_t z = machine::CurrentHost().WallClockUs();
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  z ^= z >> 31;
  RandSeed = static_cast<std::uint32_t>(z ^ (z >> 32));
}

int Random(int n) {
  // A 32-bit linear congruential step; the high bits are the well-mixed ones, so the draw
  // scales the whole state into 0..n-1 instead of taking it modulo n.
  RandSeed = RandSeed * 1664525u + 1013904223u;
  if (n <= 0) return 0;
  return static_cast<int>((static_cast<std::uint64_t>(RandSeed) * static_cast<std::uint32_t>(n)) >>
                          32);
}
