// SPDX-License-Identifier: MIT
// The text of the two information pages: lines 1..15 are page 1, lines 16..30 page 2, each at
// most 43 characters and drawn exactly as it stands, leading spaces included.
#pragma once

#include <array>
#include <string_view>

inline constexpr std::array<std::string_view, 30> HelpLines{{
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
}};

// Stops the build at an overlong line. A missing entry would still pass, since the array then ends
// in an empty string.
static_assert([] {
  for (std::string_view line : HelpLines) {
    if (line.size() > 43) return false;
  }
  return true;
}());
