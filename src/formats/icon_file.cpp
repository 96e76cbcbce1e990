// SPDX-License-Identifier: MIT
#include "formats/icon_file.h"

#include <algorithm>
#include <vector>

#include "formats/icon_png.h"
#include "formats/screen_colours.h"

namespace {

// Turns an icon file into a 32 x 32 picture of screen colours in one of two ways. ReadIconFile
// follows the icon's directory: Examine vets each 32 x 32 entry, the best candidate is read whole,
// and DecodeBitmap or DecodePng converts it. ReadAsTheProgramDoes ignores the structure and takes
// pixels and palette from fixed offsets, while ProgramShapeWarning tells whether a file looks made
// for that reading. What cannot be used comes back with its reason in words, and a failed read is
// reported separately.
constexpr std::uint64_t ProgramIconLength = 766;
constexpr std::uint8_t EndOfFile = 26;  // what the program's reader gives past the end
// A PNG image of a 32 x 32 icon is a few kilobytes; anything far larger is not read.
constexpr std::uint64_t LargestPng = 1 << 20;
// The largest bitmap header there is (BITMAPV5HEADER).
constexpr std::uint32_t LargestDibHeader = 124;

std::uint16_t Le16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
std::uint32_t Le32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(Le16(b, at)) | static_cast<std::uint32_t>(Le16(b, at + 2))
                                                       << 16;
}
std::int32_t LeSigned32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::int32_t>(Le32(b, at));
}

IconRead Refused(std::string why) {
  IconRead read;
  read.outcome = IconRead::Outcome::Refused;
  read.words = std::move(why);
  return read;
}

IconRead ReadFailed() {
  IconRead read;
  read.outcome = IconRead::Outcome::ReadFailed;
  return read;
}

std::string Bytes(std::uint64_t size) {
  return std::to_string(size) + (size == 1 ? " byte" : " bytes");
}

// A 32 x 32 image of the directory that can be decoded, with what its header says.
struct Candidate {
  // Counted from 0; the messages add 1.
  std::size_t index = 0;
  bool png = false;
  int bits = 0;  // a PNG counts as 32
  std::uint64_t offset = 0;
  // For a PNG this is the directory's figure; for a bitmap it is worked out from the bitmap's own
  // header.
  std::uint64_t length = 0;  // the bytes to read for it
  // Bitmaps only.
  std::uint32_t headerSize = 0;
  std::uint32_t colours = 0;  // palette entries after the header
  bool mask = false;          // an AND mask follows the colour rows
};

// Bitmap rows are padded to a multiple of four bytes: 32 pixels take 4 bytes at 1 bit, 16 at 4
// bits and 96 at 24 bits.
std::uint64_t RowBytes(int bits) {
  return static_cast<std::uint64_t>((32 * bits + 31) / 32 * 4);
}

