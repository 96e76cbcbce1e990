// SPDX-License-Identifier: MIT
// libpng's simplified-API state, freed however a decoding or an encoding ends.
#pragma once

#include <png.h>

struct PngImage {
  png_image image{};
  PngImage() { image.version = PNG_IMAGE_VERSION; }
  ~PngImage() { png_image_free(&image); }
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;
};
