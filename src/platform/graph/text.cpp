// SPDX-License-Identifier: MIT
// Text on the graphics screen: the 8 x 8 bitmap font and the small stroked font, both drawn in
// the current colour, always replacing what is there, left and top justified.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/graph/default_font.h"
#include "platform/graph/graph.h"
#include "platform/graph/graph_state.h"
#include "platform/graph/screen_writer.h"
#include "platform/graph/small_font.h"

namespace {

using graph_internal::Cost;
using graph_internal::GraphState;
using graph_internal::State;

constexpr int MaxCharSize = 10;
constexpr int grFontNotFound = -8;

// Text always replaces, in the drawing colour; a call is charged for what it wrote.
struct TextPen {
  int color;
  graph_internal::ScreenWriter writer{CopyPut};
  void Put(int x, int y) { writer.Put(x, y, color); }
};

bool CellVisible(std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height) {
  return left < ScreenWidth && left + width > 0 && top < ScreenHeight && top + height > 0;
}

// ---- The 8 x 8 font -------------------------------------------------------------------------

using Bitmap8 = std::array<std::uint8_t, 8>;

constexpr bool DefaultArtWellFormed() {
  std::array<bool, 256> seen{};
  for (const auto& art : default_font::Art) {
    if (seen[art.code]) return false;
    seen[art.code] = true;
    for (std::string_view row : art.rows) {
      if (row.size() != 8) return false;
      for (char c : row) {
        if (c != '.' && c != '#') return false;
      }
    }
  }
  return true;
}
static_assert(DefaultArtWellFormed(), "every glyph is 8 rows of 8 '.' or '#', one per code");

// Bit 7 of a row is its leftmost pixel. Codes without a glyph stay blank.
constexpr std::array<Bitmap8, 256> BuildDefaultGlyphs() {
  std::array<Bitmap8, 256> glyphs{};
  for (const auto& art : default_font::Art) {
    for (std::size_t r = 0; r < 8; ++r) {
      std::uint8_t bits = 0;
      for (std::size_t c = 0; c < 8; ++c) {
        if (art.rows[r][c] == '#') bits = static_cast<std::uint8_t>(bits | (0x80 >> c));
      }
      glyphs[art.code][r] = bits;
    }
  }
  return glyphs;
}
constexpr std::array<Bitmap8, 256> DefaultGlyphs = BuildDefaultGlyphs();

// Each font pixel becomes a size x size square. Turned a quarter counter-clockwise, glyph
// column c, row r lands at cell column r, cell row 7 - c: the glyph's top faces left.
void DrawDefaultGlyph(int left, int top, const Bitmap8& glyph, int size, bool vertical,
                      TextPen& pen) {
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) {
      if ((glyph[static_cast<std::size_t>(r)] & (0x80 >> c)) == 0) continue;
      for (int a = 0; a < size; ++a) {
        for (int b = 0; b < size; ++b) {
          if (vertical) {
            pen.Put(left + r * size + b, top + (7 - c) * size + a);
          } else {
            pen.Put(left + c * size + a, top + r * size + b);
          }
        }
      }
    }
  }
}

// Horizontally the first cell's corner is (x, y) and each next one 8 * size to the right.
// Vertically the last cell covers x - 8 * size .. x - 1 from y down, each earlier one lower.
void DrawDefaultText(int x, int y, std::string_view text, int size, bool vertical, TextPen& pen) {
  const std::int64_t cell = 8 * size;
  const auto n = static_cast<std::int64_t>(text.size());
  for (std::int64_t i = 0; i < n; ++i) {
    const std::int64_t left = vertical ? x - cell : x + cell * i;
    const std::int64_t top = vertical ? y + cell * (n - 1 - i) : y;
    // Later cells lie further right (or higher): once past the screen, none can show.
    if (!vertical && left >= ScreenWidth) break;
    if (vertical && top + cell <= 0) break;
    if (!CellVisible(left, top, cell, cell)) continue;
    const auto code = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
    DrawDefaultGlyph(static_cast<int>(left), static_cast<int>(top), DefaultGlyphs[code], size,
                     vertical, pen);
  }
}

