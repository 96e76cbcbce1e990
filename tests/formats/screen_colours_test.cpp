// SPDX-License-Identifier: MIT
// Colours from outside matched to the screen's 16: every form of each screen colour finds its
// own number, the common Windows palette finds its partners, and ties go to the lower number.
#include "formats/screen_colours.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct Named {
  std::uint32_t rgb;
  int expected;
};

int Nearest(std::uint32_t rgb) {
  return NearestScreenColour(static_cast<int>(rgb >> 16), static_cast<int>(rgb >> 8 & 0xFF),
                             static_cast<int>(rgb & 0xFF));
}

void ExpectAll(const Named (&table)[16]) {
  for (const Named& c : table) {
    EXPECT_EQ(Nearest(c.rgb), c.expected) << std::hex << c.rgb;
  }
}

TEST(NearestColour, TheBitmapsColourTableMapsToItsOwnNumbers) {
  constexpr Named table[16] = {
      {0x000000, 0},  {0x0000AA, 1},  {0x00AA00, 2},  {0x00AAAA, 3},
      {0xAA0000, 4},  {0xAA00AA, 5},  {0xAA5500, 6},  {0xAAAAAA, 7},
      {0x555555, 8},  {0x0000FF, 9},  {0x00FF00, 10}, {0x00FFFF, 11},
      {0xFF0000, 12}, {0xFF00FF, 13}, {0xFFFF00, 14}, {0xFFFFFF, 15},
  };
  ExpectAll(table);
}

// The bright colours carry 0x55 in their other channels on the screen; light red (FF5555)
// lies as near to brown as to the bitmap's red in plain RGB.
TEST(NearestColour, TheScreensOwnColoursMapToTheirOwnNumbers) {
  constexpr Named table[16] = {
      {0x000000, 0},  {0x0000AA, 1},  {0x00AA00, 2},  {0x00AAAA, 3},
      {0xAA0000, 4},  {0xAA00AA, 5},  {0xAA5500, 6},  {0xAAAAAA, 7},
      {0x555555, 8},  {0x5555FF, 9},  {0x55FF55, 10}, {0x55FFFF, 11},
      {0xFF5555, 12}, {0xFF55FF, 13}, {0xFFFF55, 14}, {0xFFFFFF, 15},
  };
  ExpectAll(table);
}

// Windows numbers its 16 colours in another order, with 0x80 halves and a silver.
TEST(NearestColour, TheCommonWindowsPaletteFindsItsPartners) {
  constexpr Named table[16] = {
      {0x000000, 0}, {0x800000, 4},  {0x008000, 2},  {0x808000, 6},  {0x000080, 1},  {0x800080, 5},
      {0x008080, 3}, {0xC0C0C0, 7},  {0x808080, 8},  {0xFF0000, 12}, {0x00FF00, 10}, {0xFFFF00, 14},
      {0x0000FF, 9}, {0xFF00FF, 13}, {0x00FFFF, 11}, {0xFFFFFF, 15},
  };
  ExpectAll(table);
}

// (0, 0, 0x55) lies exactly between black and blue (0, 0, 0xAA): the lower number wins; one
// step further and blue is nearer.
TEST(NearestColour, OfTwoEquallyNearTheLowerNumberWins) {
  EXPECT_EQ(Nearest(0x000055), 0);
  EXPECT_EQ(Nearest(0x000056), 1);
  EXPECT_EQ(Nearest(0x005500), 0);  // between black and green
  EXPECT_EQ(Nearest(0x005600), 2);
}

}  // namespace
