// SPDX-License-Identifier: MIT
// Runs the whole program on a headless machine in a demo folder holding copies of the
// samples, and saves pictures of its screens for the documentation.
//
//   screenshots [OUT_DIR [SAMPLES_DIR]]      (defaults docs/ and samples/, from the source tree)
//
// Each screen is a named script: the pointer moves that lead to it, each move held until the
// screen shows it has been dealt with, ending with a shot of the frame. Every screen gets a
// run of its own from start-up, in a fresh copy of the samples. Two more pictures come from
// runs of their own: before_after.png, an icon at its own size beside the bitmap the program
// saved of it, before and after "R" and "M"; and the_road.gif, the whole road from the
// banner's swing to the farewell, the screen looked at every 100 ms of the program's clock.

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "gif_file.h"
#include "png_file.h"
#include "road_kit.h"

#include "hosts/common/forwarding_host.h"
#include "hosts/common/frame_paint.h"
#include "hosts/headless/headless_host.h"
#include "hosts/headless/temp_folder.h"
#include "icons/directory_listing.h"
#include "icons/file_chooser.h"
#include "shell/program.h"
#include "toolkit/program_state.h"

namespace fs = std::filesystem;

namespace {

using road::Left;
using road::Point;
using road::Right;
using road::Up;

// Where the buttons are pressed: the middle of each hit area.
constexpr Point ConsoleExit{255, 73};
constexpr Point ConsoleOn{365, 73};
constexpr Point ConsoleLoad{120, 145};
constexpr Point ConsoleInfo{120, 197};
constexpr Point ConsoleShow{120, 223};
constexpr Point ConsoleSave{120, 249};
constexpr Point ChooserFirstRow{208, road::RowHitY(1)};
constexpr Point ChooserDown{280, 374};
constexpr Point ChooserBackToMenu{280, 267};
constexpr Point ConsoleOff{310, 73};
constexpr Point ConsoleRotate{106, 171};
constexpr Point ConsoleMirror{134, 171};
constexpr Point SaveBmp{215, 305};
constexpr Point SaveExit{265, 305};
constexpr Point GalleryExit{465, 170};
constexpr Point InfoPascal{455, 171};
// Where the pointer waits for a picture: on the desk panel, clear of every button and label.
constexpr Point PanelCorner{385, 285};

// The icon the pictures show loaded.
constexpr const char* ShownIcon = "FLOWER.ICO";

using Shot = std::function<void(const Frame&)>;
using Until = std::function<bool(const Frame&)>;

// The main screen is up once the display shows the grey desk panel.
bool MainScreenShown(const Frame& frame) {
  return frame.refreshOn && frame.At(60, 200) == 7;
}

// A button's action is over once the pointer, hidden for it, is shown again at the next poll.
// The state is shared because the host copies the condition each time it looks.
Until PointerBack() {
  auto seenHidden = std::make_shared<bool>(false);
  return [seenHidden](const Frame& frame) {
    if (!frame.cursorShown) *seenHidden = true;
    return *seenHidden && frame.cursorShown;
  };
}

// A left click held as a hand holds it, then no button until the action has run its course.
void Press(HeadlessHost& host, Point p) {
  host.Hold(Left(p), 150).HoldUntil(Up(p), PointerBack());
}

// From start-up to the switched-off console waiting for its first click: the attract prompt
// reads the right button only every 300 ms, so it is held for two of its steps.
void EndPrompt(HeadlessHost& host) {
  const Point middle{200, 200};
  host.HoldUntil(Up(middle), MainScreenShown)
      .Hold(Right(middle), 600)
      .HoldUntil(Up(middle), [](const Frame& frame) { return frame.cursorShown; });
}

void SwitchOn(HeadlessHost& host) {
  EndPrompt(host);
  Press(host, ConsoleOn);
}

// "LOAD", the list scrolled down until the icon is in its first row, the icon picked and the
// list closed; the panel then loads it.
void LoadShownIcon(HeadlessHost& host) {
  SwitchOn(host);
  Press(host, ConsoleLoad);
  host.HoldUntil(Left(ChooserDown), [](const Frame&) {
    const bool atBottom = ListTop >= NameCount - 19;
    return NameTable[static_cast<std::size_t>(ListTop + 1)] == ShownIcon || atBottom;
  });
  host.HoldUntil(Up(ChooserDown), [](const Frame& frame) { return frame.cursorShown; });
  Press(host, ChooserFirstRow);
  Press(host, ChooserBackToMenu);
}

// The picture, only when the icon was the one picked: a list that no longer holds it would
// otherwise pass for it.
Shot IfShownIconPicked(const Shot& shot) {
  return [shot](const Frame& frame) {
    if (SelectedName == ShownIcon) {
      shot(frame);
    } else {
      std::cerr << "screenshots: " << ShownIcon << " was not in the list\n";
    }
  };
}

// The pointer moved out of the way and the picture taken.
void ShootParked(HeadlessHost& host, const Shot& shot, Point parked) {
  host.Hold(Up(parked), 100).Do([shot](const Frame& frame, std::uint64_t) { shot(frame); });
}

// The farewell's prompt is the only text in colour 7 on the switched-off screen; it is whole
// once its last letter, at x 283, has its shadow.
bool FarewellPromptShown(const Frame& frame) {
  for (int y = 261; y <= 269; ++y) {
    for (int x = 284; x <= 292; ++x) {
      if (frame.At(x, y) == 7) return true;
    }
  }
  return false;
}

struct Screen {
  const char* name;  // the PNG's name, without .png
  // Scripts the host up to the moment of the picture; shot writes it.
  std::function<void(HeadlessHost&, const Shot&)> script;
};

const std::vector<Screen> Screens{
    // The main screen just after start-up, while the attract prompt swings its banner.
    {"main_screen",
     [](HeadlessHost& host, const Shot& shot) {
       host.Hold(Up({200, 200}), 2000).Do([shot](const Frame& frame, std::uint64_t) {
         shot(frame);
       });
     }},
    // Switched on: the blue screen, the lit lamp and the six buttons.
    {"console_on",
     [](HeadlessHost& host, const Shot& shot) {
       SwitchOn(host);
       ShootParked(host, shot, PanelCorner);
     }},
    // The file list on the samples folder, as it opens.
    {"file_chooser",
     [](HeadlessHost& host, const Shot& shot) {
       SwitchOn(host);
       Press(host, ConsoleLoad);
       ShootParked(host, shot, {252, 262});
     }},
    // The icon at its own size and doubled, once the sweep is done.
    {"icon_loaded",
     [](HeadlessHost& host, const Shot& shot) {
       LoadShownIcon(host);
       ShootParked(host, IfShownIconPicked(shot), PanelCorner);
     }},
    // The save dialog half way through writing the bitmap.
    {"save_dialog",
     [](HeadlessHost& host, const Shot& shot) {
       LoadShownIcon(host);
       Press(host, ConsoleSave);
       host.Hold(Left(SaveBmp), 150)
           .HoldUntil(Up(SaveBmp), [](const Frame& frame) { return frame.At(262, 340) == 4; })
           .Do([shot = IfShownIconPicked(shot)](const Frame& frame, std::uint64_t) {
             shot(frame);
           });
     }},
    // The first page of the gallery: 32 thumbnails and "NEXT".
    {"gallery",
     [](HeadlessHost& host, const Shot& shot) {
       SwitchOn(host);
       Press(host, ConsoleShow);
       ShootParked(host, shot, {382, 176});
     }},
    {"info_page1",
     [](HeadlessHost& host, const Shot& shot) {
       SwitchOn(host);
       Press(host, ConsoleInfo);
       ShootParked(host, shot, {480, 390});
     }},
    {"info_page2",
     [](HeadlessHost& host, const Shot& shot) {
       SwitchOn(host);
       Press(host, ConsoleInfo);
       Press(host, InfoPascal);
       ShootParked(host, shot, {480, 390});
     }},
    // "EXIT" on the switched-off console: the goodbye lines lit by the three sweeps.
    {"farewell",
     [](HeadlessHost& host, const Shot& shot) {
       EndPrompt(host);
       host.Hold(Left(ConsoleExit), 150)
           .HoldUntil(Up(ConsoleExit), FarewellPromptShown)
           .Do([shot](const Frame& frame, std::uint64_t) { shot(frame); });
     }},
};

// One run of the program from start-up in a fresh copy of the samples; script(host, demo) sets
// up the pointer, and run (the program on the host, unless told otherwise) runs it.
bool RunInDemo(
    const fs::path& samples, const std::function<void(HeadlessHost&, const fs::path&)>& script,
    const std::function<void(HeadlessHost&)>& run = [](HeadlessHost& host) { RunProgram(host); }) {
  const TempFolder demo("korvantis-demo");
  if (demo.path().empty()) {
    std::cerr << "screenshots: no temporary folder\n";
    return false;
  }
  std::error_code error;
  fs::copy(samples, demo.path(), fs::copy_options::recursive, error);
  if (error) {
    std::cerr << "screenshots: could not copy " << samples << ": " << error.message() << '\n';
    return false;
  }
  HeadlessHost host;
  script(host, demo.path());
  const fs::path before = fs::current_path();
  fs::current_path(demo.path());
  run(host);
  fs::current_path(before);
  return true;
}

bool Written(bool written, const fs::path& file) {
  if (!written) {
    std::cerr << "screenshots: " << file.string() << " was not made\n";
    return false;
  }
  std::cout << "wrote " << file.string() << '\n';
  return true;
}

bool TakeScreen(const Screen& screen, const fs::path& samples, const fs::path& outDir) {
  const fs::path png = outDir / (std::string(screen.name) + ".png");
  bool written = false;
  const bool ran = RunInDemo(samples, [&](HeadlessHost& host, const fs::path&) {
    screen.script(host, [&](const Frame& frame) { written = WriteFramePng(frame, png.string()); });
  });
  return ran && Written(written, png);
}

// An RGB picture of any size, drawn a block of pixels at a time.
struct Canvas {
  int width;
  int height;
  std::vector<std::uint8_t> rgb;
  Canvas(int w, int h, std::uint32_t background)
      : width(w), height(h), rgb(static_cast<std::size_t>(w * h * 3)) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) Put(x, y, background);
  }
  void Put(int x, int y, std::uint32_t colour) {
    const auto at = static_cast<std::size_t>((y * width + x) * 3);
    rgb[at] = static_cast<std::uint8_t>(colour >> 16);
    rgb[at + 1] = static_cast<std::uint8_t>(colour >> 8);
    rgb[at + 2] = static_cast<std::uint8_t>(colour);
  }
};

