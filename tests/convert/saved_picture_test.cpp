// SPDX-License-Identifier: MIT
// The program's own files read back: x_NAME.64P and x_NAME.bmp give the picture they were made
// of, exactly those layouts and nothing else, and every road to a PNG gives the same PNG.
#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "convert/command.h"
#include "convert/icon_fixtures.h"
#include "convert/one_at_a_time.h"
#include "formats/bitmap_reader.h"
#include "formats/byte_source.h"
#include "formats/image_block_reader.h"
#include "harness/harness.h"
#include "harness/linux_only.h"

namespace fs = std::filesystem;

namespace {

// Converts icons to image blocks, bitmaps and PNGs, reads those files back and compares the
// results by bytes or by pixels. The round trip takes the sample icons along three roads to a PNG,
// and PngPicture ties the direct one to a known pattern, since three equal files could still be
// equally wrong. Fixtures then go straight to the two readers, intact for their pixels and cut or
// altered for the words of a refusal. The last tests run the command in a shell and check its
// messages, its exit status and the files it leaves.
const fs::path SamplesDir = fs::path(KORVANTIS_SOURCE_DIR) / "samples";

// The order matters: the turns are made first and the mirror after them. One clockwise turn and
// then the mirror transposes the picture, as the last PngPicture case expects; the other way round
// would give a different picture.
struct Turns {
  int quarterTurns;
  bool mirror;
};

// Serves as the test name's suffix too, where GoogleTest takes only letters, digits and
// underscores and wants no duplicates in a suite: {3, true} gives Turns3Mirrored.
std::string TurnsName(const Turns& turns) {
  return "Turns" + std::to_string(turns.quarterTurns) + (turns.mirror ? "Mirrored" : "");
}

// GoogleTest finds this by the argument's type, so it has to stay in the namespace of Turns;
// without it a failure would show the parameter as raw bytes.
void PrintTo(const Turns& turns, std::ostream* os) {
  *os << TurnsName(turns);
}

// The three flags are easy to swap at a call: bitmap, image block, PNG, in that order. Left out,
// turns is value-initialised to no turn and no mirror; options not set here keep their defaults.
ConvertOptions Writing(bool bmp, bool block, bool png, const fs::path& out, Turns turns = {}) {
  ConvertOptions options;
  options.writeBitmap = bmp;
  options.writeImageBlock = block;
  options.writePng = png;
  options.outDir = out;
  options.quarterTurns = turns.quarterTurns;
  options.mirror = turns.mirror;
  return options;
}

std::vector<fs::path> SampleIcons() {
  std::vector<fs::path> icons;
  for (const auto& entry : fs::directory_iterator(SamplesDir)) {
    // The comparison minds case, so a sample ending in .ico would be passed over. The order of the
    // listing is unspecified, which does no harm as outputs are matched by name.
    if (entry.path().extension() == ".ICO") icons.push_back(entry.path());
  }
  return icons;
}

class SavedPictureRoundTrip : public ::testing::TestWithParam<Turns> {};

// icon -> PNG, icon -> .64P -> PNG and icon -> .bmp -> PNG, the turns given to the last step of
// each road: the same bytes, under the icon's own name.
TEST_P(SavedPictureRoundTrip, EveryRoadToAPngGivesTheSameBytesForEverySample) {
  const Turns turns = GetParam();
  harness::TempDir work;
  const fs::path direct = work.path() / "direct";
  const fs::path saved = work.path() / "saved";
  const fs::path fromBlock = work.path() / "from64p";
  const fs::path fromBitmap = work.path() / "frombmp";
  for (const fs::path& folder : {direct, saved, fromBlock, fromBitmap}) {
    fs::create_directories(folder);
  }
  const std::vector<fs::path> icons = SampleIcons();
  // Guards against a loop over nothing: with an empty list the comparisons below would pass
  // without having compared a file.
  ASSERT_GE(icons.size(), 33u);
  {
    Converter toPng(Writing(false, false, true, direct, turns));
    // Saved without turns, unlike toPng: the turns belong to the last step of each road, and
    // giving them here as well would apply them twice.
    Converter toBoth(Writing(true, true, false, saved));
    for (const fs::path& icon : icons) {
      EXPECT_EQ(toPng.Convert(icon).error, "") << icon;
      EXPECT_EQ(toBoth.Convert(icon).error, "") << icon;
    }
  }
  Converter blockToPng(Writing(false, false, true, fromBlock, turns));
  Converter bitmapToPng(Writing(false, false, true, fromBitmap, turns));
  for (const fs::path& icon : icons) {
    const std::string base = icon.stem().string();
    // The input is already called x_NAME and the PNG is looked for as x_NAME.png below, so a
    // second x_ in front would fail the test.
    const ConvertResult block = blockToPng.Convert(saved / ("x_" + base + ".64P"));
    EXPECT_EQ(block.error, "") << base;
    EXPECT_EQ(block.chosen, "the 64 × 64 image block");
    EXPECT_EQ(bitmapToPng.Convert(saved / ("x_" + base + ".bmp")).error, "") << base;
    const std::string png = harness::ReadFile(direct / ("x_" + base + ".png"));
    // Longer than the 8-byte PNG signature, so that the two comparisons below cannot succeed
    // between empty strings.
    ASSERT_GT(png.size(), 8u) << base;
    EXPECT_EQ(harness::ReadFile(fromBlock / ("x_" + base + ".png")), png) << base;
    EXPECT_EQ(harness::ReadFile(fromBitmap / ("x_" + base + ".png")), png) << base;
  }
  // One PNG per icon and no stray file beside them, such as a bitmap or a block that was not asked
  // for.
  EXPECT_EQ(harness::DirectoryNames(fromBlock).size(), icons.size());
}

INSTANTIATE_TEST_SUITE_P(Turns, SavedPictureRoundTrip,
                         ::testing::Values(Turns{0, false}, Turns{1, false}, Turns{2, false},
                                           Turns{3, true}),
                         [](const auto& info) { return TurnsName(info.param); });

// Every icon pixel a different mix of its two coordinates, so any slip of a turn shows.
int IconColour(int u, int v) {
  // The term u / 4 keeps columns 16 apart from looking alike: on row 0, column 0 gives 0 and
  // column 16 gives (16 + 0 + 4) % 16 = 4. Pixel (5, 2) gives (5 + 6 + 1) % 16 = 12.
  return (u + 3 * v + u / 4) % 16;
}

// A 766-byte icon drawn with IconColour: a sample's header with its colour bitmap replaced
// (bottom row first, 16 bytes a row, the left pixel in the high nibble).
std::string PatternIcon() {
  std::string bytes = harness::ReadFile(SamplesDir / "FLOWER.ICO");
  for (int v = 0; v < 32; ++v) {
    for (int u = 0; u < 32; u += 2) {
      // The colour bitmap starts at 126, after 6 + 16 bytes of icon directory, a 40-byte header
      // and 16 colours of 4 bytes. Row v = 1 starts at 126 + 30 * 16 = 606, where pixels 0 and 1,
      // of colours 3 and 4, make the byte 0x34.
      bytes[static_cast<std::size_t>(126 + (31 - v) * 16 + u / 2)] =
          static_cast<char>(16 * IconColour(u, v) + IconColour(u + 1, v));
    }
  }
  return bytes;
}

// Starts out as zeros and an empty rgb, so a file that cannot be decoded fails the test's checks
// on size instead of needing an error of its own.
struct DecodedPng {
  int bitDepth = 0;
  int colourType = 0;
  std::uint32_t width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
};

// Takes the depth and colour type from the file's own header and the pixels from libpng, because
// the conversion to RGB hides whether the file held a 4-bit palette.
DecodedPng Decode(const std::string& file) {
  DecodedPng decoded;
  // Bytes 24 and 25 are read below. They follow the 8-byte signature, the length and type of the
  // IHDR chunk (4 + 4) and the width and height (4 + 4).
  if (file.size() < 26) return decoded;
  decoded.bitDepth = static_cast<unsigned char>(file[24]);
  decoded.colourType = static_cast<unsigned char>(file[25]);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, file.data(), file.size()) == 0) return decoded;
  // The format has to be set between the two libpng calls: PNG_IMAGE_SIZE works from it, giving 3
  // bytes a pixel, and the second call converts to it.
  image.format = PNG_FORMAT_RGB;
  decoded.width = image.width;
  decoded.height = image.height;
  decoded.rgb.resize(PNG_IMAGE_SIZE(image));
  // A row stride of 0 lets libpng use the tightly packed row, here 3 * width bytes, which the
  // test's index relies on. After a failure the half-filled pixels are dropped, while the width
  // and height stay.
  if (png_image_finish_read(&image, nullptr, decoded.rgb.data(), 0, nullptr) == 0) {
    decoded.rgb.clear();
  }
  png_image_free(&image);
  return decoded;
}

