// SPDX-License-Identifier: MIT
// The control panel: the attract prompt, then the event loop over the console's buttons.
#pragma once

// Whether the console is switched on.
extern bool PowerOn;

// Draws the start-up banner on the black screen, captures it as BannerImage and erases it.
void PrepareBannerImage();
// Runs until the farewell ends the program.
[[noreturn]] void ControlPanel();
// Frees the banner image at the end of a run.
void ReleaseBannerImage();
