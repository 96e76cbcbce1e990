// SPDX-License-Identifier: MIT
// The whole road through the program in one run, as a user walks it: the attract prompt, "ON",
// KAT.ICO picked in the subfolder ICONS, turned, mirrored, saved in both forms, both help pages,
// both gallery pages, "OFF", "EXIT" and the farewell. Each click is held until the program hides
// the cursor (it took the press) and let go until it shows it again (it polls once more), so
// the script follows the program whatever drawing costs. Checks run at every stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "harness/frame_digests.h"
#include "harness/harness.h"
#include "hosts/headless/headless_host.h"
#include "icons/directory_listing.h"
#include "icons/file_chooser.h"
#include "platform/runtime.h"
#include "shell/control_panel.h"
#include "toolkit/program_state.h"

namespace fs = std::filesystem;
using harness::At;
using harness::Box;
using harness::LeftAt;
using harness::Pixels;
using harness::RightAt;

namespace {

const fs::path Samples = fs::path(KORVANTIS_SOURCE_DIR) / "samples";

// A 32 x 32 picture, row by row from the top left.
using Icon = std::array<std::uint8_t, 32 * 32>;

// The colour bitmap of an icon file: bottom row first, two pixels a byte, high nibble left.
Icon IconPixels(const fs::path& file) {
  const std::string bytes = harness::ReadFile(file);
  Icon icon{};
  if (bytes.size() != 766) {
    ADD_FAILURE() << file << " is not a 766-byte icon";
    return icon;
  }
  for (int r = 0; r < 32; ++r) {
    for (int k = 0; k < 16; ++k) {
      const auto b = static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(126 + 16 * r + k)]);
      const int v = 31 - r;
      icon[static_cast<std::size_t>(32 * v + 2 * k)] = static_cast<std::uint8_t>(b >> 4);
      icon[static_cast<std::size_t>(32 * v + 2 * k + 1)] = static_cast<std::uint8_t>(b & 15);
    }
  }
  return icon;
}

// The picture moved as the program moves it: to(u, v) is where pixel (u, v) lands.
Icon Moved(const Icon& icon, const std::function<std::pair<int, int>(int, int)>& to) {
  Icon moved{};
  for (int v = 0; v < 32; ++v) {
    for (int u = 0; u < 32; ++u) {
      const auto [a, b] = to(u, v);
      moved[static_cast<std::size_t>(32 * b + a)] = icon[static_cast<std::size_t>(32 * v + u)];
    }
  }
  return moved;
}

Icon Shown(const Frame& frame, int left, int top) {
  const std::vector<std::uint8_t> pixels = Pixels(frame, Box{left, top, left + 31, top + 31});
  Icon icon{};
  std::copy(pixels.begin(), pixels.end(), icon.begin());
  return icon;
}

// Every 2 x 2 block of the enlarged picture holds the colour of its preview pixel.
bool EnlargedMatchesPreview(const Frame& frame) {
  for (int y = PreviewArea.y1; y <= PreviewArea.y2; ++y) {
    for (int x = PreviewArea.x1; x <= PreviewArea.x2; ++x) {
      const int tx = 276 + 2 * (x - 182);
      const int ty = 182 + 2 * (y - 148);
      for (int d = 0; d < 4; ++d) {
        if (frame.At(tx + d % 2, ty + d / 2) != frame.At(x, y)) return false;
      }
    }
  }
  return true;
}

// The colour numbers of a 64 x 64 image block, decoded from its four planes.
std::vector<std::uint8_t> ImageBlockPixels(const std::string& block) {
  std::vector<std::uint8_t> pixels;
  for (int r = 0; r < 64; ++r) {
    for (int c = 0; c < 64; ++c) {
      int colour = 0;
      for (int p = 3; p >= 0; --p) {
        const auto byte = static_cast<std::uint8_t>(
            block[static_cast<std::size_t>(4 + 32 * r + 8 * (3 - p) + c / 8)]);
        if ((byte >> (7 - c % 8)) & 1) colour |= 1 << p;
      }
      pixels.push_back(static_cast<std::uint8_t>(colour));
    }
  }
  return pixels;
}

