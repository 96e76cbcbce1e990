// SPDX-License-Identifier: MIT
// Icon files as real collections hold them: several images of several depths, PNG-compressed
// ones, and files that are no icon at all.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "convert/icon_fixtures.h"
#include "convert/icon_inputs.h"
#include "formats/icon_file.h"
#include "formats/icon_png.h"
#include "harness/harness.h"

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

}  // namespace
