// SPDX-License-Identifier: MIT
#include "help/info_pages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "harness/harness.h"
#include "help/help_lines.h"
#include "platform/graph/graph.h"
#include "platform/machine.h"
#include "toolkit/drawing.h"

namespace {

using harness::LeftAt;
using harness::Pixels;
using harness::Rendered;

constexpr int ButtonY = 170;
constexpr int ExitX = 237;
constexpr int PascalX = 455;

constexpr harness::Box TextArea{218, 197, 483, 382};

struct TextLine {
  std::string_view text;
  int x, y;
  int colour;
};

// The text area drawn line by line with plain OutTextXY on a fresh screen.
std::vector<std::uint8_t> ReferencePage(const std::vector<TextLine>& lines) {
  return Rendered(TextArea, [&lines] {
    FillBox(218, 197, 483, 382, 0);
    SetTextStyle(SmallFont, HorizDir, 4);
    for (const TextLine& line : lines) {
      SetColor(line.colour);
      OutTextXY(line.x, line.y, line.text);
    }
  });
}

// The first lit x in the rows of one text line, or -1.
int LeftmostLit(const Frame& frame, int y) {
  for (int x = TextArea.x1; x <= TextArea.x2; ++x) {
    for (int row = y; row < y + 12; ++row) {
      if (frame.At(x, row) != 0) return x;
    }
  }
  return -1;
}

class InfoPagesTest : public harness::MachineTest {
 protected:
  // Runs the dialog over a patterned screen; when it closes, the screen is as it was and the
  // backing store is given back.
  void RunInfo() {
    EXPECT_EQ(
        RunOverPattern(
            {190, 140, 510, 410}, [](int x, int y) { return (x / 4 + y / 3) % 16; }, ShowInfo),
        std::nullopt);
  }
};

// The 30 lines as they must read, written out here rather than taken from the program's own
// table, so a wrong word or number in either shows.
constexpr std::string_view PageLines[30] = {
    "MET HET PROGRAMMA KORVANTIS KUNNEN WINDOWS",
    "ICONEN MET EEN RESOLUTIE VAN 32x32 PIXELS",
    "EN EEN LENGTE VAN 766 BYTES OMGEZET WORDEN",
    "NAAR BITMAP PLAATJES MET EEN RESOLUTIE VAN",
    "64x64 PIXELS EN EEN LENGTE VAN 2166 BYTES.",
    "OOK IS HET MOGELIJK OM NAAR EEN BESTAND TE",
    "SAVEN DIE IN TURBO-PASCAL PROGRAMMA'S TE",
    "GEBRUIKEN ZIJN MET DE EXTENSIE .64P.",
    "OP DE VOLGENDE PAGINA WORDT BESCHREVEN HOE",
    "WE EEN TEKENING MOETEN LADEN IN PASCAL.",
    "ALS HET PLAATJE NAAR EEN BMP FORMAAT IS",
    "OMGEZET ZOU DIT IN WINDOWS GEBRUIKT KUNNEN",
    "WORDEN ALS ACHTERGROND BEHANG.",
    "OM WINDOWS ICONEN TE ONTWERPEN IS HET",
    "PROGRAMMA TEGELWIK.EXE HIERVOOR GEMAAKT.",
    "USES CRT,GRAPH;",
    "                            { VOORBEELD }",
    "VAR",
    "  F    :FILE;        SIZE :POINTER;",
    "  X,Y  :INTEGER;     ICON :LONGINT;",
    "BEGIN",
    "  X :=VGA;Y :=VGAHI;INITGRAPH(X,Y,'');",
    "  ASSIGN(F,'DEMO.64P');RESET(F,1);",
    "  SIZE :=FILESIZE(F);",
    "  GETMEM(ICON,SIZE);",
    "  BLOCKREAD(F,ICON^,SIZE);",
    "  CLOSE(F);",
    "  PUTIMAGE(0,0,ICON^,0);",
    "  FREEMEM(ICON,SIZE);",
    "END.",
};

TEST(HelpLinesTest, TheTableHoldsTheTextsExactly) {
  for (std::size_t i = 0; i < HelpLines.size(); ++i) {
    EXPECT_EQ(HelpLines[i], PageLines[i]) << "line " << i + 1;
  }
}

TEST_F(InfoPagesTest, PageOneThenPageTwoOnEveryPressOfPascal) {
  Frame page1;
  Frame page2;
  Frame page2Again;
  WaitForPoll(PascalX, ButtonY);
  Snapshot(page1);
  Click(PascalX, ButtonY);
  Snapshot(page2);
  Click(PascalX, ButtonY);
  Snapshot(page2Again);
  ClickToClose(ExitX, ButtonY);
  RunInfo();
  harness::SaveScreenshot(page1, "info_page1");
  harness::SaveScreenshot(page2, "info_page2");

  // Page 1 in colour 7, then the yellow program name over line 15.
  std::vector<TextLine> first;
  for (int i = 0; i < 15; ++i) first.push_back({PageLines[i], 225, 198 + 12 * i, 7});
  first.push_back({"TEGELWIK.EXE", 285, 366, 14});
  EXPECT_EQ(Pixels(page1, TextArea), ReferencePage(first));

  // Page 2: "BEGIN" and everything below it in green; the caption is gone.
  std::vector<TextLine> second;
  for (int i = 15; i < 30; ++i)
    second.push_back({PageLines[i], 225, 198 + 12 * (i - 15), i < 20 ? 7 : 2});
  EXPECT_EQ(second[5].text, "BEGIN");
  EXPECT_EQ(Pixels(page2, TextArea), ReferencePage(second));
  EXPECT_EQ(Pixels(page2Again, TextArea), Pixels(page2, TextArea));
  for (std::uint8_t c : Pixels(page2, TextArea)) ASSERT_NE(c, 14);
}

// Line 17 starts 28 spaces in: drawn as blank space, well right of where the bare comment
// would begin.
TEST_F(InfoPagesTest, LeadingSpacesAreDrawnAsBlankSpace) {
  Frame page2;
  WaitForPoll(PascalX, ButtonY);
  Click(PascalX, ButtonY);
  Snapshot(page2);
  ClickToClose(ExitX, ButtonY);
  RunInfo();
  ASSERT_EQ(PageLines[16].substr(0, 29), std::string(28, ' ') + "{");
  HeadlessHost reference;
  int bare = -1;
  harness::RunOnMachine(reference, [&bare] {
    SetTextStyle(SmallFont, HorizDir, 4);
    SetColor(7);
    OutTextXY(225, 210, "{ VOORBEELD }");
    bare = LeftmostLit(machine::Display(), 210);
  });
  ASSERT_GE(bare, 225);
  EXPECT_GT(LeftmostLit(page2, 210), bare + 28 * 2);
  EXPECT_GT(LeftmostLit(page2, 234), LeftmostLit(page2, 222));  // two spaces before "F"
}

TEST_F(InfoPagesTest, ClicksOnTheBoundsOrWithAnotherButtonDoNothing) {
  struct Point {
    int x, y;
  };
  constexpr Point bounds[] = {{215, ButtonY}, {260, ButtonY}, {ExitX, 163},   {ExitX, 179},
                              {425, ButtonY}, {485, ButtonY}, {PascalX, 163}, {PascalX, 179}};
  Frame open;
  Frame afterClicks;
  WaitForPoll(ExitX, ButtonY);
  Snapshot(open);
  for (const Point& p : bounds) host.Hold(LeftAt(p.x, p.y), 200);
  host.Hold(harness::RightAt(PascalX, ButtonY), 200);
  WaitForPoll(ExitX, ButtonY);
  Snapshot(afterClicks);
  ClickToClose(ExitX, ButtonY);
  RunInfo();
  EXPECT_EQ(afterClicks.pixels, open.pixels);
}

}  // namespace
