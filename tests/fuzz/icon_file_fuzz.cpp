// SPDX-License-Identifier: MIT
// Random bytes as an icon file, through the converter's whole conversion: the directory, the
// image it picks, its bitmap or PNG, and the two files. Nothing may be read out of bounds, and
// nothing allocated by a size the file gives unless that size was checked first.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "convert/icon_conversion.h"
#include "formats/byte_source.h"
#include "formats/icon_file.h"
#include "formats/icon_png.h"

namespace {

// Random inputs seldom hold a directory that points anywhere, so an odd first byte makes one:
// up to four 32 x 32 entries, each over a slice of the rest of the input, every other one
// starting like a PNG of 32 x 32. The slices' sizes and places come from the input too.
std::vector<std::uint8_t> IconBytes(const std::uint8_t* data, std::size_t size) {
  if (size < 4 || data[0] % 2 == 0) return {data, data + size};
  const std::size_t count = 1 + data[1] % 4;
  const std::span<const std::uint8_t> rest(data + 2, size - 2);
  std::vector<std::uint8_t> bytes = {0, 0, 1, 0, static_cast<std::uint8_t>(count), 0};
  std::vector<std::uint8_t> images;
  const std::size_t imagesStart = 6 + 16 * count;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t from = rest.size() * i / count;
    const std::size_t to = rest.size() * (i + 1) / count;
    std::vector<std::uint8_t> image;
    if (i % 2 == 1) {
      image.assign(PngSignature.begin(), PngSignature.end());
      const std::uint8_t header[] = {0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0, 32, 0, 0, 0, 32};
      image.insert(image.end(), header, header + sizeof header);
    }
    image.insert(image.end(), rest.begin() + static_cast<std::ptrdiff_t>(from),
                 rest.begin() + static_cast<std::ptrdiff_t>(to));
    const auto offset = static_cast<std::uint32_t>(imagesStart + images.size());
    const auto length = static_cast<std::uint32_t>(image.size() + (data[2] & 1 ? 40 : 0));
    const std::uint8_t entry[16] = {32,
                                    32,
                                    16,
                                    0,
                                    1,
                                    0,
                                    4,
                                    0,
                                    static_cast<std::uint8_t>(length),
                                    static_cast<std::uint8_t>(length >> 8),
                                    static_cast<std::uint8_t>(length >> 16),
                                    static_cast<std::uint8_t>(length >> 24),
                                    static_cast<std::uint8_t>(offset),
                                    static_cast<std::uint8_t>(offset >> 8),
                                    static_cast<std::uint8_t>(offset >> 16),
                                    static_cast<std::uint8_t>(offset >> 24)};
    bytes.insert(bytes.end(), entry, entry + 16);
    images.insert(images.end(), image.begin(), image.end());
  }
  bytes.insert(bytes.end(), images.begin(), images.end());
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes = IconBytes(data, size);
  MemorySource file(bytes);
  ConvertOptions options;
  options.remap = size % 3 == 0;
  options.lenient = size % 2 == 0;
  options.quarterTurns = static_cast<int>(size % 4);
  options.mirror = size % 5 == 0;
  const ConvertedIcon converted = ConvertIcon(file, options);
  (void)converted;
  (void)ProgramShapeWarning(file);
  return 0;
}
