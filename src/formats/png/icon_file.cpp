// SPDX-License-Identifier: MIT
#include "formats/png/icon_file.h"

#include <algorithm>
#include <cstdlib>
#include <span>
#include <vector>

#include "formats/png/icon_scaling.h"

namespace {

// Turns an icon file into the picture to show and words about it. ReadIconFile checks the
// directory, has ExamineImage judge the square images, keeps the preferred one through Better,
// then loads, decodes and scales it. When it refuses a file, Refused fills the picture by way of
// ReadAsTheProgramDoes, which takes fixed offsets and checks no format, so a refused result still
// has something to show. A failed read takes precedence over either outcome. ProgramShapeWarning
// only tests the shape and can be called by itself.
constexpr std::uint64_t ProgramIconLength = 766;
constexpr std::uint64_t ProgramPixelOffset = 126;
constexpr std::uint8_t EndOfFile = 26;  // what the program's reader gives past the end

std::uint16_t Le16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
std::uint32_t Le32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(Le16(b, at)) | static_cast<std::uint32_t>(Le16(b, at + 2))
                                                       << 16;
}

IconRead ReadFailed() {
  IconRead read;
  read.outcome = IconRead::Outcome::ReadFailed;
  return read;
}

// No icon: the reason, and the picture the program shows of any file.
IconRead Refused(ByteSource& file, std::string why) {
  IconRead read = ReadAsTheProgramDoes(file);
  if (read.outcome == IconRead::Outcome::ReadFailed) return read;
  read.outcome = IconRead::Outcome::Refused;
  read.words = std::move(why);
  return read;
}

std::string Bytes(std::uint64_t size) {
  return std::to_string(size) + (size == 1 ? " byte" : " bytes");
}

std::string Square(int side) {
  return std::to_string(side) + " × " + std::to_string(side);
}

// Of two usable images: the one nearest to 32 x 32 in size, the larger of two equally near;
// of one size, the first 4-bit image, or else the most colours, the first of equals.
bool Better(const ImageEntry& candidate, const ImageEntry& best) {
  // Sides 16 and 48 are both 16 away from 32, so the next test decides and 48 wins.
  const int near = std::abs(candidate.side - IconPicture::Side);
  const int bestNear = std::abs(best.side - IconPicture::Side);
  if (near != bestNear) return near < bestNear;
  if (candidate.side != best.side) return candidate.side > best.side;
  // Once a 4-bit image of this size is held, no other of the same size replaces it, whatever its
  // depth.
  if (best.bits == 4) return false;
  if (candidate.bits == 4) return true;
  // Strictly greater, so of two equal depths the earlier one stays; a PNG takes part as 32 bits.
  return candidate.bits > best.bits;
}

std::string Described(const ImageEntry& e, std::size_t count) {
  std::string words = "image " + std::to_string(e.index + 1) + " of " + std::to_string(count) +
                      ": " + Square(e.side) + ", " +
                      (e.png ? "PNG" : std::to_string(e.bits) + (e.bits == 1 ? " bit" : " bits"));
  const std::string scaling = ScalingWords(e.side);
  if (!scaling.empty()) words += ", " + scaling;
  return words;
}

}  // namespace

