// SPDX-License-Identifier: MIT
// Icons opened from outside the console: the file the program was started with ("Open with"),
// loaded at the first "ON", and a file dropped on the window while the switched-on console
// waits. Both load as if the file had been chosen with "LOAD".
#pragma once

#include <filesystem>

// The file to load at the first "ON" of this run; empty for none.
void SetIconToOpen(const std::filesystem::path& file);
// At "ON": loads the start file, the first time only.
void OpenStartIcon();
// Loads a dropped file when it is an icon the file list would offer: its folder becomes the
// current one and its DOS name SelectedName. Anything else is left alone.
void OpenDroppedIcon(const std::filesystem::path& file);
