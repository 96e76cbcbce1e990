// SPDX-License-Identifier: MIT
// The browser test's road, and its reference run on the headless host.
//
//   web_road SAMPLES_DIR OUT_DIR
//
// Defines the road once: each stage presses a button at a point until the screen shows it
// pressed, lets go, and waits until the screen shows it done, every look a set of pixel probes.
// It walks the road headless in a copy of the start folder the page starts with, and writes
// into OUT_DIR what the browser run must match: road.json (the stages, the colours' RGB, the
// clock the run started from), console_on.png (the frame at the road's snapshot), the icon the
// page adds (AAWEB.ICO), and x_FLOWER.bmp and x_FLOWER.64P as the program saved them.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <png.h>

#include "hosts/common/forwarding_host.h"
#include "hosts/common/frame_paint.h"
#include "hosts/headless/headless_host.h"
#include "hosts/headless/temp_folder.h"
#include "road_kit.h"
#include "shell/program.h"

namespace fs = std::filesystem;

namespace {

using road::RowHitY;
using road::Rows;
using road::RowStep;
using road::RowTextY;

// The text's 8 rows of '#' and '.', 8 columns a character.
std::vector<std::string> Mask(const std::string& text) {
  std::vector<std::string> rows(8);
  for (char c : text) {
    const auto* glyph = road::Glyph(c);
    for (std::size_t r = 0; r < 8; ++r) rows[r] += glyph ? std::string((*glyph)[r]) : "........";
  }
  return rows;
}

// A look of the screen: every pixel of a box in one colour, or a text in the 8 x 8 font (its
// set pixels in the colour, the rest of its cells in any other). With rows > 1 the text may
// stand in any of that many rows, rowStep apart.
struct Probe {
  int x1, y1, x2, y2;
  int colour;
  std::string text;
  int rows = 1;
  int rowStep = 0;
  bool cursor = false;              // the arrow with its tip at (x1, y1) instead
  std::vector<std::string> mask{};  // the text's pixels, filled in by Text
};

Probe Box(int x1, int y1, int x2, int y2, int colour) {
  return Probe{x1, y1, x2, y2, colour, "", 1, 0, false, {}};
}
Probe Pixel(int x, int y, int colour) {
  return Box(x, y, x, y, colour);
}
Probe Text(int x, int y, std::string text, int colour, int rows = 1, int rowStep = 0) {
  const int width = 8 * static_cast<int>(text.size());
  auto mask = Mask(text);
  return Probe{x,    y,       x + width - 1, y + 7,          colour, std::move(text),
               rows, rowStep, false,         std::move(mask)};
}

enum class Button { None, Left, Right };

struct Stage {
  Stage(std::string name, Button button, int x, int y, std::vector<Probe> pressed,
        std::vector<Probe> done)
      : name(std::move(name)),
        button(button),
        x(x),
        y(y),
        pressed(std::move(pressed)),
        done(std::move(done)) {}

