// SPDX-License-Identifier: MIT
#include "formats/png/icon_png.h"

#include <png.h>

#include <string>

#include "formats/png/png_image.h"

// Decodes with libpng's simplified API in two steps: the first reads the header, the second
// converts and writes the pixels. Either can fail, and libpng's own message is then passed on in
// why.
bool DecodePng(std::span<const std::uint8_t> png, int side, std::span<std::uint8_t> rgba,
               std::string& why) {
  PngImage decoder;
  if (png_image_begin_read_from_memory(&decoder.image, png.data(), png.size()) == 0) {
    why = decoder.image.message;
    return false;
  }
  // The size is checked before libpng is let to fill anything.
  const auto expected = static_cast<png_uint_32>(side);
  if (decoder.image.width != expected || decoder.image.height != expected ||
      rgba.size() != 4 * std::size_t{expected} * expected) {
    why = "not " + std::to_string(side) + " × " + std::to_string(side) + " inside";
    return false;
  }
  // Set between the two steps, so any colour type comes out as four bytes a pixel.
  decoder.image.format = PNG_FORMAT_RGBA;
  if (png_image_finish_read(&decoder.image, nullptr, rgba.data(), 4 * side, nullptr) == 0) {
    why = decoder.image.message;
    return false;
  }
  return true;
}
