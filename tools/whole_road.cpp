// SPDX-License-Identifier: MIT
// Walks the whole road through the program on a headless machine, as a user would: the
// attract prompt, "ON", an icon loaded from the subfolder ICONS, turned and mirrored, saved in
// both forms, both information pages, both gallery pages, "OFF", "EXIT" and the farewell.
//
//   whole_road RUN_DIR [PNG_DIR]
//
// RUN_DIR is prepared by the caller: korvanti.99p, and ICONS/ holding 41 icons of which
// KAT.ICO is the 29th by name. The program starts there and writes x_KAT.bmp and x_KAT.64P
// there. With PNG_DIR, a picture of the screen is saved after every stage. Every wait for the
// program is a condition on the screen, never a fixed time, so the road does not depend on
// how long drawing takes. Exits with the program's exit code; a stage that never completes ends the
// run with the headless host's "script ended" code, after its name was printed.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "road_kit.h"
#include "shell/program.h"

namespace fs = std::filesystem;

namespace {

using Condition = std::function<bool(const Frame&)>;

using road::Left;
using road::Right;
using road::RowHitY;
using road::RowTextY;
using road::Up;

// Whether text stands at (x, y) in the 8 x 8 font in this colour: its set pixels in the
// colour, the rest of its cells in any other.
bool ShowsText(const Frame& frame, int x, int y, std::string_view text, int colour) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto* rows = road::Glyph(text[i]);
    if (rows == nullptr) return false;
    for (int r = 0; r < 8; ++r) {
      for (int c = 0; c < 8; ++c) {
        const bool set = (*rows)[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == '#';
        const int px = x + 8 * static_cast<int>(i) + c;
        if ((frame.At(px, y + r) == colour) != set) return false;
      }
    }
  }
  return true;
}

bool AnyPixel(const Frame& frame, int x1, int y1, int x2, int y2, int colour) {
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      if (frame.At(x, y) == colour) return true;
    }
  }
  return false;
}

Condition PixelIs(int x, int y, int colour) {
  return [=](const Frame& frame) { return frame.At(x, y) == colour; };
}

// A push-button as the program draws it.
struct Button {
  int x1, y1, x2, y2;
  std::string_view label;
  int face;
  int releasedLabel;
  int pressedLabel;
};

// The whole button is drawn in one look: the top edge of its bevel in face + 8 when raised and
// 0 when sunken (its left corner belongs to the left edge), and the label centred as if every
// character were 8 x 8, one pixel further right and down when sunken.
bool ShowsButton(const Frame& frame, const Button& b, bool sunken) {
  const int edge = sunken ? 0 : (b.face + 8) & 15;
  for (int x = b.x1 + 6; x <= b.x2 - 5; ++x) {
    if (frame.At(x, b.y1 + 5) != edge) return false;
  }
  if (b.label.empty()) return true;
  const int n = static_cast<int>(b.label.size());
  const int offset = sunken ? 2 : 1;
  const int rx = (b.x1 + b.x2 - 8 * n + 1) / 2 + offset;
  const int ry = (b.y1 + b.y2 - 8 + 1) / 2 + offset;
  return ShowsText(frame, rx, ry, b.label, sunken ? b.pressedLabel : b.releasedLabel);
}
Condition Raised(const Button& b) {
  return [b](const Frame& frame) { return ShowsButton(frame, b, false); };
}
Condition Sunken(const Button& b) {
  return [b](const Frame& frame) { return ShowsButton(frame, b, true); };
}
Condition Both(Condition a, Condition b) {
  return [a = std::move(a), b = std::move(b)](const Frame& frame) { return a(frame) && b(frame); };
}

