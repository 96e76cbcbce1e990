// SPDX-License-Identifier: MIT
#include "convert/saved_picture_conversion.h"

#include "formats/bitmap_reader.h"
#include "formats/enlarged_turns.h"
#include "formats/image_block_reader.h"

// Reads a saved picture in either format, turns and mirrors it, and leaves the encoding to
// EncodeOutputs, which fills in the same result. A failed or refused read returns early with its
// outcome translated, so nothing is encoded then.
ConvertedIcon ConvertSavedPicture(ByteSource& file, InputKind kind, const ConvertOptions& options) {
  ConvertedIcon converted;
  const bool block = kind == InputKind::ImageBlock;
  const SavedPictureRead read = block ? ReadImageBlockFile(file) : ReadBitmapFile(file);
  switch (read.outcome) {
    case SavedPictureRead::Outcome::ReadFailed:
      converted.outcome = IconRead::Outcome::ReadFailed;
      return converted;
    case SavedPictureRead::Outcome::Refused:
      converted.outcome = IconRead::Outcome::Refused;
      converted.refusal = read.words;
      return converted;
    case SavedPictureRead::Outcome::Picture:
      break;
  }
  converted.outcome = IconRead::Outcome::Picture;
  converted.chosen = block ? "the 64 × 64 image block" : "the 64 × 64 bitmap";
  EnlargedPicture picture = read.picture;
  // Whole rounds drop out: 5 quarter turns are done as 1. Turning comes before mirroring, and
  // swapping the two would give another picture for odd turns.
  for (int turn = 0; turn < options.quarterTurns % 4; ++turn) picture = Rotated(picture);
  if (options.mirror) picture = Mirrored(picture);
  EncodeOutputs(picture, options, converted);
  return converted;
}
