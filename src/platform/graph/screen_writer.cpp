// SPDX-License-Identifier: MIT
#include "platform/graph/screen_writer.h"

#include "platform/machine.h"

namespace graph_internal {

// Display() keeps one Frame object, so this pointer stays valid.
ScreenWriter::ScreenWriter(int mode) : pixels_(machine::Display().pixels.data()), mode_(mode) {}

void ScreenWriter::MarkChanged() {
  if (written_ == marked_) return;
  machine::MarkChanged();
  marked_ = written_;
}

// Marks first: the charge may present the frame, and a host can skip an unchanged generation.
void ScreenWriter::Charge(Cost kind, std::uint64_t pixels) {
  MarkChanged();
  graph_internal::Charge(kind, pixels);
}

}  // namespace graph_internal
