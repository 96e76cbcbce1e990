// SPDX-License-Identifier: MIT
// Makes the application icon at the sizes a desktop asks for from one piece of the sample art,
// without smoothing: 32, 64, 128 and 256 pixels are the art scaled by whole factors, nearest
// neighbour. 16 is the art halved: each pixel takes the colour that covers most of its 2 x 2
// block, a tie going to a colour other than the black background (so an outline one pixel
// thick survives), then to the block's first pixel in reading order. 48 is that 16-pixel
// picture tripled. Every pixel keeps one of the screen's 16 colours; the black ground around
// the star, every black pixel reached from the edge through black ones, is transparent, as a
// desktop's application icons are.
//
//   make_app_icons ART_FILE OUT_DIR       (writes OUT_DIR/NxN/apps/korvantis.png)
#include <array>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <utility>
#include <vector>

#include "art_file.h"
#include "export/bitmap_writer.h"
#include "png_file.h"

namespace fs = std::filesystem;

namespace {

// A square picture of colour numbers, row by row.
struct Square {
  int size = 0;
  std::vector<std::uint8_t> colours;
  std::uint8_t At(int x, int y) const { return colours[static_cast<std::size_t>(y * size + x)]; }
};

Square FromArt(const Picture& art) {
  Square square{32, {}};
  for (const auto& row : art) square.colours.insert(square.colours.end(), row.begin(), row.end());
  return square;
}

Square Scaled(const Square& from, int factor) {
  Square to{from.size * factor, {}};
  to.colours.resize(static_cast<std::size_t>(to.size * to.size));
  for (int y = 0; y < to.size; ++y) {
    for (int x = 0; x < to.size; ++x) {
      to.colours[static_cast<std::size_t>(y * to.size + x)] = from.At(x / factor, y / factor);
    }
  }
  return to;
}

std::uint8_t BlockColour(const Square& from, int x, int y) {
  const std::array<std::uint8_t, 4> block{from.At(x, y), from.At(x + 1, y), from.At(x, y + 1),
                                          from.At(x + 1, y + 1)};
  std::uint8_t best = block[0];
  int bestCount = 0;
  for (const std::uint8_t colour : block) {
    int count = 0;
    for (const std::uint8_t other : block) count += other == colour ? 1 : 0;
    const bool beatsTie = count == bestCount && best == 0 && colour != 0;
    if (count > bestCount || beatsTie) {
      best = colour;
      bestCount = count;
    }
  }
  return best;
}

Square Halved(const Square& from) {
  Square to{from.size / 2, {}};
  for (int y = 0; y < to.size; ++y) {
    for (int x = 0; x < to.size; ++x) to.colours.push_back(BlockColour(from, 2 * x, 2 * y));
  }
  return to;
}

// The ground: colour 0 reached from the edge through colour 0, four ways, so that black
// inside the picture stays.
std::vector<bool> Ground(const Square& square) {
  const int size = square.size;
  std::vector<bool> ground(static_cast<std::size_t>(size * size), false);
  std::vector<std::pair<int, int>> pending;
  const auto reach = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= size || y >= size) return;
    const auto at = static_cast<std::size_t>(y * size + x);
    if (ground[at] || square.At(x, y) != 0) return;
    ground[at] = true;
    pending.emplace_back(x, y);
  };
  for (int i = 0; i < size; ++i) {
    reach(i, 0);
    reach(i, size - 1);
    reach(0, i);
    reach(size - 1, i);
  }
  while (!pending.empty()) {
    const auto [x, y] = pending.back();
    pending.pop_back();
    reach(x + 1, y);
    reach(x - 1, y);
    reach(x, y + 1);
    reach(x, y - 1);
  }
  return ground;
}

bool WritePng(const Square& square, const fs::path& path) {
  const std::vector<bool> ground = Ground(square);
  std::vector<std::uint8_t> rgba;
  for (std::size_t i = 0; i < square.colours.size(); ++i) {
    const auto& entry = BitmapPalette[square.colours[i] & 15];
    const std::uint8_t alpha = ground[i] ? 0 : 255;
    rgba.insert(rgba.end(), {entry.red, entry.green, entry.blue, alpha});
  }
  return WriteRgbaPng(path.string(), square.size, square.size, rgba);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_app_icons ART_FILE OUT_DIR\n";
    return 2;
  }
  Picture art{};
  if (!ReadArt(argv[1], art)) {
    std::cerr << "make_app_icons: " << argv[1] << " is not 32 rows of 32 hex digits\n";
    return 1;
  }
  const Square full = FromArt(art);
  const Square half = Halved(full);
  const std::vector<Square> icons{
      half, full, Scaled(half, 3), Scaled(full, 2), Scaled(full, 4), Scaled(full, 8)};
  for (const Square& icon : icons) {
    const std::string size = std::to_string(icon.size);
    const fs::path dir = fs::path(argv[2]) / (size + "x" + size) / "apps";
    std::error_code error;
    fs::create_directories(dir, error);
    if (error || !WritePng(icon, dir / "korvantis.png")) {
      std::cerr << "make_app_icons: cannot write " << (dir / "korvantis.png").string() << '\n';
      return 1;
    }
  }
  return 0;
}