// ---- The small stroked font -----------------------------------------------------------------

constexpr bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A stroke string is groups of two digits joined by '-', groups separated by one space, with
// every point inside the glyph's columns and the grid's rows.
constexpr bool StrokesWellFormed(const small_font::Glyph& glyph) {
  const std::string_view s = glyph.strokes;
  std::size_t i = 0;
  while (i < s.size()) {
    if (i + 1 >= s.size() || !IsDigit(s[i]) || !IsDigit(s[i + 1])) return false;
    if (s[i] - '0' >= glyph.width || s[i + 1] - '0' > small_font::DescenderBottom) return false;
    i += 2;
    if (i == s.size()) break;
    if (s[i] != '-' && s[i] != ' ') return false;
    if (++i == s.size()) return false;
  }
  return true;
}

constexpr bool SmallGlyphsWellFormed() {
  std::array<bool, 128> seen{};
  for (const auto& glyph : small_font::Glyphs) {
    const auto code = static_cast<unsigned char>(glyph.code);
    if (code < 32 || code > 126 || seen[code]) return false;
    seen[code] = true;
    if (glyph.width < 1 || glyph.width > 6 || !StrokesWellFormed(glyph)) return false;
  }
  return true;
}
static_assert(SmallGlyphsWellFormed(), "stroke strings are \"xy-xy xy\" inside the glyph's grid");

constexpr std::array<const small_font::Glyph*, 256> BuildSmallIndex() {
  std::array<const small_font::Glyph*, 256> index{};
  for (const auto& glyph : small_font::Glyphs)
    index[static_cast<unsigned char>(glyph.code)] = &glyph;
  return index;
}
constexpr std::array<const small_font::Glyph*, 256> SmallIndex = BuildSmallIndex();

// Size 4 draws the grid one to one; 2 and 6 draw it at 2/3 and 5/3, other sizes at size / 4.
struct Scale {
  int num;
  int den;
  // v * num / den, rounded to the nearest integer (halves upwards).
  constexpr int operator()(int v) const {
    const int twice = 2 * v * num + den;
    const int q = twice / (2 * den);
    return (twice % (2 * den) < 0) ? q - 1 : q;
  }
};

constexpr Scale SmallScale(int size) {
  switch (size) {
    case 0:
    case 4:
      return {1, 1};
    case 2:
      return {2, 3};
    case 6:
      return {5, 3};
    default:
      return {size, 4};
  }
}

// Grid row y lies CapTop + y units below the cell top; positions are scaled from the baseline
// so that cap height and descender each round on their own.
constexpr int CapTop = 1;
constexpr int GlyphRow(Scale s, int gridY) {
  return s(CapTop + small_font::Baseline) + s(gridY - small_font::Baseline);
}
// One blank column at least between glyphs, more as they grow.
constexpr int Advance(Scale s, int width) {
  return s(width - 1) + 1 + std::max(1, s(1));
}
// Height of the cell from its top to below the descender, for turned text.
constexpr int CellHeight(Scale s) {
  return s(CapTop + small_font::DescenderBottom) + 1;
}

// A glyph's pixels are gathered first, so each is plotted once however its strokes overlap.
constexpr int GlyphBox = 32;
class GlyphPixels {
 public:
  void Add(int u, int v) {
    if (u < 0 || u >= GlyphBox || v < 0 || v >= GlyphBox) return;
    set_[static_cast<std::size_t>(v * GlyphBox + u)] = true;
  }
  bool Has(int u, int v) const { return set_[static_cast<std::size_t>(v * GlyphBox + u)]; }

 private:
  std::array<bool, GlyphBox * GlyphBox> set_{};
};

constexpr bool GlyphBoxHoldsEverySize() {
  for (int size = 0; size <= MaxCharSize; ++size) {
    const Scale s = SmallScale(size);
    if (s(5) >= GlyphBox || GlyphRow(s, 0) < 0 ||
        GlyphRow(s, small_font::DescenderBottom) >= GlyphBox) {
      return false;
    }
  }
  return true;
}
static_assert(GlyphBoxHoldsEverySize());

