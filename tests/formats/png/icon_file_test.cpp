// SPDX-License-Identifier: MIT
// Icon files as real collections hold them: several images of several depths, PNG-compressed
// ones, and files that are no icon at all.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "convert/icon_fixtures.h"
#include "convert/icon_inputs.h"
#include "formats/png/icon_file.h"
#include "formats/png/icon_png.h"
#include "harness/harness.h"
#include "harness/linux_only.h"

namespace fs = std::filesystem;
using fixtures::Image;
using fixtures::Jittered;
using fixtures::Pattern;
using fixtures::Rgba;
using fixtures::Screen;

namespace {

const fs::path SamplesDir = fs::path(KORVANTIS_SOURCE_DIR) / "samples";

std::vector<std::uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

IconRead ReadBytes(const std::vector<std::uint8_t>& bytes) {
  MemorySource source(bytes);
  return ReadIconFile(source);
}

IconRead ReadPath(const fs::path& path) {
  return ReadBytes(Bytes(harness::ReadFile(path)));
}

// The transparent corner every fixture has: the top-left 8 x 8 pixels.
bool Corner(int u, int v) {
  return u < 8 && v < 8;
}

struct DepthCase {
  const char* name;
  const char* listed;  // what icotool says of the 32 x 32 image
  bool raw;
  fixtures::Picture picture;
  std::function<int(int, int)> expected;  // the screen colour each pixel must become
};

class IconDepthTest : public ::testing::TestWithParam<DepthCase> {};

TEST_P(IconDepthTest, TheThirtyTwoPixelImageBecomesTheNearestScreenColours) {
  KORVANTIS_LINUX_ONLY("icon files made by icotool and ImageMagick from a POSIX shell");
  if (!fixtures::ToolsPresent()) GTEST_SKIP() << "icotool or ImageMagick is missing";
  const DepthCase& c = GetParam();
  harness::TempDir work;
  const fs::path icon = work.path() / "multi.ico";
  fixtures::WriteIcon(icon, {{16, fixtures::Other}, {32, c.picture, c.raw}, {48, fixtures::Other}});
  ASSERT_NE(fixtures::Listing(icon).find(c.listed), std::string::npos) << fixtures::Listing(icon);
  fixtures::KeepAsSeed(icon, c.name);

  const IconRead read = ReadPath(icon);
  ASSERT_EQ(read.outcome, IconRead::Outcome::Picture) << read.words;
  EXPECT_NE(read.words.find("image 2 of 3: 32 × 32"), std::string::npos) << read.words;
  EXPECT_FALSE(read.palette.has_value());
  int wrong = 0;
  for (int v = 0; v < 32; ++v) {
    for (int u = 0; u < 32; ++u) {
      if (read.picture.At(u, v) != c.expected(u, v) && ++wrong <= 5) {
        ADD_FAILURE() << "pixel (" << u << ", " << v << "): " << int{read.picture.At(u, v)}
                      << ", not " << c.expected(u, v);
      }
    }
  }
}

// Colours of the pattern, moved a little so that there are many of them.
Rgba Many(int u, int v, std::uint8_t alpha) {
  return Jittered(Pattern(u, v), u % 4, v % 4, (u / 2 + v) % 4, alpha);
}

// 32-bit alpha: fully clear in the corner, mostly clear on row 31, mostly opaque on row 30.
std::uint8_t Alpha(int u, int v) {
  if (Corner(u, v)) return 0;
  if (v == 31) return 100;
  if (v == 30) return 200;
  return 255;
}
int AlphaExpected(int u, int v) {
  return Corner(u, v) || v == 31 ? 0 : Pattern(u, v);
}

INSTANTIATE_TEST_SUITE_P(
    Depths, IconDepthTest,
    ::testing::Values(
        DepthCase{"OneBit", "--width=32 --height=32 --bit-depth=1", false,
                  [](int u, int v) {
                    return Screen((u + v) / 3 % 2 != 0 ? 15 : 0, Corner(u, v) ? 0 : 255);
                  },
                  [](int u, int v) { return Corner(u, v)           ? 0
                                            : (u + v) / 3 % 2 != 0 ? 15
                                                                   : 0; }},
        DepthCase{"EightBits", "--width=32 --height=32 --bit-depth=8", false,
                  [](int u, int v) {
                    const int j = (u + v) % 4;
                    return Jittered(Pattern(u, v), j, j, j, Corner(u, v) ? 0 : 255);
                  },
                  [](int u, int v) { return Corner(u, v) ? 0 : Pattern(u, v); }},
        DepthCase{"TwentyFourBits", "--width=32 --height=32 --bit-depth=24", false,
                  [](int u, int v) { return Many(u, v, Corner(u, v) ? 0 : 255); },
                  [](int u, int v) { return Corner(u, v) ? 0 : Pattern(u, v); }},
        DepthCase{"ThirtyTwoBits", "--width=32 --height=32 --bit-depth=32", false,
                  [](int u, int v) { return Many(u, v, Alpha(u, v)); }, AlphaExpected},
        DepthCase{"Png", "--width=32 --height=32 --bit-depth=32", true,
                  [](int u, int v) { return Many(u, v, Alpha(u, v)); }, AlphaExpected}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IconFile, TheFourBitImageIsTakenAsTheProgramWouldTakeItAlone) {
  KORVANTIS_LINUX_ONLY("icon files made by icotool and ImageMagick from a POSIX shell");
  if (!fixtures::ToolsPresent()) GTEST_SKIP() << "icotool or ImageMagick is missing";
  harness::TempDir work;
  const fixtures::Picture sixteen = [](int u, int v) {
    return Screen(Pattern(u, v), Corner(u, v) ? 0 : 255);
  };
  const fixtures::Picture deep = [](int u, int v) { return Many(u, v, Alpha(u, v)); };
  fixtures::WriteIcon(work.path() / "single.ico", {{32, sixteen}});
  fixtures::WriteIcon(work.path() / "multi.ico",
                      {{32, deep}, {16, fixtures::Other}, {32, sixteen}, {48, fixtures::Other}});
  ASSERT_EQ(fs::file_size(work.path() / "single.ico"), 766u);
  fixtures::KeepAsSeed(work.path() / "multi.ico", "FourBitAmongOthers");

  const IconRead multi = ReadPath(work.path() / "multi.ico");
  ASSERT_EQ(multi.outcome, IconRead::Outcome::Picture) << multi.words;
  EXPECT_EQ(multi.words, "image 3 of 4: 32 × 32, 4 bits");
  const std::vector<std::uint8_t> single = Bytes(harness::ReadFile(work.path() / "single.ico"));
  MemorySource source(single);
  const IconRead asTheProgram = ReadAsTheProgramDoes(source);
  EXPECT_EQ(multi.picture.pixels, asTheProgram.picture.pixels);
  ASSERT_TRUE(multi.palette.has_value());
  EXPECT_EQ(multi.palette->at(15).red, asTheProgram.palette->at(15).red);
}

TEST(IconFile, EverySampleReadsAsTheProgramReadsIt) {
  int samples = 0;
  for (const auto& entry : fs::directory_iterator(SamplesDir)) {
    if (entry.path().extension() != ".ICO") continue;
    const std::vector<std::uint8_t> bytes = Bytes(harness::ReadFile(entry.path()));
    MemorySource source(bytes);
    const IconRead strict = ReadIconFile(source);
    ASSERT_EQ(strict.outcome, IconRead::Outcome::Picture) << entry.path() << strict.words;
    EXPECT_EQ(strict.words, "image 1 of 1: 32 × 32, 4 bits");
    EXPECT_EQ(strict.picture.pixels, ReadAsTheProgramDoes(source).picture.pixels) << entry.path();
    EXPECT_EQ(ProgramShapeWarning(source), "");
    ++samples;
  }
  EXPECT_GE(samples, 33);
}

// A 766-byte icon with its fields changed at the given offsets.
std::vector<std::uint8_t> SampleWith(std::vector<std::pair<std::size_t, std::uint8_t>> changes,
                                     std::size_t length = 766) {
  std::vector<std::uint8_t> bytes = Bytes(harness::ReadFile(SamplesDir / "SUN.ICO"));
  for (const auto& [at, value] : changes) bytes[at] = value;
  bytes.resize(length, 0);
  return bytes;
}

struct RefusalCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
  const char* words;
};

class IconRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(IconRefusalTest, SaysWhyInPlainWords) {
  const IconRead read = ReadBytes(GetParam().bytes);
  EXPECT_EQ(read.outcome, IconRead::Outcome::Refused);
  EXPECT_EQ(read.words, GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, IconRefusalTest,
    ::testing::Values(
        RefusalCase{"Empty", {}, "0 bytes: not an icon"},
        RefusalCase{"FiveBytes", Bytes("hello"), "5 bytes: not an icon"},
        RefusalCase{"TextFile", Bytes("Dear diary,\r\ntoday I drew an icon.\r\n"),
                    "36 bytes: not an icon"},
        RefusalCase{"Cursor", SampleWith({{2, 2}}), "766 bytes: not an icon"},
        RefusalCase{"NoImages", SampleWith({{4, 0}}), "an icon with no images"},
        RefusalCase{"DirectoryTooLong", SampleWith({{4, 0xFF}, {5, 0xFF}}),
                    "766 bytes: not an icon (a directory of 65535 images does not fit)"},
        RefusalCase{"OnlySixteenPixels", SampleWith({{6, 16}, {7, 16}}),
                    "an icon with no image that can be read (image 1 is not 16 × 16 inside)"},
        RefusalCase{"ImagePastTheEnd", SampleWith({{21, 0x7F}}),
                    "766 bytes: a truncated icon (image 1 lies past the end of the file)"},
        RefusalCase{"TruncatedByOneByte", SampleWith({}, 765),
                    "765 bytes: a truncated icon (image 1 is cut short)"},
        RefusalCase{"CutShort", SampleWith({{14, 0}, {15, 1}}, 400),
                    "400 bytes: a truncated icon (image 1 is cut short)"},
        RefusalCase{"SixteenBits", SampleWith({{36, 16}}),
                    "an icon with no image that can be read (image 1 has 16 bits a "
                    "pixel)"},
        RefusalCase{"Compressed", SampleWith({{38, 2}}),
                    "an icon with no image that can be read (image 1 has 4 bits a pixel, "
                    "compressed)"},
        RefusalCase{"OtherSizeInside", SampleWith({{26, 16}}),
                    "an icon with no image that can be read (image 1 is not 32 × 32 "
                    "inside)"},
        RefusalCase{"HugePalette", SampleWith({{54, 0}, {55, 1}}),
                    "an icon with no image that can be read (image 1 has a palette "
                    "larger than its pixels can use)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IconFile, ABrokenPngImageIsRefusedWithLibpngsReason) {
  KORVANTIS_LINUX_ONLY("icon files made by icotool and ImageMagick from a POSIX shell");
  if (!fixtures::ToolsPresent()) GTEST_SKIP() << "icotool or ImageMagick is missing";
  harness::TempDir work;
  fixtures::WriteIcon(work.path() / "png.ico",
                      {{32, [](int u, int v) { return Many(u, v, Alpha(u, v)); }, true}});
  std::vector<std::uint8_t> bytes = Bytes(harness::ReadFile(work.path() / "png.ico"));
  ASSERT_GT(bytes.size(), 200u);
  for (std::size_t at = 22 + 40; at < bytes.size(); ++at) bytes[at] ^= 0x5A;  // past the header
  const IconRead read = ReadBytes(bytes);
  EXPECT_EQ(read.outcome, IconRead::Outcome::Refused);
  EXPECT_TRUE(read.words.starts_with("an icon with no image that can be read") ||
              read.words.starts_with("image 1 is a PNG that cannot be read: "))
      << read.words;
}

// A file of any size whose first bytes are an icon, counting what is read of it.
class HugeFile final : public ByteSource {
 public:
  HugeFile(std::vector<std::uint8_t> start, std::uint64_t size)
      : start_(std::move(start)), size_(size) {}
  std::uint64_t Size() const override { return size_; }
  bool Read(std::uint64_t offset, std::span<std::uint8_t> into) override {
    if (offset > size_ || into.size() > size_ - offset) return false;
    for (std::size_t i = 0; i < into.size(); ++i) {
      into[i] = offset + i < start_.size() ? start_[offset + i] : 0;
    }
    bytesRead += into.size();
    return true;
  }
  std::uint64_t bytesRead = 0;

 private:
  std::vector<std::uint8_t> start_;
  std::uint64_t size_;
};

TEST(IconFile, ReadsNoMoreThanTheDirectoryAndTheChosenImage) {
  constexpr std::uint64_t ThreeGigabytes = 3ull << 30;
  HugeFile icon(SampleWith({}), ThreeGigabytes);
  EXPECT_EQ(ReadIconFile(icon).outcome, IconRead::Outcome::Picture);
  EXPECT_LE(icon.bytesRead, 766u + 40u);

  HugeFile lenient(Bytes("not an icon at all"), ThreeGigabytes);
  EXPECT_EQ(ReadIconFile(lenient).words, "3221225472 bytes: not an icon");
  EXPECT_EQ(ReadAsTheProgramDoes(lenient).outcome, IconRead::Outcome::Picture);
  // The refusal carries the program's reading of the file: its first 766 bytes.
  EXPECT_LE(lenient.bytesRead, 6u + 766u + 766u);

  // The largest directory there can be, of images that are all elsewhere: each is looked at,
  // none read whole.
  std::vector<std::uint8_t> directory = {0, 0, 1, 0, 0xFF, 0xFF};
  for (int i = 0; i < 0xFFFF; ++i) {
    const std::uint8_t entry[16] = {32, 32, 16, 0, 1, 0, 4, 0, 0xE8, 2, 0, 0, 0, 0, 0, 0x80};
    directory.insert(directory.end(), entry, entry + 16);
  }
  HugeFile many(directory, ThreeGigabytes);
  const IconRead read = ReadIconFile(many);
  EXPECT_EQ(read.outcome, IconRead::Outcome::Refused);
  EXPECT_LE(many.bytesRead, 6u + 16u * 0xFFFF + 40u * 0xFFFF + 766u);
}

// A directory entry may give a PNG any length; one far beyond what 32 x 32 pixels need is not
// read, and the refusal says why.
TEST(IconFile, AnOversizedPngImageIsRefusedAsTooLarge) {
  std::vector<std::uint8_t> icon = {0, 0,  1, 0, 1, 0,    32, 32, 0, 0, 1,
                                    0, 32, 0, 0, 0, 0x20, 0,  22, 0, 0, 0};  // 2 MiB at offset 22
  icon.insert(icon.end(), PngSignature.begin(), PngSignature.end());
  const std::uint8_t header[] = {0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0, 32, 0, 0, 0, 32};
  icon.insert(icon.end(), header, header + sizeof header);
  HugeFile file(icon, 3ull << 20);
  const IconRead read = ReadIconFile(file);
  EXPECT_EQ(read.outcome, IconRead::Outcome::Refused);
  EXPECT_EQ(read.words,
            "an icon with no image that can be read (image 1 is a PNG of 2097152 bytes, "
            "far too large for 32 × 32 pixels)");
  EXPECT_LT(file.bytesRead, 4096u);
}

// A hand-made icon of one square image with a palette (1, 4 or 8 bits): the directory, a
// BITMAPINFOHEADER naming `colours` palette entries, the palette, the rows bottom first and a
// clear mask.
std::vector<std::uint8_t> HandMadeIcon(int side, int bits, int colours,
                                       const std::function<int(int, int)>& index,
                                       const std::vector<std::uint32_t>& palette) {
  const auto put = [](std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b[at + static_cast<std::size_t>(i)] = v >> (8 * i) & 0xFF;
  };
  const std::size_t rowBytes = static_cast<std::size_t>((side * bits + 31) / 32 * 4);
  const std::size_t maskRow = static_cast<std::size_t>((side + 31) / 32 * 4);
  const std::size_t rows = static_cast<std::size_t>(side);
  const std::size_t image =
      40 + 4 * static_cast<std::size_t>(colours) + rows * (rowBytes + maskRow);
  std::vector<std::uint8_t> b(22 + image, 0);
  put(b, 2, 1, 2);
  put(b, 4, 1, 2);
  b[6] = static_cast<std::uint8_t>(side);
  b[7] = static_cast<std::uint8_t>(side);
  put(b, 10, 1, 2);
  put(b, 12, static_cast<std::uint32_t>(bits), 2);
  put(b, 14, static_cast<std::uint32_t>(image), 4);
  put(b, 18, 22, 4);
  put(b, 22, 40, 4);
  put(b, 26, static_cast<std::uint32_t>(side), 4);
  put(b, 30, static_cast<std::uint32_t>(2 * side), 4);
  put(b, 34, 1, 2);
  put(b, 36, static_cast<std::uint32_t>(bits), 2);
  put(b, 54, static_cast<std::uint32_t>(colours), 4);
  for (std::size_t i = 0; i < palette.size(); ++i) put(b, 62 + 4 * i, palette[i], 4);  // 0x00RRGGBB
  const std::size_t pixels = 62 + 4 * static_cast<std::size_t>(colours);
  for (int row = 0; row < side; ++row) {  // bottom row first
    for (int x = 0; x < side; ++x) {
      const int value = index(x, side - 1 - row);
      const std::size_t bit = static_cast<std::size_t>(x * bits);
      const std::size_t at = pixels + static_cast<std::size_t>(row) * rowBytes + bit / 8;
      b[at] = static_cast<std::uint8_t>(b[at] | value << (8 - bits - static_cast<int>(bit % 8)));
    }
  }
  return b;
}

// The first 16 colours of a palette: each screen colour, written out.
const std::vector<std::uint32_t> ScreenPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

void ExpectPicture(const IconPicture& picture, const std::function<int(int, int)>& expected) {
  int wrong = 0;
  for (int v = 0; v < 32; ++v) {
    for (int u = 0; u < 32; ++u) {
      if (picture.At(u, v) != expected(u, v) && ++wrong <= 5) {
        ADD_FAILURE() << "pixel (" << u << ", " << v << "): " << int{picture.At(u, v)} << ", not "
                      << expected(u, v);
      }
    }
  }
}

// 16 x 16 with its numbers as stored: doubled, the numbers kept even where they are not the
// palette's (the palette here is all white).
TEST(IconFile, ASixteenPixelFourBitIconIsDoubledWithItsNumbersKept) {
  const auto numbers = [](int x, int y) { return (x + 3 * y) % 16; };
  const std::vector<std::uint8_t> icon =
      HandMadeIcon(16, 4, 16, numbers, std::vector<std::uint32_t>(16, 0xFFFFFF));
  const IconRead read = ReadBytes(icon);
  ASSERT_EQ(read.outcome, IconRead::Outcome::Picture) << read.words;
  EXPECT_EQ(read.words, "image 1 of 1: 16 × 16, 4 bits, doubled to 32 × 32");
  EXPECT_FALSE(read.classic);
  ExpectPicture(read.picture, [&](int u, int v) { return numbers(u / 2, v / 2); });
}

// An 8-bit image whose header names only 16 palette entries: the rows start right after them.
TEST(IconFile, AnEightBitIconWithSixteenPaletteEntriesConverts) {
  const auto index = [](int x, int y) { return (x / 2 + y) % 16; };
  const IconRead read = ReadBytes(HandMadeIcon(32, 8, 16, index, ScreenPalette));
  ASSERT_EQ(read.outcome, IconRead::Outcome::Picture) << read.words;
  EXPECT_EQ(read.words, "image 1 of 1: 32 × 32, 8 bits");
  ExpectPicture(read.picture, index);
}

// Of two images equally good (one size, one depth), the first is taken, whatever they show.
TEST(IconFile, OfEqualImagesTheFirstIsTaken) {
  KORVANTIS_LINUX_ONLY("icon files made by icotool and ImageMagick from a POSIX shell");
  if (!fixtures::ToolsPresent()) GTEST_SKIP() << "icotool or ImageMagick is missing";
  harness::TempDir work;
  const fixtures::Picture first = [](int u, int v) { return Many(u, v, 255); };
  const fixtures::Picture second = [](int u, int v) { return Many(31 - u, v, 255); };
  fixtures::WriteIcon(work.path() / "two.ico", {{32, first}, {32, second}});
  ASSERT_EQ(fixtures::Listing(work.path() / "two.ico").find("--bit-depth=4"), std::string::npos);
  const IconRead read = ReadPath(work.path() / "two.ico");
  ASSERT_EQ(read.outcome, IconRead::Outcome::Picture) << read.words;
  EXPECT_EQ(read.words, "image 1 of 2: 32 × 32, 24 bits");
  ExpectPicture(read.picture, [](int u, int v) { return Pattern(u, v); });

  // The first 4-bit image stays chosen, before a second one and before deeper ones.
  const fixtures::Picture sixteen = [](int u, int v) { return Screen(Pattern(u, v)); };
  const fixtures::Picture mirrored = [](int u, int v) { return Screen(Pattern(31 - u, v)); };
  fixtures::WriteIcon(work.path() / "alone.ico", {{32, sixteen}});
  fixtures::WriteIcon(work.path() / "three.ico", {{32, sixteen}, {32, mirrored}, {32, first}});
  const IconRead three = ReadPath(work.path() / "three.ico");
  EXPECT_EQ(three.words, "image 1 of 3: 32 × 32, 4 bits");
  EXPECT_EQ(three.picture.pixels, ReadPath(work.path() / "alone.ico").picture.pixels);
}

// Alpha 127 is transparent and 128 opaque, in a 32-bit bitmap as in a PNG.
TEST(IconFile, PngAndThirtyTwoBitImagesAgreeOnAlpha127And128) {
  KORVANTIS_LINUX_ONLY("icon files made by icotool and ImageMagick from a POSIX shell");
  if (!fixtures::ToolsPresent()) GTEST_SKIP() << "icotool or ImageMagick is missing";
  harness::TempDir work;
  const fixtures::Picture picture = [](int u, int v) {
    const std::uint8_t alpha = v < 16 ? (u % 2 == 0 ? 127 : 128) : (u % 3 == 0 ? 0 : 255);
    return Many(u, v, alpha);
  };
  const auto expected = [](int u, int v) {
    return (v < 16 ? u % 2 == 0 : u % 3 == 0) ? 0 : Pattern(u, v);
  };
  for (const bool raw : {false, true}) {
    SCOPED_TRACE(raw ? "PNG" : "32 bits");
    const fs::path icon = work.path() / (raw ? "png.ico" : "bmp.ico");
    fixtures::WriteIcon(icon, {{32, picture, raw}});
    const IconRead read = ReadPath(icon);
    ASSERT_EQ(read.outcome, IconRead::Outcome::Picture) << read.words;
    EXPECT_EQ(read.words, raw ? "image 1 of 1: 32 × 32, PNG" : "image 1 of 1: 32 × 32, 32 bits");
    ExpectPicture(read.picture, expected);
  }
}

// Colours constant over each 2 x 2 block of the 32 x 32 picture, with the top-left 8 x 8 of it
// transparent: at any size, the source pixel (u, v) of a side x side image lies under
// picture pixel (32u / side, 32v / side).
int Blocks(int x, int y) {
  return (x / 2 + 3 * (y / 2)) % 16;
}
int BlocksExpected(int x, int y) {
  return Corner(x, y) ? 0 : Blocks(x, y);
}

struct SizeCase {
  const char* name;
  int side;
  bool raw;
  const char* words;
};

class IconSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(IconSizeTest, TheNearestSizeIsBroughtTo32By32) {
  KORVANTIS_LINUX_ONLY("icon files made by icotool and ImageMagick from a POSIX shell");
  if (!fixtures::ToolsPresent()) GTEST_SKIP() << "icotool or ImageMagick is missing";
  const SizeCase& c = GetParam();
  harness::TempDir work;
  const fs::path icon = work.path() / "sized.ico";
  const int side = c.side;
  fixtures::WriteIcon(icon, {{side,
                              [side](int u, int v) {
                                const int x = u * 32 / side;
                                const int y = v * 32 / side;
                                return Jittered(Blocks(x, y), u % 3, v % 3, (u + v) % 3,
                                                Corner(x, y) ? 0 : 255);
                              },
                              c.raw}});
  fixtures::KeepAsSeed(icon, c.name);
  const IconRead read = ReadPath(icon);
  ASSERT_EQ(read.outcome, IconRead::Outcome::Picture) << read.words;
  EXPECT_EQ(read.words, c.words);
  ExpectPicture(read.picture, BlocksExpected);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, IconSizeTest,
    ::testing::Values(
        SizeCase{"SixteenOnly", 16, false, "image 1 of 1: 16 × 16, 8 bits, doubled to 32 × 32"},
        SizeCase{"FortyEightOnly", 48, false,
                 "image 1 of 1: 48 × 48, 8 bits, reduced to 32 × 32 by averaging"},
        SizeCase{"SixtyFourPng", 64, true,
                 "image 1 of 1: 64 × 64, PNG, reduced to 32 × 32, each 2 × 2 block averaged"},
        SizeCase{"PngOnly256", 256, true,
                 "image 1 of 1: 256 × 256, PNG, reduced to 32 × 32, each 8 × 8 block averaged"}),
    [](const auto& info) { return std::string(info.param.name); });

// Averaging: black and white make the common palettes' grey (dark grey); a block at least half
// opaque shows the mean of its opaque part, one less than half opaque is transparent.
TEST(IconFile, AReducedBlockIsTheMeanOfItsOpaquePart) {
  KORVANTIS_LINUX_ONLY("icon files made by icotool and ImageMagick from a POSIX shell");
  if (!fixtures::ToolsPresent()) GTEST_SKIP() << "icotool or ImageMagick is missing";
  harness::TempDir work;
  const fs::path icon = work.path() / "mixed.ico";
  // Per 2 x 2 block, by column of the reduced picture: 0 black and white, 1 two clear and two
  // light red, 2 three clear and one white, 3 all green.
  fixtures::WriteIcon(icon, {{64,
                              [](int u, int v) {
                                const int inBlock = u % 2 + 2 * (v % 2);
                                switch (u / 2 % 4) {
                                  case 0:
                                    return Screen(inBlock % 3 == 0 ? 0 : 15);
                                  case 1:
                                    return Screen(12, inBlock < 2 ? 0 : 255);
                                  case 2:
                                    return Screen(15, inBlock == 3 ? 255 : 0);
                                  default:
                                    return Screen(2);
                                }
                              },
                              true}});
  const IconRead read = ReadPath(icon);
  ASSERT_EQ(read.outcome, IconRead::Outcome::Picture) << read.words;
  ExpectPicture(read.picture, [](int u, int) {
    constexpr int byColumn[4] = {8, 12, 0, 2};
    return byColumn[u % 4];
  });
}

// Without a 32 x 32 image the nearest size is taken; of 16 and 48, equally near, the larger.
TEST(IconFile, TheNearestSizeWinsAndOfTwoEquallyNearTheLarger) {
  KORVANTIS_LINUX_ONLY("icon files made by icotool and ImageMagick from a POSIX shell");
  if (!fixtures::ToolsPresent()) GTEST_SKIP() << "icotool or ImageMagick is missing";
  harness::TempDir work;
  const fixtures::Picture sixteen = [](int u, int v) { return Screen(Pattern(u, v)); };
  fixtures::WriteIcon(work.path() / "a.ico",
                      {{16, sixteen}, {64, fixtures::Other}, {24, fixtures::Other}});
  EXPECT_EQ(ReadPath(work.path() / "a.ico").words,
            "image 3 of 3: 24 × 24, 4 bits, enlarged to 32 × 32 pixel for pixel");
  fixtures::WriteIcon(work.path() / "b.ico", {{16, fixtures::Other}, {48, fixtures::Other}});
  EXPECT_EQ(ReadPath(work.path() / "b.ico").words,
            "image 2 of 2: 48 × 48, 4 bits, reduced to 32 × 32 by averaging");
}

}  // namespace
