// SPDX-License-Identifier: MIT
// The documentation's animated GIF: what ImageMagick decodes is, frame for frame, the pictures
// given, however long the compressor's codes grow and however often its table fills.
#include "gif_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "harness/harness.h"
#include "harness/linux_only.h"

namespace {

constexpr int Width = 128;
constexpr int Height = 96;

std::vector<std::uint8_t> Picture(const std::function<std::uint8_t(int, int)>& egaAt) {
  std::vector<std::uint8_t> rgb;
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) {
      const std::uint32_t colour = frame_paint::EgaRgb(egaAt(x, y));
      rgb.insert(rgb.end(),
                 {static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8),
                  static_cast<std::uint8_t>(colour)});
    }
  }
  return rgb;
}

TEST(AnimatedGifTest, ImageMagickDecodesEveryFrameAsGivenWithItsDelay) {
  KORVANTIS_LINUX_ONLY("ImageMagick, run from a POSIX shell, reads the written file");
  if (std::system("command -v convert >/dev/null") != 0) GTEST_SKIP() << "ImageMagick is missing";
  const harness::TempDir dir;
  std::mt19937 random(15);
  std::vector<std::vector<std::uint8_t>> frames;
  // Noise of all 64 colours fills the code table several times over; then a box that changes,
  // a frame that does not, and one plain colour (runs that grow long codes).
  frames.push_back(Picture([&](int, int) { return static_cast<std::uint8_t>(random() % 64); }));
  frames.push_back(frames[0]);
  const std::vector<std::uint8_t> box =
      Picture([](int x, int y) { return std::uint8_t((x + y) % 64); });
  for (int y = 5; y < 20; ++y) {
    for (int x = 10; x < 30; ++x) {
      const std::size_t at = static_cast<std::size_t>((y * Width + x) * 3);
      std::copy_n(box.begin() + static_cast<std::ptrdiff_t>(at), 3,
                  frames[1].begin() + static_cast<std::ptrdiff_t>(at));
    }
  }
  frames.push_back(frames[1]);
  frames.push_back(Picture([](int, int) { return std::uint8_t{57}; }));

  {
    AnimatedGif gif("a.gif", Width, Height);
    for (std::size_t i = 0; i < frames.size(); ++i) {
      ASSERT_TRUE(gif.Add(frames[i], 100 * static_cast<int>(i + 1)));
    }
    ASSERT_TRUE(gif.Finish());
  }
  ASSERT_EQ(std::system("convert a.gif -coalesce rgb:all.rgb"), 0);
  const std::string decoded = harness::ReadFile("all.rgb");
  const std::size_t frameBytes = static_cast<std::size_t>(Width * Height * 3);
  ASSERT_EQ(decoded.size(), frames.size() * frameBytes);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const std::string want(frames[i].begin(), frames[i].end());
    EXPECT_TRUE(decoded.compare(i * frameBytes, frameBytes, want) == 0) << "frame " << i;
  }
  ASSERT_EQ(std::system("identify -format '%T,' a.gif > delays.txt"), 0);
  EXPECT_EQ(harness::ReadFile("delays.txt"), "10,20,30,40,");
}

TEST(AnimatedGifTest, AColourNoPaletteCanMakeIsRefused) {
  const harness::TempDir dir;
  AnimatedGif gif("b.gif", Width, Height);
  std::vector<std::uint8_t> rgb = Picture([](int, int) { return std::uint8_t{0}; });
  rgb[0] = 0x12;
  EXPECT_FALSE(gif.Add(rgb, 100));
}

}  // namespace