bool AnyPixel(const Frame& frame, const Box& box, int colour) {
  for (const std::uint8_t pixel : Pixels(frame, box)) {
    if (pixel == colour) return true;
  }
  return false;
}

// The rectangles the dialogs cover and must give back.
constexpr Box SaveDialogBox{180, 280, 350, 360};
constexpr Box InfoBox{200, 150, 500, 400};
constexpr Box GalleryBox{100, 150, 500, 420};
constexpr Box Display{168, 132, 353, 257};
// The yellow caption of help page 1, left of the logo's own yellow.
constexpr Box CaptionBox{285, 366, 365, 376};

// Gallery cell n (0..31) of a page: its thumbnail's top left.
constexpr std::pair<int, int> Thumbnail(int n) {
  return {126 + 45 * (n % 8), 235 + 50 * (n / 8) - 31};
}

class WholeRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(run / "ICONS");
    fs::copy_file(Samples / "korvanti.99p", run / "korvanti.99p");
    for (const auto& entry : fs::directory_iterator(Samples)) {
      if (entry.path().extension() == ".ICO") {
        fs::copy_file(entry.path(), run / "ICONS" / entry.path().filename());
      }
    }
    fs::copy_file(Samples / "meer" / "kat.ico", run / "ICONS" / "kat.ico");
    icons = harness::DirectoryNames(run / "ICONS");
    ASSERT_EQ(icons.size(), 41u);
    // The gallery shows them in the order of their DOS names: kat.ico as KAT.ICO, 29th.
    byDosName = icons;
    std::sort(byDosName.begin(), byDosName.end(),
              [](const std::string& a, const std::string& b) { return Upper(a) < Upper(b); });
  }

  static std::string Upper(std::string name) {
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
  }

  // A left click at (x, y): held until the program took it, let go until it polls again;
  // then check(frame) looks at the screen.
  void Click(int x, int y, const std::function<void(const Frame&)>& check) {
    host.HoldUntil(LeftAt(x, y), [](const Frame& f) { return !f.cursorShown; })
        .HoldUntil(At(x, y), [](const Frame& f) { return f.cursorShown; })
        .Do([this, x, y, check](const Frame& frame, std::uint64_t) {
          reached = "the click at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
          check(frame);
        });
  }
  void Snapshot(Frame& into) { harness::Snapshot(host, into); }
  // Scripts the road, then calls runProgram, which runs the program (the script's checks hold on to
  // what this function keeps).
  void WalkTheRoad(const std::function<void()>& runProgram);

  harness::TempDir dir;
  const fs::path run = dir.path();
  std::vector<std::string> icons;      // as the host sorts them
  std::vector<std::string> byDosName;  // as the program lists them
  std::string reached = "the start";   // the last click the program answered
  HeadlessHost host;
};

