// SPDX-License-Identifier: MIT
// Any bytes, of any length, as an icon file (shaped like an icon directory of images of many
// sizes when the first byte is odd): the reader and the loader's drawing. The preview shows the
// icon's picture, and for a file that is no icon its bitmap bytes as they stand (26 for each
// byte the file lacks); the enlarged picture is that preview doubled; nothing outside the
// loader's working area changes, and inside it nothing outside PreviewArea and EnlargedArea but
// the frames and labels; the load ends normally with no heap block and no I/O result left
// behind.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/byte_source.h"
#include "formats/png/icon_file.h"
#include "fuzz_support.h"
#include "harness/harness.h"
#include "icon_shapes.h"
#include "icons/icon_loader.h"
#include "platform/dos/dos.h"
#include "platform/graph/graph.h"
#include "platform/runtime.h"
#include "toolkit/program_state.h"

namespace {

constexpr std::size_t BitmapOffset = 126;
constexpr std::uint8_t PastTheEnd = 26;

// Character i (from 1) of the file as the reader gives it.
std::uint8_t CharAt(const std::uint8_t* data, std::size_t size, std::size_t offset) {
  return offset < size ? data[offset] : PastTheEnd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t inputSize) {
  const std::vector<std::uint8_t> bytes = fuzz::IconShaped(input, inputSize);
  const std::uint8_t* data = bytes.data();
  const std::size_t size = bytes.size();
  const std::filesystem::path& folder = fuzz::Scratch("korvantis-icon-fuzz");
  harness::WriteFile(folder / "TEST.ICO", std::string(bytes.begin(), bytes.end()));
  fuzz::InFolder inside(folder);
  SelectedName = "TEST.ICO";
  HeadlessHost host;
  int loaded = -1;
  std::size_t heapAfter = 1;
  const auto code = fuzz::RunQuickly(host, [&] {
    loaded = LoadIcon();
    heapAfter = runtime::HeapInUse();
  });
  fuzz::Require(!code.has_value() && loaded == 0, "an icon file of any content loads");
  fuzz::Require(heapAfter == 0, "the load leaves no heap block behind");
  fuzz::Require(IOResult() == 0, "the load leaves no I/O result pending");
  fuzz::Require(SelectedName == "TEST.ICO", "the loaded name stays selected");

  const Frame& screen = host.LastFrame();
  static const std::array<std::uint8_t, ScreenWidth> blackRow{};
  for (int y = 0; y < ScreenHeight; ++y) {
    const std::uint8_t* row = screen.pixels.data() + y * ScreenWidth;
    const bool inside = y >= 132 && y <= 257;
    fuzz::Require(inside ? std::equal(row, row + 168, blackRow.data()) &&
                               std::equal(row + 354, row + ScreenWidth, blackRow.data())
                         : std::equal(row, row + ScreenWidth, blackRow.data()),
                  "outside the working area nothing changes");
  }
  // The frame, title and label, the two frames and the two pictures: nothing else is drawn
  // in the working area.
  for (int y = 132; y <= 257; ++y) {
    for (int x = 168; x <= 353; ++x) {
      const bool preview = x >= 182 && x <= 213 && y >= 148 && y <= 179;
      const bool enlarged = x >= 276 && x <= 339 && y >= 182 && y <= 245;
      const bool frames = (x >= 180 && x <= 215 && (y == 146 || y == 181)) ||
                          (y >= 146 && y <= 181 && (x == 180 || x == 215)) ||
                          (x >= 273 && x <= 342 && (y == 179 || y == 248)) ||
                          (y >= 179 && y <= 248 && (x == 273 || x == 342));
      const bool title = y >= 135 && y <= 175 && x >= 225;
      const bool label = y >= 183 && y <= 200 && x <= 260;
      if (!preview && !enlarged && !frames && !title && !label) {
        fuzz::Require(screen.At(x, y) == 0, "the drawing stays inside its two areas");
      }
    }
  }
  MemorySource file(bytes);
  const IconRead read = ReadIconFile(file);
  fuzz::Require(read.outcome != IconRead::Outcome::ReadFailed, "the file reads in memory too");
  for (int v = 0; v < 32; ++v) {
    for (int u = 0; u < 32; ++u) {
      fuzz::Require(screen.At(182 + u, 148 + v) == read.picture.At(u, v),
                    "the preview is the reader's picture");
    }
  }
  if (read.outcome == IconRead::Outcome::Refused || read.classic) {
    for (int row = 0; row < 32; ++row) {  // file row 0 is the bottom row
      for (int k = 0; k < 16; ++k) {
        const std::uint8_t b = CharAt(data, size, BitmapOffset + 16 * row + k);
        const int y = 179 - row;
        const int x = 182 + 2 * k;
        fuzz::Require(screen.At(x, y) == (b >> 4) && screen.At(x + 1, y) == (b & 15),
                      "each bitmap byte of a classic icon or a non-icon is two preview pixels");
      }
    }
  }
  for (int y = 148; y <= 179; ++y) {
    for (int x = 182; x <= 213; ++x) {
      const int tx = 276 + 2 * (x - 182);
      const int ty = 182 + 2 * (y - 148);
      const int c = screen.At(x, y);
      fuzz::Require(screen.At(tx, ty) == c && screen.At(tx + 1, ty) == c &&
                        screen.At(tx, ty + 1) == c && screen.At(tx + 1, ty + 1) == c,
                    "each preview pixel owns its 2 x 2 block");
    }
  }
  // The two frames, and the black gaps that keep the rays' traces away from them.
  fuzz::Require(screen.At(180, 146) == 7 && screen.At(215, 181) == 7 && screen.At(273, 179) == 7 &&
                    screen.At(342, 248) == 7,
                "both pictures are framed");
  for (int x = 274; x <= 341; ++x) {
    fuzz::Require(screen.At(x, 180) == 0 && screen.At(x, 247) == 0, "the sweep leaves no trace");
  }
  return 0;
}
