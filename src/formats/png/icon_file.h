// SPDX-License-Identifier: MIT
// Icon files read into the 32 x 32 colour numbers the program shows: the one reading of icon
// files, for the window, the gallery and the converter alike.
//
// The program's own shape is a 766-byte file with one 32 x 32, 4-bit image whose colour
// numbers are used as they stand. Real icon files hold several images (16, 32, 48 or 256
// pixels, 1 to 32 bits, some PNG-compressed). ReadIconFile takes the 32 x 32, 4-bit image when
// there is one, with its numbers as they stand, so the result equals the program's for that
// image alone; otherwise the 32 x 32 image with the most colours, each pixel matched to the
// nearest screen colour and transparent pixels colour 0. Without a 32 x 32 image it takes the
// image nearest in size (of two equally near, the larger) and brings it to 32 x 32. No more is
// read than the directory and that image.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "formats/byte_source.h"
#include "formats/icon_picture.h"
#include "formats/png/icon_image.h"

struct IconRead {
  enum class Outcome { Picture, Refused, ReadFailed };
  Outcome outcome = Outcome::Refused;
  // Picture: the icon's. Refused: the file read as the program reads anything (see
  // ReadAsTheProgramDoes), which is what the window shows of it.
  IconPicture picture;
  // Refused: why, in plain words ("5 bytes: not an icon"). Picture: which image was taken.
  std::string words;
  // The file's own palette when the colour numbers are the file's as they stand.
  std::optional<IconPalette> palette;
  // The program's own shape: the picture is the 4-bit image whose pixel bytes lie at file
  // offsets 126..637, so any reading of those bytes shows it.
  bool classic = false;
};

IconRead ReadIconFile(ByteSource& file);

// The file as the program reads it, whatever it holds: characters 127..638 of its first 766
// bytes as the colour bitmap, bottom row first, and 26 for every byte past the end.
IconRead ReadAsTheProgramDoes(ByteSource& file);

// Empty when the file has the program's shape: 766 bytes starting like a 32 x 32, 16-colour
// icon. Otherwise why not, for a warning.
std::string ProgramShapeWarning(ByteSource& file);
