// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "export/bitmap_writer.h"
#include "export/image_block_writer.h"
#include "harness/harness.h"
#include "harness/linux_only.h"
#include "platform/graph/graph.h"
#include "platform/machine.h"
#include "platform/runtime.h"
#include "toolkit/drawing.h"
#include "toolkit/program_state.h"

namespace {

namespace fs = std::filesystem;
using harness::DirectoryNames;

// A picture that is not doubled, so every pixel pair of a row differs from its neighbours;
// the two pairs the file's first and last pixel bytes hold are set on purpose.
int Picture(int x, int y) {
  // The bitmap stores row 245 first and row 182 last, so these pairs land in its first and last
  // pixel bytes. 12 and 3 pack to 0xC3, 0 and 15 to 0x0F; a swapped pair or a top-down file would
  // change them.
  if (y == 245 && x == 276) return 12;
  if (y == 245 && x == 277) return 3;
  if (y == 182 && x == 338) return 0;
  if (y == 182 && x == 339) return 15;
  // The mask keeps the colour within 0 to 15. At (276, 182) the sum is 1380 + 546 + 418 = 2344,
  // which gives colour 8.
  return (x * 5 + y * 3 + (x ^ y)) & 15;
}

// Paints the 64 x 64 screen pixels the expected files are built from; both bounds are inclusive.
// It draws on the running machine, so the tests call it inside Run, before the writer.
void DrawEnlarged(const std::function<int(int, int)>& colour) {
  for (int y = 182; y <= 245; ++y) {
    for (int x = 276; x <= 339; ++x) PutPixel(x, y, colour(x, y));
  }
}

// Assembles a little-endian value from its highest byte down: 76 08 00 00 gives 0x876, or 2166.
// The cast to an unsigned byte stops a char of 0x80 or more from spreading its sign bits. There is
// no bounds check, so the caller must first make sure that four bytes exist at the offset.
std::uint32_t Read32(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return v;
}
std::uint16_t Read16(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                    static_cast<std::uint8_t>(bytes[at + 1]) << 8);
}

// Points StartDirectory at a fresh temporary directory, so the output for the base name "A" is
// found through Out. The directory is a member and therefore exists before the constructor body
// asks for its path.
class WritersTest : public harness::MachineTest {
 protected:
  WritersTest() { StartDirectory = dir.path().string(); }
  fs::path Out(const std::string& name) const { return dir.path() / name; }
  harness::TempDir dir;
};

