// SPDX-License-Identifier: MIT
// The run time of the original platform: Halt, the run-time error stop and the heap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Thrown by Halt and by the run-time error stop; RunProgram catches it, so destructors close
// files and free buffers on the way out.
struct ProgramExit {
  int code = 0;
  std::string message;  // the console line for a run-time error stop, empty otherwise
  std::string where;    // what the stop names after "at": the operation and the file
};

[[noreturn]] void Halt(int code);
// "Runtime error N at WHERE": WHERE names the operation and the file.
[[noreturn]] void RunError(int code, const std::string& where);

inline constexpr int HeapOverflow = 203;

// A block of the heap. GetMem takes it, FreeMem (or the end of its scope) gives it back.
class HeapBlock {
 public:
  HeapBlock() = default;
  HeapBlock(HeapBlock&& other) noexcept;
  HeapBlock& operator=(HeapBlock&& other) noexcept;
  HeapBlock(const HeapBlock&) = delete;
  HeapBlock& operator=(const HeapBlock&) = delete;
  ~HeapBlock();

  std::uint8_t* data() { return bytes_.data(); }
  const std::uint8_t* data() const { return bytes_.data(); }
  std::size_t size() const { return bytes_.size(); }
  bool empty() const { return bytes_.empty(); }

 private:
  friend HeapBlock GetMem(std::uint16_t size);
  friend void FreeMem(HeapBlock& block);
  std::vector<std::uint8_t> bytes_;
};

// Ends the program with run-time error 203 when the heap has no room left.
HeapBlock GetMem(std::uint16_t size);
void FreeMem(HeapBlock& block);

namespace runtime {
// The heap starts empty for every run, with room for this many bytes.
inline constexpr std::size_t DefaultHeapBytes = 400 * 1024;
void ResetHeap(std::size_t bytes = DefaultHeapBytes);
std::size_t HeapInUse();
}  // namespace runtime