// Looks at one directory entry; a candidate, or why the 32 x 32 image it names cannot be used.
std::optional<Candidate> Examine(ByteSource& file, std::size_t index, std::uint64_t offset,
                                 std::uint64_t length, std::string& why, bool& readFailed) {
  const std::uint64_t size = file.Size();
  // Must come before the subtractions below, which would wrap if offset were past the end.
  if (offset >= size) {
    why = "image " + std::to_string(index + 1) + " lies past the end of the file";
    return std::nullopt;
  }
  // It starts inside the file but the directory gives it more bytes than are left: truncated.
  if (length > size - offset) {
    why = "image " + std::to_string(index + 1) + " is cut short";
    return std::nullopt;
  }
  std::array<std::uint8_t, 40> head{};
  // An image near the end of the file may have fewer than 40 bytes left. PngSize gets just the
  // bytes that were read, and the bitmap branch insists on all 40.
  const std::size_t peek =
      static_cast<std::size_t>(std::min<std::uint64_t>(head.size(), size - offset));
  if (!file.Read(offset, std::span(head).first(peek))) {
    readFailed = true;
    return std::nullopt;
  }
  Candidate c;
  c.index = index;
  c.offset = offset;
  const std::span<const std::uint8_t> seen(head.data(), peek);
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  if (PngSize(seen, width, height)) {
    if (width != 32 || height != 32) {
      why = "image " + std::to_string(index + 1) + " is a PNG of another size";
      return std::nullopt;
    }
    // Caps the buffer that ReadIconFile later allocates from this length.
    if (length > LargestPng) {
      why = "image " + std::to_string(index + 1) + " is a PNG of " + Bytes(length) +
            ", far too large for 32 × 32 pixels";
      return std::nullopt;
    }
    c.png = true;
    c.bits = 32;
    c.length = length;
    return c;
  }
  // The peek test comes first, so the header size is taken only from bytes that were read.
  if (peek < 40 || Le32(seen, 0) < 40 || Le32(seen, 0) > LargestDibHeader) {
    why = "image " + std::to_string(index + 1) + " has no bitmap header";
    return std::nullopt;
  }
  c.headerSize = Le32(seen, 0);
  const std::int32_t dibWidth = LeSigned32(seen, 4);
  const std::int32_t dibHeight = LeSigned32(seen, 8);  // colour rows and mask rows together
  c.bits = Le16(seen, 14);
  const std::uint32_t compression = Le32(seen, 16);
  const std::uint32_t coloursUsed = Le32(seen, 32);
  // The directory's 32 x 32 is not enough; the image's own header must agree. A height of 64 means
  // 32 colour rows plus 32 mask rows, and 32 means no mask. Negative heights are refused here too.
  if (dibWidth != 32 || (dibHeight != 64 && dibHeight != 32)) {
    why = "image " + std::to_string(index + 1) + " is not 32 × 32 inside";
    return std::nullopt;
  }
  if (compression != 0 ||
      (c.bits != 1 && c.bits != 4 && c.bits != 8 && c.bits != 24 && c.bits != 32)) {
    why = "image " + std::to_string(index + 1) + " has " + std::to_string(c.bits) +
          " bits a pixel" + (compression != 0 ? ", compressed" : "");
    return std::nullopt;
  }
  if (c.bits <= 8) {
    const std::uint32_t most = 1u << c.bits;
    if (coloursUsed > most) {
      why = "image " + std::to_string(index + 1) + " has a palette larger than its pixels can use";
      return std::nullopt;
    }
    // A count of 0 means the full palette, for example 16 entries at 4 bits.
    c.colours = coloursUsed == 0 ? most : coloursUsed;
  } else {
    if (coloursUsed > 256) {
      why = "image " + std::to_string(index + 1) + " has a palette of " +
            std::to_string(coloursUsed) + " colours";
      return std::nullopt;
    }
    // Images of 24 or 32 bits do not index a palette, but one may still be stored, and its bytes
    // have to be skipped to reach the rows.
    c.colours = coloursUsed;
  }
  c.mask = dibHeight == 64;
  // A 4-bit image with a 40-byte header, 16 colours and a mask takes 40 + 64 + 512 + 128 = 744
  // bytes. DecodeBitmap slices the image by these same parts, so the two must change together.
  c.length = c.headerSize + 4ull * c.colours + 32 * RowBytes(c.bits) + (c.mask ? 32 * 4 : 0);
  // The directory's length has already been checked, but it may be smaller than what the header
  // calls for, so the computed length is checked as well.
  if (c.length > size - offset) {
    why = "image " + std::to_string(index + 1) + " is cut short";
    return std::nullopt;
  }
  return c;
}

// Mask rows are 4 bytes, stored in the same order as the colour rows, with the leftmost pixel in
// the top bit: column 10 is bit 5 of the row's second byte. Without a mask every pixel is opaque.
bool Transparent(std::span<const std::uint8_t> mask, int column, int fileRow) {
  if (mask.empty()) return false;
  const std::uint8_t byte = mask[static_cast<std::size_t>(4 * fileRow + column / 8)];
  return (byte >> (7 - column % 8) & 1) != 0;
}