// A square picture at its own size: colours, row by row, top row first.
struct Square {
  int size = 0;
  std::vector<std::uint32_t> colours;
};

void Draw(Canvas& canvas, const Square& square, int left, int top) {
  for (int y = 0; y < square.size; ++y)
    for (int x = 0; x < square.size; ++x)
      canvas.Put(left + x, top + y, square.colours[static_cast<std::size_t>(y * square.size + x)]);
}

// The icon as the screen shows it in PreviewArea.
Square PreviewOf(const Frame& frame) {
  Square icon{PreviewArea.x2 - PreviewArea.x1 + 1, {}};
  for (int y = PreviewArea.y1; y <= PreviewArea.y2; ++y)
    for (int x = PreviewArea.x1; x <= PreviewArea.x2; ++x)
      icon.colours.push_back(frame_paint::EgaRgb(frame.palette[frame.At(x, y) & 15]));
  return icon;
}

// The saved x_NAME.bmp as a viewer shows it: 64 x 64 through the file's own colour table,
// bottom row first, the left pixel in the high nibble. Empty when it is not such a file.
Square BitmapFrom(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  if (bytes.size() != 2166 || bytes[0] != 'B' || bytes[1] != 'M' || bytes[10] != 118) return {};
  Square picture{64, std::vector<std::uint32_t>(64 * 64)};
  for (int row = 0; row < 64; ++row) {
    for (int x = 0; x < 64; ++x) {
      const std::uint8_t pair = bytes[static_cast<std::size_t>(118 + row * 32 + x / 2)];
      const int colour = x % 2 == 0 ? pair >> 4 : pair & 15;
      const std::size_t entry = static_cast<std::size_t>(54 + 4 * colour);
      picture.colours[static_cast<std::size_t>((63 - row) * 64 + x)] =
          static_cast<std::uint32_t>(bytes[entry + 2] << 16 | bytes[entry + 1] << 8 | bytes[entry]);
    }
  }
  return picture;
}