// The expectation is written out as a formula for each case, so it shares no code with the turns
// it checks.
struct PngCase {
  Turns turns;
  // The icon pixel (u, v) that PNG pixel (x, y) shows.
  std::function<int(int x, int y)> expected;
};

void PrintTo(const PngCase& c, std::ostream* os) {
  *os << TurnsName(c.turns);
}

class PngPicture : public ::testing::TestWithParam<PngCase> {};

// Starts from an icon drawn here rather than a sample, so the colour due at each of the 4096
// pixels can be worked out without the converter.
TEST_P(PngPicture, HoldsTheDoubledIconTurnedInTheBitmapsColours) {
  const PngCase& c = GetParam();
  harness::TempDir work;
  harness::WriteFile(work.path() / "PATTERN.ICO", PatternIcon());
  Converter converter(Writing(false, false, true, work.path(), c.turns));
  ASSERT_EQ(converter.Convert(work.path() / "PATTERN.ICO").error, "");
  const DecodedPng png = Decode(harness::ReadFile(work.path() / "x_PATTERN.png"));
  EXPECT_EQ(png.bitDepth, 4);
  EXPECT_EQ(png.colourType, 3);  // palette
  ASSERT_EQ(png.width, 64u);
  ASSERT_EQ(png.height, 64u);
  // Must stop the test on failure, since the loop indexes rgb unchecked: the last pixel starts at
  // 3 * (64 * 63 + 63) = 12285 and ends at 12287, the last byte of 12288.
  ASSERT_EQ(png.rgb.size(), 64u * 64u * 3u);
  // Counted and checked once, so a picture turned the wrong way gives a single failure and not
  // thousands.
  int wrong = 0;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const auto& colour = fixtures::BitmapColours[static_cast<std::size_t>(c.expected(x, y))];
      const std::size_t at = static_cast<std::size_t>(3 * (64 * y + x));
      if (png.rgb[at] != colour[0] || png.rgb[at + 1] != colour[1] || png.rgb[at + 2] != colour[2])
        ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
}

