// SPDX-License-Identifier: MIT
// State that the console and its dialogs share.
#pragma once

#include <string>

#include "platform/screen_rect.h"

// The name picked in the file chooser, at most 12 characters; empty at start.
extern std::string SelectedName;
// The directory current at start, the full host path; outputs go here and the program returns
// here at the end.
extern std::string StartDirectory;

// The screen is the image store: the icon at its own size, and doubled.
inline constexpr ScreenRect PreviewArea{182, 148, 213, 179};
inline constexpr ScreenRect EnlargedArea{276, 182, 339, 245};

inline constexpr std::size_t MaxNameLength = 12;
