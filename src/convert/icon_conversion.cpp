// SPDX-License-Identifier: MIT
#include "convert/icon_conversion.h"

#include "convert/palette_remap.h"
#include "formats/icon_picture.h"
#include "formats/png/picture_png.h"

// Carries one icon from its source bytes to encoded outputs. ConvertIcon reads the picture,
// settles whether it is accepted, reshapes it and hands the doubled result to EncodeOutputs.
// Results and failures travel in the same ConvertedIcon: a PNG that cannot be made sets outcome
// back to Refused and fills refusal, so ConvertIcon can ignore the returned bool and callers must
// check outcome.
bool EncodeOutputs(const EnlargedPicture& enlarged, const ConvertOptions& options,
                   ConvertedIcon& converted) {
  if (options.writeBitmap) converted.bitmap = EncodeBitmap(enlarged);
  if (options.writeImageBlock) converted.imageBlock = EncodeImageBlock(enlarged);
  if (options.writePng) {
    std::string why;
    converted.png = EncodePicturePng(enlarged, EnlargedPicture::Side, why);
    if (converted.png.empty()) {
      converted.outcome = IconRead::Outcome::Refused;
      converted.refusal = "cannot make the PNG: " + why;
      return false;
    }
  }
  return true;
}

ConvertedIcon ConvertIcon(ByteSource& file, const ConvertOptions& options) {
  ConvertedIcon converted;
  IconRead read = ReadIconFile(file);
  // What is no icon carries the program's reading of it, which --lenient takes.
  if (read.outcome == IconRead::Outcome::Refused && options.lenient) {
    converted.warning = ProgramShapeWarning(file);
    if (converted.warning.empty())
      converted.warning = read.words + "; read as the program reads it";
    read.outcome = IconRead::Outcome::Picture;
    read.words = "read as the program reads it";
  }
  converted.outcome = read.outcome;
  if (read.outcome != IconRead::Outcome::Picture) {
    converted.refusal = read.words;
    converted.warning.clear();
    return converted;
  }
  converted.chosen = read.words;

  IconPicture picture = read.picture;
  if (options.remap && read.palette) RemapToScreenColours(picture, *read.palette);
  // Turns come before the mirror because the two do not commute: one turn then a mirror differs
  // from a mirror then one turn. Five turns count as one, since 5 % 4 is 1.
  for (int turn = 0; turn < options.quarterTurns % 4; ++turn) picture = Rotated(picture);
  if (options.mirror) picture = Mirrored(picture);
  EncodeOutputs(Doubled(picture), options, converted);
  return converted;
}
