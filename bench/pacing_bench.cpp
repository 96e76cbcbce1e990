// SPDX-License-Identifier: MIT
// How long the program's heaviest drawing takes on the virtual clock of the headless host, next
// to the real time the stand-in needs for it. The virtual figures are what the pacing table is
// set by: an 18-row list redraw 20-40 ms, the farewell's first beam sweep 1.5-3 s, 32 icons
// plotted pixel by pixel 1-2 s.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>

#include "hosts/headless/headless_host.h"
#include "platform/graph/graph.h"
#include "platform/machine.h"

namespace {

// Eighteen names of twelve characters, as the file list shows them.
constexpr const char* ListNames[18] = {
    "ACCESSOR.ICO", "BRIEFKAA.ICO", "CALCULAT.ICO", "DISKETTE.ICO", "EDITORXX.ICO", "FLOWER01.ICO",
    "GLOBE_02.ICO", "HARDDISK.ICO", "INFORMAT.ICO", "JOYSTICK.ICO", "KLOKJE_3.ICO", "LAMPJE_4.ICO",
    "MONITOR5.ICO", "NOTITIES.ICO", "ORGANIZE.ICO", "PRINTER6.ICO", "QUESTION.ICO", "RECYCLE7.ICO"};

void RedrawList() {
  SetTextStyle(DefaultFont, HorizDir, 0);
  SetColor(7);
  for (int r = 1; r <= 18; ++r) {
    const int y = 153 + 13 * (r - 1);
    SetFillStyle(SolidFill, 0);
    Bar(160, y, 260, y + 7);
    OutTextXY(160, y, ListNames[r - 1]);
  }
}

// The farewell's first sweep: a beam from (100, 380) to each pixel of a 196 x 16 strip, drawn
// and XORed away again at once.
void BeamSweep() {
  SetWriteMode(XORPut);
  SetColor(2);
  for (int y = 150; y <= 165; ++y) {
    for (int x = 127; x <= 322; ++x) {
      Line(100, 380, x, y);
      Line(100, 380, x, y);
    }
  }
  SetWriteMode(CopyPut);
}

// The gallery: 32 icons of 32 x 32 pixels, each pixel set on its own.
void PlotIcons() {
  for (int icon = 0; icon < 32; ++icon) {
    const int left = 20 + 40 * (icon % 8);
    const int top = 60 + 40 * (icon / 8);
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) PutPixel(left + x, top + y, (x ^ y ^ icon) & 15);
    }
  }
}

void Measure(const char* name, HeadlessHost& host, const std::function<void()>& work) {
  const std::uint64_t virtualStart = host.NowMs();
  const auto realStart = std::chrono::steady_clock::now();
  work();
  const auto realMicros = std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::steady_clock::now() - realStart)
                              .count();
  std::printf("%-34s %8llu ms virtual %10.3f ms real\n", name,
              static_cast<unsigned long long>(host.NowMs() - virtualStart),
              static_cast<double>(realMicros) / 1000.0);
}

}  // namespace

int main() {
  HeadlessHost host;
  machine::Attach(host);
  int driver = VGA;
  int mode = VGAHi;
  InitGraph(driver, mode, "");
  Measure("file list redraw (18 rows)", host, RedrawList);
  Measure("farewell beams (3,136 XOR pairs)", host, BeamSweep);
  Measure("32 icons by PutPixel (32 x 1,024)", host, PlotIcons);
  CloseGraph();
  machine::Detach();
  return 0;
}
