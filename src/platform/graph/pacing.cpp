#include "platform/graph/graph_state.h"

namespace graph_internal {
namespace {

// What one call and one pixel cost on the machine the program was written for, in
// nanoseconds. Calibrated against the timings the program's own effects rely on.
struct CostRow {
  std::uint64_t perCallNs;
  std::uint64_t perPixelNs;
};
constexpr CostRow CostTable[] = {
    /* Pixel */ {40000, 0},
    /* Line  */ {20000, 1000},
    /* Bar   */ {60000, 1500},
    /* Fill  */ {60000, 1500},
    /* Text  */ {30000, 1000},
    /* Image */ {50000, 500},
    /* Query */ {0, 0},
};

std::uint64_t carryNs = 0;

}  // namespace

void Charge(Cost kind, std::uint64_t pixels) {
  const CostRow& row = CostTable[static_cast<int>(kind)];
  carryNs += row.perCallNs + row.perPixelNs * pixels;
  if (carryNs >= 1000) {
    machine::Charge(carryNs / 1000);
    carryNs %= 1000;
  }
}

}  // namespace graph_internal