TEST_F(WritersTest, TheBitmapIsTheFixedHeaderThenTheRowsBottomUp) {
  EXPECT_EQ(Run([] {
              DrawEnlarged(Picture);
              WriteBitmap("A");
            }),
            std::nullopt);
  const std::string bmp = harness::ReadFile(Out("x_A.bmp"));
  // 118 header bytes plus 64 rows of 32 bytes, two pixels to a byte; 32 is a multiple of four, so
  // the rows need no padding. This must be an ASSERT, because the reads below index the string up
  // to byte 2165.
  ASSERT_EQ(bmp.size(), 2166u);

  EXPECT_EQ(bmp.substr(0, 2), "BM");
  struct Field {
    const char* name;
    std::size_t offset;
    int width;
    std::uint32_t value;
  };
  // The pixel offset is the 14-byte file header, the 40-byte info header and 16 colours of 4
  // bytes: 118.
  constexpr Field fields[] = {
      {"file size", 2, 4, 2166},    {"reserved", 6, 2, 0},      {"reserved", 8, 2, 0},
      {"pixel offset", 10, 4, 118}, {"info size", 14, 4, 40},   {"width", 18, 4, 64},
      {"height", 22, 4, 64},        {"planes", 26, 2, 1},       {"bits", 28, 2, 4},
      {"compression", 30, 4, 0},    {"image size", 34, 4, 0},   {"x resolution", 38, 4, 0},
      {"y resolution", 42, 4, 0},   {"colours used", 46, 4, 0}, {"important", 50, 4, 0},
  };
  for (const Field& f : fields) {
    EXPECT_EQ(f.width == 4 ? Read32(bmp, f.offset) : Read16(bmp, f.offset), f.value) << f.name;
  }
  // Blue, green, red, 0 for each colour.
  constexpr std::array<std::uint32_t, 16> rgb = {
      0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
      0x555555, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
  // The colour table follows the two headers at 14 + 40 = 54. Read as little-endian, its bytes
  // form 0x00RRGGBB: colour 6 is stored as 00 55 AA 00 and reads as 0xAA5500.
  for (std::size_t i = 0; i < 16; ++i) {
    EXPECT_EQ(Read32(bmp, 54 + 4 * i), rgb[i]) << "colour " << i;
  }
  EXPECT_EQ(bmp.substr(0, 118),
            std::string(reinterpret_cast<const char*>(BitmapHeader.data()), BitmapHeader.size()));

  EXPECT_EQ(static_cast<std::uint8_t>(bmp[118]), 0xC3);   // (276,245) and (277,245)
  EXPECT_EQ(static_cast<std::uint8_t>(bmp[2165]), 0x0F);  // (338,182) and (339,182)
  std::size_t at = 118;
  for (int y = 245; y >= 182; --y) {
    for (int x = 276; x <= 338; x += 2) {
      // The left pixel of a pair is the high half of the byte.
      ASSERT_EQ(static_cast<std::uint8_t>(bmp[at]), 16 * Picture(x, y) + Picture(x + 1, y))
          << x << "," << y;
      ++at;
    }
  }
}

TEST_F(WritersTest, TheImageBlockIsTheGetImageOfEnlargedAreaAndPutImageRedrawsIt) {
  std::vector<std::uint8_t> captured;
  EXPECT_EQ(Run([&captured] {
              DrawEnlarged(Picture);
              WriteImageBlock("A");
              captured.resize(ImageSize(276, 182, 339, 245));
              GetImage(276, 182, 339, 245, captured.data(), captured.size());
            }),
            std::nullopt);
  const std::string block = harness::ReadFile(Out("x_A.64P"));
  // Four bytes of size, 64 rows of 32 bytes and two spare bytes make 2054.
  ASSERT_EQ(block.size(), 2054u);
  // The sizes are stored less one, 339 - 276 = 63 and 245 - 182 = 63, as little-endian words. The
  // explicit length is needed because the literal contains zero bytes.
  EXPECT_EQ(block.substr(0, 4), std::string("\x3F\x00\x3F\x00", 4));
  // The two spare bytes are not GetImage's; the rest is byte for byte what it captured.
  EXPECT_EQ(block.substr(0, 2052), std::string(captured.begin(), captured.begin() + 2052));
  EXPECT_EQ(block.substr(2052), std::string(2, '\0'));

  // A second host has none of the first one's drawing, so the pixels compared below must come from
  // the block. Drawing at (100, 50) also shows that the block is not tied to its original
  // position.
  HeadlessHost other;
  EXPECT_EQ(harness::RunOnMachine(
                other,
                [&block] {
                  const auto* bytes = reinterpret_cast<const std::uint8_t*>(block.data());
                  PutImage(100, 50, bytes, block.size(), NormalPut);
                  for (int y = 0; y < 64; ++y) {
                    for (int x = 0; x < 64; ++x) {
                      ASSERT_EQ(GetPixel(100 + x, 50 + y), Picture(276 + x, 182 + y))
                          << x << "," << y;
                    }
                  }
                }),
            std::nullopt);
}

TEST_F(WritersTest, WritingAgainReplacesTheFileWithTheSameBytes) {
  std::string firstBmp;
  std::string firstBlock;
  EXPECT_EQ(Run([&] {
              DrawEnlarged(Picture);
              WriteBitmap("A");
              WriteImageBlock("A");
              // The first files must be read here, before the second pair of writes replaces them.
              firstBmp = harness::ReadFile(Out("x_A.bmp"));
              firstBlock = harness::ReadFile(Out("x_A.64P"));
              WriteBitmap("A");
              WriteImageBlock("A");
            }),
            std::nullopt);
  EXPECT_EQ(harness::ReadFile(Out("x_A.bmp")), firstBmp);
  EXPECT_EQ(harness::ReadFile(Out("x_A.64P")), firstBlock);
  EXPECT_EQ(DirectoryNames(dir.path()), (std::vector<std::string>{"x_A.64P", "x_A.bmp"}));
}

// The bitmap's bar grows two pixels before each of the 64 rows, 100 ms apart; the image
// block's runs one pixel at a time, 60 ms apart, after the file is complete.
TEST_F(WritersTest, EachWriterFillsTheProgressBarInItsOwnTime) {
  struct Case {
    const char* name;
    void (*write)(std::string_view);
    int firstRed;
    std::uint64_t leastMs;
  };
  // The bitmap's 64 steps of two pixels fill columns 198 to 325; the block's 129 single steps fill
  // 197 to 325. The times, 6400 and 7740 ms, are lower bounds, since a writer may spend more
  // around its steps.
  constexpr Case cases[] = {{"bitmap", WriteBitmap, 198, 64 * 100},
                            {"image block", WriteImageBlock, 197, 129 * 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::uint64_t took = 0;
    EXPECT_EQ(Run([&] {
                FillBox(196, 336, 326, 344, 1);  // a bar that any write must clear first
                const std::uint64_t start = machine::CurrentHost().NowMs();
                c.write("A");
                took = machine::CurrentHost().NowMs() - start;
              }),
              std::nullopt);
    EXPECT_GE(took, c.leastMs);
    for (int y = 336; y <= 344; ++y) {
      for (int x = 196; x <= 326; ++x) {
        // The red stays inside a one-pixel border of colour 8; for the bitmap, column 197 keeps
        // that colour too.
        const bool red = y >= 337 && y <= 343 && x >= c.firstRed && x <= 325;
        ASSERT_EQ(Pixel(x, y), red ? 4 : 8) << x << "," << y;
      }
    }
  }
}

// A failed write ends the run with its I/O error; an older file keeps its bytes and no
// temporary file is left behind.
TEST_F(WritersTest, AFailedWriteEndsTheRunAndLeavesTheOlderFileAsItWas) {
  struct Case {
    const char* name;
    void (*write)(std::string_view);
    const char* file;
    const char* startDirectory;  // under the test directory
    bool diskFull;
    int code;
  };
  // Code 3 is path not found, 5 access denied and 101 a disk write error.
  constexpr Case cases[] = {
      {"bitmap, no such directory", WriteBitmap, "x_A.bmp", "MISSING", false, 3},
      {"image block, no such directory", WriteImageBlock, "x_A.64P", "MISSING", false, 3},
      {"bitmap, start directory is a file", WriteBitmap, "x_A.bmp", "PLAIN", false, 3},
      {"bitmap, a folder holds the name", WriteBitmap, "x_A.bmp", "TAKEN", false, 5},
      {"bitmap, disk full", WriteBitmap, "x_A.bmp", "FULL1", true, 101},
      {"image block, disk full", WriteImageBlock, "x_A.64P", "FULL2", true, 101},
  };
  harness::WriteFile(dir.path() / "PLAIN", "not a directory");
  // Here the output name belongs to a directory, and the file inside it keeps that directory from
  // being replaced as an empty one could be.
  harness::WriteFile(dir.path() / "TAKEN" / "x_A.bmp" / "KEEP", "kept");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Linux only: a file size limit (setrlimit) stands in for the full disk.
    if (c.diskFull && !harness::LinuxOnlyCases) continue;
    const fs::path start = dir.path() / c.startDirectory;
    StartDirectory = start.string();
    if (c.diskFull) harness::WriteFile(start / c.file, "older");  // creates the directory
    testing::internal::CaptureStderr();
    const std::optional<int> code = Run([&c] {
      DrawEnlarged(Picture);
      std::optional<harness::FileSizeLimit> limit;
      // 1000 bytes is less than either output, 2166 or 2054, so both writers hit the limit. It is
      // set after the older file has been written.
      if (c.diskFull) limit.emplace(1000);
      c.write("A");
    });
    // This also ends the capture, which must happen before the next case starts its own.
    const std::string console = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, c.code);
    EXPECT_NE(console.find("Runtime error " + std::to_string(c.code) + " at "), std::string::npos)
        << console;
    EXPECT_NE(console.find(c.file), std::string::npos) << console;
    if (c.diskFull) {
      EXPECT_EQ(harness::ReadFile(start / c.file), "older");
      EXPECT_EQ(DirectoryNames(start), std::vector<std::string>{c.file});
    }
  }
  EXPECT_FALSE(fs::exists(dir.path() / "MISSING"));
  EXPECT_EQ(harness::ReadFile(dir.path() / "PLAIN"), "not a directory");
  EXPECT_EQ(harness::ReadFile(dir.path() / "TAKEN" / "x_A.bmp" / "KEEP"), "kept");
  EXPECT_EQ(DirectoryNames(dir.path() / "TAKEN"), std::vector<std::string>{"x_A.bmp"});
}

