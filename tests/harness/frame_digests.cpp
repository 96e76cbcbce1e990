// SPDX-License-Identifier: MIT
#include "harness/frame_digests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <system_error>

namespace harness {

namespace {

// Turns each present into one 64-bit digest and compares the run with a golden file. The host
// calls Record for each present, which adds a line per frame and folds the digest into the current
// group of 64. Finish must run before ExpectRecordedFrames: it adds the end frame and closes a
// group that is not full, whose line would otherwise be missing.
constexpr std::uint64_t FnvOffset = 0xcbf29ce484222325ULL;
constexpr std::uint64_t FnvPrime = 0x100000001b3ULL;

struct Fnv {
  std::uint64_t hash = FnvOffset;
  void Byte(std::uint8_t b) {
    hash ^= b;
    hash *= FnvPrime;
  }
  // Little-endian, so the digest does not depend on the machine.
  void Word(std::uint64_t value, int bytes) {
    // Lowest byte first: Word(0x0102, 2) hashes 02, then 01.
    for (int i = 0; i < bytes; ++i) Byte(static_cast<std::uint8_t>(value >> (8 * i)));
  }
};

// The 307,200 colour numbers eight at a time, each group of eight read as one little-endian
// word: the same FNV steps on words instead of bytes, fast enough for every present of a road.
std::uint64_t PixelDigest(const Frame& frame) {
  // The loop reads eight bytes at each step, so a size not divisible by 8 would run past the end.
  static_assert(sizeof(frame.pixels) % 8 == 0);
  std::uint64_t hash = FnvOffset;
  const std::uint8_t* p = frame.pixels.data();
  for (std::size_t i = 0; i < frame.pixels.size(); i += 8) {
    std::uint64_t word = 0;
    for (int b = 0; b < 8; ++b) word |= static_cast<std::uint64_t>(p[i + b]) << (8 * b);
    hash = (hash ^ word) * FnvPrime;
  }
  return hash;
}

// Takes the pixel digest ready made so that Record can reuse it, while palette, cursor and time
// are hashed at every call. The same picture at another time therefore gives another digest.
std::uint64_t Digest(std::uint64_t pixelDigest, const Frame& frame, std::uint64_t nowMs) {
  Fnv fnv;
  fnv.Word(pixelDigest, 8);
  for (const std::uint8_t value : frame.palette) fnv.Byte(value);
  fnv.Byte(frame.refreshOn ? 1 : 0);
  fnv.Byte(frame.cursorShown ? 1 : 0);
  fnv.Word(static_cast<std::uint32_t>(frame.cursorX), 4);
  fnv.Word(static_cast<std::uint32_t>(frame.cursorY), 4);
  fnv.Word(nowMs, 8);
  return fnv.hash;
}

std::string Hex(std::uint64_t value) {
  char text[20];
  std::snprintf(text, sizeof text, "%016" PRIx64, value);
  return text;
}

void WriteLines(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  std::ofstream out(path);
  for (const std::string& line : lines) out << line << '\n';
}

}  // namespace

std::uint64_t FrameDigest(const Frame& frame, std::uint64_t nowMs) {
  return Digest(PixelDigest(frame), frame, nowMs);
}

FrameRecorder::FrameRecorder(HeadlessHost& host) {
  // The callback holds this object's address, so the recorder must stay alive and in place for as
  // long as the host presents frames.
  host.WatchPresents([this](const Frame& frame, std::uint64_t now) { Record(frame, now); });
}

void FrameRecorder::Record(const Frame& frame, std::uint64_t nowMs) {
  if (!digested_ || frame.generation != digestedGeneration_) {
    pixelDigest_ = PixelDigest(frame);
    digestedGeneration_ = frame.generation;
    digested_ = true;
  }
  const std::uint64_t digest = Digest(pixelDigest_, frame, nowMs);
  const std::size_t index = frames_.size();
  frames_.push_back(std::to_string(index) + " " + std::to_string(nowMs) + " " + Hex(digest));
  // Indices 0 to 63 form the first group, and 64 starts the second with a fresh hash.
  if (index % GroupSize == 0) {
    groupDigest_ = FnvOffset;
    groupFirst_ = index;
    groupFirstMs_ = nowMs;
  }
  // Takes up the hash where the group's previous frame left it, so the order of frames counts too.
  Fnv fnv{groupDigest_};
  fnv.Word(digest, 8);
  groupDigest_ = fnv.hash;
  lastMs_ = nowMs;
  // Must follow the push_back, since CloseGroup takes the last index from the size of frames_.
  if (index % GroupSize == GroupSize - 1) CloseGroup();
}

void FrameRecorder::CloseGroup() {
  groups_.push_back(std::to_string(groupFirst_) + " " + std::to_string(frames_.size() - 1) + " " +
                    std::to_string(groupFirstMs_) + " " + std::to_string(lastMs_) + " " +
                    Hex(groupDigest_));
}

void FrameRecorder::Finish(const Frame& frame, std::uint64_t nowMs) {
  digested_ = false;  // the end is digested whole, whatever its generation
  Record(frame, nowMs);
  // With 130 frames, 130 % 64 is 2, so the group 128 to 129 is closed here; with 128, Record has
  // already closed the last one.
  if (frames_.size() % GroupSize != 0) CloseGroup();
}

void ExpectRecordedFrames(const FrameRecorder& recorder, const std::filesystem::path& golden) {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  const std::filesystem::path folder =
      (error ? std::filesystem::current_path() : exe.parent_path()) / "frames";
  std::filesystem::create_directories(folder, error);
  const std::filesystem::path actual = folder / golden.filename();
  // Written before any assertion, because a failed ASSERT leaves this function at once and its
  // message points to these files.
  WriteLines(actual, recorder.Groups());
  WriteLines(actual.string() + ".each", recorder.Frames());

  std::ifstream in(golden);
  ASSERT_TRUE(in) << "cannot read " << golden;
  std::vector<std::string> expected;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line[0] != '#') expected.push_back(line);
  }
  const std::vector<std::string>& lines = recorder.Groups();
  // The shared part is compared first, so a changed group is reported by its place before a mere
  // difference in count.
  const std::size_t common = std::min(expected.size(), lines.size());
  for (std::size_t i = 0; i < common; ++i) {
    ASSERT_EQ(lines[i], expected[i]) << "group " << i << " of presents differs (\"FIRST LAST "
                                     << "FIRST_MS LAST_MS DIGEST\"); this run is in " << actual;
  }
  EXPECT_EQ(lines.size(), expected.size())
      << "the run showed another number of frames; this run is in " << actual;
}

}  // namespace harness
