// SPDX-License-Identifier: MIT
#include "formats/icon_png.h"

#include <png.h>

#include <algorithm>
#include <string>

namespace {

// Reads PNG images from memory through libpng's simplified interface. PngSize takes the dimensions
// straight from the first 24 bytes, so a caller can turn an image away without decoding it.
// DecodePng decodes the whole image to RGBA, but only at the size the caller expects.
std::uint32_t Big32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
         static_cast<std::uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

// Frees libpng's state however the decoding ends.
struct PngImage {
  png_image image{};
  // libpng checks the version when reading begins, so it has to be set before then.
  PngImage() { image.version = PNG_IMAGE_VERSION; }
  ~PngImage() { png_image_free(&image); }
  // A copy would make two destructors free the same libpng state.
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;
};

}  // namespace

bool PngSize(std::span<const std::uint8_t> png, std::uint32_t& width, std::uint32_t& height) {
  // Signature, then the IHDR chunk: length, "IHDR", width, height.
  if (png.size() < 24 || !std::equal(PngSignature.begin(), PngSignature.end(), png.begin())) {
    return false;
  }
  if (!std::equal(png.begin() + 12, png.begin() + 16, "IHDR")) return false;
  width = Big32(png, 16);
  height = Big32(png, 20);
  return true;
}

bool DecodePng(std::span<const std::uint8_t> png, int side, std::span<std::uint8_t> rgba,
               std::string& why) {
  PngImage decoder;
  // Reads only the header; the pixels wait for png_image_finish_read.
  if (png_image_begin_read_from_memory(&decoder.image, png.data(), png.size()) == 0) {
    why = decoder.image.message;
    return false;
  }
  // The size is checked before libpng is let to fill anything.
  const auto expected = static_cast<png_uint_32>(side);
  // The buffer must match exactly, because libpng is given a pointer and a row stride but not the
  // buffer's length.
  if (decoder.image.width != expected || decoder.image.height != expected ||
      rgba.size() != 4 * std::size_t{expected} * expected) {
    why = "not " + std::to_string(side) + " × " + std::to_string(side) + " inside";
    return false;
  }
  // Set between the two calls, it makes libpng convert whatever the PNG stores to four bytes a
  // pixel.
  decoder.image.format = PNG_FORMAT_RGBA;
  if (png_image_finish_read(&decoder.image, nullptr, rgba.data(), 4 * side, nullptr) == 0) {
    why = decoder.image.message;
    return false;
  }
  return true;
}