// FLOWER.ICO saved as a bitmap, then turned, mirrored and saved again: each time the icon at
// its own size and the bitmap the program wrote, side by side on the desk's grey, the whole
// picture three times enlarged pixel for pixel.
bool TakeBeforeAfter(const fs::path& samples, const fs::path& outDir) {
  struct Pair {
    Square icon;
    Square bitmap;
  };
  auto pairs = std::make_shared<std::vector<Pair>>();
  const auto saveBitmap = [pairs](HeadlessHost& host, const fs::path& demo) {
    Press(host, ConsoleSave);
    Press(host, SaveBmp);
    host.Do([pairs, demo](const Frame& frame, std::uint64_t) {
      if (SelectedName != ShownIcon) return;
      pairs->push_back({PreviewOf(frame), BitmapFrom(demo / "x_FLOWER.bmp")});
    });
    Press(host, SaveExit);
  };
  const bool ran = RunInDemo(samples, [&](HeadlessHost& host, const fs::path& demo) {
    LoadShownIcon(host);
    saveBitmap(host, demo);
    Press(host, ConsoleRotate);
    Press(host, ConsoleMirror);
    saveBitmap(host, demo);
  });
  const fs::path png = outDir / "before_after.png";
  if (!ran || pairs->size() != 2 || (*pairs)[0].bitmap.size == 0 || (*pairs)[1].bitmap.size == 0) {
    return Written(false, png);
  }
  constexpr int Margin = 8;
  constexpr int Gap = 8;
  constexpr int Between = 24;
  constexpr int Scale = 3;
  const int pairWidth = 32 + Gap + 64;
  Canvas small(Margin + pairWidth + Between + pairWidth + Margin, Margin + 64 + Margin, 0xAAAAAA);
  for (std::size_t i = 0; i < 2; ++i) {
    const int left = Margin + static_cast<int>(i) * (pairWidth + Between);
    Draw(small, (*pairs)[i].icon, left, Margin + 16);
    Draw(small, (*pairs)[i].bitmap, left + 32 + Gap, Margin);
  }
  Canvas large(small.width * Scale, small.height * Scale, 0);
  for (int y = 0; y < large.height; ++y) {
    for (int x = 0; x < large.width; ++x) {
      const auto at = static_cast<std::size_t>(((y / Scale) * small.width + x / Scale) * 3);
      large.Put(x, y,
                static_cast<std::uint32_t>(small.rgb[at] << 16 | small.rgb[at + 1] << 8 |
                                           small.rgb[at + 2]));
    }
  }
  return Written(WriteRgbPng(png.string(), large.width, large.height, large.rgb), png);
}