// The console.
constexpr Button ExitButton{230, 60, 280, 86, "EXIT", 7, 13, 5};
constexpr Button OffButton{285, 60, 335, 86, "OFF", 7, 13, 5};
constexpr Button OnButton{340, 60, 390, 86, "ON", 7, 13, 5};
constexpr Button LoadButton{90, 130, 150, 160, "LOAD", 1, 12, 4};
constexpr Button RotateButton{90, 156, 122, 186, "R", 1, 12, 4};
constexpr Button MirrorButton{118, 156, 150, 186, "M", 1, 12, 4};
constexpr Button InfoButton{90, 182, 150, 212, "INFO", 1, 12, 4};
constexpr Button ShowButton{90, 208, 150, 238, "SHOW", 1, 12, 4};
constexpr Button SaveButton{90, 234, 150, 264, "SAVE", 1, 12, 4};
// The save dialog.
constexpr Button BmpButton{190, 290, 240, 320, "BMP", 5, 7, 8};
constexpr Button SaveExitButton{240, 290, 290, 320, "EXIT", 5, 7, 8};
constexpr Button ImageBlockButton{290, 290, 340, 320, "64P", 5, 7, 8};
// The information pages.
constexpr Button InfoExitButton{210, 158, 265, 184, "EXIT", 5, 11, 3};
constexpr Button PascalButton{420, 158, 490, 184, "PASCAL", 5, 11, 3};
// The gallery: the paging button is blank until a page is full.
constexpr Button NextButton{385, 158, 435, 183, "NEXT", 2, 14, 7};
constexpr Button BlankPagingButton{385, 158, 435, 183, "", 2, 12, 7};
constexpr Button GalleryExitButton{440, 158, 490, 183, "EXIT", 2, 12, 4};

// One stage of the road: the left button (or the right one) held at a point until
// pressed(frame), then let go until done(frame).
struct Stage {
  const char* name;
  PointerState press;
  Condition pressed;
  Condition done;
};

// At the end of the ICONS list, rows 1..18 show slots 26..43: KAT.ICO, slot 31, in row 6.
constexpr int KatRow = 6;

// The chooser's exit button is a bevel square (271, 181)-(289, 353) of its own.
bool MenuButtonSunken(const Frame& f) {
  for (int x = 272; x <= 289; ++x) {
    if (f.At(x, 181) != 0) return false;
  }
  return true;
}

// The text area of the information pages is black but for the text; the yellow caption of
// page 1 starts at x 285 (the logo beside the dialog has yellow of its own from x 370 on).
bool CaptionShown(const Frame& f) {
  return AnyPixel(f, 285, 366, 365, 376, 14);
}

std::vector<Stage> Road() {
  const Condition always = [](const Frame&) { return true; };
  return {
      // The prompt ends and gives colour 6 its brown back.
      {"prompt", Right(200, 200), [](const Frame& f) { return f.palette[6] == 20; }, always},
      {"on", Left(365, 73), Sunken(OnButton),
       Both(Raised(OnButton),
            [](const Frame& f) {
              return f.At(370, 200) == 1 && f.At(84, 286) == 10 && f.At(200, 200) == 0;
            })},
      // The chooser lists the start directory: ".", "..", the folder and the logo.
      {"load", Left(120, 145), Sunken(LoadButton),
       [](const Frame& f) {
         return ShowsText(f, 160, RowTextY(1), ".", 3) &&
                ShowsText(f, 160, RowTextY(3), "ICONS", 3) &&
                ShowsText(f, 160, RowTextY(4), "KORVANTI.99P", 3) && ShowsText(f, 255, 128, "4", 1);
       }},
      {"icons", Left(200, RowHitY(3)),
       [](const Frame& f) {
         return ShowsText(f, 255, 128, "43", 1) &&
                ShowsText(f, 160, RowTextY(3), "ARROWRT.ICO", 13);
       },
       always},
      // Held, the down arrow scrolls a row per pass until the last name reaches the bottom row.
      {"scroll", Left(280, 374),
       [](const Frame& f) {
         return ShowsText(f, 160, RowTextY(KatRow), "KAT.ICO", 13) &&
                ShowsText(f, 160, RowTextY(18), "TREEN.ICO", 13);
       },
       always},
      {"kat", Left(200, RowHitY(KatRow)),
       [](const Frame& f) { return ShowsText(f, 160, 128, "KAT.ICO", 7); }, always},
      // The chooser closes, the panel loads the icon and raises "LOAD" again.
      {"menu", Left(280, 267), MenuButtonSunken, Raised(LoadButton)},
      {"rotate", Left(106, 171), Sunken(RotateButton), Raised(RotateButton)},
      {"mirror", Left(134, 171), Sunken(MirrorButton), Raised(MirrorButton)},
      {"save", Left(120, 249), Sunken(SaveButton),
       Both(Raised(BmpButton), Both(Raised(SaveExitButton), Raised(ImageBlockButton)))},
      // Each writer ends with its button raised and the bar full to its last pixel.
      {"bmp", Left(215, 305), Sunken(BmpButton), Both(Raised(BmpButton), PixelIs(325, 340, 4))},
      {"64p", Left(315, 305), Sunken(ImageBlockButton),
       Both(Raised(ImageBlockButton), PixelIs(325, 340, 4))},
      {"save_exit", Left(265, 305), Sunken(SaveExitButton), Raised(SaveButton)},
      // Page 1 ends with its yellow caption; page 2 has none, and green code from "BEGIN" on.
      {"info", Left(120, 197), Sunken(InfoButton), Both(Raised(PascalButton), CaptionShown)},
      {"pascal", Left(455, 171), Sunken(PascalButton),
       Both(Raised(PascalButton),
            [](const Frame& f) { return !CaptionShown(f) && AnyPixel(f, 225, 258, 300, 266, 2); })},
      {"info_exit", Left(237, 171), Sunken(InfoExitButton), Raised(InfoButton)},
      // A full page turns the paging button into "NEXT"; after the last icon it goes blank.
      // Page 2 holds 9 icons, the ninth framed at the start of the grid's second row.
      {"show", Left(120, 223), Sunken(ShowButton), Raised(NextButton)},
      {"next", Left(410, 170), Sunken(NextButton),
       Both(Raised(BlankPagingButton),
            [](const Frame& f) {
              return !AnyPixel(f, 390, 164, 430, 177, 14) && f.At(124, 252) == 8 &&
                     f.At(159, 287) == 8 && f.At(169, 252) == 0;
            })},
      {"gallery_exit", Left(465, 170), Sunken(GalleryExitButton), Raised(ShowButton)},
      {"off", Left(310, 73), Sunken(OffButton), Both(Raised(OffButton), PixelIs(84, 286, 0))},
      // The farewell's prompt, its last letter's copy in colour 7 the last thing drawn.
      {"exit", Left(255, 73), Sunken(ExitButton),
       [](const Frame& f) { return ShowsText(f, 85 + 9 * 22 + 1, 261, "P", 7); }},
  };
}

