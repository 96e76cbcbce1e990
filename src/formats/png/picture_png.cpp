// SPDX-License-Identifier: MIT
#include "formats/png/picture_png.h"

#include <png.h>

#include <array>

#include "formats/bitmap_file.h"
#include "formats/png/png_image.h"

namespace {

// Scales the picture by nearest pixel into one byte of colour number per output pixel, then has
// libpng pack those bytes against a palette built at compile time from BitmapPalette. Palette
// entry i is colour i, so the numbers pass through unchanged. libpng runs twice over the same
// input, first to learn the size and then to write.
constexpr std::array<std::uint8_t, 16 * 3> PngPalette = [] {
  std::array<std::uint8_t, 16 * 3> rgb{};
  for (std::size_t i = 0; i < 16; ++i) {
    rgb[3 * i] = BitmapPalette[i].red;
    rgb[3 * i + 1] = BitmapPalette[i].green;
    rgb[3 * i + 2] = BitmapPalette[i].blue;
  }
  return rgb;
}();

}  // namespace

std::vector<std::uint8_t> EncodePicturePng(const EnlargedPicture& picture, int side,
                                           std::string& why) {
  if (side < 1 || side > LargestPictureSide) {
    why = "a side of " + std::to_string(side) + " pixels";
    return {};
  }
  const auto length = static_cast<std::size_t>(side);
  std::vector<std::uint8_t> indices(length * length);
  for (std::size_t y = 0; y < length; ++y) {
    // Multiplying before dividing keeps the rounding to one step: at side 100, y = 99 gives 99 *
    // 64 / 100 = 63, the last row.
    const auto row = static_cast<int>(y * EnlargedPicture::Side / length);
    for (std::size_t x = 0; x < length; ++x) {
      indices[y * length + x] =
          picture.At(static_cast<int>(x * EnlargedPicture::Side / length), row);
    }
  }

  PngImage encoder;
  encoder.image.width = static_cast<png_uint_32>(side);
  encoder.image.height = static_cast<png_uint_32>(side);
  encoder.image.format = PNG_FORMAT_RGB_COLORMAP;
  encoder.image.colormap_entries = 16;  // 16 entries make libpng write 4 bits a pixel
  png_alloc_size_t size = 0;
  // With a null buffer libpng only stores the byte count in size; the stride equals side because
  // each index takes one byte.
  if (png_image_write_to_memory(&encoder.image, nullptr, &size, 0, indices.data(), side,
                                PngPalette.data()) == 0) {
    why = encoder.image.message;
    return {};
  }
  std::vector<std::uint8_t> png(size);
  if (png_image_write_to_memory(&encoder.image, png.data(), &size, 0, indices.data(), side,
                                PngPalette.data()) == 0) {
    why = encoder.image.message;
    return {};
  }
  png.resize(size);
  return png;
}