// Needs an image of c.length bytes and a candidate that passed Examine, because subspan does not
// check its bounds. Transparent pixels become colour 0, except in 4-bit images.
IconRead DecodeBitmap(std::span<const std::uint8_t> image, const Candidate& c) {
  IconRead read;
  read.outcome = IconRead::Outcome::Picture;
  const std::span<const std::uint8_t> palette = image.subspan(c.headerSize, 4 * c.colours);
  const std::span<const std::uint8_t> rows =
      image.subspan(c.headerSize + 4 * c.colours, 32 * RowBytes(c.bits));
  const std::span<const std::uint8_t> mask =
      c.mask ? image.subspan(c.headerSize + 4 * c.colours + 32 * RowBytes(c.bits), 32 * 4)
             : std::span<const std::uint8_t>{};
  // Some 32-bit icons leave the fourth byte at 0 throughout. Taking that as alpha would clear the
  // whole picture, so the mask decides unless at least one alpha value is set.
  bool alphaUsed = false;
  if (c.bits == 32) {
    for (std::size_t at = 3; at < rows.size(); at += 4) alphaUsed = alphaUsed || rows[at] != 0;
  }
  for (int fileRow = 0; fileRow < 32; ++fileRow) {  // bottom row first
    const std::span<const std::uint8_t> row =
        rows.subspan(static_cast<std::size_t>(fileRow) * RowBytes(c.bits), RowBytes(c.bits));
    for (int column = 0; column < 32; ++column) {
      std::uint8_t colour = 0;
      const auto u = static_cast<std::size_t>(column);
      if (c.bits == 4) {
        // The numbers as they stand, mask unused: the program's reading of this image.
        colour = column % 2 == 0 ? row[u / 2] >> 4 : row[u / 2] & 15;
      } else if (c.bits <= 8) {
        const int perByte = 8 / c.bits;
        // The leftmost pixel sits in the highest bits. At 1 bit, column 10 is the third pixel of
        // its byte, so the shift is 8 - 1 x 3 = 5; at 8 bits it is 0.
        const int shift = 8 - c.bits * (column % perByte + 1);
        const std::uint32_t index =
            row[u / static_cast<std::size_t>(perByte)] >> shift & ((1u << c.bits) - 1);
        // A short palette can leave pixel values without an entry; they stay colour 0 instead of
        // reading past the palette.
        if (index < c.colours && !Transparent(mask, column, fileRow)) {
          // Entries are stored blue, green, red, so the offsets run backwards to pass red first.
          colour = NearestScreenColour(palette[4 * index + 2], palette[4 * index + 1],
                                       palette[4 * index]);
        }
      } else {
        const std::size_t at = u * static_cast<std::size_t>(c.bits / 8);  // blue, green, red
        const bool clear =
            c.bits == 32 && alphaUsed ? row[at + 3] < 128 : Transparent(mask, column, fileRow);
        if (!clear) colour = NearestScreenColour(row[at + 2], row[at + 1], row[at]);
      }
      // File row 0 is the bottom of the picture and lands in row 31.
      read.picture.Set(column, 31 - fileRow, colour);
    }
  }
  // The 4-bit pixels were kept as raw numbers, so the image's own palette goes along to say what
  // they look like. With fewer than 16 entries the rest keep their initial value.
  if (c.bits == 4) {
    IconPalette own{};
    for (std::size_t i = 0; i < std::min<std::size_t>(16, c.colours); ++i) {
      own[i] = {palette[4 * i + 2], palette[4 * i + 1], palette[4 * i]};
    }
    read.palette = own;
  }
  return read;
}

// A PNG's rows already run from the top, so pixel p goes straight to place p. Alpha below 128
// counts as transparent and gives colour 0; index serves only the message.
IconRead DecodePng(std::span<const std::uint8_t> image, std::size_t index) {
  std::array<std::uint8_t, 32 * 32 * 4> rgba{};
  std::string why;
  if (!DecodePng32(image, rgba, why)) {
    return Refused("image " + std::to_string(index + 1) + " is a PNG that cannot be read: " + why);
  }
  IconRead read;
  read.outcome = IconRead::Outcome::Picture;
  for (std::size_t p = 0; p < 32 * 32; ++p) {
    const std::uint8_t* px = &rgba[4 * p];
    read.picture.pixels[p] = px[3] < 128 ? 0 : NearestScreenColour(px[0], px[1], px[2]);
  }
  return read;
}

}  // namespace