// Goes through the directory before decoding anything, so a later image that is cut short refuses
// the file even when a usable one came before it. An image that is merely unusable is passed over.
IconRead ReadIconFile(ByteSource& file) {
  const std::uint64_t size = file.Size();
  std::array<std::uint8_t, 6> head{};
  if (size < head.size()) return Refused(file, Bytes(size) + ": not an icon");
  if (!file.Read(0, head)) return ReadFailed();
  // ICONDIR: reserved 0, type 1 (an icon), the number of images.
  if (Le16(head, 0) != 0 || Le16(head, 2) != 1) return Refused(file, Bytes(size) + ": not an icon");
  const std::size_t count = Le16(head, 4);
  if (count == 0) return Refused(file, "an icon with no images");
  // The subtraction cannot wrap, since size is at least 6 here. With the count held to 65535 by
  // its 16 bits, the directory is at most 1048560 bytes.
  if (size - head.size() < 16 * std::uint64_t{count}) {
    return Refused(file, Bytes(size) + ": not an icon (a directory of " + std::to_string(count) +
                             " images does not fit)");
  }
  std::vector<std::uint8_t> directory(16 * count);
  if (!file.Read(head.size(), directory)) return ReadFailed();

  std::optional<ImageEntry> chosen;
  std::string why;
  for (std::size_t i = 0; i < count; ++i) {
    const std::span<const std::uint8_t> entry = std::span(directory).subspan(16 * i, 16);
    const std::uint64_t offset = Le32(entry, 12);
    const std::uint64_t length = Le32(entry, 8);
    // An image that does not lie wholly inside the file: the file was cut short.
    if (offset >= size) {
      return Refused(file, Bytes(size) + ": a truncated icon (image " + std::to_string(i + 1) +
                               " lies past the end of the file)");
    }
    if (length > size - offset) {
      return Refused(file, Bytes(size) + ": a truncated icon (image " + std::to_string(i + 1) +
                               " is cut short)");
    }
    const int width = entry[0] == 0 ? LargestIconSide : entry[0];  // 0 means 256
    const int height = entry[1] == 0 ? LargestIconSide : entry[1];
    if (width != height) {
      // Only the first reason is kept; it is shown if no image proves usable.
      if (why.empty()) why = "image " + std::to_string(i + 1) + " is not square";
      continue;
    }
    bool readFailed = false;
    bool cutShort = false;
    std::string unusable;
    const auto candidate =
        ExamineImage(file, i, width, offset, length, unusable, readFailed, cutShort);
    if (readFailed) return ReadFailed();
    // The image's own header can ask for more bytes than the directory entry claims, so this can
    // happen even after the two checks above.
    if (cutShort) return Refused(file, Bytes(size) + ": a truncated icon (" + unusable + ")");
    if (!candidate) {
      if (why.empty()) why = unusable;
      continue;
    }
    if (!chosen || Better(*candidate, *chosen)) chosen = candidate;
  }
  if (!chosen) {
    return Refused(file, why.empty() ? "an icon with no image that can be read"
                                     : "an icon with no image that can be read (" + why + ")");
  }

  // For a bitmap this length was worked out from its header, not taken from the directory, and
  // DecodeImage insists on exactly that many bytes.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(chosen->length));
  if (!file.Read(chosen->offset, bytes)) return ReadFailed();
  std::string unreadable;
  const std::optional<SourceImage> image = DecodeImage(bytes, *chosen, unreadable);
  if (!image) return Refused(file, unreadable);
  IconRead read;
  read.outcome = IconRead::Outcome::Picture;
  read.picture = ToIconPicture(*image);
  read.words = Described(*chosen, count);
  // At other depths the colour numbers come from matching to the screen, so the file's palette
  // would not describe them.
  if (chosen->bits == 4 && !chosen->png) read.palette = OwnPalette(bytes, *chosen);
  // With a 40-byte header and 16 palette entries right after a one-image directory, the pixels
  // start at 6 + 16 + 40 + 64 = 126.
  read.classic = chosen->side == IconPicture::Side && chosen->bits == 4 && !chosen->png &&
                 chosen->PixelOffset() == ProgramPixelOffset;
  return read;
}

IconRead ReadAsTheProgramDoes(ByteSource& file) {
  std::array<std::uint8_t, ProgramIconLength> bytes;
  bytes.fill(EndOfFile);
  // A short file fills only the front; the bytes after it keep the 26 set above.
  const std::size_t present = static_cast<std::size_t>(std::min(file.Size(), ProgramIconLength));
  if (!file.Read(0, std::span(bytes).first(present))) return ReadFailed();
  IconRead read;
  read.outcome = IconRead::Outcome::Picture;
  read.words = "read as the program reads it";
  // Offsets 126..637: 32 rows of 16 bytes, bottom row first, the high nibble the left pixel.
  for (int r = 0; r < 32; ++r) {
    for (int k = 0; k < 16; ++k) {
      const std::uint8_t c = bytes[static_cast<std::size_t>(ProgramPixelOffset + 16 * r + k)];
      read.picture.Set(2 * k, 31 - r, c >> 4);
      read.picture.Set(2 * k + 1, 31 - r, c & 15);
    }
  }
  IconPalette own{};
  for (std::size_t i = 0; i < 16; ++i) {  // blue, green, red, reserved
    own[i] = {bytes[62 + 4 * i + 2], bytes[62 + 4 * i + 1], bytes[62 + 4 * i]};
  }
  read.palette = own;
  return read;
}

std::string ProgramShapeWarning(ByteSource& file) {
  if (file.Size() != ProgramIconLength) {
    return Bytes(file.Size()) + ", not 766; read as the program reads it";
  }
  std::array<std::uint8_t, 40> b{};
  if (!file.Read(0, b)) return "cannot be read";
  // ICONDIR (reserved 0, type 1, at least one image), then the first entry: 32 x 32, and 16
  // colours or 4 bits per pixel; then the bitmap header of a 4-bit image.
  const bool iconDir = Le16(b, 0) == 0 && Le16(b, 2) == 1 && Le16(b, 4) >= 1;
  const bool size32 = b[6] == 32 && b[7] == 32;
  // Byte 8 is the entry's colour count and offset 12 its bits per pixel; either one is enough.
  const bool colours16 = b[8] == 16 || Le16(b, 12) == 4;
  // The bitmap header is expected at 22, right after one entry: its own size first, its bits per
  // pixel 14 bytes on.
  const bool infoHeader = Le16(b, 22) == 40 && Le16(b, 36) == 4;
  if (!iconDir || !size32 || !colours16 || !infoHeader) {
    return "does not start like a 32 x 32, 16-colour icon; read as the program reads it";
  }
  return {};
}
