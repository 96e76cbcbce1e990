// SPDX-License-Identifier: MIT
// Runs the whole program on a headless machine in a demo folder holding copies of the
// samples, and saves pictures of its screens for the documentation.
//
//   screenshots [OUT_DIR [SAMPLES_DIR]]      (defaults docs/ and samples/, from the source tree)
//
// Each screen is a named script: the pointer moves that lead to it, each move held until the
// screen shows it has been dealt with, ending with a shot of the frame. Every screen gets a
// run of its own from start-up, in a fresh copy of the samples.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "icons/directory_listing.h"
#include "icons/file_chooser.h"
#include "platform/headless/headless_host.h"
#include "platform/temp_folder.h"
#include "shell/program.h"
#include "toolkit/program_state.h"

namespace fs = std::filesystem;

namespace {

struct Point {
  int x;
  int y;
};

PointerState At(Point p) {
  return PointerState{p.x, p.y, false, false, false};
}
PointerState LeftAt(Point p) {
  return PointerState{p.x, p.y, true, false, false};
}
PointerState RightAt(Point p) {
  return PointerState{p.x, p.y, false, true, false};
}

// Where the buttons are pressed: the middle of each hit area.
constexpr Point ConsoleExit{255, 73};
constexpr Point ConsoleOn{365, 73};
constexpr Point ConsoleLoad{120, 145};
constexpr Point ConsoleInfo{120, 197};
constexpr Point ConsoleShow{120, 223};
constexpr Point ConsoleSave{120, 249};
constexpr Point ChooserFirstRow{208, 155};
constexpr Point ChooserDown{280, 374};
constexpr Point ChooserBackToMenu{280, 267};
constexpr Point SaveBmp{215, 305};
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
  host.Hold(LeftAt(p), 150).HoldUntil(At(p), PointerBack());
}

// From start-up to the switched-off console waiting for its first click: the attract prompt
// reads the right button only every 300 ms, so it is held for two of its steps.
void EndPrompt(HeadlessHost& host) {
  const Point middle{200, 200};
  host.HoldUntil(At(middle), MainScreenShown)
      .Hold(RightAt(middle), 600)
      .HoldUntil(At(middle), [](const Frame& frame) { return frame.cursorShown; });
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
  host.HoldUntil(LeftAt(ChooserDown), [](const Frame&) {
    const bool atBottom = ListTop >= NameCount - 19;
    return NameTable[static_cast<std::size_t>(ListTop + 1)] == ShownIcon || atBottom;
  });
  host.HoldUntil(At(ChooserDown), [](const Frame& frame) { return frame.cursorShown; });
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
  host.Hold(At(parked), 100).Do([shot](const Frame& frame, std::uint64_t) { shot(frame); });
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
       host.Hold(At({200, 200}), 2000).Do([shot](const Frame& frame, std::uint64_t) {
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
       host.Hold(LeftAt(SaveBmp), 150)
           .HoldUntil(At(SaveBmp), [](const Frame& frame) { return frame.At(262, 340) == 4; })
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
       host.Hold(LeftAt(ConsoleExit), 150)
           .HoldUntil(At(ConsoleExit), FarewellPromptShown)
           .Do([shot](const Frame& frame, std::uint64_t) { shot(frame); });
     }},
};

bool TakeScreen(const Screen& screen, const fs::path& samples, const fs::path& outDir) {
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

  const fs::path png = outDir / (std::string(screen.name) + ".png");
  bool written = false;
  HeadlessHost host;
  screen.script(host, [&](const Frame& frame) { written = WriteFramePng(frame, png.string()); });

  const fs::path before = fs::current_path();
  fs::current_path(demo.path());
  RunProgram(host);
  fs::current_path(before);

  if (!written) {
    std::cerr << "screenshots: " << screen.name << " was not taken\n";
    return false;
  }
  std::cout << "wrote " << png.string() << '\n';
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path outDir = fs::absolute(argc > 1 ? fs::path(argv[1]) : fs::path("docs"));
  std::error_code error;
  fs::create_directories(outDir, error);
  const fs::path samples = fs::absolute(argc > 2 ? fs::path(argv[2]) : fs::path("samples"));
  bool allTaken = true;
  for (const Screen& screen : Screens) allTaken = TakeScreen(screen, samples, outDir) && allTaken;
  return allTaken ? 0 : 1;
}