// Halving x and y undoes the doubling from 32 to 64 pixels. For one clockwise turn PNG pixel (0,
// 0) shows icon pixel (0, 31), the bottom left corner, and (63, 0) shows (0, 0). The mirror swaps
// x for 63 - x, which makes 31 - (63 - x) / 2 equal to x / 2.
INSTANTIATE_TEST_SUITE_P(
    Turns, PngPicture,
    ::testing::Values(
        PngCase{{0, false}, [](int x, int y) { return IconColour(x / 2, y / 2); }},
        // A quarter turn clockwise: the top row comes from the left column, bottom up.
        PngCase{{1, false}, [](int x, int y) { return IconColour(y / 2, 31 - x / 2); }},
        PngCase{{2, false}, [](int x, int y) { return IconColour(31 - x / 2, 31 - y / 2); }},
        // Turned, then mirrored: the icon transposed.
        PngCase{{1, true}, [](int x, int y) { return IconColour(y / 2, x / 2); }}),
    [](const auto& info) { return TurnsName(info.param.turns); });

// A hand-made 64 x 64 image block: row 0 all colour 8 (first plane row all set); in row 1 pixel
// 0 colour 5 (bits 4 and 1) and pixel 9 colour 14 (bits 8, 4, 2); the rest 0.
std::vector<std::uint8_t> BlockFixture() {
  // 2054 bytes are a 4-byte header, 64 rows of 4 planes of 8 bytes, and 2 spare bytes: 4 + 64 * 32
  // + 2.
  std::vector<std::uint8_t> block(2054, 0);
  // Width and height are stored less one, low byte first: 0x3F is 63, for 64 pixels.
  block[0] = 0x3F;
  block[2] = 0x3F;
  for (int k = 0; k < 8; ++k) block[static_cast<std::size_t>(4 + k)] = 0xFF;
  // Row 1 follows the header and the 32 bytes of row 0. Within a row the planes for bits 8, 4, 2
  // and 1 start at 0, 8, 16 and 24.
  const std::size_t row1 = 4 + 32;
  block[row1 + 8] |= 0x80;       // bit 4 of pixel 0
  block[row1 + 24] |= 0x80;      // bit 1 of pixel 0
  // Pixel 9 is the second pixel of the plane's second byte, counted from the high bit: byte 9 / 8
  // = 1, mask 0x80 >> 1 = 0x40.
  block[row1 + 0 + 1] |= 0x40;   // bit 8 of pixel 9
  block[row1 + 8 + 1] |= 0x40;   // bit 4 of pixel 9
  block[row1 + 16 + 1] |= 0x40;  // bit 2 of pixel 9
  block[2052] = 0xAB;            // spare bytes: anything
  block[2053] = 0xCD;
  return block;
}

