// SPDX-License-Identifier: MIT
// One reading of icon files everywhere: for icons of every kind, made with icotool and
// ImageMagick, the window's LOAD then BMP writes the converter's bytes, the gallery's cell
// shows the converter's picture, and the classic icon keeps its time.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "convert/command.h"
#include "convert/icon_conversion.h"
#include "convert/icon_fixtures.h"
#include "export/bitmap_writer.h"
#include "formats/byte_source.h"
#include "harness/harness.h"
#include "harness/linux_only.h"
#include "hosts/headless/headless_host.h"
#include "icons/gallery.h"
#include "icons/icon_loader.h"
#include "toolkit/program_state.h"

namespace fs = std::filesystem;
using fixtures::Jittered;
using fixtures::Pattern;
using fixtures::Screen;

namespace {

const fs::path SamplesDir = fs::path(KORVANTIS_SOURCE_DIR) / "samples";

bool Corner(int u, int v) {
  return u < 8 && v < 8;
}
fixtures::Rgba Many(int u, int v, std::uint8_t alpha) {
  return Jittered(Pattern(u, v), u % 4, v % 4, (u / 2 + v) % 4, alpha);
}
std::uint8_t Alpha(int u, int v) {
  return Corner(u, v) ? 0 : v == 31 ? 100 : 255;
}
// A picture for any side: the 32 x 32 pattern under it, the corner transparent.
fixtures::Picture Scaled(int side) {
  return [side](int u, int v) {
    const int x = u * 32 / side;
    const int y = v * 32 / side;
    return Jittered(Pattern(x, y), u % 3, v % 3, (u + v) % 3, Corner(x, y) ? 0 : 255);
  };
}
fixtures::Rgba Sixteen(int u, int v) {
  return Screen(Pattern(u, v));
}

struct Kind {
  const char* name;
  std::function<void(const fs::path&)> make;  // writes the icon file
  const char* refusal;                        // what the converter says without --lenient
};

void PrintTo(const Kind& kind, std::ostream* out) {
  *out << kind.name;
}

void Icon(const fs::path& file, std::vector<fixtures::Image> images) {
  fixtures::WriteIcon(file, images);
}

const Kind Kinds[] = {
    {"MultiFourBit",
     [](const fs::path& f) {
       Icon(f, {{16, fixtures::Other}, {32, Sixteen}});
       EXPECT_EQ(fs::file_size(f), 1078u);
     },
     ""},
    {"OneBit",
     [](const fs::path& f) {
       Icon(f, {{32, [](int u, int v) {
                   return Screen((u + v) / 3 % 2 != 0 ? 15 : 0, Corner(u, v) ? 0 : 255);
                 }}});
     },
     ""},
    {"EightBits",
     [](const fs::path& f) {
       Icon(f, {{32, [](int u, int v) {
                   const int j = (u + v) % 4;
                   return Jittered(Pattern(u, v), j, j, j, Corner(u, v) ? 0 : 255);
                 }}});
     },
     ""},
    {"TwentyFourBits",
     [](const fs::path& f) {
       Icon(f, {{32, [](int u, int v) { return Many(u, v, Corner(u, v) ? 0 : 255); }}});
     },
     ""},
    {"ThirtyTwoBits",
     [](const fs::path& f) {
       Icon(f, {{16, fixtures::Other}, {32, [](int u, int v) { return Many(u, v, Alpha(u, v)); }}});
     },
     ""},
    {"PngCompressed",
     [](const fs::path& f) {
       Icon(f, {{32, [](int u, int v) { return Many(u, v, Alpha(u, v)); }, true}});
     },
     ""},
    {"SixteenOnly",
     [](const fs::path& f) {
       Icon(f, {{16, Scaled(16)}});
     },
     ""},
    {"FortyEightOnly",
     [](const fs::path& f) {
       Icon(f, {{48, Scaled(48)}});
     },
     ""},
    {"PngOnly256",
     [](const fs::path& f) {
       Icon(f, {{256, Scaled(256), true}});
     },
     ""},
    {"TruncatedMulti",
     [](const fs::path& f) {
       Icon(f, {{16, fixtures::Other}, {32, Sixteen}});
       fs::resize_file(f, 700);
     },
     "700 bytes: a truncated icon (image 2 is cut short)"},
    {"Classic", [](const fs::path& f) { fs::copy_file(SamplesDir / "FLOWER.ICO", f); }, ""},
};

// Pixel (x, y) of the 32 x 32 picture in a saved bitmap: the top-left pixel of its 2 x 2 block.
int BitmapPixel(const std::string& bitmap, int x, int y) {
  const std::size_t at =
      118 + static_cast<std::size_t>(63 - 2 * y) * 32 + static_cast<std::size_t>(x);
  const auto b = static_cast<std::uint8_t>(bitmap[at]);
  return b >> 4;
}

class OneReadingTest : public ::testing::TestWithParam<Kind> {};

TEST_P(OneReadingTest, TheWindowTheGalleryAndTheConverterShowTheSamePicture) {
  KORVANTIS_LINUX_ONLY("icon files made by icotool and ImageMagick from a POSIX shell");
  if (!fixtures::ToolsPresent()) GTEST_SKIP() << "icotool or ImageMagick is missing";
  const Kind& kind = GetParam();
  harness::TempDir work;
  const fs::path icons = work.path() / "icons";
  const fs::path saved = work.path() / "saved";
  fs::create_directories(icons);
  fs::create_directories(saved);
  const fs::path icon = icons / "KIND.ICO";
  kind.make(icon);
  if (::testing::Test::HasFatalFailure()) return;
  const std::string bytes = harness::ReadFile(icon);
  const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());