// The road, each stage's checks run as the script reaches it.
void WholeRoad::WalkTheRoad(const std::function<void()>& runProgram) {
  const Icon kat = IconPixels(run / "ICONS" / "kat.ico");
  // A quarter turn clockwise, then a mirror: together the picture is transposed.
  const Icon turned = Moved(kat, [](int u, int v) { return std::pair{31 - v, u}; });
  const Icon transposed = Moved(kat, [](int u, int v) { return std::pair{v, u}; });
  ASSERT_NE(kat, turned);
  ASSERT_NE(turned, transposed);

  // The prompt ends at a right button; the console then shows the cursor.
  host.HoldUntil(RightAt(200, 200), [](const Frame& f) { return f.cursorShown; })
      .Hold(At(200, 200), 20);
  Click(365, 73, [](const Frame& f) {
    EXPECT_TRUE(PowerOn);
    EXPECT_EQ(f.At(370, 200), 1) << "the screen is blue";
    EXPECT_EQ(f.At(84, 286), 10) << "the lamp is lit";
    EXPECT_EQ(Pixels(f, Display), std::vector<std::uint8_t>(186 * 126, 0))
        << "the display is black";
  });

  // The chooser lists the start folder, enters ICONS, scrolls to its end and picks KAT.ICO.
  Click(120, 145, [](const Frame&) {
    ASSERT_EQ(NameCount, 5);
    EXPECT_EQ(NameTable[3], "ICONS");
    EXPECT_EQ(NameTable[4], "KORVANTI.99P");
  });
  Click(200, 181, [this](const Frame&) {
    EXPECT_EQ(fs::current_path(), run / "ICONS");
    EXPECT_EQ(NameCount, 44);
  });
  host.HoldUntil(LeftAt(280, 374), [](const Frame&) { return ListTop == 25; })
      .HoldUntil(At(280, 374), [](const Frame& f) { return f.cursorShown; })
      .Hold(LeftAt(280, 374), 200)  // at the end the arrow does nothing
      .HoldUntil(At(280, 374), [](const Frame& f) { return f.cursorShown; })
      .Do([](const Frame&, std::uint64_t) {
        EXPECT_EQ(ListTop, 25);
        EXPECT_EQ(NameTable[ListTop + 6], "KAT.ICO");
      });
  Click(200, 220, [](const Frame&) { EXPECT_EQ(SelectedName, "KAT.ICO"); });

  // Back on the console, which loads it; "R" turns it, "M" mirrors it.
  Click(280, 267, [&](const Frame& f) {
    EXPECT_EQ(Shown(f, 182, 148), kat);
    EXPECT_TRUE(EnlargedMatchesPreview(f));
  });
  Click(106, 171, [&](const Frame& f) {
    EXPECT_EQ(Shown(f, 182, 148), turned);
    EXPECT_TRUE(EnlargedMatchesPreview(f));
  });
  Frame beforeSave;
  Click(134, 171, [&](const Frame& f) {
    EXPECT_EQ(Shown(f, 182, 148), transposed);
    EXPECT_TRUE(EnlargedMatchesPreview(f));
  });
  Snapshot(beforeSave);

  // Both writers put their file into the start folder, though the chooser left ICONS current.
  const Box enlarged{276, 182, 339, 245};
  Click(120, 249, [this](const Frame&) { EXPECT_FALSE(fs::exists(run / "x_KAT.bmp")); });
  Click(215, 305, [&](const Frame& f) {
    const std::string bmp = harness::ReadFile(run / "x_KAT.bmp");
    ASSERT_EQ(bmp.size(), 2166u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    for (int row = 0; row < 64; ++row) {
      const int y = 245 - row;
      for (int k = 0; k < 32; ++k) {
        const int expected = 16 * f.At(276 + 2 * k, y) + f.At(277 + 2 * k, y);
        ASSERT_EQ(static_cast<std::uint8_t>(bmp[static_cast<std::size_t>(118 + 32 * row + k)]),
                  expected)
            << "row " << row << " byte " << k;
      }
    }
  });
  Click(315, 305, [&](const Frame& f) {
    const std::string block = harness::ReadFile(run / "x_KAT.64P");
    ASSERT_EQ(block.size(), 2054u);
    EXPECT_EQ(block.substr(0, 4), std::string("\x3F\x00\x3F\x00", 4));
    EXPECT_EQ(ImageBlockPixels(block), Pixels(f, enlarged));
  });
  Frame beforeInfo;
  Click(265, 305, [&](const Frame& f) {
    EXPECT_EQ(Pixels(f, SaveDialogBox), Pixels(beforeSave, SaveDialogBox));
  });
  Snapshot(beforeInfo);

  // Page 1 with its yellow caption, page 2 without it and with green code.
  Click(120, 197, [](const Frame& f) { EXPECT_TRUE(AnyPixel(f, CaptionBox, 14)); });
  Click(455, 171, [](const Frame& f) {
    EXPECT_FALSE(AnyPixel(f, CaptionBox, 14));
    EXPECT_TRUE(AnyPixel(f, Box{225, 258, 300, 266}, 2));
  });
  Frame beforeGallery;
  Click(237, 171,
        [&](const Frame& f) { EXPECT_EQ(Pixels(f, InfoBox), Pixels(beforeInfo, InfoBox)); });
  Snapshot(beforeGallery);

  // Page 1 holds the first 32 icons by name, page 2 the other 9.
  const auto thumbnail = [](const Frame& f, int n) {
    const auto [x, y] = Thumbnail(n);
    return Shown(f, x, y);
  };
  Click(120, 223, [&](const Frame& f) {
    EXPECT_EQ(thumbnail(f, 0), IconPixels(run / "ICONS" / byDosName[0]));
    EXPECT_EQ(thumbnail(f, 28), kat);
    EXPECT_EQ(thumbnail(f, 31), IconPixels(run / "ICONS" / byDosName[31]));
  });
  Click(410, 170, [&](const Frame& f) {
    EXPECT_EQ(thumbnail(f, 0), IconPixels(run / "ICONS" / byDosName[32]));
    EXPECT_EQ(thumbnail(f, 8), IconPixels(run / "ICONS" / byDosName[40]));
    const auto [x, y] = Thumbnail(9);
    EXPECT_FALSE(AnyPixel(f, Box{x - 2, y - 2, x + 33, y + 33}, 8)) << "a tenth frame";
  });
  Click(465, 170, [&](const Frame& f) {
    EXPECT_EQ(Pixels(f, GalleryBox), Pixels(beforeGallery, GalleryBox));
    EXPECT_EQ(Shown(f, 182, 148), transposed);
    EXPECT_EQ(SelectedName, "KAT.ICO");
  });

  // "OFF", "EXIT", and the farewell's right button.
  Click(310, 73, [](const Frame& f) {
    EXPECT_FALSE(PowerOn);
    EXPECT_EQ(f.At(84, 286), 0);
  });
  host.HoldUntil(LeftAt(255, 73), [](const Frame& f) { return !f.cursorShown; })
      .HoldUntil(At(255, 73), harness::FarewellPromptShown)
      .Hold(RightAt(255, 73), 1000);
  runProgram();
}

TEST_F(WholeRoad, FromThePromptToTheFarewell) {
  WalkTheRoad([this] {
    const harness::RunResult result = harness::RunWholeProgram(host);
    EXPECT_EQ(result.exitCode, 0) << "the road ended after " << reached;
    EXPECT_EQ(result.console, "");
    EXPECT_EQ(fs::current_path(), run);
    EXPECT_EQ(harness::DirectoryNames(run),
              (std::vector<std::string>{"ICONS", "korvanti.99p", "x_KAT.64P", "x_KAT.bmp"}));
    EXPECT_EQ(harness::DirectoryNames(run / "ICONS"), icons);
    EXPECT_EQ(runtime::HeapInUse(), 0u);
  });
}

// Every frame the road shows, and when: drawing may be rearranged inside, but no pixel and no
// delay of the road may change.
TEST_F(WholeRoad, EveryFrameAsRecorded) {
  harness::FrameRecorder frames(host);
  WalkTheRoad([this] {
    const harness::RunResult result = harness::RunWholeProgram(host);
    EXPECT_EQ(result.exitCode, 0) << "the road ended after " << reached;
  });
  frames.Finish(host.LastFrame(), host.NowMs());
  harness::ExpectRecordedFrames(
      frames, fs::path(KORVANTIS_SOURCE_DIR) / "tests/shell/whole_road_frames.txt");
}

}  // namespace
