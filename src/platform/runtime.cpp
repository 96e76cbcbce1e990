// SPDX-License-Identifier: MIT
#include "platform/runtime.h"

#include <utility>

namespace {
std::size_t heapLimit = runtime::DefaultHeapBytes;
std::size_t heapUsed = 0;
}  // namespace

void Halt(int code) {
  throw ProgramExit{code, {}, {}};
}

void RunError(int code, const std::string& where) {
  throw ProgramExit{code, "Runtime error " + std::to_string(code) + " at " + where, where};
}

HeapBlock::HeapBlock(HeapBlock&& other) noexcept : bytes_(std::exchange(other.bytes_, {})) {}

HeapBlock& HeapBlock::operator=(HeapBlock&& other) noexcept {
  if (this != &other) {
    // Gives back this block's own bytes first; overwriting bytes_ alone would leave them counted
    // in heapUsed for good.
    FreeMem(*this);
    bytes_ = std::exchange(other.bytes_, {});
  }
  return *this;
}

HeapBlock::~HeapBlock() {
  FreeMem(*this);
}

HeapBlock GetMem(std::uint16_t size) {
  if (heapUsed + size > heapLimit) RunError(HeapOverflow, "GetMem");
  HeapBlock block;
  block.bytes_.assign(size, 0);
  heapUsed += size;
  return block;
}

void FreeMem(HeapBlock& block) {
  // The size has to be read before the clear; an empty or moved-from block subtracts 0, so freeing
  // twice is harmless.
  heapUsed -= block.bytes_.size();
  block.bytes_.clear();
  block.bytes_.shrink_to_fit();
}

namespace runtime {
// Free every block first: one freed after this would take its size off the zeroed unsigned count
// and wrap it.
void ResetHeap(std::size_t bytes) {
  heapLimit = bytes;
  heapUsed = 0;
}
std::size_t HeapInUse() {
  return heapUsed;
}
}  // namespace runtime
