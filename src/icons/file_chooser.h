// SPDX-License-Identifier: MIT
// The file chooser behind "LOAD": a scrolling list of the current directory.
#pragma once

// Slots scrolled past; kept between openings and through every re-listing.
extern int ListTop;

void ChooseFile();