// The program's host with a camera in front: at every host call it looks whether the clock
// has passed the next 100 ms mark, and gives the screen as it is then to the GIF, a picture
// that did not change only making the one before it last longer.
class RoadCamera final : public ForwardingHost {
 public:
  static constexpr std::uint64_t StepMs = 100;

  RoadCamera(HeadlessHost& host, AnimatedGif& gif) : ForwardingHost(host), gif_(gif) {}

  bool Finish() {
    if (!pending_.empty()) ok_ = gif_.Add(pending_, static_cast<int>(pendingMs_)) && ok_;
    return gif_.Finish() && ok_ && frames_ > 0;
  }
  int Frames() const { return frames_; }

  void CloseDisplay() override {
    Look();
    ForwardingHost::CloseDisplay();
  }
  void Present(const Frame& frame) override {
    frame_ = &frame;
    ForwardingHost::Present(frame);
    Look();
  }
  PointerState Poll() override {
    const PointerState state = ForwardingHost::Poll();
    Look();
    return state;
  }
  void WaitForInput(int maxMs) override {
    ForwardingHost::WaitForInput(maxMs);
    Look();
  }
  void SleepMs(int ms) override {
    Look();
    ForwardingHost::SleepMs(ms);
    Look();
  }

 private:
  void Look() {
    if (frame_ == nullptr) return;
    const std::uint64_t now = Inner().NowMs();
    if (next_ == 0) next_ = now;
    while (next_ <= now) {
      Take(RenderRgb(*frame_));
      next_ += StepMs;
    }
  }
  void Take(std::vector<std::uint8_t> rgb) {
    if (rgb == pending_) {
      pendingMs_ += StepMs;
      return;
    }
    if (!pending_.empty()) {
      ok_ = gif_.Add(pending_, static_cast<int>(pendingMs_)) && ok_;
      ++frames_;
    }
    pending_ = std::move(rgb);
    pendingMs_ = StepMs;
  }

