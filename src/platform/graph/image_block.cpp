// SPDX-License-Identifier: MIT
// Image blocks: a screen rectangle packed into bytes and drawn back. The layout binds byte for
// byte, because other programs load these blocks whole: W - 1 and H - 1 as little-endian
// 16-bit words, then for each pixel row four plane rows of B = (W + 7) div 8 bytes (colour bit
// 3 first, leftmost pixel in bit 7, unused low bits 0), then two spare bytes.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "formats/image_block_layout.h"
#include "platform/graph/graph.h"
#include "platform/graph/graph_state.h"
#include "platform/graph/screen_writer.h"
#include "platform/machine.h"

namespace {

using graph_internal::NotPut;

constexpr std::size_t HeaderBytes = 4;
constexpr std::size_t SpareBytes = 2;
// The header holds W - 1 and H - 1 in 16 bits.
constexpr std::int64_t LargestSide = 65536;

std::int64_t BlockBytes(std::int64_t width, std::int64_t height) {
  return static_cast<std::int64_t>(HeaderBytes + SpareBytes) + 4 * PlaneRowBytes(width) * height;
}

std::uint8_t ScreenColor(std::int64_t x, std::int64_t y) {
  if (x < 0 || x >= ScreenWidth || y < 0 || y >= ScreenHeight) return 0;
  return machine::Display().At(static_cast<int>(x), static_cast<int>(y));
}

}  // namespace

std::uint16_t ImageSize(int x1, int y1, int x2, int y2) {
  const std::int64_t width = std::abs(static_cast<std::int64_t>(x2) - x1) + 1;
  const std::int64_t height = std::abs(static_cast<std::int64_t>(y2) - y1) + 1;
  if (width > LargestSide || height > LargestSide) return 0;
  const std::int64_t size = BlockBytes(width, height);
  return size > 0xFFFF ? 0 : static_cast<std::uint16_t>(size);
}

// Captures the rectangle between the corners, whichever order they come in. Off-screen pixels
// count as colour 0. The spare bytes are left as they were, and nothing goes past bufferSize:
// a short buffer receives the header and as many pixel bytes as fit.
void GetImage(int x1, int y1, int x2, int y2, std::uint8_t* buffer, std::size_t bufferSize) {
  if (buffer == nullptr) return;
  const std::int64_t left = std::min(x1, x2);
  const std::int64_t top = std::min(y1, y2);
  const std::int64_t width = static_cast<std::int64_t>(std::max(x1, x2)) - left + 1;
  const std::int64_t height = static_cast<std::int64_t>(std::max(y1, y2)) - top + 1;
  if (width > LargestSide || height > LargestSide) return;  // no header could describe it
  const std::int64_t planeRow = PlaneRowBytes(width);

  std::size_t written = 0;
  auto append = [&](std::uint8_t byte) {
    if (written < bufferSize) buffer[written] = byte;
    ++written;
  };
  append(static_cast<std::uint8_t>((width - 1) & 0xFF));
  append(static_cast<std::uint8_t>((width - 1) >> 8));
  append(static_cast<std::uint8_t>((height - 1) & 0xFF));
  append(static_cast<std::uint8_t>((height - 1) >> 8));

  std::vector<std::uint8_t> colors(static_cast<std::size_t>(width));
  std::vector<std::uint8_t> packed(static_cast<std::size_t>(4 * planeRow));
  std::uint64_t captured = 0;
  for (std::int64_t r = 0; r < height && written < bufferSize; ++r) {
    for (std::int64_t i = 0; i < width; ++i) {
      colors[static_cast<std::size_t>(i)] = ScreenColor(left + i, top + r);
    }
    captured += static_cast<std::uint64_t>(width);
    PackPlaneRows(colors.data(), width, packed.data());
    for (std::uint8_t byte : packed) append(byte);
  }
  graph_internal::Charge(graph_internal::Cost::Image, captured);
}

// Draws the block with its top-left pixel at (x, y). A block that reaches past the right edge,
// or starts left of or above the screen, is not drawn; rows below the bottom edge are left
// out. A buffer shorter than its header says (the pixel rows; the spare bytes are not needed)
// is not drawn either.
void PutImage(int x, int y, const std::uint8_t* buffer, std::size_t bufferSize, int mode) {
  if (buffer == nullptr || bufferSize < HeaderBytes) return;
  if (mode < NormalPut || mode > NotPut) return;
  const std::int64_t width = (buffer[0] | (buffer[1] << 8)) + 1;
  const std::int64_t height = (buffer[2] | (buffer[3] << 8)) + 1;
  const std::int64_t planeRow = PlaneRowBytes(width);
  const auto needed = static_cast<std::uint64_t>(BlockBytes(width, height)) - SpareBytes;
  if (needed > bufferSize) return;
  if (x < 0 || y < 0 || static_cast<std::int64_t>(x) + width - 1 > ScreenWidth - 1) return;

  const std::int64_t rows =
      std::min<std::int64_t>(height, ScreenHeight - static_cast<std::int64_t>(y));
  graph_internal::ScreenWriter writer(mode);
  for (std::int64_t r = 0; r < rows; ++r) {
    const std::uint8_t* row = buffer + HeaderBytes + static_cast<std::size_t>(4 * planeRow * r);
    for (std::int64_t c = 0; c < width; ++c) {
      std::uint8_t color = 0;
      for (int p = 3; p >= 0; --p) {
        const std::uint8_t byte = row[static_cast<std::size_t>((3 - p) * planeRow + c / 8)];
        if ((byte >> (7 - c % 8)) & 1) color = static_cast<std::uint8_t>(color | (1 << p));
      }
      writer.Put(x + c, y + r, color);
    }
  }
  writer.Charge(graph_internal::Cost::Image, writer.Written());
}
