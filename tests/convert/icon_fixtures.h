// SPDX-License-Identifier: MIT
// Icon files of every kind, made by the tests from pictures described here: each picture is
// written as a PAM file, turned into a PNG by ImageMagick and packed into an icon by icotool,
// which picks the depth from the number of colours (2: 1 bit, 16: 4 bits, up to 256: 8 bits,
// more: 24 bits, partial alpha: 32 bits) or stores the PNG itself (--raw).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "harness/harness.h"

namespace fixtures {

namespace fs = std::filesystem;

struct Rgba {
  std::uint8_t r, g, b, a;
};
using Picture = std::function<Rgba(int u, int v)>;

inline std::string Tool(const std::string& name) {
  // The real programs, not a wrapper earlier in PATH.
  if (fs::exists("/usr/bin/" + name)) return "/usr/bin/" + name;
  return name;
}

inline bool ToolsPresent() {
  return std::system((Tool("icotool") + " --version >/dev/null 2>&1").c_str()) == 0 &&
         std::system((Tool("convert") + " -version >/dev/null 2>&1").c_str()) == 0;
}

// The 16 colours as the saved bitmap's colour table writes them, red, green, blue: written out
// here, not taken from the code under test.
inline constexpr std::array<std::array<std::uint8_t, 3>, 16> BitmapColours{{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x00, 0x00, 0xFF},
    {0x00, 0xFF, 0x00},
    {0x00, 0xFF, 0xFF},
    {0xFF, 0x00, 0x00},
    {0xFF, 0x00, 0xFF},
    {0xFF, 0xFF, 0x00},
    {0xFF, 0xFF, 0xFF},
}};

// The screen colour number as an opaque pixel of the bitmap's own colours.
inline Rgba Screen(int colour, std::uint8_t alpha = 255) {
  const auto& c = BitmapColours[static_cast<std::size_t>(colour & 15)];
  return {c[0], c[1], c[2], alpha};
}

// Moves each channel up to three steps away from the screen colour, towards the middle: still
// nearest to it, but a picture of many distinct colours.
inline Rgba Jittered(int colour, int jr, int jg, int jb, std::uint8_t alpha = 255) {
  Rgba p = Screen(colour, alpha);
  const auto step = [](std::uint8_t c, int j) {
    return static_cast<std::uint8_t>(c < 0x80 ? c + j : c - j);
  };
  return {step(p.r, jr), step(p.g, jg), step(p.b, jb), alpha};
}

// All 16 screen colours in 4 x 4 blocks.
inline int Pattern(int u, int v) {
  return (u / 4 + (v / 4) * 3) % 16;
}

inline void WritePng(const fs::path& png, int side, const Picture& picture) {
  std::string pam = "P7\nWIDTH " + std::to_string(side) + "\nHEIGHT " + std::to_string(side) +
                    "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
  for (int v = 0; v < side; ++v) {
    for (int u = 0; u < side; ++u) {
      const Rgba p = picture(u, v);
      pam += static_cast<char>(p.r);
      pam += static_cast<char>(p.g);
      pam += static_cast<char>(p.b);
      pam += static_cast<char>(p.a);
    }
  }
  const fs::path source = fs::path(png).replace_extension(".pam");
  harness::WriteFile(source, pam);
  const std::string command =
      Tool("convert") + " '" + source.string() + "' 'PNG32:" + png.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

struct Image {
  int side;
  Picture picture;
  bool raw = false;  // stored as the PNG itself
};

// Builds the icon file from its images, in this order.
inline void WriteIcon(const fs::path& icon, const std::vector<Image>& images) {
  std::string command = Tool("icotool") + " -c -o '" + icon.string() + "'";
  for (std::size_t i = 0; i < images.size(); ++i) {
    const fs::path png = fs::path(icon).replace_extension("." + std::to_string(i) + ".png");
    WritePng(png, images[i].side, images[i].picture);
    command += (images[i].raw ? " -r '" : " '") + png.string() + "'";
  }
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// What icotool says of the file's images, one line each: "--width=32 --height=32 --bit-depth=4".
inline std::string Listing(const fs::path& icon) {
  const std::string command = Tool("icotool") + " -l '" + icon.string() + "'";
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  std::array<char, 512> line{};
  while (std::fgets(line.data(), line.size(), pipe) != nullptr) out += line.data();
  pclose(pipe);
  return out;
}

// Keeps a copy beside the test binary in fuzz-seeds/icon_file/, where the icon-file fuzzer's
// seed corpus comes from.
inline void KeepAsSeed(const fs::path& icon, const std::string& name) {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  const fs::path folder =
      (ec ? fs::current_path() : exe.parent_path()) / "fuzz-seeds" / "icon_file";
  fs::create_directories(folder, ec);
  fs::copy_file(icon, folder / (name + ".ico"), fs::copy_options::overwrite_existing, ec);
}

// Pictures for the other sizes, to sit around the 32 x 32 one.
inline Rgba Other(int u, int v) {
  return Screen((u + v) % 16);
}

}  // namespace fixtures
