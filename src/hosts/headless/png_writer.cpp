// SPDX-License-Identifier: MIT
#include <png.h>

#include <cstring>
#include <vector>

#include "hosts/common/frame_paint.h"
#include "hosts/headless/headless_host.h"

namespace {

// Turns a frame into packed RGB bytes and writes those as a PNG through libpng's simplified API.
// RenderRgb has the shared painter fill an array of three-byte structs from a colour table, then
// copies it out as plain bytes; WriteFramePng hands these to libpng and reports failure as false.
constexpr int BytesPerPixel = 3;

// One pixel of the picture, as the PNG stores it.
struct RgbWord {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
};
// RenderRgb copies the structs out as raw bytes, so any padding would shift the pixels after the
// first.
static_assert(sizeof(RgbWord) == BytesPerPixel);

// Each cast keeps the low eight bits of its shift: 0x12AB34 gives 0x12, 0xAB, 0x34.
constexpr RgbWord WordOf(std::uint32_t rgb) {
  return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
          static_cast<std::uint8_t>(rgb)};
}

frame_paint::Colours<RgbWord> RgbColours() {
  frame_paint::Colours<RgbWord> colours;
  for (std::size_t v = 0; v < colours.ega.size(); ++v)
    colours.ega[v] = WordOf(frame_paint::EgaRgb(static_cast<std::uint8_t>(v)));
  colours.black = WordOf(0x000000);
  colours.white = WordOf(0xFFFFFF);
  return colours;
}

}  // namespace

std::vector<std::uint8_t> RenderRgb(const Frame& frame) {
  const auto pixels = static_cast<std::size_t>(ScreenWidth) * ScreenHeight;
  std::vector<RgbWord> picture(pixels);
  frame_paint::PaintRegion(frame, RgbColours(), 0, 0, ScreenWidth, ScreenHeight, 1, picture.data(),
                           ScreenWidth);
  std::vector<std::uint8_t> rgb(pixels * BytesPerPixel);
  std::memcpy(rgb.data(), picture.data(), rgb.size());
  return rgb;
}

bool WriteFramePng(const Frame& frame, const std::string& path) {
  try {
    const std::vector<std::uint8_t> rgb = RenderRgb(frame);
    png_image image;
    // libpng needs the image's opaque pointer to be null before first use.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = ScreenWidth;
    image.height = ScreenHeight;
    image.format = PNG_FORMAT_RGB;
    // The row stride counts components, 640 * 3 = 1920.
    const int ok = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(),
                                           ScreenWidth * BytesPerPixel, nullptr);
    png_image_free(&image);
    return ok != 0;
  } catch (...) {
    return false;  // no room for the picture: a screenshot is never worth ending a run for
  }
}
