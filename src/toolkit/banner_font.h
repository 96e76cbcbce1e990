// SPDX-License-Identifier: MIT
// The banner font: 7 x 10 bitmap glyphs drawn with single pixels, upright or slanted.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Styles: 1 slanted, 2 spaced, 3 slanted and half spaced, anything else upright.
void DrawBannerGlyph(std::int16_t x, std::int16_t y, std::uint8_t glyph, std::uint8_t colour,
                     std::uint8_t style);

// The font's numbering: 0 blank, 1..26 A..Z, 27..36 0..9, then 37..50 for . , ! ? - : ' / ( ) & + "
// *
constexpr std::uint8_t BannerGlyphFor(char c) {
  constexpr char punctuation[] = ".,!?-:'/()&+\"*";
  if (c >= 'A' && c <= 'Z') return static_cast<std::uint8_t>(1 + (c - 'A'));
  if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(27 + (c - '0'));
  for (std::size_t i = 0; i + 1 < sizeof punctuation; ++i) {
    if (punctuation[i] == c) return static_cast<std::uint8_t>(37 + i);
  }
  return 0;
}

// A title as the array of glyph numbers its Part holds, spelled at compile time; the text must
// have exactly the title's length.
template <std::size_t N>
constexpr std::array<std::uint8_t, N - 1> BannerTitle(const char (&text)[N]) {
  std::array<std::uint8_t, N - 1> glyphs{};
  for (std::size_t i = 0; i + 1 < N; ++i) {
    glyphs[i] = BannerGlyphFor(text[i]);
    // A character the font lacks would silently draw as a blank: refuse it where it is written.
    if (glyphs[i] == 0 && text[i] != ' ') throw "the banner font has no glyph for this character";
  }
  return glyphs;
}
