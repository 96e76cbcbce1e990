// SPDX-License-Identifier: MIT
// Turns the sample art (tools/icon_art) (32 rows of 32 hex digits, one colour number a pixel) into
// 766-byte Windows icon files, as listed in the art folder's manifest.
//
//   make_icons ART_DIR OUT_DIR
#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "art_file.h"
#include "export/bitmap_writer.h"

namespace fs = std::filesystem;

namespace {

void Put16(std::vector<std::uint8_t>& out, unsigned v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
void Put32(std::vector<std::uint8_t>& out, unsigned v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

std::vector<std::uint8_t> IconBytes(const Picture& picture) {
  std::vector<std::uint8_t> out;
  // ICONDIR: reserved, type 1 (icon), one image.
  Put16(out, 0);
  Put16(out, 1);
  Put16(out, 1);
  // ICONDIRENTRY: 32 x 32, 16 colours, 1 plane, 4 bits, 744 bytes from offset 22.
  out.push_back(32);
  out.push_back(32);
  out.push_back(16);
  out.push_back(0);
  Put16(out, 1);
  Put16(out, 4);
  Put32(out, 744);
  Put32(out, 22);
  // BITMAPINFOHEADER: the height counts the colour bitmap and the mask.
  Put32(out, 40);
  Put32(out, 32);
  Put32(out, 64);
  Put16(out, 1);
  Put16(out, 4);
  Put32(out, 0);
  Put32(out, 640);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 16);
  Put32(out, 0);
  // The program's 16 screen colours in their order, so every viewer shows what it shows.
  for (const auto& colour : BitmapPalette) {
    out.push_back(colour.blue);
    out.push_back(colour.green);
    out.push_back(colour.red);
    out.push_back(0);
  }
  // Colour bitmap, bottom row first, high nibble left.
  for (int y = 31; y >= 0; --y) {
    const auto& row = picture[static_cast<std::size_t>(y)];
    for (std::size_t x = 0; x < 32; x += 2) {
      out.push_back(static_cast<std::uint8_t>(row[x] << 4 | row[x + 1]));
    }
  }
  // An all-opaque mask.
  out.insert(out.end(), 128, 0);
  return out;
}

Picture Transformed(Picture picture, const std::string& how) {
  if (how == "night") {
    for (auto& row : picture) {
      for (auto& c : row) {
        if (c != 0) c = static_cast<std::uint8_t>(c ^ 8);
      }
    }
  } else if (how == "mirror") {
    for (auto& row : picture) std::reverse(row.begin(), row.end());
  }
  return picture;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_icons ART_DIR OUT_DIR\n";
    return 2;
  }
  const fs::path artDir = argv[1];
  const fs::path outDir = argv[2];
  std::ifstream manifest(artDir / "manifest.txt");
  if (!manifest) {
    std::cerr << "make_icons: no manifest.txt in " << artDir << "\n";
    return 1;
  }
  int written = 0;
  std::string line;
  while (std::getline(manifest, line)) {
    if (line.empty() || line[0] == '#') continue;
    // The output name may hold spaces: the art name and the transform are the last words.
    std::istringstream words(line);
    std::vector<std::string> parts;
    for (std::string w; words >> w;) parts.push_back(w);
    std::string how;
    if (parts.size() >= 3 && (parts.back() == "night" || parts.back() == "mirror")) {
      how = parts.back();
      parts.pop_back();
    }
    const std::string art = parts.back();
    const std::string output = line.substr(0, line.rfind(" " + art + (how.empty() ? "" : " ")));
    Picture picture{};
    if (!ReadArt(artDir / (art + ".txt"), picture)) {
      std::cerr << "make_icons: bad art " << art << "\n";
      return 1;
    }
    const fs::path target = outDir / output;
    fs::create_directories(target.parent_path());
    const auto bytes = IconBytes(Transformed(picture, how));
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::cerr << "make_icons: cannot write " << target << "\n";
      return 1;
    }
    ++written;
  }
  std::cout << "make_icons: " << written << " icons in " << outDir.string() << "\n";
  return 0;
}
