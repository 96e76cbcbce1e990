// SPDX-License-Identifier: MIT
#include "platform/graph/graph_state.h"

namespace graph_internal {
namespace {
GraphState state;
}

GraphState& State() {
  return state;
}
void ResetState() {
  // Assigned in place, so references already returned by State() stay valid.
  state = GraphState{};
}

}  // namespace graph_internal