  AnimatedGif& gif_;
  const Frame* frame_ = nullptr;
  std::uint64_t next_ = 0;
  std::vector<std::uint8_t> pending_;
  std::uint64_t pendingMs_ = 0;
  int frames_ = 0;
  bool ok_ = true;
};

// The pointer as a hand moves it: from where it is to p in ten steps of 30 ms.
class Hand {
 public:
  explicit Hand(HeadlessHost& host) : host_(host) {}
  void MoveTo(Point p) {
    for (int step = 1; step <= 10; ++step) {
      host_.Hold(Up({at_.x + (p.x - at_.x) * step / 10, at_.y + (p.y - at_.y) * step / 10}), 30);
    }
    at_ = p;
  }
  void Press(Point p) {
    MoveTo(p);
    ::Press(host_, p);
  }
  void Rest(std::uint64_t ms) { host_.Hold(Up(at_), ms); }

 private:
  HeadlessHost& host_;
  Point at_{200, 200};
};

// The whole road: the banner's swing, "ON", the list scrolled to FLOWER.ICO and the icon
// loaded, turned and mirrored, the bitmap saved with its progress bar, the gallery, "OFF",
// "EXIT" and the farewell's beams.
void RoadScript(HeadlessHost& host) {
  Hand hand(host);
  host.HoldUntil(Up({200, 200}), MainScreenShown);
  hand.Rest(2400);
  host.Hold(Right({200, 200}), 600).HoldUntil(Up({200, 200}), [](const Frame& frame) {
    return frame.cursorShown;
  });
  hand.Press(ConsoleOn);
  hand.Rest(500);
  hand.Press(ConsoleLoad);
  hand.Rest(700);
  hand.MoveTo(ChooserDown);
  host.HoldUntil(Left(ChooserDown), [](const Frame&) {
    const bool atBottom = ListTop >= NameCount - 19;
    return NameTable[static_cast<std::size_t>(ListTop + 1)] == ShownIcon || atBottom;
  });
  host.HoldUntil(Up(ChooserDown), [](const Frame& frame) { return frame.cursorShown; });
  hand.Press(ChooserFirstRow);
  hand.Rest(500);
  hand.Press(ChooserBackToMenu);
  hand.Rest(700);
  hand.Press(ConsoleRotate);
  hand.Press(ConsoleMirror);
  hand.Rest(500);
  hand.Press(ConsoleSave);
  hand.Press(SaveBmp);
  hand.Rest(500);
  hand.Press(SaveExit);
  hand.Press(ConsoleShow);
  hand.Rest(1500);
  hand.Press(GalleryExit);
  hand.Press(ConsoleOff);
  hand.MoveTo(ConsoleExit);
  host.Hold(Left(ConsoleExit), 150).HoldUntil(Up(ConsoleExit), FarewellPromptShown);
  hand.Rest(1500);
  host.Hold(Right(ConsoleExit), 1000);
}

bool TakeRoad(const fs::path& samples, const fs::path& outDir) {
  const fs::path gifPath = outDir / "the_road.gif";
  AnimatedGif gif(gifPath.string(), ScreenWidth, ScreenHeight);
  int code = -1;
  int frames = 0;
  bool finished = false;
  const bool ran = RunInDemo(
      samples, [](HeadlessHost& host, const fs::path&) { RoadScript(host); },
      [&](HeadlessHost& host) {
        RoadCamera camera(host, gif);
        code = RunProgram(camera);
        finished = camera.Finish();
        frames = camera.Frames();
      });
  if (ran && code != 0) std::cerr << "screenshots: the road ended with code " << code << '\n';
  std::error_code error;
  const auto bytes = fs::file_size(gifPath, error);
  if (ran && finished && code == 0) {
    std::cout << "the road: " << frames << " pictures, " << bytes << " bytes\n";
  }
  return Written(ran && finished && code == 0, gifPath);
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path outDir = fs::absolute(argc > 1 ? fs::path(argv[1]) : fs::path("docs"));
  std::error_code error;
  fs::create_directories(outDir, error);
  const fs::path samples = fs::absolute(argc > 2 ? fs::path(argv[2]) : fs::path("samples"));
  bool allTaken = true;
  for (const Screen& screen : Screens) allTaken = TakeScreen(screen, samples, outDir) && allTaken;
  allTaken = TakeBeforeAfter(samples, outDir) && allTaken;
  allTaken = TakeRoad(samples, outDir) && allTaken;
  return allTaken ? 0 : 1;
}
