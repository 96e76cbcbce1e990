// SPDX-License-Identifier: MIT
#include "formats/png/icon_scaling.h"

#include <algorithm>
#include <cstdint>

#include "formats/screen_colours.h"

namespace {

// Brings a decoded image to 32 x 32 colour numbers and puts the change into words. Images up to 32
// wide have their pixels repeated, so a 4-bit number survives unchanged; larger ones are averaged
// by area, which works on red, green and blue and so matches each result to the screen anew.
constexpr int Side = IconPicture::Side;

std::uint8_t ColourOf(const SourcePixel& p) {
  if (p.number >= 0) return static_cast<std::uint8_t>(p.number);
  return p.opaque ? NearestScreenColour(p.red, p.green, p.blue) : 0;
}

// In units of 1/32 of a source pixel, new pixel u covers [u * side, (u + 1) * side) and source
// pixel i covers [32 * i, 32 * i + 32): the overlap of the two.
std::int64_t Overlap(int i, int u, int side) {
  const int from = std::max(32 * i, u * side);
  const int to = std::min(32 * i + 32, (u + 1) * side);
  return to > from ? to - from : 0;
}

std::uint8_t Averaged(const SourceImage& image, int u, int v) {
  const int side = image.side;
  std::int64_t opaque = 0;
  std::int64_t red = 0;
  std::int64_t green = 0;
  std::int64_t blue = 0;
  // For side 48 and u = 1 the span is 48 to 96, so columns 1 and 2 take part, with overlaps of 16
  // and 32.
  const int first = u * side / 32;
  const int last = std::min(side - 1, ((u + 1) * side - 1) / 32);
  const int top = v * side / 32;
  const int bottom = std::min(side - 1, ((v + 1) * side - 1) / 32);
  for (int row = top; row <= bottom; ++row) {
    const std::int64_t dy = Overlap(row, v, side);
    for (int column = first; column <= last; ++column) {
      const SourcePixel& p = image.At(column, row);
      // Transparent pixels add neither weight nor colour, so they do not shift the mean.
      if (!p.opaque) continue;
      const std::int64_t w = dy * Overlap(column, u, side);
      opaque += w;
      red += w * p.red;
      green += w * p.green;
      blue += w * p.blue;
    }
  }
  // Overlaps add up to side along each axis, so this is the weight of a fully opaque square;
  // exactly half of it is enough to get a colour.
  const std::int64_t whole = std::int64_t{side} * side;
  if (opaque == 0 || 2 * opaque < whole) return 0;
  const auto mean = [opaque](std::int64_t sum) {
    // Adding half the divisor rounds to the nearest whole number.
    return static_cast<int>((sum + opaque / 2) / opaque);
  };
  return NearestScreenColour(mean(red), mean(green), mean(blue));
}

}  // namespace

IconPicture ToIconPicture(const SourceImage& image) {
  IconPicture picture;
  for (int v = 0; v < Side; ++v) {
    for (int u = 0; u < Side; ++u) {
      std::uint8_t colour = 0;
      if (image.side <= Side) {
        // With side 16, columns u = 6 and u = 7 both take source column 3.
        colour = ColourOf(image.At(u * image.side / Side, v * image.side / Side));
      } else {
        colour = Averaged(image, u, v);
      }
      picture.Set(u, v, colour);
    }
  }
  return picture;
}

std::string ScalingWords(int side) {
  const std::string to = " to 32 × 32";
  if (side == Side) return "";
  if (side < Side) {
    if (Side % side != 0) return "enlarged" + to + " pixel for pixel";
    const int factor = Side / side;
    return factor == 2 ? "doubled" + to : "enlarged " + std::to_string(factor) + " times" + to;
  }
  if (side % Side != 0) return "reduced" + to + " by averaging";
  const std::string block = std::to_string(side / Side);
  return "reduced" + to + ", each " + block + " × " + block + " block averaged";
}