  std::string name;
  Button button = Button::None;
  int x = 0, y = 0;
  std::vector<Probe> pressed;  // held until these show
  std::vector<Probe> done;     // then let go until these show
  // Press where this text stands in a chooser row, rather than at (x, y).
  std::string pressRowOf;
  // What the page does before the press: add this icon to the start folder.
  std::string addIcon;
  // The frame once done is saved under this name.
  std::string snapshot;
  bool ends = false;  // the program ends while the button is held
};

// A push-button's bevel: the top edge in face + 8 when raised, 0 when sunken.
Probe Bevel(int x1, int y1, int x2, int face, bool sunken) {
  return Box(x1 + 6, y1 + 5, x2 - 5, y1 + 5, sunken ? 0 : (face + 8) & 15);
}

// The arrow the hosts draw over the frame, its tip at (x, y).
std::vector<Probe> CursorAt(int x, int y) {
  Probe arrow = Pixel(x, y, 0);
  arrow.cursor = true;
  return {arrow};
}

std::vector<Stage> Road() {
  std::vector<Stage> road;
  // The main screen is up and the banner swings; the right button ends the prompt, and the
  // panel loop shows the arrow where the prompt put it.
  road.push_back({"main_screen", Button::None, 200, 200, {}, {Pixel(60, 200, 7)}});
  road.push_back({"prompt", Button::Right, 200, 200, CursorAt(200, 200), {}});
  road.push_back({"on",
                  Button::Left,
                  365,
                  73,
                  {Bevel(340, 60, 390, 7, true)},
                  {Bevel(340, 60, 390, 7, false), Pixel(370, 200, 1), Pixel(84, 286, 10),
                   Pixel(200, 200, 0)}});
  Stage look{"console_on", Button::None, 365, 73, {}, CursorAt(365, 73)};
  look.snapshot = "console_on";
  road.push_back(look);
  // The list is drawn last, after the chooser has put the pointer in its place.
  road.push_back({"load",
                  Button::Left,
                  120,
                  145,
                  {Bevel(90, 130, 150, 1, true)},
                  {Box(272, 181, 289, 181, 12), Text(160, RowTextY(1), ".", 3),
                   Text(160, RowTextY(3), "ARROWRT.ICO", 13)}});
  // Held, the down arrow scrolls a row per pass; it is let go once FLOWER.ICO is in view.
  road.push_back({"scroll",
                  Button::Left,
                  280,
                  374,
                  {Text(160, RowTextY(1), "FLOWER.ICO", 13, Rows, RowStep)},
                  {Box(272, 359, 289, 359, 12)}});
  Stage pick{"flower", Button::Left, 200, 0, {Text(160, 128, "FLOWER.ICO", 7)}, {}};
  pick.pressRowOf = "FLOWER.ICO";
  road.push_back(pick);
  road.push_back({"menu",
                  Button::Left,
                  280,
                  267,
                  {Box(272, 181, 289, 181, 0)},
                  {Bevel(90, 130, 150, 1, false)}});
  road.push_back({"rotate",
                  Button::Left,
                  106,
                  171,
                  {Bevel(90, 156, 122, 1, true)},
                  {Bevel(90, 156, 122, 1, false)}});
  road.push_back({"save",
                  Button::Left,
                  120,
                  249,
                  {Bevel(90, 234, 150, 1, true)},
                  {Bevel(190, 290, 240, 5, false), Bevel(240, 290, 290, 5, false),
                   Bevel(290, 290, 340, 5, false)}});
  // Each writer ends with its button raised and its bar full to the last pixel.
  road.push_back({"bmp",
                  Button::Left,
                  215,
                  305,
                  {Bevel(190, 290, 240, 5, true)},
                  {Bevel(190, 290, 240, 5, false), Pixel(325, 340, 4)}});
  road.push_back({"64p",
                  Button::Left,
                  315,
                  305,
                  {Bevel(290, 290, 340, 5, true)},
                  {Bevel(290, 290, 340, 5, false), Pixel(325, 340, 4)}});
  road.push_back({"save_exit",
                  Button::Left,
                  265,
                  305,
                  {Bevel(240, 290, 290, 5, true)},
                  {Bevel(90, 234, 150, 1, false)}});
  // Mirror, and the two help pages: roads the program also sleeps on.
  road.push_back({"mirror",
                  Button::Left,
                  134,
                  171,
                  {Bevel(118, 156, 150, 1, true)},
                  {Bevel(118, 156, 150, 1, false)}});
  road.push_back({"info",
                  Button::Left,
                  120,
                  197,
                  {Bevel(90, 182, 150, 1, true)},
                  {Bevel(210, 158, 265, 5, false), Bevel(420, 158, 490, 5, false)}});
  road.push_back({"pascal",
                  Button::Left,
                  455,
                  171,
                  {Bevel(420, 158, 490, 5, true)},
                  {Bevel(420, 158, 490, 5, false)}});
  road.push_back({"info_exit",
                  Button::Left,
                  237,
                  171,
                  {Bevel(210, 158, 265, 5, true)},
                  {Bevel(90, 182, 150, 1, false)}});
  // The icon the page adds, a PNG, is the gallery's first: light yellow (14) but for its
  // transparent corner, black.
  Stage show{"show",
             Button::Left,
             120,
             223,
             {Bevel(90, 208, 150, 1, true)},
             {Bevel(385, 158, 435, 2, false), Box(134, 204, 157, 235, 14),
              Box(126, 212, 157, 235, 14), Box(126, 204, 133, 211, 0)}};
  show.addIcon = "AAWEB.ICO";
  road.push_back(show);
  road.push_back({"gallery_exit",
                  Button::Left,
                  465,
                  170,
                  {Bevel(440, 158, 490, 2, true)},
                  {Bevel(90, 208, 150, 1, false)}});
  // The added icon loaded and saved as a bitmap. The list opens where it was left (a row
  // more or less, as the held arrow was seen), so the other arrow, held, scrolls back to the
  // first entries.
  road.push_back(
      {"load_png",
       Button::Left,
       120,
       145,
       {Bevel(90, 130, 150, 1, true)},
       {Box(272, 181, 289, 181, 12), Text(160, RowTextY(1), "CLOCK.ICO", 13, Rows, RowStep)}});
  road.push_back({"scroll_back",
                  Button::Left,
                  280,
                  160,
                  {Text(160, RowTextY(1), "AAWEB.ICO", 13, Rows, RowStep)},
                  {Box(272, 181, 289, 181, 12)}});
  Stage pickPng{"png_icon", Button::Left, 200, 0, {Text(160, 128, "AAWEB.ICO", 7)}, {}};
  pickPng.pressRowOf = "AAWEB.ICO";
  road.push_back(pickPng);
  road.push_back({"menu_png",
                  Button::Left,
                  280,
                  267,
                  {Box(272, 181, 289, 181, 0)},
                  {Bevel(90, 130, 150, 1, false)}});
  road.push_back({"save_png",
                  Button::Left,
                  120,
                  249,
                  {Bevel(90, 234, 150, 1, true)},
                  {Bevel(190, 290, 240, 5, false), Bevel(240, 290, 290, 5, false),
                   Bevel(290, 290, 340, 5, false)}});
  road.push_back({"bmp_png",
                  Button::Left,
                  215,
                  305,
                  {Bevel(190, 290, 240, 5, true)},
                  {Bevel(190, 290, 240, 5, false), Pixel(325, 340, 4)}});
  road.push_back({"save_exit_png",
                  Button::Left,
                  265,
                  305,
                  {Bevel(240, 290, 290, 5, true)},
                  {Bevel(90, 234, 150, 1, false)}});
  road.push_back({"off",
                  Button::Left,
                  310,
                  73,
                  {Bevel(285, 60, 335, 7, true)},
                  {Bevel(285, 60, 335, 7, false), Pixel(84, 286, 0)}});
  // The farewell asks for the right button; its prompt's last letter, in colour 7, is the last
  // thing it draws.
  road.push_back({"exit",
                  Button::Left,
                  255,
                  73,
                  {Bevel(230, 60, 280, 7, true)},
                  {Text(85 + 9 * 22 + 1, 261, "P", 7)}});
  Stage end{"farewell", Button::Right, 255, 73, {}, {}};
  end.ends = true;
  road.push_back(end);
  return road;
}

// ---- the looks on a frame ----

bool TextAt(const Frame& frame, const Probe& probe, int y) {
  const auto& mask = probe.mask;
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < static_cast<int>(mask[0].size()); ++c) {
      const bool set = mask[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == '#';
      if ((frame.At(probe.x1 + c, y + r) == probe.colour) != set) return false;
    }
  }
  return true;
}