// A bitmap as the program writes it: its 118-byte header, then 2048 bytes of pixels; the first
// pixel byte is the bottom row's pixels 0 and 1, 12 and 3.
std::vector<std::uint8_t> BitmapFixture() {
  // The header comes from a real conversion, so the fixture has the layout and colour table the
  // converter writes and needs no copy of them here.
  const std::string sample = [] {
    harness::TempDir work;
    Converter converter(Writing(true, false, false, work.path()));
    converter.Convert(SamplesDir / "FLOWER.ICO");
    return harness::ReadFile(work.path() / "x_FLOWER.bmp");
  }();
  std::vector<std::uint8_t> bitmap(sample.begin(), sample.end());
  // Fixes the size at 118 + 64 * 32 whatever was read, which keeps the fill and the two writes
  // below inside the vector.
  bitmap.resize(2166);
  std::fill(bitmap.begin() + 118, bitmap.end(), 0);
  bitmap[118] = 0xC3;
  bitmap[2165] = 0x0F;  // top row, pixels 62 and 63
  return bitmap;
}

// The zero neighbours matter as much as the coloured pixels: bits read from the low end would put
// colour 5 at pixel 7 and colour 14 at pixel 14 of row 1.
TEST(SavedPictureReader, AnImageBlockGivesItsPixels) {
  const std::vector<std::uint8_t> bytes = BlockFixture();
  MemorySource file(bytes);
  const SavedPictureRead read = ReadImageBlockFile(file);
  ASSERT_EQ(read.outcome, SavedPictureRead::Outcome::Picture) << read.words;
  EXPECT_EQ(read.picture.At(0, 0), 8);
  EXPECT_EQ(read.picture.At(63, 0), 8);
  EXPECT_EQ(read.picture.At(0, 1), 5);
  EXPECT_EQ(read.picture.At(1, 1), 0);
  EXPECT_EQ(read.picture.At(9, 1), 14);
  EXPECT_EQ(read.picture.At(8, 1), 0);
  EXPECT_EQ(read.picture.At(0, 63), 0);
}

// The first pixel byte, 0xC3, must come out on row 63 and the last, 0x0F, on row 0. In both the
// high nibble is the left pixel, so (62, 0) is 0 and (63, 0) is 15.
TEST(SavedPictureReader, ABitmapGivesItsPixelsBottomRowFirst) {
  std::vector<std::uint8_t> bytes = BitmapFixture();
  bytes[38] = 0x13;  // a resolution, which does not change the picture
  bytes[46] = 16;    // sixteen colours used, said outright
  MemorySource file(bytes);
  const SavedPictureRead read = ReadBitmapFile(file);
  ASSERT_EQ(read.outcome, SavedPictureRead::Outcome::Picture) << read.words;
  EXPECT_EQ(read.picture.At(0, 63), 12);
  EXPECT_EQ(read.picture.At(1, 63), 3);
  EXPECT_EQ(read.picture.At(62, 0), 0);
  EXPECT_EQ(read.picture.At(63, 0), 15);
  EXPECT_EQ(read.picture.At(2, 63), 0);
}

