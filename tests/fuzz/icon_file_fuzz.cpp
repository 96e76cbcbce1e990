// SPDX-License-Identifier: MIT
// Random bytes as an icon file, through the converter's whole conversion: the directory, the
// image it picks, its bitmap or PNG, its scaling to 32 x 32, and the two files. Nothing may be
// read out of bounds, and nothing allocated by a size the file gives unless that size was
// checked first. Every picture holds colour numbers below 16, a refusal always says why, and
// the same bytes always give the same result.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "convert/icon_conversion.h"
#include "formats/byte_source.h"
#include "formats/png/icon_file.h"
#include "fuzz_support.h"
#include "icon_shapes.h"

namespace {

bool Same(const IconRead& a, const IconRead& b) {
  return a.outcome == b.outcome && a.picture.pixels == b.picture.pixels && a.words == b.words &&
         a.classic == b.classic && a.palette.has_value() == b.palette.has_value();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes = fuzz::IconShaped(data, size);
  MemorySource file(bytes);
  const IconRead read = ReadIconFile(file);
  if (read.outcome != IconRead::Outcome::ReadFailed) {
    for (const std::uint8_t pixel : read.picture.pixels) {
      fuzz::Require(pixel < 16, "every pixel is one of the 16 colours");
    }
  }
  fuzz::Require(read.outcome == IconRead::Outcome::Picture || !read.words.empty(),
                "a refusal says why");
  fuzz::Require(read.outcome != IconRead::Outcome::ReadFailed, "bytes in memory can be read");
  const std::vector<std::uint8_t> copy = bytes;
  MemorySource again(copy);
  fuzz::Require(Same(read, ReadIconFile(again)), "the same bytes give the same reading");

  ConvertOptions options;
  options.remap = size % 3 == 0;
  options.lenient = size % 2 == 0;
  options.quarterTurns = static_cast<int>(size % 4);
  options.mirror = size % 5 == 0;
  const ConvertedIcon converted = ConvertIcon(file, options);
  fuzz::Require(converted.outcome == IconRead::Outcome::Picture || !converted.refusal.empty(),
                "a refused conversion says why");
  fuzz::Require(converted.outcome == IconRead::Outcome::Picture ||
                    (read.outcome == IconRead::Outcome::Refused && !options.lenient),
                "only what is no icon is refused, and only without --lenient");
  const ConvertedIcon twice = ConvertIcon(again, options);
  fuzz::Require(twice.outcome == converted.outcome && twice.bitmap == converted.bitmap &&
                    twice.imageBlock == converted.imageBlock && twice.refusal == converted.refusal,
                "the same bytes convert the same");
  (void)ProgramShapeWarning(file);
  return 0;
}