// The row (0-based) in which the probe holds, if any.
std::optional<int> RowShowing(const Frame& frame, const Probe& probe) {
  for (int row = 0; row < probe.rows; ++row) {
    const int y = probe.y1 + row * probe.rowStep;
    if (!probe.text.empty()) {
      if (TextAt(frame, probe, y)) return row;
      continue;
    }
    bool all = true;
    for (int py = y; py <= y + probe.y2 - probe.y1 && all; ++py)
      for (int px = probe.x1; px <= probe.x2 && all; ++px) all = frame.At(px, py) == probe.colour;
    if (all) return row;
  }
  return std::nullopt;
}

bool Shows(const Frame& frame, const std::vector<Probe>& probes) {
  for (const Probe& probe : probes) {
    if (probe.cursor) {
      if (!frame.cursorShown || frame.cursorX != probe.x1 || frame.cursorY != probe.y1)
        return false;
    } else if (!RowShowing(frame, probe)) {
      return false;
    }
  }
  return true;
}

// ---- the headless run ----

PointerState PointerOf(Button button, int x, int y) {
  if (button == Button::Left) return road::Left(x, y);
  if (button == Button::Right) return road::Right(x, y);
  return road::Up(x, y);
}

// Remembers the host clock's first reading: the one the program seeds its stars from.
class ClockWatch final : public ForwardingHost {
 public:
  using ForwardingHost::ForwardingHost;
  std::optional<std::uint64_t> first;