// Runs a shell command and returns its standard output, or an empty string if the pipe cannot be
// opened. The exit status is dropped, so callers judge by the text. The pointer's deleter closes
// the pipe on return, and lines longer than the buffer arrive in pieces that are joined again.
std::string Command(const std::string& command) {
  std::string output;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return output;
  std::array<char, 4096> chunk{};
  while (std::fgets(chunk.data(), chunk.size(), pipe.get()) != nullptr) output += chunk.data();
  return output;
}

// Another program reads the bitmap as a 64 x 64, 16-colour picture: the icon doubled, in the
// colours of the header's table.
TEST_F(WritersTest, ImageMagickReadsTheBitmapAsTheDoubledIcon) {
  KORVANTIS_LINUX_ONLY("ImageMagick, run from a POSIX shell, reads the written file");
  if (Command("command -v identify && command -v convert").empty())
    GTEST_SKIP() << "ImageMagick is missing";
  // The colours form cells of 4 x 8 icon pixels. The last pixel, (31, 31), gives 7 + 12 = 19,
  // which wraps to colour 3.
  const auto icon = [](int u, int v) { return (u / 4 + 4 * (v / 8)) & 15; };  // all 16 colours
  EXPECT_EQ(Run([&icon] {
              // Halving the offsets gives each icon pixel a 2 x 2 square on the screen: columns
              // 276 and 277 both read icon column 0.
              DrawEnlarged([&icon](int x, int y) { return icon((x - 276) / 2, (y - 182) / 2); });
              WriteBitmap("A");
            }),
            std::nullopt);
  const std::string file = Out("x_A.bmp").string();
  // The quotes keep a path with spaces in one piece, and 2>&1 puts an error message into the
  // compared text, where a failure will show it.
  EXPECT_EQ(Command("identify -format '%w %h %z %k %[type]' '" + file + "' 2>&1"),
            "64 64 4 16 Palette");

  // One line per pixel: "x,y: (...)  #RRGGBB  ...".
  constexpr std::array<const char*, 16> hex = {
      "#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
      "#555555", "#0000FF", "#00FF00", "#00FFFF", "#FF0000", "#FF00FF", "#FFFF00", "#FFFFFF"};
  std::istringstream lines(Command("convert '" + file + "' txt:- 2>&1"));
  std::string line;
  std::getline(lines, line);  // "# ImageMagick pixel enumeration: 64,64,..."
  int seen = 0;
  while (std::getline(lines, line)) {
    int x = -1;
    int y = -1;
    ASSERT_EQ(std::sscanf(line.c_str(), "%d,%d:", &x, &y), 2) << line;
    ASSERT_TRUE(x >= 0 && x < 64 && y >= 0 && y < 64) << line;
    const std::size_t mark = line.find('#');
    ASSERT_NE(mark, std::string::npos) << line;
    std::string colour = line.substr(mark, 7);
    // The table is in upper case, so the digits are raised to match; toupper needs a value in the
    // unsigned char range.
    for (char& ch : colour) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // Pixel coordinates here count from the top left, so a match also proves that the reader put
    // the bottom-up rows the right way round.
    ASSERT_EQ(colour, hex[icon(x / 2, y / 2)]) << line;
    ++seen;
  }
  // Without this count, empty or shortened output would pass, since the loop checks just the lines
  // it receives.
  EXPECT_EQ(seen, 64 * 64);
}

}  // namespace