// Longer than any stage takes: the image-block writer, the slowest, needs about 9 s.
constexpr std::uint64_t StageLimitMs = 30000;
// A let-go button is seen by at least one poll before the next press.
constexpr std::uint64_t ReleaseMs = 50;

void Script(HeadlessHost& host, const fs::path& pngDir) {
  const auto announce = [&host, pngDir](int number, std::string name) {
    host.Do([number, name = std::move(name), pngDir](const Frame& frame, std::uint64_t now) {
      std::cout << "stage " << number << ' ' << name << " at " << now << " ms" << std::endl;
      if (pngDir.empty()) return;
      char prefix[8];
      std::snprintf(prefix, sizeof prefix, "%02d_", number);
      const std::string file = prefix + name + ".png";
      if (!WriteFramePng(frame, (pngDir / file).string()))
        std::cerr << "whole_road: could not write " << (pngDir / file) << '\n';
    });
  };

  // The main screen is drawn and the attract prompt runs.
  host.HoldUntil(
      Up(200, 200),
      [](const Frame& f) { return f.refreshOn && f.palette[6] == 0 && f.At(60, 200) == 7; },
      StageLimitMs);
  announce(0, "main_screen");
  int number = 1;
  for (const Stage& stage : Road()) {
    const PointerState up = Up(stage.press.x, stage.press.y);
    host.HoldUntil(stage.press, stage.pressed, StageLimitMs)
        .Hold(up, ReleaseMs)
        .HoldUntil(up, stage.done, StageLimitMs);
    announce(number++, stage.name);
  }
  // The farewell waits for the right button; the program ends inside this step.
  host.Hold(Right(255, 73), 1000);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: whole_road RUN_DIR [PNG_DIR]\n";
    return 2;
  }
  std::error_code error;
  fs::path pngDir;
  if (argc == 3) {
    pngDir = fs::absolute(argv[2], error);
    if (!error) fs::create_directories(pngDir, error);
    if (error) {
      std::cerr << "whole_road: no folder " << argv[2] << ": " << error.message() << '\n';
      return 2;
    }
  }
  fs::current_path(argv[1], error);
  if (error) {
    std::cerr << "whole_road: cannot enter " << argv[1] << ": " << error.message() << '\n';
    return 2;
  }
  const fs::path start = fs::current_path();

  HeadlessHost host;
  Script(host, pngDir);
  const int code = RunProgram(host);
  std::cout << "exit code " << code << " at " << host.NowMs() << " ms" << std::endl;

  // The program goes back to where it started, however far the chooser moved.
  if (code == 0 && fs::current_path() != start) {
    std::cerr << "whole_road: the run ended in " << fs::current_path() << ", not " << start << '\n';
    return 1;
  }
  return code;
}