  std::uint64_t NowMs() override {
    const std::uint64_t now = ForwardingHost::NowMs();
    if (!first) first = now;
    return now;
  }
  // The browser host has no date of its own: it takes its clock, which is a reading too.
  std::uint64_t WallClockUs() override { return NowMs() * 1000; }
};

// Longer than any stage takes: the image-block writer, the slowest, needs about 9 s.
constexpr std::uint64_t StageLimitMs = 30000;
// A let-go button is seen by at least one poll before the next press.
constexpr std::uint64_t ReleaseMs = 50;

// The icon the page adds: one 32 x 32 image, PNG-compressed with 32 bits a pixel, the screen's
// light yellow (255, 255, 85) with its top-left 8 x 8 pixels transparent.
std::string PngIcon() {
  std::vector<std::uint8_t> rgba(32 * 32 * 4);
  for (int v = 0; v < 32; ++v) {
    for (int u = 0; u < 32; ++u) {
      std::uint8_t* p = &rgba[static_cast<std::size_t>(4 * (32 * v + u))];
      p[0] = 0xFF, p[1] = 0xFF, p[2] = 0x55, p[3] = u < 8 && v < 8 ? 0 : 0xFF;
    }
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 32;
  image.height = 32;
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  if (png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr) == 0) return {};
  std::string png(size, '\0');
  if (png_image_write_to_memory(&image, png.data(), &size, 0, rgba.data(), 0, nullptr) == 0)
    return {};
  png.resize(size);
  std::string icon;
  auto put16 = [&icon](unsigned v) {
    icon += static_cast<char>(v & 0xFF);
    icon += static_cast<char>(v >> 8);
  };
  auto put32 = [&](unsigned v) {
    put16(v & 0xFFFF);
    put16(v >> 16);
  };
  put16(0), put16(1), put16(1);       // icon directory, one image
  icon += std::string{32, 32, 0, 0};  // 32 x 32, no palette
  put16(1), put16(32);                // planes, bits
  put32(static_cast<unsigned>(png.size())), put32(22);
  return icon + png;
}

// Walks the stages one after the other; each is scripted when the one before it has ended, so
// a press point can come from what the screen shows then.
struct Walker {
  HeadlessHost& host;
  const std::vector<Stage>& road;
  fs::path runDir;
  fs::path outDir;
  Frame look;  // the frame at the snapshot
};

void Walk(Walker& walker, std::size_t index) {
  if (index >= walker.road.size()) return;
  HeadlessHost& host = walker.host;
  host.Do([&walker, &host, index](const Frame& frame, std::uint64_t now) {
    const Stage& stage = walker.road[index];
    const fs::path& runDir = walker.runDir;
    std::cout << "stage " << stage.name << " at " << now << " ms" << std::endl;
    if (!stage.addIcon.empty())
      std::ofstream(runDir / stage.addIcon, std::ios::binary) << PngIcon();
    int x = stage.x, y = stage.y;
    if (!stage.pressRowOf.empty()) {
      const auto row =
          RowShowing(frame, Text(160, RowTextY(1), stage.pressRowOf, 13, Rows, RowStep));
      if (row) y = RowHitY(*row + 1);
    }
    const PointerState up = PointerOf(Button::None, x, y);
    if (stage.button != Button::None) {
      const auto pressed = stage.pressed;
      host.HoldUntil(
          PointerOf(stage.button, x, y), [pressed](const Frame& f) { return Shows(f, pressed); },
          StageLimitMs);
      if (stage.ends) {
        host.Hold(PointerOf(stage.button, x, y), 1000);
        return;
      }
      host.Hold(up, ReleaseMs);
    }
    const auto done = stage.done;
    host.HoldUntil(
        up, [done](const Frame& f) { return Shows(f, done); }, StageLimitMs);
    if (!stage.snapshot.empty()) {
      const fs::path png = walker.outDir / (stage.snapshot + ".png");
      host.Do([&walker, png](const Frame& f, std::uint64_t) {
        walker.look = f;
        if (!WriteFramePng(f, png.string())) std::cerr << "web_road: cannot write " << png << '\n';
      });
    }
    Walk(walker, index + 1);
  });
}

// ---- what the browser run gets ----

std::string Quoted(const std::string& s) {
  return '"' + s + '"';
}