struct RefusalCase {
  const char* name;
  bool bitmap;  // which reader
  // A function and not the bytes themselves, so that a fixture is built when its test runs:
  // BitmapFixture runs a converter and needs a temporary folder, which should not happen while the
  // cases are being registered.
  std::function<std::vector<std::uint8_t>()> bytes;
  const char* words;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
  *os << c.name;
}

class SavedPictureRefusal : public ::testing::TestWithParam<RefusalCase> {};

// The words are compared whole, so a change to a reader's wording, down to "1 byte" against "3
// bytes", has to be made in the table as well.
TEST_P(SavedPictureRefusal, SaysWhy) {
  const RefusalCase& c = GetParam();
  const std::vector<std::uint8_t> bytes = c.bytes();
  MemorySource file(bytes);
  const SavedPictureRead read = c.bitmap ? ReadBitmapFile(file) : ReadImageBlockFile(file);
  EXPECT_EQ(read.outcome, SavedPictureRead::Outcome::Refused);
  EXPECT_EQ(read.words, c.words);
}

// Also lengthens, with zeros: BlockTooLong asks for 2055 bytes and gets one more than the fixture
// has.
std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

// Overwrites in place and never grows the vector, so at + with.size() must not go past the end of
// bytes.
std::vector<std::uint8_t> Changed(std::vector<std::uint8_t> bytes, std::size_t at,
                                  std::vector<std::uint8_t> with) {
  std::copy(with.begin(), with.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
  return bytes;
}

// The start of a dBase memo file (.dbt), what file managers took .64P files for.
std::vector<std::uint8_t> DbaseMemo() {
  // Its first four bytes, 2 0 0 0, would make a block header of 3 × 1 pixels. Such a block takes 4
  // + 4 + 2 = 10 bytes, not 1024, so the length gives the memo away.
  std::vector<std::uint8_t> memo(1024, 0x1A);
  memo[0] = 0x02;
  std::fill(memo.begin() + 1, memo.begin() + 512, 0);
  return memo;
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, SavedPictureRefusal,
    ::testing::Values(
        RefusalCase{"Empty", false, [] { return std::vector<std::uint8_t>{}; },
                    "0 bytes: not an image block"},
        RefusalCase{"ThreeBytes", false,
                    [] {
                      // One byte short of a block's header, so no size can be read from it. With
                      // the fourth byte, as in BlockHeaderOnly, the file counts as a block cut
                      // short.
                      return std::vector<std::uint8_t>{0x3F, 0, 0x3F};
                    },
                    "3 bytes: not an image block"},
        RefusalCase{"BlockCutShort", false, [] { return Cut(BlockFixture(), 2053); },
                    "a 64 × 64 image block cut short: 2053 bytes of 2054"},
        RefusalCase{"BlockHeaderOnly", false, [] { return Cut(BlockFixture(), 4); },
                    "a 64 × 64 image block cut short: 4 bytes of 2054"},
        RefusalCase{"BlockTooLong", false, [] { return Cut(BlockFixture(), 2055); },
                    "2055 bytes, not the 2054 of a 64 × 64 image block"},
        RefusalCase{"BlockOf32", false,
                    [] {
                      // The length agrees with the altered header: 4 planes * 4 bytes * 32 rows +
                      // 6 = 518. The refusal is therefore about the size in pixels and not about a
                      // wrong length.
                      return Changed(Cut(BlockFixture(), 4 * 4 * 32 + 6), 0, {31, 0, 31, 0});
                    },
                    "an image block of 32 × 32 pixels, not 64 × 64"},
        RefusalCase{"BlockOf401x271", false,
                    [] {
                      // The header holds 0x0190 = 400 and 0x010E = 270, both less one, which takes
                      // two bytes each. A plane row of 401 pixels needs 51 bytes, the last of them
                      // with one pixel in use.
                      return Changed(std::vector<std::uint8_t>(4 * 51 * 271 + 6), 0,
                                     {0x90, 0x01, 0x0E, 0x01});
                    },
                    "an image block of 401 × 271 pixels, not 64 × 64"},
        RefusalCase{"DbaseMemo", false, DbaseMemo, "1024 bytes: not an image block"},
        RefusalCase{"ABitmapAsBlock", false, BitmapFixture, "2166 bytes: not an image block"},
        RefusalCase{"ABlockAsBitmap", true, BlockFixture, "2054 bytes: not a bitmap"},
        RefusalCase{"OneByte", true, [] { return std::vector<std::uint8_t>{'B'}; },
                    "1 byte: not a bitmap"},
        RefusalCase{"HeadersCutShort", true, [] { return Cut(BitmapFixture(), 40); },
                    "a bitmap cut short: 40 bytes"},
        RefusalCase{"ColoursCutShort", true, [] { return Cut(BitmapFixture(), 100); },
                    "a bitmap cut short: 100 bytes"},
        RefusalCase{"PixelsCutShort", true, [] { return Cut(BitmapFixture(), 2000); },
                    "a 64 × 64 bitmap cut short: 2000 bytes of 2166"},
        RefusalCase{"BitmapTooLong", true, [] { return Cut(BitmapFixture(), 2170); },
                    "2170 bytes, not the 2166 of a 64 × 64, 4-bit bitmap"},
        RefusalCase{"BitmapOf32x32", true,
                    [] {
                      // Width and height are 4-byte fields at 18 and 22. The file keeps its 2166
                      // bytes, though 32 × 32 pixels would need 118 + 512 = 630, so the dimensions
                      // have to be reported ahead of the length.
                      return Changed(BitmapFixture(), 18, {32, 0, 0, 0, 32, 0, 0, 0});
                    },
                    "a bitmap of 32 × 32 pixels, not 64 × 64"},
        RefusalCase{"TopDown", true,
                    [] {
                      // 0xFFFFFFC0, low byte first, is -64: a negative height marks a bitmap whose
                      // rows run from the top.
                      return Changed(BitmapFixture(), 22, {0xC0, 0xFF, 0xFF, 0xFF});
                    },
                    "a bitmap stored top row first, not bottom row first"},
        RefusalCase{"EightBits", true,
                    [] {
                      return Changed(BitmapFixture(), 28, {8, 0});
                    },
                    "a bitmap of 8 bits per pixel, not 4"},
        RefusalCase{"Compressed", true,
                    [] {
                      return Changed(BitmapFixture(), 30, {2, 0, 0, 0});
                    },
                    "a compressed bitmap"},
        RefusalCase{"V5Header", true,
                    [] {
                      return Changed(BitmapFixture(), 14, {124, 0, 0, 0});
                    },
                    "a bitmap with a 124-byte header, not 40"},
        RefusalCase{"CoreHeader", true,
                    [] {
                      return Changed(BitmapFixture(), 14, {12, 0, 0, 0});
                    },
                    "a bitmap with a 12-byte header, not 40"},
        RefusalCase{"EightColours", true, [] { return Changed(BitmapFixture(), 46, {8}); },
                    "a bitmap of 8 colours, not 16"},
        RefusalCase{"PixelsElsewhere", true, [] { return Changed(BitmapFixture(), 10, {122}); },
                    "a bitmap whose pixels start at byte 122, not 118"},
        // Light red as the screen shows it (0x55 in its other channels), not as the table has it.
        RefusalCase{"OtherColours", true,
                    [] {
                      // Colour 12 is at 54 + 4 * 12 = 102, after the two headers of 14 and 40
                      // bytes, and is stored blue, green, red.
                      return Changed(BitmapFixture(), 54 + 4 * 12, {0x55, 0x55, 0xFF});
                    },
                    "a bitmap with other colours than the screen's 16"}),
    [](const auto& info) { return std::string(info.param.name); });

// Four of the eight inputs can be converted and four are refused. One run takes them all, which
// shows that a refusal does not stop the files after it.
TEST(SavedPictureCommand, NamesTheirPngsAfterTheIconAndRefuseWhatIsNotTheirs) {
  KORVANTIS_LINUX_ONLY(
      "runs korvantis-convert from a POSIX shell (windows.convert_samples runs the .exe)");
  harness::TempDir work;
  const fs::path in = work.path() / "in";
  fs::create_directories(in);
  {
    Converter converter(Writing(true, true, false, in));
    ASSERT_EQ(converter.Convert(SamplesDir / "FLOWER.ICO").error, "");
    ASSERT_EQ(converter.Convert(SamplesDir / "CAT.ICO").error, "");
  }
  // A lower-case ending and no x_ in front: taken as a block without a note, and its name keeps
  // its case in x_kat.png.
  fs::copy_file(in / "x_CAT.64P", in / "kat.64p");
  fs::copy_file(in / "x_CAT.64P", in / "x_.64P");
  const std::string cat = harness::ReadFile(in / "x_CAT.64P");
  harness::WriteFile(in / "short.64P", cat.substr(0, 1000));
  harness::WriteFile(in / "notes.64P", "shopping: milk, bread, icons\n");
  // Under other names they are known by their first bytes, and named as an icon would be.
  fs::copy_file(in / "x_CAT.64P", in / "block.dat");
  fs::copy_file(in / "x_CAT.bmp", in / "picture");
  // The order of the arguments decides who gets x_FLOWER.png: the .64P comes first, so the .bmp is
  // the one refused. The time limit turns a hang into a failed status.
  const auto result = command::RunShell(
      "cd '" + work.path().string() +
      "' && timeout 60 \"$KC\" --format png --out out in/x_FLOWER.64P in/kat.64p in/x_.64P "
      "in/short.64P in/notes.64P in/x_FLOWER.bmp in/block.dat in/picture 2>&1");
  EXPECT_EQ(result.status, 1) << result.output;
  for (const char* said :
       {"korvantis-convert: in/x_.64P: its name holds no NAME to give x_NAME",
        "korvantis-convert: in/short.64P: a 64 × 64 image block cut short: 1000 bytes of 2054",
        "korvantis-convert: in/notes.64P: 29 bytes: not an image block",
        "korvantis-convert: in/x_FLOWER.bmp: would overwrite x_FLOWER written for in/x_FLOWER.64P",
        "korvantis-convert: note: in/block.dat: an image block, though its name does not end in "
        ".64p",
        "korvantis-convert: note: in/picture: a bitmap, though its name does not end in .bmp",
        "4 icons: 4 written, 0 unchanged, in"}) {
    EXPECT_NE(result.output.find(said), std::string::npos) << said << "\nin:\n" << result.output;
  }
  // The whole listing, so a refused input that left a file behind would show. The names of
  // block.dat and picture come out in capitals, as an icon's would.
  EXPECT_EQ(
      harness::DirectoryNames(work.path() / "out"),
      (std::vector<std::string>{"x_BLOCK.png", "x_FLOWER.png", "x_PICTURE.png", "x_kat.png"}));
  // Both inputs are copies of x_CAT.64P, so being recognised by content must give the same picture
  // as being recognised by name.
  EXPECT_EQ(harness::ReadFile(work.path() / "out" / "x_BLOCK.png"),
            harness::ReadFile(work.path() / "out" / "x_kat.png"));
}

// Without --out or --format the outputs go beside the input, and one of them has the input's own
// name. That is a note and not an error, hence status 0.
TEST(SavedPictureCommand, AFileReadBackIsNeverWrittenOver) {
  KORVANTIS_LINUX_ONLY(
      "runs korvantis-convert from a POSIX shell (windows.convert_samples runs the .exe)");
  harness::TempDir work;
  {
    // Writes the block alone, so the x_CAT.bmp looked for at the end can only come from the second
    // run.
    Converter converter(Writing(false, true, false, work.path()));
    ASSERT_EQ(converter.Convert(SamplesDir / "CAT.ICO").error, "");
  }
  // Spare bytes the converter would write as 0, to see whether the file was rewritten.
  std::string block = harness::ReadFile(work.path() / "x_CAT.64P");
  block[2052] = '\x55';
  harness::WriteFile(work.path() / "x_CAT.64P", block);
  const auto result = command::RunShell("cd '" + work.path().string() +
                                        "' && timeout 60 \"$KC\" --rotate 1 x_CAT.64P 2>&1");
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_NE(result.output.find("note: x_CAT.64P: x_CAT.64P is the file read: left as it is"),
            std::string::npos)
      << result.output;
  // The turn would change the pixels and the converter would write 0 for the spare byte, so equal
  // bytes mean the input was not replaced.
  EXPECT_EQ(harness::ReadFile(work.path() / "x_CAT.64P"), block);
  EXPECT_EQ(harness::ReadFile(work.path() / "x_CAT.bmp").size(), 2166u);
}

}  // namespace
