// SPDX-License-Identifier: MIT
// Opening and closing the screen, the palette, the drawing colour and single pixels.
#include "platform/graph/graph.h"

#include <algorithm>
#include <array>

#include "platform/graph/graph_state.h"
#include "platform/graph/screen_writer.h"
#include "platform/machine.h"

namespace {

// The palette after InitGraph: value n for colours 0-5 and 7, brown (20) for colour 6, and the
// bright half of the EGA range (56-63) for colours 8-15.
constexpr std::array<std::uint8_t, 16> DefaultPalette{0,  1,  2,  3,  4,  5,  20, 7,
                                                      56, 57, 58, 59, 60, 61, 62, 63};

// Any non-negative number will do: the driver and the font are built in.
constexpr int BuiltInDriver = 1;
constexpr int BuiltInFont = 2;

}  // namespace

int RegisterBGIdriver() {
  return BuiltInDriver;
}
int RegisterBGIfont() {
  return BuiltInFont;
}

void InitGraph(int& driver, int& mode, std::string_view /*path*/) {
  machine::CurrentHost().OpenDisplay();
  graph_internal::ResetState();
  graph_internal::ResetPacing();
  Frame& display = machine::Display();
  display.pixels.fill(0);
  display.palette = DefaultPalette;
  display.refreshOn = true;
  machine::MarkChanged();
  // The one driver and mode there is.
  driver = VGA;
  mode = VGAHi;
  graph_internal::State().result = 0;
}

void CloseGraph() {
  machine::CurrentHost().CloseDisplay();
}

// Reading the result clears it, so each error is reported once.
int GraphResult() {
  const int result = graph_internal::State().result;
  graph_internal::State().result = 0;
  return result;
}

void SetPalette(int colorNum, int value) {
  machine::Display().palette[static_cast<std::size_t>(colorNum & 15)] =
      static_cast<std::uint8_t>(value & 63);
  machine::MarkChanged();
}

int GetPaletteValue(int colorNum) {
  return machine::Display().palette[static_cast<std::size_t>(colorNum & 15)];
}

void SetColor(int color) {
  graph_internal::State().color = color & 15;
}
int GetColor() {
  return graph_internal::State().color;
}

// Only the two line modes exist; anything else leaves the mode as it was.
void SetWriteMode(int mode) {
  if (mode == CopyPut || mode == XORPut) graph_internal::State().writeMode = mode;
}
int GetWriteMode() {
  return graph_internal::State().writeMode;
}

// A pixel off the screen costs as much as one on it.
void PutPixel(int x, int y, int color) {
  graph_internal::ScreenWriter writer;
  writer.Put(x, y, color);
  writer.Charge(graph_internal::Cost::Pixel, 1);
}

int GetPixel(int x, int y) {
  graph_internal::Charge(graph_internal::Cost::Query, 1);
  if (x < 0 || x >= ScreenWidth || y < 0 || y >= ScreenHeight) return 0;
  return machine::Display().At(x, y);
}