std::string ProbeJson(const Probe& p) {
  std::ostringstream out;
  out << "{\"x1\":" << p.x1 << ",\"y1\":" << p.y1 << ",\"x2\":" << p.x2 << ",\"y2\":" << p.y2
      << ",\"colour\":" << p.colour << ",\"rows\":" << p.rows << ",\"rowStep\":" << p.rowStep;
  if (p.cursor) out << ",\"cursor\":true";
  if (!p.text.empty()) {
    out << ",\"text\":" << Quoted(p.text) << ",\"mask\":[";
    const auto& mask = p.mask;
    for (std::size_t r = 0; r < mask.size(); ++r) out << (r ? "," : "") << Quoted(mask[r]);
    out << "]";
  }
  out << "}";
  return out.str();
}

std::string ProbesJson(const std::vector<Probe>& probes) {
  std::string out = "[";
  for (std::size_t i = 0; i < probes.size(); ++i) out += (i ? "," : "") + ProbeJson(probes[i]);
  return out + "]";
}

std::string RoadJson(const std::vector<Stage>& road, std::uint64_t clock, const Frame& look) {
  std::ostringstream out;
  out << "{\n\"clock\":" << clock << ",\n\"rgb\":[";
  for (int n = 0; n < 16; ++n)
    out << (n ? "," : "") << frame_paint::EgaRgb(look.palette[static_cast<std::size_t>(n)]);
  out << "],\n\"stages\":[\n";
  for (std::size_t i = 0; i < road.size(); ++i) {
    const Stage& s = road[i];
    const char* button = s.button == Button::Left    ? "left"
                         : s.button == Button::Right ? "right"
                                                     : "none";
    out << (i ? ",\n" : "") << "{\"name\":" << Quoted(s.name) << ",\"button\":\"" << button
        << "\",\"x\":" << s.x << ",\"y\":" << s.y << ",\"pressed\":" << ProbesJson(s.pressed)
        << ",\"done\":" << ProbesJson(s.done) << ",\"ends\":" << (s.ends ? "true" : "false");
    if (!s.pressRowOf.empty()) {
      out << ",\"pressRowOf\":"
          << ProbeJson(Text(160, RowTextY(1), s.pressRowOf, 13, Rows, RowStep))
          << ",\"rowHitY1\":" << RowHitY(1) << ",\"rowHitStep\":" << RowStep;
    }
    if (!s.addIcon.empty()) out << ",\"addIcon\":" << Quoted(s.addIcon);
    if (!s.snapshot.empty()) out << ",\"snapshot\":" << Quoted(s.snapshot);
    out << "}";
  }
  out << "\n]}\n";
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: web_road SAMPLES_DIR OUT_DIR\n";
    return 2;
  }
  std::error_code error;
  const fs::path samples = fs::absolute(argv[1], error);
  const fs::path outDir = fs::absolute(argv[2], error);
  fs::create_directories(outDir, error);
  TempFolder run("korvantis-web-road");
  if (run.path().empty()) {
    std::cerr << "web_road: no temporary folder\n";
    return 2;
  }
  // The page's start folder: a copy of the samples.
  fs::copy(samples, run.path(), fs::copy_options::recursive, error);
  if (error) {
    std::cerr << "web_road: cannot copy " << samples << ": " << error.message() << '\n';
    return 2;
  }
  const fs::path before = fs::current_path();
  fs::current_path(run.path());

  const std::vector<Stage> road = Road();
  HeadlessHost host;
  Walker walker{host, road, run.path(), outDir, Frame{}};
  Walk(walker, 0);
  ClockWatch watch(host);
  const int code = RunProgram(watch);
  fs::current_path(before);

  if (code != 0 || !watch.first) {
    WriteFramePng(host.LastFrame(), (outDir / "stopped.png").string());
    std::cerr << "web_road: the headless run ended with exit code " << code
              << "; stopped.png shows where\n";
    return 1;
  }
  for (const char* name : {"x_FLOWER.bmp", "x_FLOWER.64P", "x_AAWEB.bmp"}) {
    fs::copy_file(run.path() / name, outDir / name, fs::copy_options::overwrite_existing, error);
    if (error) {
      std::cerr << "web_road: the run wrote no " << name << '\n';
      return 1;
    }
  }
  std::ofstream(outDir / "AAWEB.ICO", std::ios::binary) << PngIcon();
  // The snapshot's palette is the one every probe's colour is read through.
  std::ofstream(outDir / "road.json") << RoadJson(road, *watch.first, walker.look);
  std::cout << "reference written to " << outDir << std::endl;
  return 0;
}
