// SPDX-License-Identifier: MIT
// What drawing costs in time. Each primitive reports its kind and the pixels it touched; the
// sum is handed to the machine, which sleeps it off while the refresh is on.
#include "platform/graph/graph_state.h"
#include "platform/machine.h"

namespace graph_internal {
namespace {

// Nanoseconds for one call and for each pixel it touches, set so that the program's own
// effects take the time they took on the machine it was written for: a file list of 18 rows
// redraws in about 30 ms, the farewell's 3,136 pairs of XOR beams take about 2 s, and an icon
// plotted pixel by pixel takes about 45 ms. Reading a pixel back costs nothing.
struct CostRow {
  std::uint64_t perCallNs;
  std::uint64_t perPixelNs;
};
constexpr CostRow CostTable[] = {
    /* Pixel */ {45000, 0},
    /* Line  */ {40000, 1400},
    /* Bar   */ {250000, 600},
    /* Fill  */ {150000, 800},
    /* Text  */ {500000, 3000},
    /* Image */ {100000, 250},
    /* Query */ {0, 0},
};

// The part of a microsecond not yet handed on.
std::uint64_t carryNs = 0;

}  // namespace

void ResetPacing() {
  carryNs = 0;
}

void Charge(Cost kind, std::uint64_t pixels) {
  if (!machine::PacingOn()) return;  // batch work: drawing costs no time
  const CostRow& row = CostTable[static_cast<int>(kind)];
  carryNs += row.perCallNs + row.perPixelNs * pixels;
  if (carryNs >= 1000) {
    machine::Charge(carryNs / 1000);
    carryNs %= 1000;
  }
}

}  // namespace graph_internal