  // The converter: refused without --lenient only when the file is no icon.
  MemorySource strictSource(data);
  const ConvertedIcon strict = ConvertIcon(strictSource, ConvertOptions{});
  EXPECT_EQ(strict.refusal, kind.refusal);
  ConvertOptions lenient;
  lenient.lenient = true;
  MemorySource source(data);
  const ConvertedIcon converted = ConvertIcon(source, lenient);
  ASSERT_EQ(converted.outcome, IconRead::Outcome::Picture) << converted.refusal;
  const std::string expected(converted.bitmap.begin(), converted.bitmap.end());
  std::set<int> colours;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) colours.insert(BitmapPixel(expected, x, y));
  }
  EXPECT_GE(colours.size(), 2u) << "a picture worth comparing";

  // LOAD, then BMP.
  std::uint64_t loadMs = 0;
  {
    HeadlessHost host;
    const auto code = harness::RunOnMachine(host, [&] {
      fs::current_path(icons);
      StartDirectory = saved.string();
      SelectedName = "KIND.ICO";
      const std::uint64_t start = host.NowMs();
      EXPECT_EQ(LoadIcon(), 0);
      loadMs = host.NowMs() - start;
      WriteBitmap("KIND");
    });
    ASSERT_EQ(code, std::nullopt);
    harness::SaveScreenshot(host.LastFrame(), std::string("one_reading_") + kind.name);
  }
  EXPECT_EQ(harness::ReadFile(saved / "x_KIND.bmp"), expected);
  // Every file is drawn in the classic order and pace: FLOWER.ICO took 2769 ms before any
  // other kind of file was read.
  if (std::string(kind.name) == "Classic") {
    EXPECT_EQ(loadMs, 2769u);
  } else {
    EXPECT_NEAR(static_cast<double>(loadMs), 2769.0, 2.0);
  }

  // SHOW: the one cell, at x 126..157, y 204..235.
  Frame gallery;
  {
    HeadlessHost host;
    harness::WaitForPoll(host, 465, 170, 60000);
    harness::Snapshot(host, gallery);
    host.Hold(harness::LeftAt(465, 170), 20).Hold(harness::At(465, 170), 5000);
    const auto code = harness::RunOnMachine(host, [&] {
      fs::current_path(icons);
      ShowGallery();
    });
    ASSERT_EQ(code, std::nullopt);
  }
  int wrong = 0;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      if (gallery.At(126 + x, 204 + y) != BitmapPixel(expected, x, y) && ++wrong <= 5) {
        ADD_FAILURE() << "cell pixel (" << x << ", " << y << ")";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, OneReadingTest, ::testing::ValuesIn(Kinds),
                         [](const auto& info) { return std::string(info.param.name); });

// The converter no longer refuses an icon without a 32 x 32 image; --verbose says which image it
// took and how it brought it to 32 x 32.
TEST(OneReading, TheConverterSaysWhichImageItTookAndHowItWasScaled) {
  KORVANTIS_LINUX_ONLY("icon files made by icotool and ImageMagick from a POSIX shell");
  if (!fixtures::ToolsPresent()) GTEST_SKIP() << "icotool or ImageMagick is missing";
  harness::TempDir work;
  const fs::path icon = work.path() / "small.ico";
  Icon(icon, {{16, Sixteen}});
  const command::Result result = command::Run("--verbose --out '" + (work.path() / "out").string() +
                                              "' '" + icon.string() + "'");
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_NE(result.output.find("small.ico: image 1 of 1: 16 × 16, 4 bits, doubled to 32 × 32\n"),
            std::string::npos)
      << result.output;
  EXPECT_TRUE(fs::exists(work.path() / "out" / "x_SMALL.bmp"));
}

}  // namespace
