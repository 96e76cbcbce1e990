// SPDX-License-Identifier: MIT
// Random bytes as a .64P and as a .bmp read back. Nothing may be read out of bounds; what is
// taken must be exactly a file the program could have written, which gives the same bytes again
// (the image block's two spare bytes and the bitmap fields that do not change the picture
// aside), and must make a 64 x 64 PNG.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/bitmap_file.h"
#include "formats/bitmap_reader.h"
#include "formats/byte_source.h"
#include "formats/image_block_file.h"
#include "formats/image_block_reader.h"
#include "formats/png/picture_png.h"
#include "fuzz_support.h"

namespace {

// Random inputs seldom start like either file, so the first byte may make them: the image
// block's header, or the bitmap's whole header, over the rest of the input.
std::vector<std::uint8_t> FileBytes(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes(data, data + size);
  if (size < 2) return bytes;
  switch (data[0] % 4) {
    case 1:
      bytes[0] = 0x3F;
      bytes[1] = 0x00;
      if (size >= 4) {
        bytes[2] = 0x3F;
        bytes[3] = 0x00;
      }
      break;
    case 2:
      std::copy_n(BitmapHeader.begin(), std::min(bytes.size(), BitmapHeader.size()), bytes.begin());
      break;
    default:
      break;
  }
  return bytes;
}

void CheckPng(const EnlargedPicture& picture) {
  std::string why;
  const std::vector<std::uint8_t> png = EncodePicturePng(picture, EnlargedPicture::Side, why);
  fuzz::Require(png.size() > 24 && png[19] == 64 && png[23] == 64, "a 64 x 64 PNG is made");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes = FileBytes(data, size);
  MemorySource file(bytes);

  const SavedPictureRead block = ReadImageBlockFile(file);
  fuzz::Require(block.outcome != SavedPictureRead::Outcome::ReadFailed,
                "bytes in memory are always read");
  if (block.outcome == SavedPictureRead::Outcome::Picture) {
    fuzz::Require(bytes.size() == ImageBlockFileSize, "only 2054 bytes are an image block");
    const ImageBlockBytes again = EncodeImageBlock(block.picture);
    fuzz::Require(std::equal(again.begin(), again.end() - 2, bytes.begin()),
                  "the picture packs into the bytes it came from");
    CheckPng(block.picture);
  } else {
    fuzz::Require(!block.words.empty(), "a refusal says why");
  }

  const SavedPictureRead bitmap = ReadBitmapFile(file);
  fuzz::Require(bitmap.outcome != SavedPictureRead::Outcome::ReadFailed,
                "bytes in memory are always read");
  if (bitmap.outcome == SavedPictureRead::Outcome::Picture) {
    fuzz::Require(bytes.size() == BitmapFileSize, "only 2166 bytes are a bitmap");
    const BitmapBytes again = EncodeBitmap(bitmap.picture);
    fuzz::Require(
        std::equal(again.begin() + BitmapHeaderSize, again.end(), bytes.begin() + BitmapHeaderSize),
        "the picture packs into the pixel bytes it came from");
    CheckPng(bitmap.picture);
  } else {
    fuzz::Require(!bitmap.words.empty(), "a refusal says why");
  }
  return 0;
}
