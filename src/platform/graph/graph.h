// SPDX-License-Identifier: MIT
// The graphics unit: a 640 x 480, 16-colour screen with the operations of the BGI Graph unit.
// Every operation clips to the screen: no coordinate writes outside the framebuffer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// Drivers and modes of InitGraph.
inline constexpr int VGA = 9;
inline constexpr int VGAHi = 2;

// Write modes (lines only) and PutImage modes.
inline constexpr int CopyPut = 0;
inline constexpr int XORPut = 1;
inline constexpr int NormalPut = 0;

// Fill styles.
inline constexpr int EmptyFill = 0;
inline constexpr int SolidFill = 1;
inline constexpr int UserFill = 12;

// Fonts and directions.
inline constexpr int DefaultFont = 0;
inline constexpr int SmallFont = 2;
inline constexpr int HorizDir = 0;
inline constexpr int VertDir = 1;

using FillPatternType = std::array<std::uint8_t, 8>;

// The registered driver and font: nothing is ever loaded from disk.
int RegisterBGIdriver();
int RegisterBGIfont();

void InitGraph(int& driver, int& mode, std::string_view path);
void CloseGraph();
int GraphResult();

void SetPalette(int colorNum, int value);
int GetPaletteValue(int colorNum);  // the 6-bit EGA value held by a register
void SetColor(int color);
int GetColor();
void SetWriteMode(int mode);
int GetWriteMode();

void PutPixel(int x, int y, int color);
int GetPixel(int x, int y);

void Line(int x1, int y1, int x2, int y2);
void Rectangle(int x1, int y1, int x2, int y2);
void Circle(int x, int y, int radius);

void SetFillStyle(int pattern, int color);
void SetFillPattern(const FillPatternType& pattern, int color);
void Bar(int x1, int y1, int x2, int y2);
void FloodFill(int x, int y, int border);

void SetTextStyle(int font, int direction, int charSize);
void OutTextXY(int x, int y, std::string_view text);

// Image blocks: W-1, H-1 (16-bit little-endian), then four plane rows per pixel row.
std::uint16_t ImageSize(int x1, int y1, int x2, int y2);
// Writes header and pixel rows into buffer; never more than bufferSize bytes.
void GetImage(int x1, int y1, int x2, int y2, std::uint8_t* buffer, std::size_t bufferSize);
// Draws nothing from a block whose header asks for more bytes than bufferSize.
void PutImage(int x, int y, const std::uint8_t* buffer, std::size_t bufferSize, int mode);
