// SPDX-License-Identifier: MIT
// Short clicks: a 20 ms click counts wherever it falls, even between two reads of the attract
// prompt, which reads the buttons once per 300 ms step, or while a button's action is busy; and
// it counts once.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "harness/harness.h"
#include "hosts/headless/headless_host.h"
#include "shell/program.h"

namespace fs = std::filesystem;
using harness::At;
using harness::LeftAt;
using harness::RightAt;

namespace {

const fs::path Samples = fs::path(KORVANTIS_SOURCE_DIR) / "samples";

// Holds a state for ms while observe sees every frame the host is shown.
void Watch(HeadlessHost& host, PointerState state, std::uint64_t ms,
           const std::function<void(const Frame&)>& observe) {
  auto start = std::make_shared<std::uint64_t>(0);
  host.Do([start](const Frame&, std::uint64_t now) { *start = now; });
  host.HoldUntil(state, [&host, start, ms, observe](const Frame& f) {
    observe(f);
    return host.NowMs() >= *start + ms;
  });
}

// Brown is back on palette entry 6 once the prompt has ended.
bool PromptEnded(const Frame& f) {
  return f.palette[6] == 20;
}

TEST(ShortClicks, EveryTwentyMillisecondRightClickEndsTheAttractPrompt) {
  // Ten launches, each click at another moment of the prompt's 300 ms step.
  for (int k = 0; k < 10; ++k) {
    harness::TempDir dir;
    HeadlessHost host;
    host.HoldUntil(At(200, 200),
                   [](const Frame& f) { return f.At(86, 261) == 9 || f.At(87, 262) == 9; });
    host.Hold(At(200, 200), static_cast<std::uint64_t>(600 + 31 * k));
    bool ended = false;
    Watch(host, RightAt(200, 200), 20, [](const Frame&) {});
    Watch(host, At(200, 200), 1000, [&](const Frame& f) { ended = ended || PromptEnded(f); });
    harness::RunWholeProgram(host);
    EXPECT_TRUE(ended) << "the click " << 600 + 31 * k << " ms into the prompt was lost";
  }
}

// The preview, row by row from its top left.
using Preview = std::array<std::uint8_t, 32 * 32>;

Preview PreviewOf(const Frame& f) {
  Preview p{};
  for (int v = 0; v < 32; ++v) {
    for (int u = 0; u < 32; ++u) p[static_cast<std::size_t>(32 * v + u)] = f.At(182 + u, 148 + v);
  }
  return p;
}

// A quarter turn clockwise: pixel (u, v) lands on (31 - v, u).
Preview Turned(const Preview& p) {
  Preview t{};
  for (int v = 0; v < 32; ++v) {
    for (int u = 0; u < 32; ++u) {
      t[static_cast<std::size_t>(32 * u + 31 - v)] = p[static_cast<std::size_t>(32 * v + u)];
    }
  }
  return t;
}

TEST(ShortClicks, EachOfTenTwentyMillisecondClicksOnRTurnsTheIconOnce) {
  harness::TempDir dir;
  fs::copy_file(Samples / "CAT.ICO", dir.path() / "CAT.ICO");
  HeadlessHost host;
  // The prompt, "ON" (which shows the start icon), and time for the sweep.
  host.Hold(At(200, 200), 1000).Hold(RightAt(200, 200), 700).Hold(At(200, 200), 300);
  host.Hold(LeftAt(365, 73), 20).Hold(At(365, 73), 5000);
  std::array<Frame, 6> after;
  harness::Snapshot(host, after[0]);
  // Clicks in pairs: the second falls while the first one's turn is still busy, and both must
  // act; the pairs come at other moments of the panel's passes.
  for (std::size_t k = 1; k <= 5; ++k) {
    host.Hold(LeftAt(106, 171), 20).Hold(At(106, 171), 200);
    host.Hold(LeftAt(106, 171), 20).Hold(At(106, 171), 4000 + 37 * k);
    harness::Snapshot(host, after[k]);
  }
  harness::RunWholeProgram(host, dir.path() / "CAT.ICO");

  const Preview cat = PreviewOf(after[0]);
  ASSERT_NE(cat, Turned(cat)) << "the icon must show a turn";
  ASSERT_NE(cat, Turned(Turned(cat)));
  Preview expected = cat;
  for (std::size_t k = 1; k <= 5; ++k) {
    expected = Turned(Turned(expected));
    EXPECT_EQ(PreviewOf(after[k]), expected) << "after click " << 2 * k;
  }
}

}  // namespace
