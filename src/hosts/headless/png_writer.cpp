// SPDX-License-Identifier: MIT
#include <png.h>

#include <cstring>
#include <vector>

#include "hosts/common/cursor_arrow.h"
#include "hosts/headless/headless_host.h"

std::uint32_t EgaToRgb(std::uint8_t value) {
  std::uint32_t blue = 0;
  std::uint32_t green = 0;
  std::uint32_t red = 0;
  if (value & 0x01) blue += 0xAA;
  if (value & 0x02) green += 0xAA;
  if (value & 0x04) red += 0xAA;
  if (value & 0x08) blue += 0x55;
  if (value & 0x10) green += 0x55;
  if (value & 0x20) red += 0x55;
  return red << 16 | green << 8 | blue;
}

namespace {

constexpr int BytesPerPixel = 3;

void PutRgb(std::vector<std::uint8_t>& rgb, int x, int y, std::uint32_t colour) {
  const auto at = static_cast<std::size_t>((y * ScreenWidth + x) * BytesPerPixel);
  rgb[at] = static_cast<std::uint8_t>(colour >> 16);
  rgb[at + 1] = static_cast<std::uint8_t>(colour >> 8);
  rgb[at + 2] = static_cast<std::uint8_t>(colour);
}

}  // namespace

std::vector<std::uint8_t> RenderRgb(const Frame& frame) {
  std::vector<std::uint8_t> rgb(
      static_cast<std::size_t>(ScreenWidth * ScreenHeight * BytesPerPixel), 0);
  if (!frame.refreshOn) return rgb;
  std::uint32_t colours[16];
  for (int n = 0; n < 16; ++n) colours[n] = EgaToRgb(frame.palette[static_cast<std::size_t>(n)]);
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) PutRgb(rgb, x, y, colours[frame.At(x, y) & 15]);
  if (!frame.cursorShown) return rgb;
  for (int dy = 0; dy < cursor_arrow::Height; ++dy) {
    for (int dx = 0; dx < cursor_arrow::Width; ++dx) {
      const int x = frame.cursorX + dx;
      const int y = frame.cursorY + dy;
      if (x < 0 || y < 0 || x >= ScreenWidth || y >= ScreenHeight) continue;
      switch (cursor_arrow::At(dx, dy)) {
        case cursor_arrow::Pixel::Black:
          PutRgb(rgb, x, y, 0x000000);
          break;
        case cursor_arrow::Pixel::White:
          PutRgb(rgb, x, y, 0xFFFFFF);
          break;
        case cursor_arrow::Pixel::Clear:
          break;
      }
    }
  }
  return rgb;
}

bool WriteFramePng(const Frame& frame, const std::string& path) {
  try {
    const std::vector<std::uint8_t> rgb = RenderRgb(frame);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = ScreenWidth;
    image.height = ScreenHeight;
    image.format = PNG_FORMAT_RGB;
    const int ok = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(),
                                           ScreenWidth * BytesPerPixel, nullptr);
    png_image_free(&image);
    return ok != 0;
  } catch (...) {
    return false;  // no room for the picture: a screenshot is never worth ending a run for
  }
}
