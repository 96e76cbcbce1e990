// SPDX-License-Identifier: MIT
// What the scripted roads through the program share: the pointer states they hold (at a
// point, with no button, the left or the right one, for a time or until the screen shows a
// condition, as HeadlessHost::Hold and HoldUntil take them), the 8 x 8 font's glyphs that
// their looks at the screen read text by, and where the file chooser's rows lie.
#pragma once

#include <array>
#include <string_view>

#include "platform/graph/default_font.h"
#include "platform/host.h"

namespace road {

struct Point {
  int x;
  int y;
};

inline PointerState Up(int x, int y) {
  return PointerState{x, y, false, false, false};
}
inline PointerState Left(int x, int y) {
  return PointerState{x, y, true, false, false};
}
inline PointerState Right(int x, int y) {
  return PointerState{x, y, false, true, false};
}
inline PointerState Up(Point p) {
  return Up(p.x, p.y);
}
inline PointerState Left(Point p) {
  return Left(p.x, p.y);
}
inline PointerState Right(Point p) {
  return Right(p.x, p.y);
}

// The font's 8 rows of '#' and '.' for a character, null for one without a glyph.
inline const std::array<std::string_view, 8>* Glyph(char c) {
  static const auto table = [] {
    std::array<const std::array<std::string_view, 8>*, 256> rows{};
    for (const auto& art : default_font::Art) rows[art.code] = &art.rows;
    return rows;
  }();
  return table[static_cast<unsigned char>(c)];
}

// The file chooser shows this many rows; row r (1 at the top) has its name at RowTextY(r),
// and a press at RowHitY(r) lies strictly inside the row's hit rectangle.
constexpr int Rows = 18;
constexpr int RowStep = 13;
constexpr int RowTextY(int r) {
  return 153 + RowStep * (r - 1);
}
constexpr int RowHitY(int r) {
  return 149 + RowStep * (r - 1) + 6;
}

}  // namespace road
