// SPDX-License-Identifier: MIT
// What the converter is asked to do.
#pragma once

#include <filesystem>

struct ConvertOptions {
  bool writeBitmap = true;
  bool writeImageBlock = true;
  bool writePng = false;  // x_NAME.png, the doubled picture
  int quarterTurns = 0;   // clockwise, applied before the mirror
  bool mirror = false;
  bool remap = false;    // colour numbers through the icon's own palette
  bool lenient = false;  // what is not an icon is read as the program reads it, with a warning
  bool recursive = false;
  bool force = false;      // write every output, even one that already holds its bytes
  bool nameImages = true;  // keep which image of each file was taken (ConvertResult::chosen)
  std::filesystem::path outDir = ".";
};