void StrokeLine(GlyphPixels& pixels, int x0, int y0, int x1, int y1) {
  const int dx = x1 > x0 ? x1 - x0 : x0 - x1;
  const int dy = y1 > y0 ? y0 - y1 : y1 - y0;  // negative
  const int sx = x0 < x1 ? 1 : -1;
  const int sy = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  while (true) {
    pixels.Add(x0, y0);
    if (x0 == x1 && y0 == y1) return;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x0 += sx;
    }
    if (twice <= dx) {
      error += dx;
      y0 += sy;
    }
  }
}

GlyphPixels RasteriseGlyph(const small_font::Glyph& glyph, Scale s) {
  GlyphPixels pixels;
  const std::string_view strokes = glyph.strokes;
  bool inStroke = false;
  int lastU = 0;
  int lastV = 0;
  for (std::size_t i = 0; i + 1 < strokes.size(); i += 3) {
    const int u = s(strokes[i] - '0');
    const int v = GlyphRow(s, strokes[i + 1] - '0');
    if (inStroke) {
      StrokeLine(pixels, lastU, lastV, u, v);
    } else {
      pixels.Add(u, v);
    }
    lastU = u;
    lastV = v;
    inStroke = i + 2 < strokes.size() && strokes[i + 2] == '-';
  }
  return pixels;
}

// Codes without a glyph draw nothing and take no room.
std::int64_t SmallTextLength(std::string_view text, Scale s) {
  std::int64_t length = 0;
  for (char c : text) {
    if (const small_font::Glyph* glyph = SmallIndex[static_cast<unsigned char>(c)]) {
      length += Advance(s, glyph->width);
    }
  }
  return length;
}

// Horizontally the cell top is at y and the text runs right from x. Turned, the text runs
// upwards and ends at y, its cell tops facing left and its descenders ending at x - 1.
void DrawSmallText(int x, int y, std::string_view text, int size, bool vertical, TextPen& pen) {
  const Scale s = SmallScale(size);
  const std::int64_t length = vertical ? SmallTextLength(text, s) : 0;
  const int height = CellHeight(s);
  std::int64_t along = 0;
  for (char c : text) {
    const small_font::Glyph* glyph = SmallIndex[static_cast<unsigned char>(c)];
    if (glyph == nullptr) continue;
    const int advance = Advance(s, glyph->width);
    const std::int64_t left = vertical ? std::int64_t{x} - height : x + along;
    const std::int64_t top = vertical ? y + length - along - GlyphBox : y;
    if (!vertical && left >= ScreenWidth) break;
    if (vertical && top + GlyphBox <= 0) break;
    if (CellVisible(left, top, GlyphBox, GlyphBox)) {
      const GlyphPixels pixels = RasteriseGlyph(*glyph, s);
      for (int v = 0; v < GlyphBox; ++v) {
        for (int u = 0; u < GlyphBox; ++u) {
          if (!pixels.Has(u, v)) continue;
          if (vertical) {
            pen.Put(x - height + v, static_cast<int>(y + length - 1 - (along + u)));
          } else {
            pen.Put(static_cast<int>(x + along + u), y + v);
          }
        }
      }
    }
    along += advance;
  }
}

}  // namespace

void SetTextStyle(int font, int direction, int charSize) {
  GraphState& state = State();
  if (font != DefaultFont && font != SmallFont) {
    state.result = grFontNotFound;
    return;
  }
  state.font = font;
  state.direction = direction == VertDir ? VertDir : HorizDir;
  state.charSize = std::clamp(charSize, 0, MaxCharSize);
}

void OutTextXY(int x, int y, std::string_view text) {
  const GraphState& state = State();
  TextPen pen{state.color};
  const int size = std::clamp(state.charSize, 0, MaxCharSize);
  const bool vertical = state.direction == VertDir;
  if (state.font == SmallFont) {
    DrawSmallText(x, y, text, size, vertical, pen);
  } else {
    DrawDefaultText(x, y, text, std::max(size, 1), vertical, pen);
  }
  pen.writer.Charge(Cost::Text, pen.writer.Written());
}
