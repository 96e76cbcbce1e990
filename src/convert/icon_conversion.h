// SPDX-License-Identifier: MIT
// One icon's conversion as a plain function: the file's bytes to its picture, turned and
// mirrored, doubled, and encoded as the program's two files or a PNG. Touches no shared state,
// so any number of threads run it at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "convert/convert_options.h"
#include "formats/bitmap_file.h"
#include "formats/byte_source.h"
#include "formats/image_block_file.h"
#include "formats/png/icon_file.h"

struct ConvertedIcon {
  IconRead::Outcome outcome = IconRead::Outcome::Refused;
  std::string refusal;  // why it is not converted
  std::string chosen;   // which image was taken
  std::string warning;  // read as the program reads it, though it is not quite an icon
  BitmapBytes bitmap{};
  ImageBlockBytes imageBlock{};
  std::vector<std::uint8_t> png;
};

ConvertedIcon ConvertIcon(ByteSource& file, const ConvertOptions& options);

// The doubled picture as the files the options ask for; false, with why in refusal, when one
// cannot be made.
bool EncodeOutputs(const EnlargedPicture& enlarged, const ConvertOptions& options,
                   ConvertedIcon& converted);
