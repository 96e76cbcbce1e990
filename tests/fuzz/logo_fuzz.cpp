// SPDX-License-Identifier: MIT
// Any bytes as the logo file korvanti.99p, read and drawn as the main screen does: the run
// ends normally or with a run-time error code, no heap block is left, and no pixel outside the
// logo's own rectangle at (370, 330) changes. A whole block that fits the screen is drawn,
// pixel for pixel.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "harness/harness.h"
#include "image_reference.h"
#include "platform/graph/graph.h"
#include "platform/machine.h"
#include "platform/runtime.h"
#include "shell/main_screen.h"

namespace {

constexpr int LogoX = 370;
constexpr int LogoY = 330;

// Short random inputs seldom look like an image block, so an odd first byte makes one: the
// next four bytes are its header, the next two its length (plus 65536 when the first byte has
// bit 1 set, past what one block of memory holds), and the rest repeats as its pixels. Headers
// of every size then meet files that are short, exact or too long for them.
std::string LogoBytes(const std::uint8_t* data, std::size_t size) {
  if (size < 7 || data[0] % 2 == 0) return std::string(reinterpret_cast<const char*>(data), size);
  const std::size_t length =
      static_cast<std::size_t>(data[5] | data[6] << 8) + ((data[0] & 2) != 0 ? 65536 : 0);
  std::string bytes(reinterpret_cast<const char*>(data + 1), 4);
  const std::uint8_t* pixels = data + 7;
  const std::size_t pixelCount = size - 7;
  while (bytes.size() < length) {
    bytes += pixelCount == 0 ? '\xFF' : static_cast<char>(pixels[bytes.size() % pixelCount]);
  }
  bytes.resize(std::max<std::size_t>(length, 4));
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path& folder = fuzz::Scratch("korvantis-logo-fuzz");
  const std::string bytes = LogoBytes(data, size);
  harness::WriteFile(folder / "korvanti.99p", bytes);
  fuzz::InFolder inside(folder);
  HeadlessHost host;
  const auto code = fuzz::RunQuickly(host, [] {
    fuzz::PaintBackground();
    DrawLogo();
  });
  fuzz::Require(!code.has_value() || (*code > 0 && *code != HeadlessHost::ScriptEnded),
                "the logo is drawn, skipped, or stops the run with a run-time error");
  fuzz::Require(runtime::HeapInUse() == 0, "the logo's block is given back");

  const Frame& screen = host.LastFrame();
  const auto* block = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const fuzz::BlockShape shape = bytes.size() >= 4 ? fuzz::ShapeOf(block) : fuzz::BlockShape{};
  bool drawn = false;
  bool untouched = true;
  for (int y = 0; y < ScreenHeight; ++y) {
    const bool rowInside = y >= LogoY && y < LogoY + shape.height;
    const std::int64_t right = rowInside ? LogoX + shape.width : LogoX;
    fuzz::Require(fuzz::BackgroundOutside(screen, y, LogoX, right),
                  "outside the logo nothing changes");
    for (std::int64_t x = LogoX; x < std::min<std::int64_t>(right, ScreenWidth); ++x) {
      if (screen.At(static_cast<int>(x), y) != fuzz::Background(static_cast<int>(x), y)) {
        untouched = false;
      }
    }
  }
  // A whole block (its spare bytes too) that fits between x 370 and the right edge is drawn.
  const bool whole = bytes.size() >= 4 && bytes.size() <= 65535 &&
                     static_cast<std::int64_t>(bytes.size()) >= shape.pixelBytes + 2;
  const bool fits = LogoX + shape.width <= ScreenWidth;
  if (whole && fits) {
    drawn = true;
    for (std::int64_t r = 0; r < shape.height && LogoY + r < ScreenHeight; ++r) {
      for (std::int64_t c = 0; c < shape.width; ++c) {
        fuzz::Require(screen.At(static_cast<int>(LogoX + c), static_cast<int>(LogoY + r)) ==
                          fuzz::BlockPixel(block, shape, c, r),
                      "a whole logo shows its own pixels");
      }
    }
  }
  fuzz::Require(drawn || untouched, "a logo that is not whole, or too wide, is not drawn");
  return 0;
}
