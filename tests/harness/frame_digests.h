// SPDX-License-Identifier: MIT
// A fingerprint of every frame a run shows, to hold drawing to a recorded run: the same
// pixels, palette, refresh, cursor and virtual time at every present, or a test says where the
// first difference is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "platform/host.h"

namespace harness {

// FNV-1a over the colour numbers (taken eight to a word), the palette registers, the refresh
// switch, the cursor and the time of the present.
std::uint64_t FrameDigest(const Frame& frame, std::uint64_t nowMs);

// Follows every present of host. A road shows thousands of frames, so they are kept in groups
// of GroupSize: one line "FIRST LAST_INDEX FIRST_MS LAST_MS DIGEST" per group, the digest
// running over the group's frame digests. The colour numbers are digested again only when the
// frame's generation moved: a writer that forgets to mark its change shows as a difference.
class FrameRecorder {
 public:
  static constexpr std::size_t GroupSize = 64;

  explicit FrameRecorder(HeadlessHost& host);
  // The frame as the run left it, once more, with the time of the end.
  void Finish(const Frame& frame, std::uint64_t nowMs);
  // One line per group; and one "INDEX MS DIGEST" per frame, for comparing two runs in detail.
  const std::vector<std::string>& Groups() const { return groups_; }
  const std::vector<std::string>& Frames() const { return frames_; }

 private:
  void Record(const Frame& frame, std::uint64_t nowMs);
  void CloseGroup();

  std::vector<std::string> groups_;
  std::vector<std::string> frames_;
  std::uint64_t pixelDigest_ = 0;
  std::uint64_t digestedGeneration_ = 0;
  bool digested_ = false;
  std::uint64_t groupDigest_ = 0;
  std::size_t groupFirst_ = 0;
  std::uint64_t groupFirstMs_ = 0;
  std::uint64_t lastMs_ = 0;
};

// Compares the recorder's groups with the golden file ('#' lines are comments) and fails at
// the first line that differs. Both lists of the run are written beside the test program, as
// frames/NAME and frames/NAME.each for the golden file NAME, so a deliberate change of drawing
// can be looked at and recorded anew.
void ExpectRecordedFrames(const FrameRecorder& recorder, const std::filesystem::path& golden);

}  // namespace harness