IconRead ReadIconFile(ByteSource& file) {
  const std::uint64_t size = file.Size();
  std::array<std::uint8_t, 6> head{};
  if (size < head.size()) return Refused(Bytes(size) + ": not an icon");
  if (!file.Read(0, head)) return ReadFailed();
  // ICONDIR: reserved 0, type 1 (an icon), the number of images.
  if (Le16(head, 0) != 0 || Le16(head, 2) != 1) return Refused(Bytes(size) + ": not an icon");
  const std::size_t count = Le16(head, 4);
  if (count == 0) return Refused("an icon with no images");
  // Checked before the directory is allocated, so a large count in a small file is refused without
  // reserving memory for it.
  if (size - head.size() < 16 * std::uint64_t{count}) {
    return Refused(Bytes(size) + ": not an icon (a directory of " + std::to_string(count) +
                   " images does not fit)");
  }
  std::vector<std::uint8_t> directory(16 * count);
  if (!file.Read(head.size(), directory)) return ReadFailed();

  std::optional<Candidate> chosen;
  std::string why;
  for (std::size_t i = 0; i < count; ++i) {
    const std::span<const std::uint8_t> entry = std::span(directory).subspan(16 * i, 16);
    // Entries of other sizes are passed over without a reason, so a file holding nothing else gets
    // the plain "no 32 × 32 image" message.
    if (entry[0] != 32 || entry[1] != 32) continue;  // 0 means 256
    bool readFailed = false;
    std::string unusable;
    // The entry's offset is at byte 12 and its length at byte 8. Its own colour and bit counts are
    // not consulted; Examine takes the depth from the image.
    const auto candidate = Examine(file, i, Le32(entry, 12), Le32(entry, 8), unusable, readFailed);
    if (readFailed) return ReadFailed();
    if (!candidate) {
      // The first reason is kept, and it is shown only if no image can be used.
      if (why.empty()) why = unusable;
      continue;
    }
    // The first 4-bit image ends the search; otherwise the most colours, the first of equals.
    if (candidate->bits == 4) {
      chosen = candidate;
      break;
    }
    // The strict comparison keeps the earlier of two equals: with images of 8, 32 and 32 bits the
    // second is chosen.
    if (!chosen || candidate->bits > chosen->bits) chosen = candidate;
  }
  if (!chosen) {
    return Refused(why.empty() ? "an icon with no 32 × 32 image"
                               : "an icon with no 32 × 32 image that can be read (" + why + ")");
  }

  // Examine has bounded this length: at most LargestPng for a PNG, and a few kilobytes for a
  // bitmap.
  std::vector<std::uint8_t> image(static_cast<std::size_t>(chosen->length));
  if (!file.Read(chosen->offset, image)) return ReadFailed();
  IconRead read = chosen->png ? DecodePng(image, chosen->index) : DecodeBitmap(image, *chosen);
  if (read.outcome == IconRead::Outcome::Picture) {
    read.words =
        "image " + std::to_string(chosen->index + 1) + " of " + std::to_string(count) +
        ": 32 × 32, " +
        (chosen->png ? "PNG"
                     : std::to_string(chosen->bits) + (chosen->bits == 1 ? " bit" : " bits"));
  }
  return read;
}

// A short file is not refused: the places past its end keep the value 26, which shows as pixels 1
// and 10. Bytes beyond the first 766 are ignored.
IconRead ReadAsTheProgramDoes(ByteSource& file) {
  std::array<std::uint8_t, ProgramIconLength> bytes;
  bytes.fill(EndOfFile);
  const std::size_t present = static_cast<std::size_t>(std::min(file.Size(), ProgramIconLength));
  if (!file.Read(0, std::span(bytes).first(present))) return ReadFailed();
  IconRead read;
  read.outcome = IconRead::Outcome::Picture;
  read.words = "read as the program reads it";
  // Offsets 126..637: 32 rows of 16 bytes, bottom row first, the high nibble the left pixel.
  for (int r = 0; r < 32; ++r) {
    // Byte 126 gives columns 0 and 1 of row 31; the last one, 126 + 16 x 31 + 15 = 637, gives
    // columns 30 and 31 of row 0.
    for (int k = 0; k < 16; ++k) {
      const std::uint8_t c = bytes[static_cast<std::size_t>(126 + 16 * r + k)];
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

// Only describes the file, without stopping it from being read; an empty answer means there is
// nothing to warn about. The size test comes first and guarantees the 40 bytes read below.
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
  // Either the entry's colour count or its bit depth is enough.
  const bool colours16 = b[8] == 16 || Le16(b, 12) == 4;
  // Offset 22 is where an image starts right after the 6-byte header and a single 16-byte entry;
  // the bit depth lies 14 bytes further on.
  const bool infoHeader = Le16(b, 22) == 40 && Le16(b, 36) == 4;
  if (!iconDir || !size32 || !colours16 || !infoHeader) {
    return "does not start like a 32 x 32, 16-colour icon; read as the program reads it";
  }
  return {};
}
